#include <gtest/gtest.h>

#include <string>

#include "platform/help.h"
#include "platform/windows/standard_streams.h"
#include "tests/support/report_text.h"
#include "tests/support/text_lines.h"
#include "windows_test_support.h"

namespace {

// Windows' switches are a slash and a letter; a word beginning with "-"
// is a switch too, unknown unless it asks for help, and never a drive.
TEST(Help, SwitchesOfEachForm) {
  const struct {
    const char* argument;
    int16_t which;
  } cases[] = {
      {"/D", SWITCH_DETAIL}, {"/d", SWITCH_DETAIL}, {"/J", SWITCH_DOCUMENT}, {"/j", SWITCH_DOCUMENT},
      {"/X", SWITCH_UNKNOWN}, {"/DD", SWITCH_UNKNOWN}, {"-x", SWITCH_UNKNOWN}, {"-d", SWITCH_UNKNOWN},
      {"--version", SWITCH_UNKNOWN}, {"-", SWITCH_UNKNOWN}, {"-H", SWITCH_UNKNOWN}, {"-h", NO_SWITCH},
      {"--help", NO_SWITCH}, {"/", NO_SWITCH}, {"C:", NO_SWITCH}, {"M:\\GAMES", NO_SWITCH}, {"", NO_SWITCH},
  };
  for (const auto& example : cases) EXPECT_EQ(switch_of(example.argument), example.which) << example.argument;
}

// Each drive on its own line with its kind, in the order of the letters;
// a letter that names nothing is left out.
TEST(Help, NotesListTheDrivesWithTheirKinds) {
  TemporaryFolder folder;
  std::string notes;
  {
    RedirectedStandardStreams streams(folder);
    print_usage_notes();
    unsigned long error = 0;
    ASSERT_TRUE(flush_standard_output(&error));
    notes = streams.contents();
  }
  const std::string heading = with_dos_line_ends(WINDOWS_SWITCHES + WINDOWS_FOLDER_NOTE + "\nDrives:\n");
  ASSERT_EQ(notes.compare(0, heading.size(), heading), 0) << notes;
  EXPECT_NE(notes.find("\r\nC:  fixed\r\n"), std::string::npos) << notes;
  if (under_wine()) {
    EXPECT_NE(notes.find("\r\nZ:  fixed\r\n"), std::string::npos) << notes;
  }
  const int unmapped = unmapped_drive();
  if (unmapped >= 0) {
    EXPECT_EQ(notes.find(std::string(1, (char)('A' + unmapped)) + ":"), std::string::npos) << notes;
  }

  char previous = '@';
  size_t start = heading.size();
  while (start < notes.size()) {
    const size_t end = notes.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "an unended line in " << notes;
    const std::string line = notes.substr(start, end - start);
    ASSERT_GE(line.size(), 5u) << line;
    EXPECT_GT(line[0], previous) << line;
    previous = line[0];
    EXPECT_EQ(line.substr(1, 3), ":  ") << line;
    const std::string kind = line.substr(4);
    EXPECT_TRUE(kind == "removable" || kind == "fixed" || kind == "network" || kind == "CD-ROM" || kind == "RAM disk")
        << line;
    start = end + 2;
  }
}

}  // namespace
