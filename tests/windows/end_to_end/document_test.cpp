// MORVELIN.EXE /J under wine: the same JSON document as the Linux program's
// -j for the same tree, in UTF-8 whatever the code page, paths aside (the
// Windows root and paths with "\", and no host directory); and /J given
// twice is an error with nothing on standard output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "../../support/json_numbers.h"
#include "../../support/requirement.h"
#include "../../support/run_process.h"
#include "../../support/temporary_tree.h"
#include "wine_machine.h"

namespace {

using Json = nlohmann::ordered_json;

Json parsed(const std::string& text) {
  std::string error;
  const Json document = parse_keeping_number_texts(text, &error);
  EXPECT_TRUE(error.empty()) << error << "\n" << text;
  return document;
}

std::string with_slashes(std::string path) {
  for (char& character : path) character = character == '\\' ? '/' : character;
  return path;
}

// The Windows program's document against the Linux program's for `tree`,
// both ending with `status`.
void expect_same_document_as_linux(const TemporaryTree& tree, int status) {
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  // Redirected, the text would be in the OEM code page; the document is
  // UTF-8 all the same, or no name past ASCII would come out whole.
  const ProcessResult windows = machine.run({"M:", "/J"});
  const ProcessResult linux = run_linux_program_on(tree.root(), 'M', {"M:", "-j"});
  EXPECT_EQ(linux.status, status) << linux.standard_error;
  EXPECT_EQ(windows.status, status) << windows.standard_error;
  EXPECT_EQ(windows.standard_output.find('\r'), std::string::npos) << "LF line ends, as on Linux";

  Json windows_document = parsed(windows.standard_output);
  Json linux_document = parsed(linux.standard_output);
  ASSERT_FALSE(windows_document.is_discarded());
  ASSERT_FALSE(linux_document.is_discarded());
  EXPECT_EQ(linux_document["directory"], tree.root());
  linux_document.erase("directory");
  EXPECT_EQ(windows_document["root"], "M:\\");
  windows_document["root"] = with_slashes(windows_document["root"]);
  for (Json& entry : windows_document["left_out"]["directories"]) entry["path"] = with_slashes(entry["path"]);
  EXPECT_EQ(windows_document.dump(2), linux_document.dump(2));
}

TEST(WineDocument, IsTheLinuxProgramsDocument) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.file("empty", 0)
      .file("one", 1)
      .file("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.txt", 4096)
      .file("sparse past four gigabytes", (1ull << 32) + 1)
      .directory("sub")
      .file("sub/a", 4097)
      .file("sub/b", 65535)
      .file("sub/c", 1ull << 40);
  expect_same_document_as_linux(tree, 0);
}

// A folder too deep for the walk's paths is left out by both, and named
// in the document as on standard error.
TEST(WineDocument, LeftOutFolderIsInTheDocumentAsOnLinux) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.folder_past_path_limit();
  expect_same_document_as_linux(tree, 2);
}

TEST(WineDocument, SwitchGivenTwiceWritesNothingOnStandardOutput) {
  const WineMachine machine;
  ASSERT_READY(machine);
  for (const auto& words : {std::vector<std::string>{"/J", "/j"}, std::vector<std::string>{"/J", "/X"}}) {
    const ProcessResult run = machine.run(words);
    EXPECT_EQ(run.status, 1) << words[1];
    EXPECT_EQ(run.standard_output, "") << words[1];
  }
}

}  // namespace
