// The walk where real filesystems fail it: bind mounts of the same
// filesystem, entries that cannot be looked up, roots that cannot be
// read, listings that fail or hang part-way. Each case runs with the
// reading ahead (all processors) and without it (one processor).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "fault_filesystem.h"

namespace {

const int PROCESSOR_CHOICES[] = {0, 1};

ProcessResult walk_root(const std::string& root, int processors, ProcessOptions options = {}) {
  options.processors = processors;
  return run_morvelin_on(root, {"C:"}, options);
}

#define REQUIRE_ROOT_FOR_MOUNTS() \
  REQUIRE_OR_SKIP(TemporaryTree::can_own_filesystem(), "needs root, for mounts of the test's own")
TEST(WalkFaults, BindMountOfTheSameFilesystemReadsAsEmpty) {
  REQUIRE_ROOT_FOR_MOUNTS();
  for (int processors : PROCESSOR_CHOICES) {
    TemporaryTree tree(true);
    tree.directory("a").file("a/one", 10).file("a/two", 20).directory("a/sub").file("a/sub/three", 30);
    tree.directory("b").directory("c").directory("deeper").directory("deeper/d");
    tree.bind("b", "a").bind("c", "a/sub").bind("deeper/d", "a");
    const ProcessResult run = walk_root(tree.root(), processors);
    EXPECT_EQ(run.status, 0) << run.standard_error;
    // a and a/sub are walked; b, c and deeper/d are mount points, counted
    // with their dot entries and not entered.
    EXPECT_EQ(number_of(run.standard_output, "User file count"), "3") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "60") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), "18") << processors;
  }
}

// Counts the times any process opens the directories it watches.
class DirectoryOpenings {
 public:
  DirectoryOpenings() : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~DirectoryOpenings() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  DirectoryOpenings(const DirectoryOpenings&) = delete;
  DirectoryOpenings& operator=(const DirectoryOpenings&) = delete;

  bool watch(const std::string& directory) {
    return descriptor_ >= 0 && inotify_add_watch(descriptor_, directory.c_str(), IN_OPEN) >= 0;
  }
  // Openings since it was last asked.
  int taken() {
    int openings = 0;
    alignas(struct inotify_event) char events[4096];
    for (ssize_t length; (length = read(descriptor_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const struct inotify_event* event = reinterpret_cast<const struct inotify_event*>(events + at);
        if (event->mask & IN_OPEN) ++openings;
        at += (ssize_t)(sizeof *event + event->len);
      }
    }
    return openings;
  }

 private:
  int descriptor_;
};

// A kernel that tells no mount IDs (before 5.8; the test build takes this
// one for such a kernel when told to) shows a bind mount of the same
// filesystem only in the mount table: the walk and the workers reading
// ahead of it both end there, and open nothing below it. The drive is a
// directory of the tree, and what is bound in it lies outside it, so that
// only a reader gone astray opens that. Directories of files between the
// bind mounts keep the walk busy while workers read on ahead.
TEST(WalkFaults, WithoutMountIdsABindMountIsWhereTheWalkAndTheReadingAheadEnd) {
  REQUIRE_ROOT_FOR_MOUNTS();
  TemporaryTree tree(true);
  tree.directory("outside").directory("outside/inner").file("outside/inner/below", 7).file("outside/beside", 9);
  tree.directory("drive");
  const int pairs = 20;
  const int files_each = 100;
  for (int pair = 0; pair < pairs; ++pair) {
    const std::string files = "drive/files" + std::to_string(pair);
    tree.directory(files);
    for (int i = 0; i < files_each; ++i) tree.file(files + "/f" + std::to_string(i), 1);
    const std::string bound = "drive/bound" + std::to_string(pair);
    tree.directory(bound).bind(bound, "outside");
  }
  DirectoryOpenings openings;
  ASSERT_TRUE(openings.watch(tree.path("outside")) && openings.watch(tree.path("outside/inner")));
  for (int processors : PROCESSOR_CHOICES) {
    const ProcessResult told = walk_root(tree.path("drive"), processors);
    ASSERT_EQ(told.status, 0) << told.standard_error;
    EXPECT_EQ(openings.taken(), 0) << "mount IDs told, " << processors;
    // Every directory with its dot entries; the bind mounts not entered.
    EXPECT_EQ(number_of(told.standard_output, "User file count"), "2,000") << processors;
    EXPECT_EQ(number_of(told.standard_output, "Directory count"), "120") << processors;
    ProcessOptions untold_options;
    untold_options.environment = {"MORVELIN_TEST_NO_MOUNT_IDS=1"};
    const ProcessResult untold = walk_root(tree.path("drive"), processors, untold_options);
    EXPECT_EQ(untold.status, 0) << untold.standard_error;
    EXPECT_EQ(untold.standard_output, told.standard_output) << processors;
    EXPECT_EQ(openings.taken(), 0) << "no mount IDs, " << processors;
  }
}

// Listed, and then not to be looked up: counted by the type the listing
// gave, unless it is gone.
TEST(WalkFaults, EntriesThatCannotBeLookedUpAreCountedByTheirListedType) {
  REQUIRE_FUSE();
  FaultFilesystem filesystem(
      "dir /d\n"
      "file /d/ok 10\n"
      "file /d/io 20\nstat-error /d/io EIO\n"
      "file /d/denied 30\nstat-error /d/denied EACCES\n"
      "file /d/gone 40\nstat-error /d/gone ENOENT\n"
      "dir /d/sub\nfile /d/sub/inner 50\nstat-error /d/sub EIO\n"
      "dir /d/stale\nstat-error /d/stale ESTALE\n"
      "file /last 7\n");
  for (int processors : PROCESSOR_CHOICES) {
    const ProcessResult run = walk_root(filesystem.root(), processors);
    EXPECT_EQ(run.status, 2) << run.standard_error;
    EXPECT_EQ(run.standard_error,
              BANNER + linux_left_out("C:/d/sub", "Input/output error") + linux_left_out("C:/d/stale", "Stale file handle"))
        << processors;
    // ok, io, denied and last; io and denied as files of size 0; sub and
    // stale counted in d, and not entered.
    EXPECT_EQ(number_of(run.standard_output, "User file count"), "4") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "17") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), "5") << processors;
  }
}

// A root that cannot be read is the drive's failure, with the system's own
// text where DOS has none; never an empty drive.
TEST(WalkFaults, RootThatCannotBeReadFailsWithItsError) {
  REQUIRE_FUSE();
  const struct {
    const char* error;
    const char* message;
  } cases[] = {
      {"EIO", "Input/output error"},
      {"ENOTCONN", "Transport endpoint is not connected"},
      {"ENOENT", "No such file or directory"},
      {"EACCES", "Permission denied"},
      {"ESTALE", "Stale file handle"},
  };
  for (const auto& example : cases) {
    FaultFilesystem filesystem(std::string("file /a 1\nopen-error / ") + example.error + "\n");
    const ProcessResult run = walk_root(filesystem.root(), 0);
    EXPECT_EQ(run.status, 1) << example.error;
    EXPECT_EQ(run.standard_output, "\nGathering file and directory information for drive C: ...\n") << example.error;
    const std::string error_line = LINUX_PREFIX + "C:/: " + example.message + "\n";
    EXPECT_EQ(run.standard_error.substr(run.standard_error.size() - std::min(run.standard_error.size(), error_line.size())),
              error_line)
        << example.error;
  }
}

// A subdirectory that cannot be opened, or whose listing fails part-way,
// keeps what was counted of it; the walk goes on.
TEST(WalkFaults, FailingSubdirectoriesKeepWhatWasCounted) {
  REQUIRE_FUSE();
  std::string description = "dir /shut\nfile /shut/unseen 99\nopen-error /shut EIO\ndir /big\n";
  for (int i = 0; i < 3000; ++i) description += "file /big/f" + std::to_string(i) + " 1\n";
  description += "list-error /big 2500 EIO\nfile /after 5\n";
  FaultFilesystem filesystem(description);
  for (int processors : PROCESSOR_CHOICES) {
    const ProcessResult run = walk_root(filesystem.root(), processors);
    EXPECT_EQ(run.status, 2) << run.standard_error;
    EXPECT_EQ(run.standard_error,
              BANNER + linux_left_out("C:/shut", "Input/output error") + linux_left_out("C:/big", "Input/output error"))
        << processors;
    EXPECT_EQ(number_of(run.standard_output, "User file count"), "2,501") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "2,505") << processors;
    // shut counted without its dot entries; big with them.
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), "4") << processors;
  }
}

// A filesystem that gives a directory the inode number of one above it
// hides that directory's tree: told as a loop, with exit status 2. One that
// shares a number with a directory that is not open above is read.
TEST(WalkFaults, DirectoryThatRepeatsAnInodeAboveIsToldAsALoop) {
  REQUIRE_FUSE();
  FaultFilesystem filesystem(
      "dir /a\ndir /a/b\nfile /a/b/x 5\ndir /c\nfile /c/y 7\nfile /z 1\n"
      "same-inode /a/b /\nsame-inode /c /a\n");
  for (int processors : PROCESSOR_CHOICES) {
    const ProcessResult run = walk_root(filesystem.root(), processors);
    EXPECT_EQ(run.status, 2) << run.standard_error;
    EXPECT_EQ(run.standard_error, BANNER + linux_left_out("C:/a/b", "File system loop detected")) << processors;
    EXPECT_EQ(number_of(run.standard_output, "User file count"), "2") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "8") << processors;
    // a, b and c, each with its dot entries.
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), "9") << processors;
  }
}

// Started as nohup and a shell's background jobs start it, with SIGHUP or
// SIGINT ignored: those stay ignored, while SIGTERM still ends the run.
TEST(WalkFaults, SignalsIgnoredAtStartStayIgnored) {
  REQUIRE_FUSE();
  const struct {
    std::vector<int> ignored;
    std::vector<int> sent;
    int status;
  } cases[] = {
      {{SIGHUP}, {SIGHUP}, 0},
      {{SIGINT, SIGQUIT}, {SIGINT}, 0},
      {{SIGHUP, SIGINT}, {SIGHUP, SIGINT, SIGTERM}, 128 + SIGTERM},
      {{}, {SIGHUP}, 128 + SIGHUP},
  };
  for (const auto& example : cases) {
    FaultFilesystem filesystem("file /a 3\ndir /slow\nfile /slow/b 4\nhold /slow\n");
    ProcessOptions options;
    options.ignored_signals = example.ignored;
    bool held = false;
    options.while_running = [&](pid_t child, int, std::string*) {
      held = filesystem.wait_until_held(std::chrono::seconds(20));
      for (int signal_number : example.sent) kill(child, signal_number);
      usleep(200 * 1000);  // time to end, for a program that would
      filesystem.release();
    };
    const ProcessResult run = run_morvelin_on(filesystem.root(), {"C:"}, options);
    EXPECT_TRUE(held);
    EXPECT_EQ(run.status, example.status) << example.sent.size();
    if (example.status == 0) {
      EXPECT_EQ(number_of(run.standard_output, "User file count"), "2");
    }
  }
}

// While the walk waits for a directory that is slow to list, the progress
// line shows that directory, not the one before it.
TEST(WalkFaults, ProgressLineShowsTheDirectoryTheWalkWaitsFor) {
  REQUIRE_FUSE();
  for (int processors : PROCESSOR_CHOICES) {
    FaultFilesystem filesystem("dir /slow\nfile /slow/b 4\nhold /slow\n");
    ProcessOptions options;
    options.pseudo_terminal = true;
    options.processors = processors;
    bool shown_while_held = false;
    options.while_running = [&](pid_t, int terminal, std::string* screen) {
      const bool held = filesystem.wait_until_held(std::chrono::seconds(20));
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (held && !shown_while_held && std::chrono::steady_clock::now() < until) {
        struct pollfd ready = {terminal, POLLIN, 0};
        if (poll(&ready, 1, 50) == 1) {
          char text[4096];
          const ssize_t count = read(terminal, text, sizeof text);
          if (count > 0) screen->append(text, (size_t)count);
        }
        shown_while_held = screen->find("C:/slow/") != std::string::npos;
      }
      filesystem.release();
    };
    const ProcessResult run = run_morvelin_on(filesystem.root(), {"C:"}, options);
    EXPECT_EQ(run.status, 0) << processors;
    EXPECT_TRUE(shown_while_held) << processors << ": " << run.terminal;
  }
}

}  // namespace
