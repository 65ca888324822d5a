// MORVELIN.EXE with a folder for its argument, under wine: which words name
// a folder and which a drive, the folder's tree reported as a drive of its
// own would be, the folder named wherever the drive would be, and the
// folders that cannot be walked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../support/json_numbers.h"
#include "../../support/report_text.h"
#include "../../support/requirement.h"
#include "../../support/run_process.h"
#include "../../support/temporary_tree.h"
#include "../../support/text_lines.h"
#include "wine_machine.h"

namespace {

const std::string WINDOWS_BANNER = with_dos_line_ends(BANNER);

// A tree with folders in two levels and files in each, and a file in the
// root; "sub" made before where `sub_made`.
void build_tree(TemporaryTree& tree, bool sub_made = false) {
  if (!sub_made) tree.directory("sub");
  tree.directory("sub/deeper").directory("sub/deeper/deepest").directory("other");
  tree.file("top.txt", 7).file("sub/a.bin", 1000).file("sub/deeper/b.bin", 20000).file("sub/deeper/deepest/c", 3);
  tree.file("other/d", 50000);
}

// The first line of standard error after the banner, without its CR LF;
// empty when there is none.
std::string first_message(const std::string& errors) {
  if (errors.compare(0, WINDOWS_BANNER.size(), WINDOWS_BANNER) != 0) return "no banner: " + errors;
  const std::string rest = errors.substr(WINDOWS_BANNER.size());
  return rest.substr(0, rest.find("\r\n"));
}

std::string folder_announcement(const std::string& folder) {
  return with_dos_line_ends(directory_announcement(folder));
}

// The report from "Disk space used" on.
std::string report_from_space_used(const std::string& output) {
  const size_t at = output.find("Disk space used");
  return at == std::string::npos ? "no report: " + output : output.substr(at);
}

// Each form of the argument, from the tree's drive M: (its folder `from`
// current where one is given): the status, the first message after the
// banner (the start of it, where a reason of wine's follows), and how
// standard output starts (empty: nothing at all).
TEST(WineFolder, ArgumentFormsNameADriveOrAFolder) {
  TemporaryTree tree;
  build_tree(tree);
  TemporaryTree second;
  const WineMachine machine({{'M', tree.root()}, {'N', second.root()}});
  ASSERT_READY(machine);
  const std::string unknown = " is unknown; MORVELIN /? lists the switches";
  const std::string drive_m = with_dos_line_ends(announcement('M'));
  const struct {
    std::vector<std::string> arguments;
    std::string from;  // relative to the tree's root
    int status;
    std::string message;
    std::string output;
  } cases[] = {
      {{"M"}, "", 0, "", drive_m},
      {{"m:"}, "", 0, "", drive_m},
      {{"M:"}, "", 0, "", drive_m},
      {{"M:\\sub"}, "", 0, "", folder_announcement("M:\\sub")},
      // The path as Windows makes it full, the letter's case kept.
      {{"m:\\sub"}, "", 0, "", folder_announcement("m:\\sub")},
      {{"M:/sub"}, "", 0, "", folder_announcement("M:\\sub")},
      {{"M:\\sub\\"}, "", 0, "", folder_announcement("M:\\sub")},
      {{"M:\\sub/deeper"}, "", 0, "", folder_announcement("M:\\sub\\deeper")},
      {{"M:\\"}, "", 0, "", folder_announcement("M:\\")},
      {{"."}, "sub", 0, "", folder_announcement("M:\\sub")},
      {{".."}, "sub/deeper", 0, "", folder_announcement("M:\\sub")},
      {{".."}, "sub", 0, "", folder_announcement("M:\\")},
      {{"deeper\\deepest"}, "sub", 0, "", folder_announcement("M:\\sub\\deeper\\deepest")},
      {{".\\deeper"}, "sub", 0, "", folder_announcement("M:\\sub\\deeper")},
      {{"\\sub"}, "other", 0, "", folder_announcement("M:\\sub")},
      {{"M:\\top.txt"}, "", 1, "MORVELIN: M:\\top.txt: ", ""},
      {{"M:\\missing"}, "", 1, "MORVELIN: M:\\missing: ", ""},
      {{"M:\\missing\\deeper"}, "", 1, "MORVELIN: M:\\missing\\deeper: ", ""},
      {{"missing\\x"}, "sub", 1, "MORVELIN: M:\\sub\\missing\\x: ", ""},
      {{"/D", "M:\\sub"}, "", 0, "", folder_announcement("M:\\sub")},
      {{"M:\\sub", "/d"}, "", 0, "", folder_announcement("M:\\sub")},
      {{"M:\\sub", "/X"}, "", 1, "MORVELIN: switch /X" + unknown, ""},
      {{"-x", "M:"}, "", 1, "MORVELIN: switch -x" + unknown, ""},
      {{"M:", "-d"}, "", 1, "MORVELIN: switch -d" + unknown, ""},
      {{"--version"}, "", 1, "MORVELIN: switch --version" + unknown, ""},
      {{"-"}, "", 1, "MORVELIN: switch -" + unknown, ""},
      {{"M:", "N:"}, "", 1, "MORVELIN: one drive or directory at a time, not also N:", ""},
      {{"M:\\sub", "M:\\other"}, "", 1, "MORVELIN: one drive or directory at a time, not also M:\\other", ""},
  };
  for (const auto& example : cases) {
    std::string told;
    for (const std::string& argument : example.arguments) told += " '" + argument + "'";
    told += " from '" + example.from + "'";
    ProcessOptions options;
    if (!example.from.empty()) options.directory = tree.path(example.from);
    const ProcessResult run = machine.run(example.arguments, options);
    EXPECT_EQ(run.status, example.status) << told << "\n" << run.standard_error;
    const std::string message = first_message(run.standard_error);
    if (example.status == 1 && example.message.back() == ' ') {
      // A reason of wine's own follows.
      EXPECT_EQ(message.compare(0, example.message.size(), example.message), 0) << told << "\n" << message;
      EXPECT_GT(message.size(), example.message.size()) << told;
      EXPECT_EQ(message.find('\a'), std::string::npos) << told;
    } else {
      EXPECT_EQ(message, example.message) << told;
    }
    if (!example.message.empty()) {
      EXPECT_EQ(run.standard_error, WINDOWS_BANNER + message + "\r\n") << told << ": the message alone";
    }
    EXPECT_EQ(run.standard_output.compare(0, example.output.size(), example.output), 0)
        << told << "\n" << run.standard_output;
    if (example.output.empty()) {
      EXPECT_EQ(run.standard_output, "") << told;
    }
  }
}

// A folder's report, from "Disk space used" on, is the report of a drive
// that is the same tree, with /D too; so for the folder by its UNC path,
// which wine maps through the prefix's dosdevices\unc. Each tree has a
// filesystem of its own, whose free space is the folder's too.
TEST(WineFolder, ReportIsTheSameTreeAsADriveOfItsOwn) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.directory("sub").mount_filesystem("sub");
  build_tree(tree, true);
  // Written, not sparse: the drive's free space is less than the folder's.
  tree.written("filler", 0, 1 << 20);
  const WineMachine machine({{'M', tree.root()}, {'N', tree.path("sub")}});
  ASSERT_READY(machine);
  const std::string server = machine.prefix() + "/dosdevices/unc/server";
  std::filesystem::create_directories(server);
  std::filesystem::create_directory_symlink(tree.root(), server + "/share");
  for (const std::vector<std::string>& switches : {std::vector<std::string>{}, std::vector<std::string>{"/D"}}) {
    std::vector<std::string> as_drive = switches;
    as_drive.push_back("N:");
    const ProcessResult drive = machine.run(as_drive);
    ASSERT_EQ(drive.status, 0) << drive.standard_error;
    EXPECT_EQ(drive.standard_output.rfind(with_dos_line_ends(announcement('N')), 0), 0u);
    for (const std::string& folder : {std::string("M:\\sub"), std::string("\\\\server\\share\\sub")}) {
      std::vector<std::string> as_folder = switches;
      as_folder.push_back(folder);
      const ProcessResult run = machine.run(as_folder);
      EXPECT_EQ(run.status, 0) << folder << "\n" << run.standard_error;
      EXPECT_EQ(run.standard_error, WINDOWS_BANNER) << folder;
      EXPECT_EQ(run.standard_output.rfind(folder_announcement(folder), 0), 0u) << folder << "\n" << run.standard_output;
      EXPECT_EQ(report_from_space_used(run.standard_output), report_from_space_used(drive.standard_output))
          << folder;
    }
  }
  // And what the comparison takes for granted, said outright: the files
  // are the folder's alone, and its free space is not the drive's.
  const ProcessResult run = machine.run({"M:\\sub"});
  const ProcessResult whole = machine.run({"M:"});
  EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "21,003");
  EXPECT_NE(number_of(run.standard_output, "Disk space available"),
            number_of(whole.standard_output, "Disk space available"));
}

// The directories left out below a folder, and the document, name the
// folder: wine cannot open a folder whose name holds "?" or "*".
TEST(WineFolder, LeftOutLinesAndTheDocumentNameTheFolder) {
  TemporaryTree tree;
  build_tree(tree);
  tree.directory("sub/deeper/a?b").directory("sub/x*y").file("sub/x*y/lost", 5);
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  const ProcessResult run = machine.run({"M:\\sub\\deeper"});
  EXPECT_EQ(run.status, 2);
  const std::string left_out = WINDOWS_BANNER + "MORVELIN: Left out: M:\\sub\\deeper\\a?b: ";
  EXPECT_EQ(run.standard_error.rfind(left_out, 0), 0u) << run.standard_error;
  EXPECT_EQ(std::count(run.standard_error.begin(), run.standard_error.end(), '\n'), 4) << run.standard_error;

  const ProcessResult document = machine.run({"/J", "M:\\sub"});
  EXPECT_EQ(document.status, 2);
  std::string error;
  const nlohmann::ordered_json json = parse_keeping_number_texts(document.standard_output, &error);
  ASSERT_TRUE(error.empty()) << error << "\n" << document.standard_output;
  EXPECT_EQ(json["drive"], "M");
  EXPECT_EQ(json["root"], "M:\\sub\\");
  EXPECT_EQ(json["directory"], "M:\\sub");
  ASSERT_EQ(json["left_out"]["directories"].size(), 2u) << document.standard_output;
  for (const auto& entry : json["left_out"]["directories"]) {
    const std::string path = entry["path"];
    EXPECT_TRUE(path == "M:\\sub\\deeper\\a?b" || path == "M:\\sub\\x*y") << path;
  }
  // A root folder is shown with its separator, in the document too.
  const ProcessResult root = machine.run({"/J", "M:\\"});
  const nlohmann::ordered_json root_json = parse_keeping_number_texts(root.standard_output, &error);
  ASSERT_TRUE(error.empty()) << error << "\n" << root.standard_output;
  EXPECT_EQ(root_json["root"], "M:\\");
  EXPECT_EQ(root_json["directory"], "M:\\");
}

}  // namespace
