// Trees that try to break the walk: too deep, too long, strange names, links
// that loop, huge directories, a tree that changes while it is walked,
// locked directories, FIFOs and sockets. The walk must finish, count what it
// saw once, and never hang.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace {

ProcessResult walk(const TemporaryTree& tree, ProcessOptions options = {}) {
  return run_morvelin_on(tree.root(), {"C:"}, options);
}

// Makes `levels` nested directories named `name` below `parent`, each
// opened relative to the one above, so that no path is ever spelled out.
int make_chain(const std::string& parent, const std::string& name, int levels) {
  int directory = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < levels && directory >= 0; ++level) {
    if (mkdirat(directory, name.c_str(), 0755) != 0) return -1;
    const int next = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(directory);
    directory = next;
  }
  return directory;
}

TEST(HostileTree, FourThousandLevelsDeep) {
  TemporaryTree tree;
  const int deepest = make_chain(tree.root(), "d", 4000);
  ASSERT_GE(deepest, 0);
  close(openat(deepest, "bottom", O_WRONLY | O_CREAT, 0644));
  close(deepest);
  const ProcessResult run = walk(tree);
  // C:/d/d/... is read while it fits PATH_MAX with "/*.*" after it: 2,044
  // levels; the next is counted, not read, and told.
  EXPECT_EQ(run.status, 2) << run.standard_error;
  std::string deepest_read = "C:";
  for (int level = 0; level < 2045; ++level) deepest_read += "/d";
  EXPECT_EQ(run.standard_error, BANNER + linux_left_out(deepest_read, "Path too long"));
  EXPECT_EQ(number_of(run.standard_output, "Directory count"), "6,133");
  EXPECT_EQ(number_of(run.standard_output, "User file count"), "0");
}

TEST(HostileTree, PathsAtTheLimitAndOnePast) {
  // A directory is read when its path, as C:/..., leaves room for "/*.*"
  // within PATH_MAX: 4,091 characters at most.
  const std::string long_name(255, 'n');
  for (const auto& example : {std::pair<size_t, const char*>{248, "1"}, {249, "0"}}) {
    TemporaryTree tree;
    int directory = make_chain(tree.root(), long_name, 15);  // C: and 15 x 256 = 3,842
    ASSERT_GE(directory, 0);
    const std::string last(example.first, 'z');               // + 1 + 248 = 4,091
    ASSERT_EQ(mkdirat(directory, last.c_str(), 0755), 0);
    const int inner = openat(directory, last.c_str(), O_RDONLY | O_DIRECTORY);
    close(openat(inner, "f", O_WRONLY | O_CREAT, 0644));
    close(inner);
    close(directory);
    const ProcessResult run = walk(tree);
    const bool read = example.second[0] == '1';
    EXPECT_EQ(run.status, read ? 0 : 2) << example.first;
    EXPECT_EQ(run.standard_error.find(": Path too long\n") != std::string::npos, !read) << example.first;
    EXPECT_EQ(number_of(run.standard_output, "User file count"), example.second) << example.first;
  }
}

TEST(HostileTree, StrangeNamesAreCountedLikeAnyOther) {
  TemporaryTree tree;
  tree.file("new\nline", 1)
      .file("escape\x1b[2J", 2)
      .file("bad\xff\xfe utf-8", 3)
      .file(std::string(255, 'x'), 4)
      .file("-n", 5)
      .file(" ", 6)
      .directory("dir\nwith\nnewlines")
      .file("dir\nwith\nnewlines/%s%n", 7)
      .symbolic_link("up", "..")
      .symbolic_link("self", "self")
      .symbolic_link("dangling", "/nonexistent/target");
  const ProcessResult run = walk(tree);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(number_of(run.standard_output, "User file count"), "10");
  // The links count their own sizes: 2, 4 and 19.
  EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "53");
  EXPECT_EQ(number_of(run.standard_output, "Directory count"), "3");
}

TEST(HostileTree, HundredThousandEntriesInOneDirectory) {
  TemporaryTree tree;
  tree.directory("many");
  const int directory = open(tree.path("many").c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < 100000; ++i) {
    const std::string name = "f" + std::to_string(i);
    close(openat(directory, name.c_str(), O_WRONLY | O_CREAT, 0644));
  }
  ASSERT_EQ(mkdirat(directory, "sub", 0755), 0);
  close(directory);
  tree.file("many/sub/last", 9);
  const ProcessResult run = walk(tree);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(number_of(run.standard_output, "User file count"), "100,001");
  EXPECT_EQ(number_of(run.standard_output, "Directory count"), "6");
  EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "9");
}

// A directory of many entries is read in parts by several threads; every
// subdirectory must still be entered once, with its own contents. Each
// subdirectory holds a different number of files of a different size, so
// one entered twice or missed changes the totals.
TEST(HostileTree, SubdirectoriesAllThroughALargeDirectory) {
  TemporaryTree tree;
  tree.directory("big");
  uint64_t files = 0;
  uint64_t bytes = 0;
  const int subdirectories = 700;
  for (int i = 0; i < 7000; ++i) {
    if (i % 10 != 3) {
      tree.file("big/f" + std::to_string(i), 1);
      files += 1;
      bytes += 1;
      continue;
    }
    const int number = i / 10;
    const std::string subdirectory = "big/d" + std::to_string(number);
    tree.directory(subdirectory);
    for (int file = 0; file < number % 7; ++file) {
      tree.file(subdirectory + "/g" + std::to_string(file), (uint64_t)number);
      files += 1;
      bytes += (uint64_t)number;
    }
  }
  const ProcessResult run = walk(tree);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(number_of(run.standard_output, "User file count"), group_thousands(files));
  EXPECT_EQ(number_of(run.standard_output, "Disk space used"), group_thousands(bytes));
  // "big", its "." and "..", its subdirectories, and their "." and "..".
  EXPECT_EQ(number_of(run.standard_output, "Directory count"), group_thousands(1 + 2 + 3 * subdirectories));
}

// Every directory read ahead stays open until the walk is done with it.
// With few descriptors to open (a soft and hard limit of 64, 128, 512), the
// reading ahead must hold back rather than have opens fail: a failed open
// would leave a subtree out of the report without a word.
TEST(HostileTree, FewDescriptorsToOpenLeaveNothingOut) {
  TemporaryTree tree;
  uint64_t files = 0;
  int directories = 0;
  for (int top = 0; top < 12; ++top) {
    const std::string branch = "b" + std::to_string(top);
    tree.directory(branch);
    ++directories;
    for (int middle = 0; middle < 40; ++middle) {
      const std::string twig = branch + "/t" + std::to_string(middle);
      tree.directory(twig).file(twig + "/leaf", 1);
      ++directories;
      ++files;
    }
  }
  // And a chain deeper than the smallest limit leaves to reading ahead.
  std::string chain = "chain";
  for (int level = 0; level < 40; ++level, chain += "/c") {
    tree.directory(chain).file(chain + "/leaf", 1);
    ++directories;
    ++files;
  }
  // Each directory below the root is an entry, and has "." and "..".
  const std::string expected_directories = group_thousands(3 * (uint64_t)directories);
  for (const char* limit : {"64", "128", "512"}) {
    ProcessOptions options;
    options.environment.push_back("MORVELIN_DRIVES=C=" + tree.root());
    const ProcessResult run =
        run_morvelin_script({"/bin/sh"}, std::string("ulimit -n ") + limit + " && exec \"$MORVELIN\" C:", options);
    EXPECT_EQ(run.status, 0) << "limit " << limit;
    EXPECT_EQ(number_of(run.standard_output, "User file count"), std::to_string(files)) << "limit " << limit;
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), expected_directories) << "limit " << limit;
  }
}

TEST(HostileTree, TreeChangingWhileItIsWalked) {
  TemporaryTree tree;
  // 2,000 files of one byte each stay; around them another process makes
  // and removes empty files and directories all the time.
  for (int d = 0; d < 20; ++d) {
    tree.directory("stable" + std::to_string(d));
    for (int f = 0; f < 100; ++f) tree.file("stable" + std::to_string(d) + "/f" + std::to_string(f), 1);
  }
  tree.directory("churn");
  // Stopped however the test ends, and with the test process if it dies.
  struct Churner {
    pid_t pid;
    ~Churner() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } churner{fork()};
  if (churner.pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string churn = tree.path("churn");
    for (unsigned round = 0;; ++round) {
      const std::string directory = churn + "/d" + std::to_string(round % 50);
      mkdir(directory.c_str(), 0755);
      for (int f = 0; f < 20; ++f) close(open((directory + "/f" + std::to_string(f)).c_str(), O_WRONLY | O_CREAT, 0644));
      const std::string old = churn + "/d" + std::to_string((round + 25) % 50);
      for (int f = 0; f < 20; ++f) unlink((old + "/f" + std::to_string(f)).c_str());
      rmdir(old.c_str());
    }
  }
  for (int attempt = 0; attempt < 20; ++attempt) {
    const ProcessResult run = walk(tree);
    ASSERT_EQ(run.status, 0) << run.standard_error;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "2,000") << "attempt " << attempt;
  }
}

TEST(HostileTree, UnreadableDirectoryAtEveryLevel) {
  TemporaryTree tree;
  std::string path;
  for (int level = 0; level < 10; ++level) {
    tree.directory(path + "locked").file(path + "locked/hidden", 1000).permissions(path + "locked", 0);
    tree.directory(path + "open").file(path + "open/seen", 1);
    path += "open/";
  }
  ProcessOptions unprivileged;
  unprivileged.unprivileged = true;
  const ProcessResult run = walk(tree, unprivileged);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(number_of(run.standard_output, "User file count"), "10");
  EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "10");
  // Ten open directories with their dot entries, ten locked ones counted once.
  EXPECT_EQ(number_of(run.standard_output, "Directory count"), "40");
  // Each locked one told, once (the listing's order at each level is the
  // filesystem's, so they are compared sorted).
  std::vector<std::string> told = lines_of(run.standard_error);
  ASSERT_GE(told.size(), 10u) << run.standard_error;
  std::vector<std::string> expected;
  path = "C:/";
  for (int level = 0; level < 10; ++level, path += "open/") {
    expected.push_back(LINUX_PREFIX + "Left out: " + path + "locked: Permission denied");
  }
  told.erase(told.begin(), told.end() - 10);
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, expected);
}

TEST(HostileTree, FifoAndSocketAreNeverOpened) {
  TemporaryTree tree;
  ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0644), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string socket_path = tree.path("socket");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<struct sockaddr*>(&address), sizeof address), 0);
  const ProcessResult run = walk(tree);  // a blocked open would end at the time limit
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(number_of(run.standard_output, "User file count"), "2");
  close(listener);
}

}  // namespace
