// The words of morvelin's command line, run on the real program: drives,
// directories (a word with "/", or . or ..), options before and after them,
// "--", and what is refused, each with its status and its message; then what
// a directory's run shows of the directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace {

ProcessResult run_morvelin(const std::string& drives, const std::vector<std::string>& arguments,
                           ProcessOptions options = {}) {
  options.environment.push_back(drives.empty() ? "MORVELIN_DRIVES" : "MORVELIN_DRIVES=" + drives);
  return ::run_morvelin(arguments, options);
}

std::string real(const std::string& path) { return std::filesystem::canonical(path).string(); }

std::string gathering(const std::string& directory) {
  return "\nGathering file and directory information for " + directory + " ...\n";
}

// Standard error's first line after the banner, with its line feed; "" when
// there is none.
std::string first_message(const std::string& standard_error) {
  if (standard_error.rfind(BANNER, 0) != 0) return "(no banner) " + standard_error;
  const std::string after = standard_error.substr(BANNER.size());
  return after.substr(0, after.find('\n') == std::string::npos ? after.size() : after.find('\n') + 1);
}

// The forms every run keeps, whatever it was asked: a message is a line of
// its own that names the program, with no bell; standard output, redirected
// into a file here, ends in a line feed and holds no carriage return.
void expect_host_forms(const ProcessResult& run, const std::string& what) {
  ASSERT_EQ(run.standard_error.rfind(BANNER, 0), 0u) << what << ": " << run.standard_error;
  const std::string messages = run.standard_error.substr(BANNER.size());
  EXPECT_TRUE(messages.empty() || messages.back() == '\n') << what << ": " << messages;
  for (const std::string& line : lines_of(messages)) {
    if (!line.empty()) {
      EXPECT_EQ(line.rfind(LINUX_PREFIX, 0), 0u) << what << ": " << line;
    }
  }
  EXPECT_EQ(run.standard_error.find('\a'), std::string::npos) << what;
  EXPECT_TRUE(run.standard_output.empty() || run.standard_output.back() == '\n') << what;
  EXPECT_EQ(run.standard_output.find('\r'), std::string::npos) << what;
}

struct ArgumentCase {
  std::vector<std::string> words;
  int status;
  std::string message;  // standard error's first line after the banner
  std::string output_begins;
  bool unprivileged = false;
};

TEST(Arguments, EachFormGivesItsStatusMessageAndReport) {
  TemporaryTree tree;
  tree.directory("top")
      .file("top/a", 10)
      .directory("top/sub")
      .file("top/sub/b", 20)
      .directory("top/sub/-odd")
      .file("plain", 5)
      .symbolic_link("to_top", "top")
      .symbolic_link("dangling", "nowhere")
      .directory("locked")
      .directory("locked/inside")
      .permissions("locked", 0);
  const std::string top = real(tree.path("top"));
  const std::string drives = "C=" + tree.root() + ";D=" + tree.path("top");
  const std::string usage = "\nUsage: morvelin [drive:]\n";
  const std::string no_file = "No such file or directory\n";
  std::vector<ArgumentCase> cases = {
      {{"C:"}, 0, "", announcement('C')},
      {{"d:"}, 0, "", announcement('D')},
      {{tree.root()}, 0, "", gathering(real(tree.root()))},
      {{tree.path("top/")}, 0, "", gathering(top)},
      {{"."}, 0, "", gathering(top + "/sub")},
      {{".."}, 0, "", gathering(top)},
      {{"../sub/"}, 0, "", gathering(top + "/sub")},
      {{tree.path("to_top")}, 0, "", gathering(top)},  // where the link leads
      {{tree.path("top/sub/../..")}, 0, "", gathering(real(tree.root()))},
      // Options before and after a drive or a directory.
      {{"-d", tree.path("top")}, 0, "", gathering(top)},
      {{tree.path("top"), "--detail"}, 0, "", gathering(top)},
      {{"C:", "-d"}, 0, "", announcement('C')},
      {{"-j", tree.path("top")}, 0, "", "{\n  \"drive\": \"Z\",\n  \"root\": \"" + top + "/\",\n"},
      {{"--version"}, 0, "", "morvelin " MORVELIN_VERSION "\n"},
      {{"--help"}, 0, "", usage},
      {{tree.path("top"), "-h"}, 0, "", usage},
      {{"?"}, 1, "", usage},
      // A word is a directory by its form alone: C:/top is one below the
      // current directory, not drive C:.
      {{"C:/top"}, 1, LINUX_PREFIX + "C:/top: " + no_file, ""},
      {{tree.path("missing")}, 1, LINUX_PREFIX + tree.path("missing") + ": " + no_file, ""},
      {{tree.path("dangling")}, 1, LINUX_PREFIX + tree.path("dangling") + ": " + no_file, ""},
      {{tree.path("plain")}, 1, LINUX_PREFIX + tree.path("plain") + ": Not a directory\n", ""},
      {{tree.path("plain/")}, 1, LINUX_PREFIX + tree.path("plain/") + ": Not a directory\n", ""},
      {{"/dev/null"}, 1, LINUX_PREFIX + "/dev/null: Not a directory\n", ""},
      {{"-d", tree.path("missing")}, 1, LINUX_PREFIX + tree.path("missing") + ": " + no_file, ""},
      {{tree.path("locked")}, 1, LINUX_PREFIX + tree.path("locked") + ": Permission denied\n", "", true},
      {{tree.path("locked/inside")}, 1, LINUX_PREFIX + tree.path("locked/inside") + ": Permission denied\n", "", true},
      {{"Q:"}, 1, LINUX_PREFIX + "Q: No such device\n", ""},
      // Unknown options, before and after.
      {{"-x", tree.path("top")}, 1, linux_unknown_option("-x"), ""},
      {{tree.path("top"), "--bogus"}, 1, linux_unknown_option("--bogus"), ""},
      {{"-d", "-d", "."}, 1, linux_option_twice("-d"), ""},
      {{"-odd/"}, 1, linux_unknown_option("-odd/"), ""},
      // One drive or directory a run.
      {{"C:", "D:"}, 1, LINUX_PREFIX + "one drive or directory at a time, not also D:\n", ""},
      {{tree.path("top"), "C:"}, 1, LINUX_PREFIX + "one drive or directory at a time, not also C:\n", ""},
      // After "--" a word is a drive or a directory, whatever it starts with.
      {{"--", "-odd/"}, 0, "", gathering(top + "/sub/-odd")},
      {{"-d", "--", "-odd/"}, 0, "", gathering(top + "/sub/-odd")},
      {{"--", "-d"}, 1, LINUX_PREFIX + "-: No such device\n", ""},
      {{"--", "--help"}, 1, LINUX_PREFIX + "-: No such device\n", ""},
      {{"--", "C:"}, 0, "", announcement('C')},
  };
  if (TemporaryTree::can_own_filesystem()) {
    tree.directory("mounted").mount_filesystem("mounted").file("mounted/on_its_own", 7);
    cases.push_back({{tree.path("mounted")}, 0, "", gathering(real(tree.path("mounted")))});
  }
  for (const ArgumentCase& example : cases) {
    std::string what;
    for (const std::string& word : example.words) what += "'" + word + "' ";
    ProcessOptions options;
    options.directory = tree.path("top/sub");
    options.unprivileged = example.unprivileged;
    const ProcessResult run = run_morvelin(drives, example.words, options);
    EXPECT_EQ(run.status, example.status) << what << run.standard_error;
    EXPECT_EQ(first_message(run.standard_error), example.message) << what;
    EXPECT_EQ(run.standard_output.substr(0, example.output_begins.size()), example.output_begins) << what;
    if (example.status == 1 && example.output_begins.empty()) {
      EXPECT_EQ(run.standard_output, "") << what;
    }
    expect_host_forms(run, what);
  }
}

// The directory is walked as a drive is: a filesystem mounted below it, or
// a bind mount, is where it ends; its free space and allocation unit are
// those of the filesystem that holds it.
TEST(Arguments, DirectoryStaysOnItsFilesystemWithItsFreeSpace) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.directory("walked").file("walked/here", 5).directory("walked/inner").directory("walked/bound");
  tree.directory("other").file("other/not_counted", 300);
  tree.mount_filesystem("walked/inner").file("walked/inner/elsewhere", 1000);
  tree.bind("walked/bound", "other");
  // The drives are the mount table's; the current directory's is another
  // filesystem, whose free space differs.
  const ProcessResult run = run_morvelin("", {tree.path("walked")});
  ASSERT_EQ(run.status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output.rfind(gathering(real(tree.path("walked"))), 0), 0u) << run.standard_output;
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      :             5 bytes");
  // A file's data takes space; the tree's filesystem holds only "here" and
  // "not_counted", sparse: all of its 64M is free.
  EXPECT_EQ(line_starting(run.standard_output, "Disk space available"),
            "Disk space available :    67,108,864 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "Allocation unit size"),
            "Allocation unit size :         4,096 bytes (4K)");
  // inner and bound with their dot entries, not walked.
  EXPECT_EQ(line_starting(run.standard_output, "Directory count"), "Directory count      :             6 directories");
  EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             1 file");
}

// From the "Disk space used" line on, a directory's report is the one its
// tree gets as a drive of MORVELIN_DRIVES.
TEST(Arguments, DirectoryReportIsTheReportOfItsTreeAsADrive) {
  const bool own = TemporaryTree::can_own_filesystem();
  TemporaryTree tree(own);
  tree.directory("t").file("t/a", 1000).file("t/b", 4097).directory("t/s").file("t/s/c", 70000).directory("t/e");
  tree.symbolic_link("t/link", "a").hard_link("t/s/same", "t/a");
  const auto from_used = [own](const std::string& report) {
    std::string kept;
    // Other processes change the free space of a filesystem that is shared.
    for (const std::string& line : lines_of(report.substr(std::min(report.size(), report.find("Disk space used"))))) {
      if (own || line.rfind("Disk space available", 0) != 0) kept += line + "\n";
    }
    return kept;
  };
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"-d"}}) {
    std::vector<std::string> as_directory = options;
    as_directory.push_back(tree.path("t"));
    std::vector<std::string> as_drive = options;
    as_drive.push_back("T:");
    const ProcessResult directory = run_morvelin("C=" + tree.root(), as_directory);
    const ProcessResult drive = run_morvelin("T=" + tree.path("t"), as_drive);
    ASSERT_EQ(directory.status, 0) << directory.standard_error;
    ASSERT_EQ(drive.status, 0) << drive.standard_error;
    ASSERT_NE(directory.standard_output.find("Disk space used"), std::string::npos);
    EXPECT_EQ(from_used(directory.standard_output), from_used(drive.standard_output));
  }
}

// What the run shows of the directory is its real path, links resolved,
// wherever it names a path: the announcement, the directories left out,
// the document.
TEST(Arguments, DirectoryRunNamesTheDirectorysRealPaths) {
  TemporaryTree tree;
  tree.directory("real").directory("real/open").file("real/open/f", 3).directory("real/locked").permissions(
      "real/locked", 0);
  tree.symbolic_link("link", "real");
  const std::string shown = real(tree.path("real"));
  ProcessOptions unprivileged;
  unprivileged.unprivileged = true;
  const ProcessResult run = run_morvelin("", {tree.path("link")}, unprivileged);
  EXPECT_EQ(run.status, 2) << run.standard_error;
  EXPECT_EQ(run.standard_output.rfind(gathering(shown), 0), 0u) << run.standard_output;
  EXPECT_EQ(run.standard_error, BANNER + linux_left_out(shown + "/locked", "Permission denied"));
  expect_host_forms(run, "link");

  const ProcessResult document = run_morvelin("", {"-j", tree.path("link/")}, unprivileged);
  EXPECT_EQ(document.status, 2);
  EXPECT_EQ(document.standard_error, run.standard_error);
  EXPECT_NE(document.standard_output.find("\"root\": \"" + shown + "/\""), std::string::npos) << document.standard_output;
  EXPECT_NE(document.standard_output.find("\"directory\": \"" + shown + "\""), std::string::npos);
  EXPECT_NE(document.standard_output.find("\"path\": \"" + shown + "/locked\""), std::string::npos);
  EXPECT_EQ(document.standard_output.find("Z:"), std::string::npos) << document.standard_output;
}

// On a terminal the progress line shows the paths under the directory, as
// the user named it, never the drive that stands for it.
TEST(Arguments, ProgressLineNamesTheDirectory) {
  TemporaryTree tree;
  tree.directory("real").directory("real/deep").file("real/deep/last", 4);
  const std::string shown = real(tree.path("real"));
  ProcessOptions terminal;
  terminal.pseudo_terminal = true;
  terminal.directory = tree.root();
  const ProcessResult run = run_morvelin("", {"./real"}, terminal);
  EXPECT_EQ(run.status, 0) << run.terminal;
  EXPECT_NE(run.terminal.find("\x1b[K"), std::string::npos) << "the progress line is painted";
  EXPECT_NE(run.terminal.find(shown + "/deep/"), std::string::npos) << run.terminal;
  EXPECT_EQ(run.terminal.find("Z:"), std::string::npos) << run.terminal;
  EXPECT_LT(run.terminal.rfind("\r\x1b[K\r"), run.terminal.find("Disk space used"));
}

// With all 26 letters taken, the directory takes the letter of the drive
// that holds it, or Z: when none does.
TEST(Arguments, DirectoryWithEveryLetterTakenTakesItsDrivesLetter) {
  TemporaryTree tree;
  TemporaryTree outside;
  std::string drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    tree.directory(std::string(1, letter));
    drives += std::string(drives.empty() ? "" : ";") + letter + "=" + tree.path(std::string(1, letter));
  }
  tree.directory("K/below").file("K/below/f", 9);
  outside.file("g", 11);
  const struct {
    std::string directory;
    char drive;
    const char* used;
  } cases[] = {
      {tree.path("K/below"), 'K', "9"},
      {outside.root(), 'Z', "11"},
  };
  for (const auto& example : cases) {
    const ProcessResult run = run_morvelin(drives, {"-j", example.directory});
    EXPECT_EQ(run.status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_output.rfind(std::string("{\n  \"drive\": \"") + example.drive + "\",\n  \"root\": \"" +
                                            real(example.directory) + "/\"",
                                        0),
              0u)
        << run.standard_output;
    EXPECT_NE(run.standard_output.find(std::string("\"used_bytes\": ") + example.used + ","), std::string::npos);
  }
}

}  // namespace
