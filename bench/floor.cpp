// The floor the benchmark measures against: how fast this machine walks a
// tree when nothing is kept in order. One thread per processor takes open
// directories from a shared stack, reads each with getdents64, looks every
// entry up with fstatat, pushes the subdirectories it finds and adds up the
// rest. No order, no progress, no hard links told apart, totals only. Never
// installed, never part of the product: bench/run.sh builds and runs it.
//
//   floor ROOT      prints "DIRECTORIES FILES BYTES"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Descriptors on the shared stack, at most: past it a thread walks the
// subdirectory it found itself, so that a wide tree does not run out.
const size_t MOST_STACKED = 4096;
const size_t BATCH_BYTES = 32 * 1024;

struct Totals {
  uint64_t directories = 0;
  uint64_t files = 0;
  uint64_t bytes = 0;
};

std::mutex lock;
std::condition_variable work_ready;
std::vector<int> stack;
unsigned busy = 0;  // threads walking a directory now
dev_t drive_device;

// Puts the open subdirectory on the stack for any thread; false when the
// stack is full.
bool share(int descriptor) {
  std::lock_guard<std::mutex> guard(lock);
  if (stack.size() >= MOST_STACKED) return false;
  stack.push_back(descriptor);
  work_ready.notify_one();
  return true;
}

void walk_directory(int descriptor, Totals* totals, std::vector<char>& batch) {
  ++totals->directories;
  for (;;) {
    const long count = syscall(SYS_getdents64, descriptor, batch.data(), batch.size());
    if (count <= 0) break;
    for (long offset = 0; offset < count;) {
      const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(batch.data() + offset);
      offset += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      struct stat status;
      if (fstatat(descriptor, name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(status.st_mode)) {
        const int subdirectory = status.st_dev == drive_device
                                     ? openat(descriptor, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                     : -1;
        if (subdirectory >= 0 && !share(subdirectory)) {
          // Walked here and now, with a batch of its own: this one is
          // still being gone through.
          std::vector<char> inner(BATCH_BYTES);
          walk_directory(subdirectory, totals, inner);
        }
      } else {
        ++totals->files;
        totals->bytes += (uint64_t)status.st_size;
      }
    }
  }
  close(descriptor);
}

void work(Totals* totals) {
  std::vector<char> batch(BATCH_BYTES);
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    while (stack.empty() && busy > 0) work_ready.wait(guard);
    if (stack.empty()) break;  // nobody walks and nothing is left: done
    const int descriptor = stack.back();
    stack.pop_back();
    ++busy;
    guard.unlock();
    walk_directory(descriptor, totals, batch);
    guard.lock();
    if (--busy == 0 && stack.empty()) work_ready.notify_all();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: floor ROOT\n");
    return 1;
  }
  struct rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status;
  if (root < 0 || fstat(root, &status) != 0) {
    perror(argv[1]);
    return 1;
  }
  drive_device = status.st_dev;
  stack.push_back(root);

  cpu_set_t set;
  const unsigned threads = sched_getaffinity(0, sizeof set, &set) == 0 ? (unsigned)CPU_COUNT(&set) : 1;
  std::vector<Totals> totals(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work, &totals[i]);
  work(&totals[0]);
  for (std::thread& worker : workers) worker.join();

  Totals sum;
  for (const Totals& each : totals) {
    sum.directories += each.directories;
    sum.files += each.files;
    sum.bytes += each.bytes;
  }
  printf("%llu %llu %llu\n", (unsigned long long)sum.directories, (unsigned long long)sum.files,
         (unsigned long long)sum.bytes);
  return 0;
}
