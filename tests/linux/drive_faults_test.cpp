// End-to-end runs of the real morvelin where its drive table is hard to
// have: mounts that cannot be walked, no mount table, paths that would
// steer the terminal, and a current directory that has no path.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace {

const std::string ANNOUNCEMENT = "\nGathering file and directory information for drive ";

// Mounts need root; the tests' own stay in their own mount namespace.
#define REQUIRE_OWN_MOUNTS() REQUIRE_OR_SKIP(TemporaryTree::can_own_filesystem(), "needs root, for mounts of its own")

ProcessResult run_morvelin(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           ProcessOptions options = {}) {
  options.environment = environment;
  return ::run_morvelin(arguments, options);
}

// `script` finds the program in $MORVELIN.
ProcessResult run_shell(const std::vector<std::string>& shell, const std::string& script,
                        const std::vector<std::string>& environment, ProcessOptions options = {}) {
  options.environment = environment;
  return run_morvelin_script(shell, script, options);
}

std::string unshare_program() {
  for (const char* path : {"/usr/bin/unshare", "/bin/unshare"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// The drives' roots that `--help` lists, in order.
std::vector<std::string> listed_roots(const std::string& help) {
  std::vector<std::string> roots;
  const size_t drives = help.find("\nDrives:\n");
  if (drives == std::string::npos) return roots;
  for (size_t at = drives + 9; at < help.size();) {
    size_t end = help.find('\n', at);
    if (end == std::string::npos) end = help.size();
    const std::string line = help.substr(at, end - at);
    if (line.size() > 4 && line[1] == ':' && line.compare(2, 2, "  ") == 0) roots.push_back(line.substr(4));
    at = end + 1;
  }
  return roots;
}

// The letter `--help` lists for the drive whose root is `root`, or 0.
char letter_of(const std::string& help, const std::string& root) {
  for (size_t at = help.find("\nDrives:\n"); at != std::string::npos; at = help.find('\n', at + 1)) {
    if (help.compare(at + 2, 3 + root.size() + 1, ":  " + root + "\n") == 0) return help[at + 1];
  }
  return 0;
}

size_t count_of(const std::vector<std::string>& texts, const std::string& text) {
  size_t count = 0;
  for (const std::string& each : texts) count += each == text;
  return count;
}

// Runs morvelin in a mount namespace of its own whose /proc is an empty
// tmpfs, once `prepare` has put there what it wants, by way of `runner`.
ProcessResult run_without_proc(const std::string& prepare, const std::string& runner, const std::string& mount_table) {
  return run_shell({unshare_program(), "--mount", "/bin/sh"},
                   "mount -t tmpfs none /proc || exit 125; " + prepare + " exec " + runner + " \"$MORVELIN\"",
                   {"TABLE=" + mount_table, "MORVELIN_DRIVES", "PATH=/usr/bin:/bin:/usr/sbin:/sbin"});
}

TEST(DriveFaults, HelpListsOnlyTheMountsThatCanBeWalkedWithTheirPathsShownSafely) {
  REQUIRE_OWN_MOUNTS();
  TemporaryTree tree(true);
  tree.file("over", 1).file("under", 2).bind("under", "over");  // a file over a file
  tree.directory("x").directory("x/y").mount_filesystem("x/y");
  // Mounted over x/y: a y of its own, which is no mount, takes its place.
  tree.mount_filesystem("x").directory("x/y");
  // The same again with binds of the tree's own filesystem, so that only
  // the mount, not the device, tells them apart.
  tree.directory("shared").directory("shared/c").directory("b").directory("b/c").bind("b/c", "shared");
  tree.bind("b", "shared");
  tree.directory("twice").mount_filesystem("twice").mount_filesystem("twice");  // only the top one shows
  tree.directory("red\x1b[31m").mount_filesystem("red\x1b[31m");
  const ProcessResult run = run_morvelin({"--help"}, {"MORVELIN_DRIVES"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> roots = listed_roots(run.standard_output);
  ASSERT_FALSE(roots.empty()) << run.standard_output;
  EXPECT_EQ(roots.front(), "/");
  EXPECT_EQ(count_of(roots, tree.root()), 1u) << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("x")), 1u) << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("twice")), 1u) << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("red?[31m")), 1u) << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("x/y")), 0u) << "a mount hidden under another: " << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("b")), 1u) << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("b/c")), 0u) << "a bind hidden under another: " << run.standard_output;
  EXPECT_EQ(count_of(roots, tree.path("under")), 0u) << "a file bound over a file: " << run.standard_output;
  EXPECT_EQ(run.standard_output.find('\x1b'), std::string::npos) << run.standard_output;
}

// ramfs holds files as tmpfs does, with no size to it.
TEST(DriveFaults, RamfsIsADrive) {
  REQUIRE_OWN_MOUNTS();
  TemporaryTree tree(true);
  tree.directory("ram").mount_filesystem("ram", "ramfs").file("ram/kept", 1234).directory("ram/sub");
  const ProcessResult help = run_morvelin({"--help"}, {"MORVELIN_DRIVES"});
  const char letter = letter_of(help.standard_output, tree.path("ram"));
  ASSERT_NE(letter, 0) << help.standard_output;
  const ProcessResult run = run_morvelin({std::string(1, letter) + ":"}, {"MORVELIN_DRIVES"});
  EXPECT_EQ(run.status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output.rfind(ANNOUNCEMENT + letter + ": ...\n", 0), 0u) << run.standard_output;
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      :         1,234 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "Directory count"), "Directory count      :             3 directories");
}

TEST(DriveFaults, MountTableThatGivesNoDriveIsAnError) {
  REQUIRE_OWN_MOUNTS();
#ifdef MORVELIN_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime reads /proc itself";
#endif
  if (unshare_program().empty()) {
    if (getenv("CI") != nullptr) FAIL() << "CI must have unshare (util-linux)";
    GTEST_SKIP() << "needs unshare (util-linux)";
  }
  const std::string table = "mkdir /proc/self && printf '%s\\n' \"$TABLE\" >/proc/self/mountinfo &&";
  const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  const struct {
    const char* what;
    std::string prepare;
    std::string runner;
    std::string mount_table;
    std::string message;
  } cases[] = {
      {"no /proc", "", "", "", "cannot read the mount table /proc/self/mountinfo: No such file or directory"},
      {"unreadable", table + " chmod 0 /proc/self/mountinfo &&", as_nobody, "28 1 254:0 / / rw - ext4 /dev/vda rw",
       "cannot read the mount table /proc/self/mountinfo: Permission denied"},
      {"only the kernel's filesystems", table, "",
       "22 28 0:21 / /proc rw - proc proc rw\n24 28 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
       "32 28 0:28 / /run/lock rw - tmpfs tmpfs rw",
       "the mount table /proc/self/mountinfo lists no filesystem that holds files"},
      {"empty", table, "", "", "the mount table /proc/self/mountinfo lists no filesystem that holds files"},
      // Neither the ID nor the device is that of the root's mount.
      {"none that can be reached", table, "", "4000000 1 4095:1048575 / / rw - ext4 /dev/vda rw",
       "no filesystem in the mount table /proc/self/mountinfo is mounted on a directory that can be reached"},
  };
  for (const auto& example : cases) {
    const ProcessResult run = run_without_proc(example.prepare, example.runner, example.mount_table);
    EXPECT_EQ(run.status, 1) << example.what << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output, "") << example.what;
    EXPECT_EQ(run.standard_error, "morvelin: " + example.message + "\n") << example.what;
  }
}

TEST(DriveFaults, DriveListPathsAreShownSafely) {
  TemporaryTree tree;
  tree.directory("a\x1b[31mb");
  const ProcessResult help = run_morvelin({"--help"}, {"MORVELIN_DRIVES=C=" + tree.path("a\x1b[31mb")});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(listed_roots(help.standard_output), std::vector<std::string>{tree.path("a?[31mb")});
  EXPECT_EQ(help.standard_output.find('\x1b'), std::string::npos) << help.standard_output;

  const struct {
    std::string value;
    std::string message;
  } cases[] = {
      {"C=" + tree.path("gone\x1b[2J\a"),
       "MORVELIN_DRIVES: C=" + tree.path("gone?[2J?") + ": No such file or directory"},
      {"C:\x1b[2J", "MORVELIN_DRIVES: 'C:?[2J' is not L=PATH with L a drive letter"},
      {"C=/\xC2\x9B" "2J\xFF", "MORVELIN_DRIVES: C=/?2J?: No such file or directory"},  // U+009B, the terminal's CSI
  };
  for (const auto& example : cases) {
    const ProcessResult run = run_morvelin({}, {"MORVELIN_DRIVES=" + example.value});
    EXPECT_EQ(run.status, 1) << example.message;
    EXPECT_EQ(run.standard_error, "morvelin: " + example.message + "\n");
  }
}

#define REQUIRE_UNSHARE()                                                 \
  do {                                                                    \
    if (unshare_program().empty()) {                                      \
      if (getenv("CI") != nullptr) FAIL() << "CI must have unshare (util-linux)"; \
      GTEST_SKIP() << "needs unshare (util-linux)";                       \
    }                                                                     \
  } while (0)

// The drives of the mount table: the tree's own tmpfs, a tmpfs m mounted in
// it, and b, a bind mount of m/sub.
TEST(DriveFaults, DefaultDriveIsTheMountThatHoldsTheCurrentDirectory) {
  REQUIRE_OWN_MOUNTS();
  TemporaryTree tree(true);
  tree.directory("m").mount_filesystem("m").directory("m/sub").directory("m/sub/inner");
  tree.directory("b").bind("b", "m/sub");
  const std::string help = run_morvelin({"--help"}, {"MORVELIN_DRIVES"}).standard_output;
  const char tree_drive = letter_of(help, tree.root());
  const char m_drive = letter_of(help, tree.path("m"));
  const char b_drive = letter_of(help, tree.path("b"));
  ASSERT_TRUE(tree_drive != 0 && m_drive != 0 && b_drive != 0) << help;
  const struct {
    std::string directory;
    char drive;
  } cases[] = {
      {tree.path("m/sub/inner"), m_drive},
      {tree.path("m"), m_drive},
      {tree.path("b/inner"), b_drive},
      {tree.path("b"), b_drive},
      {tree.root(), tree_drive},
  };
  for (const auto& example : cases) {
    ProcessOptions options;
    options.directory = example.directory;
    const ProcessResult run = run_morvelin({}, {"MORVELIN_DRIVES"}, options);
    EXPECT_EQ(run.status, 0) << example.directory << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output.rfind(ANNOUNCEMENT + example.drive + ": ...\n", 0), 0u)
        << example.directory << ": " << run.standard_output;
  }
}

// The current directory on a mount that a later mount hid, or below a
// directory that one hides: no walk reaches it, not the walk of the drive
// now mounted there, nor of the drive it is on. Each run mounts in a
// namespace of its own, which goes with it.
TEST(DriveFaults, CurrentDirectoryHiddenUnderALaterMountIsOnNoDrive) {
  REQUIRE_OWN_MOUNTS();
  REQUIRE_UNSHARE();
  TemporaryTree tree(true);
  tree.directory("a").mount_filesystem("a").directory("a/sub").directory("a/sub/deeper");
  const struct {
    const char* directory;
    const char* hidden;
  } cases[] = {
      {"a", "a"},                // a mount's root, under another mount
      {"a/sub", "a/sub"},        // a drive's directory, under a mount
      {"a/sub/deeper", "a/sub"}, // below a drive's directory under a mount
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.directory);
    const std::string script = std::string("cd \"$TREE/") + example.directory + "\" && mount -t tmpfs none \"$TREE/" +
                               example.hidden + "\" || exit 125; \"$MORVELIN\"; echo \"status $?\" >&2; exec \"$MORVELIN\" --help";
    const ProcessResult run = run_shell({unshare_program(), "--mount", "/bin/sh"}, script,
                                        {"TREE=" + tree.root(), "MORVELIN_DRIVES", "PATH=/usr/bin:/bin:/usr/sbin:/sbin"});
    EXPECT_EQ(run.standard_error,
              "morvelin: no drive holds the current directory " + tree.path(example.directory) + "\nstatus 1\n" + BANNER);
    EXPECT_EQ(run.status, 0) << "--help still works";
    EXPECT_EQ(run.standard_output.rfind("\nUsage: morvelin [drive:]\n", 0), 0u) << run.standard_output;
    EXPECT_EQ(count_of(listed_roots(run.standard_output), tree.path(example.hidden)), 1u) << run.standard_output;
  }
}

// The kernel's own filesystems hold no drive, nor the current directory.
TEST(DriveFaults, CurrentDirectoryOnAFilesystemThatIsNoDriveIsOnNoDrive) {
  ProcessOptions options;
  options.directory = "/proc";
  const ProcessResult run = run_morvelin({}, {"MORVELIN_DRIVES"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "morvelin: no drive holds the current directory /proc\n");
}

// D: holds nothing of the current directory; the lowest letter would be D:.
TEST(DriveFaults, CurrentDirectoryWithoutAPathIsOnItsDrive) {
  TemporaryTree other;
  TemporaryTree tree;
  const std::string name = "abcdefghijklmno";
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"deleted", "mkdir sub && cd sub && rmdir \"$PWD\" && exec \"$MORVELIN\""},
      // 300 levels of 16 bytes reach past PATH_MAX, and past what the tree's
      // own removal may reach: rm takes them away.
      {"deeper than PATH_MAX",
       "i=0; while [ $i -lt 300 ]; do mkdir " + name + " && cd -P " + name + " || exit 125; i=$((i + 1)); done; "
       "\"$MORVELIN\"; status=$?; cd -P \"$ROOT\" && rm -rf " + name + "; exit $status"},
  };
  for (const auto& example : cases) {
    ProcessOptions options;
    options.directory = tree.root();
    const ProcessResult run = run_shell(
        {"/bin/sh"}, example.script, {"ROOT=" + tree.root(), "MORVELIN_DRIVES=D=" + other.root() + ";E=" + tree.root()},
        options);
    EXPECT_NE(run.status, 125) << example.what << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output.substr(0, ANNOUNCEMENT.size() + 7), ANNOUNCEMENT + "E: ...\n") << example.what;
  }
}

TEST(DriveFaults, CurrentDirectoryWithoutAPathOnNoDriveIsAnError) {
  TemporaryTree drive;
  TemporaryTree elsewhere;
  ProcessOptions options;
  options.directory = elsewhere.root();
  const ProcessResult run = run_shell({"/bin/sh"}, "mkdir sub && cd sub && rmdir \"$PWD\" && exec \"$MORVELIN\"",
                                      {"MORVELIN_DRIVES=D=" + drive.root()}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            "morvelin: no drive holds the current directory, which has no path: No such file or directory\n");
}

// A directory that may not be searched lets no ".." be opened from it: its
// mount tells the drive, which must be a filesystem of its own.
TEST(DriveFaults, UnsearchableDeletedCurrentDirectoryIsOnTheDriveOfItsMount) {
  REQUIRE_OWN_MOUNTS();
  TemporaryTree other;
  TemporaryTree tree(true);
  tree.permissions("", 0777);
  ProcessOptions options;
  options.directory = tree.root();
  options.unprivileged = true;
  const ProcessResult run =
      run_shell({"/bin/sh"}, "mkdir sub && cd sub && chmod 0 . && rmdir \"$PWD\" && exec \"$MORVELIN\"",
                {"MORVELIN_DRIVES=D=" + other.root() + ";E=" + tree.root()}, options);
  EXPECT_EQ(run.standard_output.substr(0, ANNOUNCEMENT.size() + 7), ANNOUNCEMENT + "E: ...\n") << run.standard_error;
}

}  // namespace
