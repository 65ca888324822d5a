// The program under the limits that servers, containers and clusters set:
// address space, threads, descriptors, stack. Whatever the limits, the
// report is the complete one, or, where the walk truly cannot go on, a
// message and status 1: never an abort, a signal, or a report that shows
// less than the tree holds.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "unused_user.h"

namespace {

const char CANNOT_GO_ON[] = "morvelin: cannot go on: ";

struct Limit {
  int resource;
  rlim_t value;
};

// As `user` when not 0 (the tests running as root).
ProcessResult walk(const TemporaryTree& tree, const std::vector<Limit>& limits, int processors = 0, uid_t user = 0) {
  ProcessOptions options;
  for (const Limit& limit : limits) options.limits.push_back({limit.resource, limit.value});
  options.processors = processors;
  options.user = user;
  return run_morvelin_on(tree.root(), {"C:"}, options);
}

// The first of `path` and the directories above it that a user of no
// group of theirs cannot go through (or, for `path`, read and run); "" when
// there is none.
std::string closed_to_others(const std::string& path) {
  for (std::filesystem::path step = path; !step.empty() && step != step.root_path(); step = step.parent_path()) {
    struct stat status;
    const mode_t needed = step == path ? (S_IROTH | S_IXOTH) : S_IXOTH;
    if (stat(step.c_str(), &status) != 0 || (status.st_mode & needed) != needed) return step.string();
  }
  return "";
}

// Every directory of the tree open to others, every file readable, whatever
// the umask it was made under.
void open_to_others(const TemporaryTree& tree) {
  std::error_code ignored;
  for (auto entry = std::filesystem::recursive_directory_iterator(tree.root(), ignored);
       entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
    chmod(entry->path().c_str(), entry->is_directory(ignored) ? 0755 : 0644);
  }
}

// A tree deeper than a small descriptor limit and wide enough for the
// reading ahead to run: every directory holds files of its own sizes, so
// one left out, or read twice, changes the totals.
void build_deep_and_wide(TemporaryTree& tree, int depth) {
  std::string path;
  for (int level = 0; level < depth; ++level) {
    path += (level == 0 ? "" : "/") + std::string("level") + std::to_string(level);
    tree.directory(path).file(path + "/f", (uint64_t)level * 7 + 1);
  }
  for (int branch = 0; branch < 40; ++branch) {
    const std::string directory = "branch" + std::to_string(branch);
    tree.directory(directory).directory(directory + "/inner");
    for (int file = 0; file < 25; ++file) {
      tree.file(directory + "/f" + std::to_string(file), (uint64_t)(branch * 1000 + file));
      tree.file(directory + "/inner/g" + std::to_string(file), (uint64_t)(branch * 31 + file * 3));
    }
  }
}

// The report but for the free space, which the other tests that share the
// temporary directory's filesystem keep changing.
std::string report_of(const ProcessResult& run) {
  std::string report = run.standard_output;
  const size_t line = report.find("\nDisk space available");
  if (line != std::string::npos) report.erase(line, report.find('\n', line + 1) - line);
  return report;
}

// The sanitizers' runtime needs what these limits take away: descriptors
// (UndefinedBehaviorSanitizer probes memory through a pipe), a thread
// (LeakSanitizer's), and terabytes of address space for its shadow.
#ifdef MORVELIN_SANITIZED
#define SKIP_WHEN_SANITIZED() GTEST_SKIP() << "the sanitizers' runtime needs descriptors, threads and address space"
#else
#define SKIP_WHEN_SANITIZED() \
  do {                        \
  } while (0)
#endif

// The report that a run without limits gives, or the message of a walk
// that could not go on; nothing else, and never a signal.
void expect_whole_report_or_message(const ProcessResult& run, const ProcessResult& unlimited, const std::string& what) {
  ASSERT_TRUE(run.status == unlimited.status || run.status == 1)
      << what << ": status " << run.status << "\n" << run.standard_error;
  if (run.status == unlimited.status) {
    EXPECT_EQ(report_of(run), report_of(unlimited)) << what;
    EXPECT_EQ(run.standard_error, unlimited.standard_error) << what;
  } else {
    EXPECT_NE(run.standard_error.find(CANNOT_GO_ON), std::string::npos) << what << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output.find("Disk space used"), std::string::npos) << what << ": a report after all";
  }
}

TEST(Limits, EveryLimitStillGivesTheWholeReport) {
  SKIP_WHEN_SANITIZED();
  TemporaryTree tree;
  build_deep_and_wide(tree, 120);
  const ProcessResult unlimited = walk(tree, {});
  ASSERT_EQ(unlimited.status, 0) << unlimited.standard_error;
  ASSERT_NE(unlimited.standard_output.find("User file count      :         2,120 files"), std::string::npos)
      << unlimited.standard_output;
  const struct {
    const char* what;
    std::vector<Limit> limits;
    int processors;
  } cases[] = {
      {"address space 1 GiB", {{RLIMIT_AS, 1024u << 20}}, 0},
      {"address space 256 MiB", {{RLIMIT_AS, 256u << 20}}, 0},
      {"address space 64 MiB", {{RLIMIT_AS, 64u << 20}}, 0},
      {"address space 24 MiB", {{RLIMIT_AS, 24u << 20}}, 0},
      {"address space 24 MiB, one processor", {{RLIMIT_AS, 24u << 20}}, 1},
      {"descriptors 200", {{RLIMIT_NOFILE, 200}}, 0},
      {"descriptors 64", {{RLIMIT_NOFILE, 64}}, 0},
      {"descriptors 16", {{RLIMIT_NOFILE, 16}}, 0},
      {"descriptors 6", {{RLIMIT_NOFILE, 6}}, 0},
      {"descriptors 16, one processor", {{RLIMIT_NOFILE, 16}}, 1},
      {"stack 256 KiB", {{RLIMIT_STACK, 256u << 10}}, 0},
      {"stack unlimited", {{RLIMIT_STACK, RLIM_INFINITY}}, 0},
      {"address space 48 MiB and 12 descriptors", {{RLIMIT_AS, 48u << 20}, {RLIMIT_NOFILE, 12}}, 0},
  };
  for (const auto& example : cases) {
    const ProcessResult run = walk(tree, example.limits, example.processors);
    EXPECT_EQ(run.status, 0) << example.what << "\n" << run.standard_error;
    EXPECT_EQ(report_of(run), report_of(unlimited)) << example.what;
    EXPECT_EQ(run.standard_error, unlimited.standard_error) << example.what;
  }
}

// Threads are limited per user, and root is exempt. The limit counts every
// process of the user on the machine, so the run is a user's that nobody
// else is: as nobody, another program's processes would take the threads.
TEST(Limits, NoThreadToSpareReadsWithoutWorkers) {
  SKIP_WHEN_SANITIZED();
  REQUIRE_OR_SKIP(geteuid() == 0, "needs root, to run as a user whose processes can be limited");
  REQUIRE_OR_SKIP(closed_to_others(MORVELIN_PATH).empty(), "needs the program open to every user");
  const uid_t user = unused_user_id();
  ASSERT_NE(user, 0u) << "no user ID free of accounts and processes";
  TemporaryTree tree;
  build_deep_and_wide(tree, 30);
  open_to_others(tree);
  const ProcessResult unlimited = walk(tree, {}, 0, user);
  ASSERT_EQ(unlimited.status, 0) << "as user " << user << "\n" << unlimited.standard_error;
  // One is the program's own first thread.
  for (rlim_t threads : {1, 2, 3, 8}) {
    const ProcessResult run = walk(tree, {{RLIMIT_NPROC, threads}}, 0, user);
    EXPECT_EQ(run.status, 0) << threads << " threads\n" << run.standard_error;
    EXPECT_EQ(report_of(run), report_of(unlimited)) << threads << " threads";
  }
}

// Processes of another user, here nobody's, as a machine's other programs
// run them: they live until the test ends, however it ends.
struct ProcessesOfAnotherUser {
  std::vector<pid_t> processes;
  ProcessesOfAnotherUser(uid_t user, int count) {
    for (int started = 0; started < count; ++started) {
      const pid_t process = fork();
      if (process == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (setgroups(0, nullptr) != 0 || setgid((gid_t)user) != 0 || setuid(user) != 0) _exit(126);
        pause();
        _exit(0);
      }
      if (process > 0) processes.push_back(process);
    }
  }
  ~ProcessesOfAnotherUser() {
    for (pid_t process : processes) kill(process, SIGKILL);
    for (pid_t process : processes) waitpid(process, nullptr, 0);
  }
};

// The user the limited runs take counts none of the machine's other
// processes against their limit, however many another user runs.
TEST(Limits, ThreadLimitCountsOnlyTheRunsOwnProcesses) {
  SKIP_WHEN_SANITIZED();
  REQUIRE_OR_SKIP(geteuid() == 0, "needs root, to run as a user whose processes can be limited");
  const uid_t NOBODY = 65534;
  const ProcessesOfAnotherUser others(NOBODY, 4);
  ASSERT_EQ(others.processes.size(), 4u);
  // Each has become nobody once the /proc listing shows it so.
  for (int wait = 0; wait < 200 && !any_process_runs_as(NOBODY); ++wait) usleep(10000);
  ASSERT_TRUE(any_process_runs_as(NOBODY)) << "the listing of processes does not see nobody's";
  const uid_t user = unused_user_id();
  ASSERT_NE(user, 0u);
  EXPECT_NE(user, NOBODY);
  EXPECT_FALSE(any_process_runs_as(user));
  TemporaryTree tree;
  build_deep_and_wide(tree, 3);
  open_to_others(tree);
  // The program's first thread: no room for more.
  const ProcessResult run = walk(tree, {{RLIMIT_NPROC, 1}}, 0, user);
  EXPECT_EQ(run.status, 0) << run.standard_error;
  EXPECT_NE(run.standard_output.find("User file count      :         2,003 files"), std::string::npos)
      << run.standard_output;
}

TEST(Limits, TooFewDescriptorsForAnyWalkEndWithAMessage) {
  SKIP_WHEN_SANITIZED();
  TemporaryTree tree;
  build_deep_and_wide(tree, 5);
  // Standard input, output and error, and one: the root, and no room to
  // open a directory below it.
  const ProcessResult run = walk(tree, {{RLIMIT_NOFILE, 4}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.standard_error.find(std::string(CANNOT_GO_ON) + "Too many open files\n"), std::string::npos)
      << run.standard_error;
  EXPECT_EQ(run.standard_output.find("Disk space used"), std::string::npos);
}

// A tree as deep as paths go: deeper than a few hundred descriptors can
// hold open, and under address-space limits that leave the walk less stack
// than that might take.
TEST(Limits, DeepestTreeUnderLimits) {
  SKIP_WHEN_SANITIZED();
  TemporaryTree tree;
  int directory = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < 2100 && directory >= 0; ++level) {
    ASSERT_EQ(mkdirat(directory, "d", 0755), 0);
    close(openat(directory, "file", O_WRONLY | O_CREAT, 0644));
    const int next = openat(directory, "d", O_RDONLY | O_DIRECTORY);
    close(directory);
    directory = next;
  }
  close(directory);
  // The directories below PATH_MAX are read; the first past it is told.
  const ProcessResult unlimited = walk(tree, {});
  ASSERT_EQ(unlimited.status, 2) << unlimited.standard_error;
  ASSERT_NE(unlimited.standard_output.find("User file count      :         2,045 files"), std::string::npos);
  ASSERT_NE(unlimited.standard_error.find(": Path too long\n"), std::string::npos);
  // The walk and the reading ahead hold more directories open than these
  // allow, the reading ahead with workers and without.
  for (rlim_t descriptors : {16, 300, 1000}) {
    for (int processors : {0, 1}) {
      const ProcessResult run = walk(tree, {{RLIMIT_NOFILE, descriptors}}, processors);
      EXPECT_EQ(run.status, 2) << descriptors << " descriptors\n" << run.standard_error;
      EXPECT_EQ(report_of(run), report_of(unlimited)) << descriptors << " descriptors";
      EXPECT_EQ(run.standard_error, unlimited.standard_error) << descriptors << " descriptors";
    }
  }
  for (rlim_t megabytes : {12, 16, 24, 32, 64, 128}) {
    const ProcessResult run = walk(tree, {{RLIMIT_AS, megabytes << 20}});
    expect_whole_report_or_message(run, unlimited, std::to_string(megabytes) + " MiB");
  }
  // With room for the stack it needs, the whole report.
  EXPECT_EQ(report_of(walk(tree, {{RLIMIT_AS, 64u << 20}})), report_of(unlimited));
}

}  // namespace
