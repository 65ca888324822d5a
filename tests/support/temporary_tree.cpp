/*
 * Builds a directory tree under /tmp for a test and takes it down again in the destructor. The
 * building methods act at once, throw when a step fails, and return the tree so that calls can be
 * chained; parents and link targets' sources must be made before what depends on them. Mounts are
 * recorded as they are made, since they have to be undone before the directories can be removed.
 */
#include "temporary_tree.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void check(bool done, const std::string& what) {
  if (!done) throw std::runtime_error("cannot make " + what);
}

// Mounts made for trees stay out of the machine's namespace.
bool private_mount_namespace() {
  // Static, so the process leaves the machine's mount namespace once, at the first call, and later
  // calls reuse the answer. A new namespace can still pass mounts on to the old one, which is why
  // everything from "/" down is then made private.
  static const bool made = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                           mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return made;
}

void mount_device_less(const std::string& path, const std::string& type) {
  // Only a tmpfs has a size to give.
  const std::string options =
      (type == "tmpfs" ? "size=" + std::to_string(TemporaryTree::FILESYSTEM_SIZE) + "," : "") + "mode=0755";
  check(private_mount_namespace() && mount(type.c_str(), path.c_str(), type.c_str(), 0, options.c_str()) == 0,
        "a " + type + " at " + path);
}

}  // namespace

bool TemporaryTree::can_own_filesystem() { return private_mount_namespace(); }

TemporaryTree::TemporaryTree(bool own_filesystem) {
  std::string pattern = "/tmp/morvelin-tree-XXXXXX";
  check(mkdtemp(&pattern[0]) != nullptr, "a temporary directory");
  root_ = pattern;
  // Readable by everybody, so that an unprivileged run can walk it.
  chmod(root_.c_str(), 0755);
  if (own_filesystem) {
    mount_device_less(root_, "tmpfs");
    mounts_.push_back(root_);
  }
}

TemporaryTree& TemporaryTree::written(const std::string& relative, off_t offset, size_t count) {
  // No O_TRUNC, so repeated calls can add pieces to one file. Bytes written past the end leave a
  // hole: one byte at offset 1,000,000 of a new file makes its size 1,000,001.
  const int file = open(path(relative).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  check(file >= 0, relative);
  const std::string bytes(count, 'x');
  const bool whole = pwrite(file, bytes.data(), count, offset) == (ssize_t)count;
  // Closed before the check, which may throw.
  close(file);
  check(whole, relative + "'s data");
  return *this;
}

std::string TemporaryTree::folder_past_path_limit(const std::string& past) {
  std::string deep;
  // 15 names of 255 characters and 14 slashes make 3,839, which leaves the deepest folder within
  // Linux's limit of 4,096 for a path. `past` is then made relative to an open descriptor, so its
  // full path is not handed to the kernel. The returned path stops short of `past`.
  for (int level = 0; level < 15; ++level) {
    deep += (level == 0 ? "" : "/") + std::string(255, 'n');
    directory(deep);
  }
  const int parent = open(path(deep).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  check(parent >= 0 && mkdirat(parent, past.c_str(), 0755) == 0, "a folder past the path limit");
  close(parent);
  return deep;
}

TemporaryTree& TemporaryTree::mount_filesystem(const std::string& relative, const std::string& type) {
  mount_device_less(path(relative), type);
  // Recorded only after the mount succeeded, so the destructor does not unmount what was not
  // mounted.
  mounts_.push_back(path(relative));
  return *this;
}

TemporaryTree& TemporaryTree::bind(const std::string& relative, const std::string& existing) {
  check(private_mount_namespace() && mount(path(existing).c_str(), path(relative).c_str(), nullptr, MS_BIND, nullptr) == 0,
        "a bind mount at " + relative);
  mounts_.push_back(path(relative));
  return *this;
}

TemporaryTree::~TemporaryTree() {
  // Last made, first undone: a mount inside the tree goes before the tree's own filesystem, which
  // was recorded first. MNT_DETACH works even while something still uses the mount.
  for (auto mount_point = mounts_.rbegin(); mount_point != mounts_.rend(); ++mount_point) {
    umount2(mount_point->c_str(), MNT_DETACH);
  }
  std::error_code ignored;
  // Directories made unreadable for a test get their permissions back
  // before the iterator descends into them.
  chmod(root_.c_str(), 0755);
  for (auto entry = fs::recursive_directory_iterator(root_, ignored); entry != fs::recursive_directory_iterator();
       entry.increment(ignored)) {
    // chmod follows symbolic links, so without the second test a link to a directory would change
    // the permissions of its target, perhaps outside the tree.
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) chmod(entry->path().c_str(), 0755);
  }
  fs::remove_all(root_, ignored);
}

TemporaryTree& TemporaryTree::directory(const std::string& relative) {
  check(mkdir(path(relative).c_str(), 0755) == 0, relative);
  return *this;
}

TemporaryTree& TemporaryTree::file(const std::string& relative, uint64_t size) {
  const int descriptor = open(path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Sets the size without writing data, so even a very large file takes up almost no space.
  check(descriptor >= 0 && ftruncate(descriptor, (off_t)size) == 0, relative);
  close(descriptor);
  return *this;
}

TemporaryTree& TemporaryTree::symbolic_link(const std::string& relative, const std::string& target) {
  check(symlink(target.c_str(), path(relative).c_str()) == 0, relative);
  return *this;
}

TemporaryTree& TemporaryTree::hard_link(const std::string& relative, const std::string& existing) {
  check(link(path(existing).c_str(), path(relative).c_str()) == 0, relative);
  return *this;
}

TemporaryTree& TemporaryTree::permissions(const std::string& relative, mode_t mode) {
  // An empty `relative` means the root itself. Unlike the modes given to mkdir and open, this one
  // is not cut down by the umask.
  check(chmod(relative.empty() ? root_.c_str() : path(relative).c_str(), mode) == 0, relative);
  return *this;
}
