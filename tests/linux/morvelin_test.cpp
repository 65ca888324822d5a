// End-to-end runs of the real morvelin on trees made for each test.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "removed_when_process_ends.h"

namespace {

const std::string TABLE_HEADER =
    "\n\nBlock Size     Blocks/Avg File    Slack Space/Avg File     Wasted Space  \n"
    "=======================================================================";

ProcessResult run_morvelin(const std::string& drives, const std::vector<std::string>& arguments = {},
                           ProcessOptions options = {}) {
  options.environment.push_back("MORVELIN_DRIVES=" + drives);
  return ::run_morvelin(arguments, options);
}

void build_known_tree(TemporaryTree& tree) {
  tree.file("README", 1000)
      .file(".profile", 200)
      .directory(".config")
      .file(".config/settings", 3000)
      .directory("docs")
      .file("docs/a.txt", 0)
      .file("docs/big.iso", 5368709120ull)  // 5 GiB, sparse
      .hard_link("docs/readme-link", "README")
      .directory("src")
      .file("src/main.c", 12345)
      .symbolic_link("src/loop", "..")
      .symbolic_link("src/dangling", "nowhere")
      .directory("empty");
}

TEST(Morvelin, KnownTreeGivesTheWholeReport) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  build_known_tree(tree);
  const ProcessResult run = run_morvelin("C=" + tree.root(), {"C:"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_error, BANNER);
  // Hidden files and directories count; the hard link counts once; the
  // symbolic links are files of their own size and are not followed.
  EXPECT_EQ(run.standard_output,
            announcement('C') +
                "\nDisk space used      : 5,368,725,674 bytes"
                "\nDisk space available :    67,108,864 bytes"  // sparse files take no space
                "\nAllocation unit size :         4,096 bytes (4K)"
                "\nDirectory count      :            12 directories"
                "\nUser file count      :             8 files"
                "\nTotal file count     :            20 files"
                "\n----------------------------------------------------"
                "\nAVERAGE FILE SIZE    :   671,090,709 \xC2\xB1 1,898,124,476 bytes (\xC2\xB1 282.8%)" +
                TABLE_HEADER +
                "\n 512 bytes  \t1310724.000\t       512 bytes            4,096 bytes "
                "\n   1K       \t655362.000\t     1,024 bytes            8,192 bytes "
                "\n   2K       \t327681.000\t     2,048 bytes           16,384 bytes "
                "\n   4K       \t163840.500\t     2,048 bytes           16,384 bytes *"
                "\n   8K       \t81920.250\t     6,144 bytes           49,152 bytes "
                "\n  16K       \t40960.125\t    14,336 bytes          114,688 bytes "
                "\n  32K       \t20480.062\t    30,720 bytes          245,760 bytes "
                "\n  64K       \t10240.031\t    63,488 bytes          507,904 bytes \n");
}

TEST(Morvelin, EmptyDriveReportsZeros) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  const ProcessResult run = run_morvelin("C=" + tree.root(), {"C:"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_output,
            announcement('C') +
                "\nDisk space used      :             0 bytes"
                "\nDisk space available :    67,108,864 bytes"
                "\nAllocation unit size :         4,096 bytes (4K)"
                "\nDirectory count      :             0 directories"
                "\nUser file count      :             0 files"
                "\nTotal file count     :             0 files"
                "\n----------------------------------------------------"
                "\nAVERAGE FILE SIZE    :             0 \xC2\xB1 0 bytes (\xC2\xB1 0.0%)" +
                TABLE_HEADER +
                "\n 512 bytes  \t   0.000\t       512 bytes                0 bytes "
                "\n   1K       \t   0.000\t     1,024 bytes                0 bytes "
                "\n   2K       \t   0.000\t     2,048 bytes                0 bytes "
                "\n   4K       \t   0.000\t     4,096 bytes                0 bytes *"
                "\n   8K       \t   0.000\t     8,192 bytes                0 bytes "
                "\n  16K       \t   0.000\t    16,384 bytes                0 bytes "
                "\n  32K       \t   0.000\t    32,768 bytes                0 bytes "
                "\n  64K       \t   0.000\t    65,536 bytes                0 bytes \n");
}

TEST(Morvelin, ReportIsTheSameIntoAPipe) {
  TemporaryTree tree;
  build_known_tree(tree);
  ProcessOptions into_pipe;
  into_pipe.output_to_pipe = true;
  const ProcessResult piped = run_morvelin("C=" + tree.root(), {"C:"}, into_pipe);
  const ProcessResult filed = run_morvelin("C=" + tree.root(), {"C:"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(line_starting(piped.standard_output, "Disk space used"), "Disk space used      : 5,368,725,674 bytes");
  EXPECT_EQ(line_starting(piped.standard_output, "AVERAGE"), line_starting(filed.standard_output, "AVERAGE"));
  EXPECT_EQ(piped.standard_output.substr(piped.standard_output.find(TABLE_HEADER)),
            filed.standard_output.substr(filed.standard_output.find(TABLE_HEADER)));
}

TEST(Morvelin, UnreadableSubdirectoryIsCountedNotWalked) {
  TemporaryTree tree;
  tree.file("seen", 10).directory("locked").file("locked/unseen", 99).permissions("locked", 0);
  ProcessOptions unprivileged;
  unprivileged.unprivileged = true;
  const ProcessResult run = run_morvelin("C=" + tree.root(), {"C:"}, unprivileged);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standard_error, BANNER + linux_left_out("C:/locked", "Permission denied"));
  EXPECT_EQ(line_starting(run.standard_output, "Directory count"), "Directory count      :             1 directory");
  EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             1 file");
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      :            10 bytes");
}

TEST(Morvelin, UnreadableRootFailsWithPermissionDenied) {
  TemporaryTree tree;
  tree.file("secret", 10).permissions("", 0);
  ProcessOptions unprivileged;
  unprivileged.unprivileged = true;
  const ProcessResult run = run_morvelin("C=" + tree.root(), {"C:"}, unprivileged);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standard_output, announcement('C'));
  EXPECT_EQ(run.standard_error, BANNER + LINUX_PREFIX + "C:/: Permission denied\n");
}

TEST(Morvelin, OtherFilesystemsAndBindMountCyclesReadAsEmpty) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.file("here", 5).directory("mounted").directory("sub").directory("sub/again");
  tree.mount_filesystem("mounted");
  tree.file("mounted/elsewhere", 1000);
  tree.bind("sub/again", "");  // the whole tree again, below itself
  const ProcessResult run = run_morvelin("C=" + tree.root(), {"C:"});
  EXPECT_EQ(run.status, 0);
  // mounted, sub and sub/again with their dot entries; only "here" counts.
  EXPECT_EQ(line_starting(run.standard_output, "Directory count"), "Directory count      :             9 directories");
  EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             1 file");
}

// A locale with "." between thousands and "," before decimals, built in a
// directory of the tests' own, which goes when the test process ends, and
// goes after it should the process be killed.
std::string german_locale_directory() {
  static const struct BuiltLocale {
    std::string made = temporary_path("locales");
    bool built = false;
    BuiltLocale() {
      unlink(made.c_str());
      mkdir(made.c_str(), 0755);
      remove_when_process_ends(made);
      const std::string command = "localedef -i de_DE -f UTF-8 " + made + "/de_DE.UTF-8 >/dev/null 2>&1";
      built = system(command.c_str()) == 0;
    }
    ~BuiltLocale() { std::filesystem::remove_all(made); }
  } locale;
  return locale.built ? locale.made : std::string();
}

TEST(Morvelin, NumbersFollowTheNumericLocale) {
  const std::string locales = german_locale_directory();
  REQUIRE_OR_SKIP(!locales.empty(), "needs localedef to build de_DE.UTF-8");
  TemporaryTree tree;
  build_known_tree(tree);
  ProcessOptions options;
  options.environment = {"LOCPATH=" + locales};
  options.environment.push_back("LC_ALL=de_DE.UTF-8");
  const ProcessResult run = run_morvelin_on(tree.root(), {"C:"}, options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      : 5.368.725.674 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "AVERAGE"),
            "AVERAGE FILE SIZE    :   671.090.709 \xC2\xB1 1.898.124.476 bytes (\xC2\xB1 282,8%)");
  EXPECT_EQ(line_starting(run.standard_output, "   4K"), "   4K       \t163840,500\t     2.048 bytes           16.384 bytes *");
}

// The tests' expected reports hold the separators of the locale they pin,
// whatever locale the suite itself runs in.
TEST(Morvelin, TestRunsPinTheirLocaleWhateverTheSuitesOwn) {
  const std::string locales = german_locale_directory();
  REQUIRE_OR_SKIP(!locales.empty(), "needs localedef to build de_DE.UTF-8");
  TemporaryTree tree;
  build_known_tree(tree);
  const char* const names[] = {"LOCPATH", "LC_ALL"};
  const char* const values[] = {locales.c_str(), "de_DE.UTF-8"};
  std::vector<std::pair<std::string, bool>> before;
  for (const char* name : names) {
    const char* value = getenv(name);
    before.push_back({value != nullptr ? value : "", value != nullptr});
  }
  for (int i = 0; i < 2; ++i) setenv(names[i], values[i], 1);
  const ProcessResult run = run_morvelin_on(tree.root(), {"C:"});
  for (int i = 0; i < 2; ++i) {
    if (before[i].second) setenv(names[i], before[i].first.c_str(), 1);
    else unsetenv(names[i]);
  }
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      : 5,368,725,674 bytes");
}

// A run past its time limit is killed, with what it started in its group,
// and the run returns soon after the limit.
TEST(Morvelin, TestRunPastItsTimeLimitIsKilled) {
  ProcessOptions options;
  options.arguments = {"/bin/sh", "-c", "sleep 60 & echo $!; exec sleep 60"};
  options.time_limit_seconds = 1;
  const auto started = std::chrono::steady_clock::now();
  const ProcessResult run = run_process(options);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.status, -1);
  const pid_t started_in_background = (pid_t)atoi(run.standard_output.c_str());
  ASSERT_GT(started_in_background, 0) << run.standard_output;
  // Gone once its new parent has reaped it.
  bool gone = false;
  for (int wait = 0; wait < 100 && !gone; ++wait) {
    gone = kill(started_in_background, 0) != 0 ||
           read_file("/proc/" + std::to_string(started_in_background) + "/stat").find(") Z ") != std::string::npos;
    if (!gone) usleep(20000);
  }
  EXPECT_TRUE(gone) << "the process it started lives on";
}

TEST(Morvelin, HelpShowsUsageAndTheDrives) {
  TemporaryTree first;
  TemporaryTree second;
  const std::string usage =
      usage_text("morvelin", LINUX_SWITCHES) +
      "\nDrives:\n"
      "C:  " + first.root() + "\n"
      "P:  " + second.root() + "\n";
  // A question mark asks as under DOS, with status 1; the options as a
  // Linux program's do, with status 0, wherever they stand.
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"/?"}, 1}, {{"-?"}, 1}, {{"?"}, 1}, {{"--help"}, 0}, {{"-h"}, 0}, {{"C:", "-h"}, 0}, {{"-d", "--help"}, 0},
  };
  for (const auto& example : cases) {
    const std::string& argument = example.arguments.back();
    const ProcessResult run = run_morvelin("C=" + first.root() + ";p=" + second.root(), example.arguments);
    EXPECT_EQ(run.status, example.status) << argument;
    EXPECT_EQ(run.standard_error, BANNER) << argument;
    EXPECT_EQ(run.standard_output, usage) << argument;
  }
}

TEST(Morvelin, DriveThatDoesNotExist) {
  TemporaryTree tree;
  for (const char* argument : {"Q:", "q", "1", "#"}) {
    const ProcessResult run = run_morvelin("C=" + tree.root(), {argument});
    EXPECT_EQ(run.status, 1) << argument;
    EXPECT_EQ(run.standard_output, "") << argument;
    const char letter = argument[0] == 'q' ? 'Q' : argument[0];
    EXPECT_EQ(run.standard_error, BANNER + LINUX_PREFIX + letter + ": No such device\n") << argument;
  }
}

// The first byte names the drive even when no terminal could show it: the
// empty argument's NUL, a control byte, or a byte that begins no character
// of UTF-8 on its own is shown as "?", as names are.
TEST(Morvelin, DriveLetterThatCannotBeShownIsShownAsQuestionMark) {
  TemporaryTree tree;
  for (const char* argument : {"", "\x01", "\x1B[2J", "\x7F", "\x80", "\xC3\x89:", "\xFF"}) {
    const ProcessResult run = run_morvelin("C=" + tree.root(), {argument});
    EXPECT_EQ(run.status, 1) << argument;
    EXPECT_EQ(run.standard_output, "") << argument;
    EXPECT_EQ(run.standard_error, BANNER + LINUX_PREFIX + "?: No such device\n") << argument;
  }
}

TEST(Morvelin, MalformedDriveListIsAnError) {
  TemporaryTree tree;
  tree.file("plain", 1).symbolic_link("loop", "loop");
  const struct {
    std::string value;
    std::string message;
  } cases[] = {
      {"C:" + tree.root(), "morvelin: MORVELIN_DRIVES: 'C:" + tree.root() + "' is not L=PATH with L a drive letter\n"},
      {"", "morvelin: MORVELIN_DRIVES names no drive\n"},
      {"C=" + tree.path("plain"), "morvelin: MORVELIN_DRIVES: C=" + tree.path("plain") + " is not a directory\n"},
      {"C=" + tree.path("missing"),
       "morvelin: MORVELIN_DRIVES: C=" + tree.path("missing") + ": No such file or directory\n"},
      {"D=" + tree.root() + ";p=" + tree.path("plain/below"),
       "morvelin: MORVELIN_DRIVES: P=" + tree.path("plain/below") + ": Not a directory\n"},
      {"C=" + tree.path("loop"),
       "morvelin: MORVELIN_DRIVES: C=" + tree.path("loop") + ": Too many levels of symbolic links\n"},
  };
  for (const auto& example : cases) {
    const ProcessResult run = run_morvelin(example.value);
    EXPECT_EQ(run.status, 1) << example.value;
    EXPECT_EQ(run.standard_output, "") << example.value;
    EXPECT_EQ(run.standard_error, example.message) << example.value;
  }
}

TEST(Morvelin, DefaultDriveHoldsTheCurrentDirectory) {
  TemporaryTree first;
  TemporaryTree second;
  second.directory("sub").directory("sub/deeper");
  first.symbolic_link("link", second.path("sub"));
  const std::string drives = "D=" + first.root() + ";E=" + second.root();
  const struct {
    std::string directory;
    char drive;
  } cases[] = {
      {second.path("sub/deeper"), 'E'},
      {second.root(), 'E'},
      {first.root(), 'D'},
      {first.path("link"), 'E'},  // where the link leads
  };
  for (const auto& example : cases) {
    ProcessOptions options;
    options.directory = example.directory;
    const ProcessResult run = run_morvelin(drives, {}, options);
    EXPECT_EQ(run.status, 0) << example.directory << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output.substr(0, announcement(example.drive).size()), announcement(example.drive))
        << example.directory;
  }
}

// Outside every drive the current directory has none, and no other stands in
// for it; a drive that the command line names is reported all the same.
TEST(Morvelin, CurrentDirectoryOnNoDriveIsAnError) {
  TemporaryTree drive;
  TemporaryTree elsewhere;
  drive.file("one", 10);
  elsewhere.directory("red\x1b[31m");
  const struct {
    std::string directory;
    std::string shown;
  } cases[] = {
      {elsewhere.root(), elsewhere.root()},
      {elsewhere.path("red\x1b[31m"), elsewhere.path("red?[31m")},
      {"/", "/"},
  };
  for (const auto& example : cases) {
    ProcessOptions options;
    options.directory = example.directory;
    const ProcessResult alone = run_morvelin("D=" + drive.root(), {}, options);
    EXPECT_EQ(alone.status, 1) << example.shown;
    EXPECT_EQ(alone.standard_output, "") << example.shown;
    EXPECT_EQ(alone.standard_error, "morvelin: no drive holds the current directory " + example.shown + "\n");

    for (const std::vector<std::string>& words : {std::vector<std::string>{"-d"}, {"--"}, {"-j", "--"}}) {
      const ProcessResult run = run_morvelin("D=" + drive.root(), words, options);
      EXPECT_EQ(run.status, 1) << words[0];
      EXPECT_EQ(run.standard_error, alone.standard_error) << words[0];
    }

    // A drive or a directory that the command line names, or a word that
    // walks nothing, needs no drive of the current directory's.
    const std::string real_root = std::filesystem::canonical(drive.root());
    const struct {
      std::vector<std::string> words;
      int status;
      std::string output_begins;
    } needing_none[] = {
        {{"d:"}, 0, announcement('D')},
        {{drive.root()}, 0, "\nGathering file and directory information for " + real_root + " ...\n"},
        {{"-d", "--", drive.root()}, 0, "\nGathering file and directory information for " + real_root + " ...\n"},
        {{"--version"}, 0, "morvelin " MORVELIN_VERSION "\n"},
        {{"-h"}, 0, "\nUsage: morvelin [drive:]\n"},
        {{"?"}, 1, "\nUsage: morvelin [drive:]\n"},
        {{"-x"}, 1, ""},
        {{"d:", "e:"}, 1, ""},
    };
    for (const auto& case_ : needing_none) {
      const ProcessResult run = run_morvelin("D=" + drive.root(), case_.words, options);
      EXPECT_EQ(run.status, case_.status) << case_.words[0] << " in " << example.shown << ": " << run.standard_error;
      EXPECT_EQ(run.standard_error.find("no drive holds"), std::string::npos) << run.standard_error;
      EXPECT_EQ(run.standard_output.substr(0, case_.output_begins.size()), case_.output_begins) << case_.words[0];
      if (case_.status == 0 && case_.output_begins.rfind("\nGathering", 0) == 0) {
        EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      :            10 bytes");
      }
    }
    const ProcessResult help = run_morvelin("D=" + drive.root(), {"--help"}, options);
    EXPECT_EQ(help.status, 0) << example.shown;
    EXPECT_EQ(help.standard_error, BANNER) << example.shown;
    EXPECT_NE(help.standard_output.find("\nDrives:\nD:  " + drive.root() + "\n"), std::string::npos);
  }
}

TEST(Morvelin, FailedWriteOfTheReportIsNoSuccess) {
  TemporaryTree tree;
  tree.file("a", 1);
  ProcessOptions options;
  options.environment = {"MORVELIN_DRIVES=C=" + tree.root()};
  const ProcessResult run = run_morvelin_script({"/bin/sh"}, "\"$MORVELIN\" C: >/dev/full", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.standard_error.find("morvelin: cannot write standard output: No space left on device"),
            std::string::npos)
      << run.standard_error;
}

TEST(Morvelin, ProgressLineOnATerminalShowsNoControlCharacters) {
  TemporaryTree tree;
  // The walk ends in dir/, so that the line painted last shows one of them.
  tree.directory("dir").file("dir/evil\x1b[31mred", 3).file("dir/title\x1b]0;pwned\x07", 4);
  ProcessOptions terminal;
  terminal.pseudo_terminal = true;
  const ProcessResult run = run_morvelin("C=" + tree.root(), {"C:"}, terminal);
  EXPECT_EQ(run.status, 0);
  const std::string& screen = run.terminal;
  EXPECT_NE(screen.find("\x1b[K"), std::string::npos) << "the progress line is painted";
  EXPECT_NE(screen.find("C:/dir/"), std::string::npos) << screen;
  EXPECT_TRUE(screen.find("?[31mred") != std::string::npos || screen.find("?]0;pwned?") != std::string::npos)
      << "a name is shown with its control characters as \"?\": " << screen;
  EXPECT_EQ(screen.find("\x1b[31m"), std::string::npos) << "a name's escape sequence reached the terminal";
  EXPECT_EQ(screen.find("\x1b]0"), std::string::npos) << "a name's escape sequence reached the terminal";
  EXPECT_EQ(screen.find('\a'), std::string::npos);
  EXPECT_NE(screen.find("User file count      :             2 files"), std::string::npos) << screen;
  // The line is cleared before the report: the last paint comes before it.
  EXPECT_LT(screen.rfind("\r\x1b[K\r"), screen.find("Disk space used"));
}

TEST(Morvelin, NoProgressLineWhenInputIsRedirected) {
  TemporaryTree tree;
  tree.file("plain", 5);
  const std::string input = temporary_path("input");
  ProcessOptions terminal;
  terminal.pseudo_terminal = true;
  // The terminal is standard output; standard input comes from a file.
  terminal.environment = {"MORVELIN_DRIVES=C=" + tree.root()};
  const ProcessResult run = run_morvelin_script({"/bin/sh"}, "exec \"$MORVELIN\" C: <" + input, terminal);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.terminal.find("\x1b["), std::string::npos) << run.terminal;
  EXPECT_NE(run.terminal.find("User file count      :             1 file"), std::string::npos);
  unlink(input.c_str());
}

}  // namespace
