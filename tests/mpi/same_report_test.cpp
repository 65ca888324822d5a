// morvelin-mpi's report of a tree is morvelin's, byte for byte, with any
// number of processes: standard output, the directories left out in
// morvelin's order, and the exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/requirement.h"
#include "../support/temporary_tree.h"
#include "run_mpi.h"

namespace {

struct TreeCase {
  const char* name;
  std::function<void(TemporaryTree&)> build;
  std::vector<std::vector<std::string>> switch_sets;  // each compared
  bool unprivileged = false;  // so that a directory without permissions is unreadable
};

// Named in the tests' names by its name alone.
void PrintTo(const TreeCase& tree_case, std::ostream* stream) { *stream << tree_case.name; }

void wide(TemporaryTree& tree) {
  for (int directory = 0; directory < 40; ++directory) {
    const std::string name = "d" + std::to_string(directory);
    tree.directory(name);
    for (int file = 0; file < 25; ++file) tree.file(name + "/f" + std::to_string(file), (uint64_t)directory * 997 + file * 13);
    tree.directory(name + "/empty");
  }
  tree.file("top", 4096).symbolic_link("link", "d1");
}

// As deep as the paths let a walk of single-letter names go, with files on
// the way.
void deep_chain(TemporaryTree& tree) {
  std::string path = tree.root();
  for (int level = 0; level < 2000; ++level) {
    path += "/d";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << level;
    if (level % 100 == 0) {
      const int file = open((path + "/f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(file, 0);
      ASSERT_EQ(ftruncate(file, level + 1), 0);
      close(file);
    }
  }
}

// One directory of 200,000 files, read in segments by several processes.
void one_large_directory(TemporaryTree& tree) {
  tree.directory("many");
  const int directory = open(tree.path("many").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  for (int i = 0; i < 200000; ++i) {
    const int file = openat(directory, std::to_string(i).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    if (i % 1000 == 0) {
      ASSERT_EQ(ftruncate(file, i), 0);
    }
    close(file);
  }
  close(directory);
  tree.directory("many/sub").file("many/sub/x", 7);
}

// Links of one file in directories that different processes read: counted once.
void hard_links(TemporaryTree& tree) {
  for (int directory = 0; directory < 16; ++directory) tree.directory("d" + std::to_string(directory));
  for (int file = 0; file < 200; ++file) {
    const std::string original = "d0/f" + std::to_string(file);
    tree.file(original, (uint64_t)file * 4099 + 1);
    for (int directory = 1; directory < 16; directory += 1 + file % 3) {
      tree.hard_link("d" + std::to_string(directory) + "/l" + std::to_string(file), original);
    }
  }
}

// Other filesystems inside the tree: their roots read as empty.
void mount_points(TemporaryTree& tree) {
  tree.directory("a").directory("a/inner").file("a/inner/hidden", 50).file("a/seen", 11);
  tree.mount_filesystem("a/inner");
  tree.file("a/inner/on-the-mount", 5000).directory("b").directory("b/again").file("b/seen", 3);
  tree.mount_filesystem("b/again");
  tree.directory("b/again/below").file("b/again/below/x", 9);
}

// More directories left out than the report names, all over the tree, and
// one too deep for the paths: they are named in morvelin's order.
void unreadable(TemporaryTree& tree) {
  for (int directory = 0; directory < 6; ++directory) {
    const std::string name = "d" + std::to_string(directory);
    tree.directory(name).file(name + "/f", 10);
    for (int locked = 0; locked < 3; ++locked) {
      const std::string path = name + "/locked" + std::to_string(locked);
      tree.directory(path).file(path + "/unseen", 99).permissions(path, 0);
    }
    tree.directory(name + "/open").file(name + "/open/g", 20);
  }
  tree.folder_past_path_limit();
}

const TreeCase TREES[] = {
    {"wide", wide, {{"C:"}, {"C:", "-d"}, {"C:", "-j"}}},
    {"deep_chain", deep_chain, {{"C:"}}},
    {"one_large_directory", one_large_directory, {{"C:"}, {"C:", "-d"}}},
    {"hard_links", hard_links, {{"C:"}, {"C:", "-j"}}},
    {"mount_points", mount_points, {{"C:"}, {"C:", "-d"}}},
    {"unreadable", unreadable, {{"C:"}, {"C:", "-j"}}, true},
};

class SameReport : public testing::TestWithParam<TreeCase> {};

TEST_P(SameReport, AsMorvelinWithAnyNumberOfProcesses) {
  const TreeCase& tree_case = GetParam();
  // The free space of the drive is in the report: a tmpfs of the tree's own.
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree_case.build(tree);
  ProcessOptions options;
  options.unprivileged = tree_case.unprivileged;
  for (const std::vector<std::string>& words : tree_case.switch_sets) {
    const ProcessResult expected = run_linux_morvelin(tree.root(), words, options);
    ASSERT_FALSE(expected.timed_out);
    for (int processes : PROCESS_COUNTS) {
      SCOPED_TRACE(testing::Message() << processes << " processes, " << words.back());
      const ProcessResult run = run_morvelin_mpi(processes, tree.root(), words, options);
      ASSERT_FALSE(run.timed_out);
      EXPECT_EQ(run.status, expected.status) << run.standard_error;
      EXPECT_EQ(run.standard_output, expected.standard_output);
      EXPECT_EQ(left_out_lines(run.standard_error), left_out_lines(expected.standard_error));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, SameReport, testing::ValuesIn(TREES),
                         [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// What ends the run before any walk ends every process with it, with
// morvelin's output and status.
TEST(SameReport, NoWalkEndsEveryProcess) {
  TemporaryTree tree;
  tree.file("f", 1);
  const std::vector<std::vector<std::string>> command_lines = {
      {"--help"}, {"-x"}, {"--version"}, {"Q:"}, {"C:", "D:"}, {tree.path("missing")}};
  for (const std::vector<std::string>& words : command_lines) {
    SCOPED_TRACE(words.front());
    const ProcessResult expected = run_linux_morvelin(tree.root(), words);
    const ProcessResult run = run_morvelin_mpi(3, tree.root(), words);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, expected.status) << run.standard_error;
    // The usage text and the version name the program as DOS would, by
    // the first eight letters of its name: morvelin's own.
    EXPECT_EQ(run.standard_output, expected.standard_output);
  }
}

// A drive's root that cannot be read ends the run as morvelin's does.
TEST(SameReport, UnreadableRootFails) {
  TemporaryTree tree;
  tree.file("secret", 10).permissions("", 0);
  ProcessOptions unprivileged;
  unprivileged.unprivileged = true;
  const ProcessResult run = run_morvelin_mpi(2, tree.root(), {"C:"}, unprivileged);
  chmod(tree.root().c_str(), 0755);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.standard_error.find("morvelin-mpi: C:/: Permission denied"), std::string::npos) << run.standard_error;
}

}  // namespace
