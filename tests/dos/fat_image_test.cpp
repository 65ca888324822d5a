// MORVELIN.COM under DOSBox on real FAT volumes, floppy and hard disk
// images, against the simulated machine with the same tree and the free
// space that the image's own FAT holds.
//
// DOSBox 0.74's FAT driver cannot enter a hidden or a system directory (it
// answers "file not found" in them, where MS-DOS lists them), so the volumes
// have hidden and system files but no such directories; the simulated
// machine covers those. A read-only directory it enters.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../support/requirement.h"
#include "../support/sim_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "dosbox_run.h"
#include "fat_image.h"

namespace {

FatEntry file(const std::string& path, uint32_t size, uint8_t attribute = 0x20) {
  return {FatEntry::FILE, path, size, attribute, ""};
}

FatEntry directory(const std::string& path, uint8_t attribute = 0x10) {
  return {FatEntry::DIRECTORY, path, 0, attribute, ""};
}

FatEntry label(const std::string& text) { return {FatEntry::LABEL, text, 0, 0x08, ""}; }

// A volume's tree for clusters of `cluster` bytes: files of 0 and 1 bytes, of
// one cluster and of one cluster and a byte; hidden, system and read-only
// files; an empty directory; a directory whose entries fill more than one
// cluster of small ones; a tree seven levels deep, short of the longest
// path DOS lists; a long file name, whose extra entries DOS never lists; and
// a deleted file's entry, whose clusters are free again.
std::vector<FatEntry> tree_for(uint32_t cluster) {
  std::vector<FatEntry> entries = {
      file("GONE.DAT", 3 * cluster + 5),
      file("EMPTY.DAT", 0),
      file("ONE.DAT", 1),
      file("CLUSTER.DAT", cluster),
      file("PLUSONE.DAT", cluster + 1),
      file("HIDDEN.DAT", 100, 0x22),
      file("SYSTEM.DAT", 200, 0x24),
      file("READONLY.DAT", 300, 0x21),
      file("IO.SYS", 40000, 0x27),
      {FatEntry::FILE, "Long file name.text", 2 * cluster + 3, 0x20, "LONGFI~1.TEX"},
      directory("EMPTYDIR"),
      directory("LOCKED", 0x11),
      file("LOCKED/INSIDE.DAT", cluster - 1),
      directory("CROWD"),
  };
  for (int i = 0; i < 40; ++i) entries.push_back(file("CROWD/F" + std::to_string(10 + i) + ".DAT", (uint32_t)i * 37));
  // Seven levels of eight-character names: the deepest directory's path
  // has 65 characters.
  std::string path;
  for (char letter = 'A'; letter < 'A' + 7; ++letter) {
    path += std::string(8, letter);
    entries.push_back(directory(path));
    entries.push_back(file(path + "/LEVEL.DAT", (uint32_t)(letter - 'A') * 1000 + 7));
    path += "/";
  }
  entries.push_back({FatEntry::REMOVAL, "GONE.DAT", 0, 0, ""});
  return entries;
}

enum Contents {
  LABELLED_TREE,    // the label given by the format program, the first root entry
  UNLABELLED_TREE,
  TREE_LABEL_LAST,  // the label written after the tree, in the slot the deleted file left
  FULL_VOLUME,      // the tree, then one file that takes every free cluster
  LABEL_ONLY,
};

struct FatCase {
  const char* name;
  FatLayout layout;
  Contents contents;
};

// The case's name, and not its bytes, in the names of the tests.
void PrintTo(const FatCase& row, std::ostream* out) { *out << row.name; }

const bool FLOPPY = false;
const bool HARD_DISK = true;

// Floppies of the sizes DOS formats, and hard disks just large enough for
// FAT16 to hold at least 4,085 clusters of each size.
const FatCase CASES[] = {
    {"Floppy360K_1K_Full", {FLOPPY, 12, 360, 2}, FULL_VOLUME},
    {"Floppy720K_1K_LabelLast", {FLOPPY, 12, 720, 2}, TREE_LABEL_LAST},
    {"Floppy1200K_512_LabelOnly", {FLOPPY, 12, 1200, 1}, LABEL_ONLY},
    {"Floppy1440K_512", {FLOPPY, 12, 1440, 1}, LABELLED_TREE},
    {"Floppy1440K_4K", {FLOPPY, 12, 1440, 8}, LABELLED_TREE},
    {"Floppy1440K_8K", {FLOPPY, 12, 1440, 16}, UNLABELLED_TREE},
    {"Floppy2880K_2K", {FLOPPY, 12, 2880, 4}, LABELLED_TREE},
    {"HardDisk4M_512", {HARD_DISK, 16, 8, 1}, LABELLED_TREE},
    {"HardDisk5M_1K", {HARD_DISK, 16, 10, 2}, UNLABELLED_TREE},
    {"HardDisk10M_2K", {HARD_DISK, 16, 20, 4}, LABELLED_TREE},
    {"HardDisk20M_4K", {HARD_DISK, 16, 40, 8}, TREE_LABEL_LAST},
    {"HardDisk35M_8K", {HARD_DISK, 16, 70, 16}, LABELLED_TREE},
    {"HardDisk68M_16K", {HARD_DISK, 16, 135, 32}, LABELLED_TREE},
    {"HardDisk136M_32K", {HARD_DISK, 16, 270, 64}, LABELLED_TREE},
};

std::vector<FatEntry> contents_of(const FatCase& row) {
  const uint32_t cluster = 512u * (uint32_t)row.layout.sectors_per_cluster;
  std::vector<FatEntry> entries;
  if (row.contents != UNLABELLED_TREE && row.contents != TREE_LABEL_LAST) entries.push_back(label("MORVELIN"));
  if (row.contents == LABEL_ONLY) return entries;
  for (const FatEntry& entry : tree_for(cluster)) entries.push_back(entry);
  if (row.contents == TREE_LABEL_LAST) entries.push_back(label("WRITTEN_ON"));
  return entries;
}

std::string dos_path(char letter, const FatEntry& entry) {
  std::string path = entry.path;
  if (!entry.dos_name.empty()) path = path.substr(0, path.rfind('/') + 1) + entry.dos_name;
  for (char& character : path) {
    if (character == '/') character = '\\';
  }
  return std::string(1, letter) + ":\\" + path;
}

std::string hexadecimal(unsigned value) {
  static const char DIGITS[] = "0123456789ABCDEF";
  return std::string(1, DIGITS[value >> 4 & 15]) + DIGITS[value & 15];
}

// The same volume on the simulated machine: its root, as a FAT root, has no
// "." and ".."; the label is an entry of its own that a search has to ask
// for. The entries come in the order they were made, which is the
// directory's but where a label took a deleted entry's slot; a redirected
// report does not depend on the order.
std::string sim_machine_for(char letter, const FatSpace& space, const std::vector<FatEntry>& entries) {
  std::string description = "drive " + std::string(1, letter) + " " + std::to_string(space.sectors_per_cluster) + " " +
                            std::to_string(space.bytes_per_sector) + " " + std::to_string(space.free_clusters) + " " +
                            std::to_string(space.total_clusters) + "\nredirected 1\n";
  std::set<std::string> removed;
  for (const FatEntry& entry : entries) {
    if (entry.kind == FatEntry::REMOVAL) removed.insert(entry.path);
  }
  for (const FatEntry& entry : entries) {
    const std::string attribute = " " + hexadecimal(entry.attribute) + "\n";
    switch (entry.kind) {
      case FatEntry::DIRECTORY:
        description += "dir " + dos_path(letter, entry) + attribute;
        break;
      case FatEntry::FILE:
        if (removed.count(entry.path) == 0) {
          description += "file " + dos_path(letter, entry) + " " + std::to_string(entry.size) + attribute;
        }
        break;
      case FatEntry::LABEL:
        description += "file " + std::string(1, letter) + ":\\" + entry.path + " 0" + attribute;
        break;
      case FatEntry::REMOVAL:
        break;
    }
  }
  return description;
}

class FatVolume : public testing::TestWithParam<FatCase> {};

TEST_P(FatVolume, ReportsAsTheSimulatedMachine) {
  REQUIRE_OR_SKIP(!std::string(MKFS_FAT_PATH).empty() && !std::string(MTOOLS_DIRECTORY).empty(),
                  "needs mkfs.fat and mtools (Debian: dosfstools mtools)");
  const FatCase& row = GetParam();
  TemporaryTree work;
  work.directory("C");  // the program's own drive, empty
  FatImage image(work.path("VOLUME.IMG"), row.layout, work.root());
  std::vector<FatEntry> entries = contents_of(row);
  ASSERT_EQ(image.make(entries), "");
  FatSpace space;
  ASSERT_TRUE(image.read_space(&space));
  if (row.contents == FULL_VOLUME) {
    entries.push_back(file("FULL.DAT", space.free_clusters * space.cluster_bytes()));
    ASSERT_EQ(image.add(entries.back()), "");
    ASSERT_TRUE(image.read_space(&space));
    ASSERT_EQ(space.free_clusters, 0u);
  }
  // DOS tells a FAT's kind by its number of clusters, whatever the format
  // program meant.
  ASSERT_EQ(space.fat_bits, row.layout.fat_bits);
  ASSERT_EQ(space.cluster_bytes(), 512u * (uint32_t)row.layout.sectors_per_cluster);

  const char letter = row.layout.hard_disk ? 'D' : 'A';
  const std::string drive = std::string(1, letter) + ":";
  const DosboxResult dos = run_dosbox({work.path("C"),
                                       "512,1,100,100",
                                       {image.mount_command(letter) + " > T:\\MOUNT.TXT",
                                        "T:\\MORVELIN.COM " + drive + " > T:\\OUT.TXT",
                                        "T:\\MORVELIN.COM /D " + drive + " > T:\\DETAIL.TXT"},
                                       {}});
  ASSERT_TRUE(dos.ran);
  const std::string mounted = read_tool_file(dos, "MOUNT.TXT");
  const std::string machine = sim_machine_for(letter, space, entries);
  const SimRun sim = run_morvelin_sim(machine, {drive});
  const SimRun detailed = run_morvelin_sim(machine, {"/D", drive});
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  ASSERT_EQ(detailed.status, 0) << detailed.standard_error;
  ASSERT_EQ(dos.statuses.size(), 3u);
  EXPECT_EQ(dos.statuses[1], 0) << mounted;
  EXPECT_EQ(dos.statuses[2], 0) << mounted;
  EXPECT_EQ(read_tool_file(dos, "OUT.TXT"), with_dos_line_ends(sim.standard_output)) << mounted;
  EXPECT_EQ(read_tool_file(dos, "DETAIL.TXT"), with_dos_line_ends(detailed.standard_output)) << mounted;
  forget(dos);
}

INSTANTIATE_TEST_SUITE_P(Dosbox, FatVolume, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<FatCase>& info) { return std::string(info.param.name); });

}  // namespace
