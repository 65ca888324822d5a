// MORVELIN.COM at the console under DOSBox on a FAT volume whose names hold
// control bytes (a carriage return, a line feed, a backspace, a bell, a tab,
// an escape), against the simulated machine with the same tree. The
// progress line shows each such byte as "?": the final screens compare, and
// nothing of a name is left where a control byte would have sent it.
//
// mtools writes no such name, so the entries are made under plain names and
// their 11-byte directory entries then rewritten in the image. DOSBox 0.74's
// FAT driver lists such names, but cannot enter a directory that has one:
// the simulated machine's search of it fails too.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "../support/requirement.h"
#include "../support/sim_process.h"
#include "../support/temporary_tree.h"
#include "dosbox_run.h"
#include "fat_image.h"

namespace {

const uint32_t SIZE = 333;

struct Named {
  bool directory;
  std::string path;  // below the root, '/' between names; any byte but NUL, '/' and '.' in a name
};

struct ControlCase {
  const char* name;
  std::vector<Named> entries;  // in the order the volume's directories hold them
  std::vector<std::string> rows;  // both screens' rows from the announcement on
};

void PrintTo(const ControlCase& row, std::ostream* out) { *out << row.name; }

bool has_control_byte(const std::string& text) {
  for (char byte : text) {
    if ((unsigned char)byte < 0x20) return true;
  }
  return false;
}

std::string last_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A name as its directory entry holds it: eight bytes of name and three of
// extension, blank-padded.
std::string directory_entry_name(const std::string& name) {
  const size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  base.resize(8, ' ');
  extension.resize(3, ' ');
  return base + extension;
}

// Rewrites the one directory entry named `from` (11 bytes) to `to`.
bool rename_in_image(const std::string& image_path, const std::string& from, const std::string& to) {
  std::string image;
  {
    std::ifstream in(image_path, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t at = image.find(from);
  if (at == std::string::npos || image.find(from, at + 1) != std::string::npos) return false;
  image.replace(at, from.size(), to);
  std::ofstream out(image_path, std::ios::binary | std::ios::trunc);
  out << image;
  return (bool)out;
}

// The simulated machine's path, each control byte written <HH>.
std::string sim_path(const std::string& path) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string text = "A:\\";
  for (char byte : path) {
    if (byte == '/') text += '\\';
    else if ((unsigned char)byte < 0x20) text += std::string("<") + DIGITS[byte >> 4] + DIGITS[byte & 15] + ">";
    else text += byte;
  }
  return text;
}

std::string sim_machine_for(const FatSpace& space, const std::vector<Named>& entries) {
  std::string description = "drive A " + std::to_string(space.sectors_per_cluster) + " " +
                            std::to_string(space.bytes_per_sector) + " " + std::to_string(space.free_clusters) + " " +
                            std::to_string(space.total_clusters) + "\n";
  for (const Named& entry : entries) {
    if (!entry.directory) {
      description += "file " + sim_path(entry.path) + " " + std::to_string(SIZE) + "\n";
      continue;
    }
    description += "dir " + sim_path(entry.path) + "\n";
    if (has_control_byte(last_name(entry.path))) description += "findfirst-error " + sim_path(entry.path) + " 3\n";
  }
  return description;
}

// Directories of eight letters, one inside the other, from AAAAAAAA on,
// and files in the deepest.
std::vector<Named> below_levels(int levels, const std::vector<std::string>& files) {
  std::vector<Named> entries;
  std::string path;
  for (char letter = 'A'; letter < 'A' + levels; ++letter) {
    path += (path.empty() ? "" : "/") + std::string(letter == 'A' + 7 ? "H0000000" : std::string(8, letter));
    entries.push_back({true, path});
  }
  for (const std::string& file : files) entries.push_back({false, path + "/" + file});
  return entries;
}

const char ANNOUNCEMENT[] = "Gathering file and directory information for drive A: ...";

const ControlCase CASES[] = {
    // A line feed last left the cursor below the progress line, which kept
    // what the names had made of it.
    {"FileNamesInTheRoot",
     {{false, "A\rB.TXT"},
      {false, "ABC\b\bX.TXT"},
      {false, "A\aB.TXT"},
      {false, "A\tB.TXT"},
      {false, "A\x1b" "B.TXT"},
      {false, "A\nYYYYYY.TXT"}},
     {ANNOUNCEMENT, "", "Disk space used      :         1,998 bytes"}},
    // A line feed in a name that starts in column 49 left the name's tail
    // on the row below, beside the summary's first line.
    {"LineFeedInANameBeforeTheLast",
     below_levels(5, {"A\nYYYYYY.TXT", "B.TXT"}),
     {ANNOUNCEMENT, "", "Disk space used      :           666 bytes"}},
    // A line feed in a directory's path left its first part on the row
    // above the progress line's.
    {"DirectoryNamesInTheRoot",
     {{false, "ONE.TXT"}, {true, "D\rR"}, {true, "D\tR"}, {true, "D\x1bR"}, {true, "D\nR"}},
     {ANNOUNCEMENT, "", "Disk space used      :           333 bytes"}},
    // The files of H0000000 start in column 75: one of twelve characters
    // crosses the right edge, and the path and the name up to the edge are
    // what is left of the progress line.
    {"NameCrossesTheRightEdge",
     below_levels(8, {"ABCD.TXT", "A\r\n\b\a\t\x1bY.TXT"}),
     {ANNOUNCEMENT, "A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\H0000000\\A????", "",
      "Disk space used      :           666 bytes"}},
};

class ControlBytesInNames : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlBytesInNames, ShowAsQuestionMarksAsOnTheSimulatedMachine) {
  REQUIRE_OR_SKIP(!std::string(MKFS_FAT_PATH).empty() && !std::string(MTOOLS_DIRECTORY).empty(),
                  "needs mkfs.fat and mtools (Debian: dosfstools mtools)");
  const ControlCase& row = GetParam();
  TemporaryTree work;
  work.directory("C");  // the program's own drive, empty
  FatImage image(work.path("VOLUME.IMG"), FatLayout{false, 12, 1440, 1}, work.root());

  // Each control name under a stand-in Q<n>, renamed once the volume is made.
  std::vector<FatEntry> made;
  std::vector<std::pair<std::string, std::string>> renames;
  std::string stand_in_path;
  for (const Named& entry : row.entries) {
    const std::string name = last_name(entry.path);
    std::string path = entry.path;
    if (has_control_byte(name)) {
      const std::string stand_in = "Q" + std::to_string(renames.size()) + (entry.directory ? "" : ".TXT");
      path = path.substr(0, path.size() - name.size()) + stand_in;
      renames.push_back({directory_entry_name(stand_in), directory_entry_name(name)});
    }
    made.push_back({entry.directory ? FatEntry::DIRECTORY : FatEntry::FILE, path, entry.directory ? 0 : SIZE,
                    (uint8_t)(entry.directory ? 0x10 : 0x20), ""});
  }
  ASSERT_EQ(image.make(made), "");
  for (const auto& rename : renames) ASSERT_TRUE(rename_in_image(work.path("VOLUME.IMG"), rename.first, rename.second));
  FatSpace space;
  ASSERT_TRUE(image.read_space(&space));

  const SimRun sim = run_morvelin_sim(sim_machine_for(space, row.entries), {"A:"});
  EXPECT_EQ(sim.status, 0) << sim.standard_error;

  // In a text mode the progress line goes into screen memory, in a graphics
  // mode through the video BIOS. One batch line up to the run: a
  // redirection before it would leave the console on a new entry of the
  // handle table, and no progress line.
  const struct {
    const char* mode;
    const char* switch_to;
    const char* dump;
  } screens[] = {
      {"text", "CLS", "T:\\SCRDUMP.COM T:\\SCREEN.BIN"},
      {"graphics", "T:\\GRAPHIC.COM", "T:\\GRAPHIC.COM T:\\SCREEN.BIN"},
  };
  for (const auto& screen : screens) {
    const DosboxResult dos = run_dosbox(
        {work.path("C"),
         "512,1,100,100",
         {image.mount_command('A') + "\r\n" + screen.switch_to + "\r\nT:\\MORVELIN.COM A:", screen.dump},
         {}});
    ASSERT_TRUE(dos.ran) << screen.mode;
    EXPECT_EQ(dos.statuses[0], 0) << screen.mode;
    EXPECT_EQ(dos.screen, sim.screen) << screen.mode;
    for (const std::string& text : dos.screen) EXPECT_FALSE(has_control_byte(text)) << screen.mode << ": " << text;
    std::vector<std::string> from_announcement;
    for (size_t at = 0; at < dos.screen.size(); ++at) {
      if (dos.screen[at] != ANNOUNCEMENT) continue;
      from_announcement.assign(dos.screen.begin() + (long)at,
                               dos.screen.begin() + (long)std::min(dos.screen.size(), at + row.rows.size()));
    }
    EXPECT_EQ(from_announcement, row.rows) << screen.mode;
    forget(dos);
  }
}

INSTANTIATE_TEST_SUITE_P(Dosbox, ControlBytesInNames, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

}  // namespace
