#include "fat_image.h"

#include <filesystem>
#include <fstream>

#include "../support/run_process.h"

namespace fs = std::filesystem;

namespace {

const uint32_t SECTOR = 512;
const uint32_t HEADS = 16;
const uint32_t SECTORS_PER_TRACK = 63;
// The first partition starts on the second track, as DOS's FDISK puts it.
const uint32_t PARTITION_START = SECTORS_PER_TRACK;
const uint32_t FAT12_MOST_CLUSTERS = 4084;
const uint8_t ATTRIBUTE_READ_ONLY = 0x01;
const uint8_t ATTRIBUTE_HIDDEN = 0x02;
const uint8_t ATTRIBUTE_SYSTEM = 0x04;
const uint8_t ATTRIBUTE_ARCHIVE = 0x20;

uint32_t little_endian(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

void put_little_endian(unsigned char* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = (unsigned char)(value >> (8 * i));
}

// A partition table entry's cylinder, head and sector of `sector`.
void put_chs(unsigned char* bytes, uint32_t sector) {
  const uint32_t cylinder = sector / (HEADS * SECTORS_PER_TRACK);
  bytes[0] = (unsigned char)(sector / SECTORS_PER_TRACK % HEADS);
  bytes[1] = (unsigned char)((sector % SECTORS_PER_TRACK + 1) | (cylinder >> 2 & 0xC0));
  bytes[2] = (unsigned char)cylinder;
}

// A disk of `cylinders` with one FAT16 partition from PARTITION_START to its
// end; DOSBox sizes a hard disk image by its partition table.
bool write_partitioned_disk(const std::string& path, uint32_t cylinders) {
  const uint32_t sectors = cylinders * HEADS * SECTORS_PER_TRACK;
  const uint32_t partition_sectors = sectors - PARTITION_START;
  unsigned char boot_record[SECTOR] = {};
  unsigned char* entry = boot_record + 0x1BE;
  entry[0] = 0x80;
  put_chs(entry + 1, PARTITION_START);
  entry[4] = partition_sectors < 65536 ? 0x04 : 0x06;  // FAT16 below 32M, and the larger kind
  put_chs(entry + 5, sectors - 1);
  put_little_endian(entry + 8, PARTITION_START);
  put_little_endian(entry + 12, partition_sectors);
  boot_record[510] = 0x55;
  boot_record[511] = 0xAA;
  {
    std::ofstream disk(path, std::ios::binary | std::ios::trunc);
    disk.write((const char*)boot_record, sizeof boot_record);
    if (!disk) return false;
  }
  std::error_code error;
  fs::resize_file(path, (uintmax_t)sectors * SECTOR, error);
  return !error;
}

std::string failure(const std::vector<std::string>& arguments, const ProcessResult& result) {
  std::string command;
  for (const std::string& argument : arguments) command += (command.empty() ? "" : " ") + argument;
  return command + ": status " + std::to_string(result.status) + ": " + result.standard_error + result.standard_output;
}

std::string run(const std::vector<std::string>& arguments, const std::string& home) {
  ProcessOptions options;
  options.arguments = arguments;
  // The image's geometry is the volume's own, not a drive's that mtools
  // knows; and no user's mtools configuration applies.
  options.environment = {"MTOOLS_SKIP_CHECK=1", "HOME=" + home, "MTOOLSRC"};
  const ProcessResult result = run_process(options);
  return result.status == 0 ? "" : failure(arguments, result);
}

std::string attribute_flag(uint8_t attribute, uint8_t bit, char letter) {
  return std::string(1, attribute & bit ? '+' : '-') + letter;
}

}  // namespace

FatImage::FatImage(const std::string& path, const FatLayout& layout, const std::string& work_directory)
    : path_(path), layout_(layout), work_directory_(work_directory) {}

uint64_t FatImage::volume_offset() const { return layout_.hard_disk ? (uint64_t)PARTITION_START * SECTOR : 0; }

std::string FatImage::on_volume(const std::string& path) const { return "::/" + path; }

std::string FatImage::mtools(const std::string& command, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {std::string(MTOOLS_DIRECTORY) + "/" + command, "-i",
                                    path_ + "@@" + std::to_string(volume_offset())};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return run(words, work_directory_);
}

std::string FatImage::format(const std::string& label) {
  std::vector<std::string> arguments = {MKFS_FAT_PATH, "--invariant", "-F", std::to_string(layout_.fat_bits), "-s",
                                        std::to_string(layout_.sectors_per_cluster)};
  if (!label.empty()) arguments.insert(arguments.end(), {"-n", label});
  if (layout_.hard_disk) {
    if (!write_partitioned_disk(path_, layout_.size)) return "cannot write the disk " + path_;
    const uint32_t partition_sectors = layout_.size * HEADS * SECTORS_PER_TRACK - PARTITION_START;
    arguments.insert(arguments.end(), {"-g", std::to_string(HEADS) + "/" + std::to_string(SECTORS_PER_TRACK), "-h",
                                       std::to_string(PARTITION_START), "--offset=" + std::to_string(PARTITION_START),
                                       path_, std::to_string(partition_sectors / 2)});
  } else {
    arguments.insert(arguments.end(), {"-C", path_, std::to_string(layout_.size)});
  }
  return run(arguments, work_directory_);
}

std::string FatImage::make(const std::vector<FatEntry>& entries) {
  const bool label_first = !entries.empty() && entries[0].kind == FatEntry::LABEL;
  std::string error = format(label_first ? entries[0].path : "");
  for (size_t i = label_first ? 1 : 0; error.empty() && i < entries.size(); ++i) error = add(entries[i]);
  return error;
}

std::string FatImage::add(const FatEntry& entry) {
  std::string error;
  uint8_t usual_attribute = ATTRIBUTE_ARCHIVE;
  switch (entry.kind) {
    case FatEntry::LABEL:
      return mtools("mlabel", {"::" + entry.path});
    case FatEntry::REMOVAL:
      return mtools("mdel", {on_volume(entry.path)});
    case FatEntry::DIRECTORY:
      error = mtools("mmd", {on_volume(entry.path)});
      usual_attribute = 0x10;
      break;
    case FatEntry::FILE: {
      const std::string content = work_directory_ + "/content";
      std::error_code failed;
      { std::ofstream emptied(content, std::ios::binary | std::ios::trunc); }
      fs::resize_file(content, entry.size, failed);
      if (failed) return "cannot make a file of " + std::to_string(entry.size) + " bytes";
      error = mtools("mcopy", {content, on_volume(entry.path)});
      break;
    }
  }
  if (!error.empty() || entry.attribute == usual_attribute) return error;
  return mtools("mattrib", {attribute_flag(entry.attribute, ATTRIBUTE_READ_ONLY, 'r'),
                            attribute_flag(entry.attribute, ATTRIBUTE_HIDDEN, 'h'),
                            attribute_flag(entry.attribute, ATTRIBUTE_SYSTEM, 's'),
                            attribute_flag(entry.attribute, ATTRIBUTE_ARCHIVE, 'a'), on_volume(entry.path)});
}

bool FatImage::read_space(FatSpace* space) const {
  std::ifstream image(path_, std::ios::binary);
  unsigned char boot[SECTOR];
  uint64_t volume = 0;
  if (layout_.hard_disk) {
    if (!image.read((char*)boot, sizeof boot)) return false;
    volume = (uint64_t)little_endian(boot + 0x1BE + 8, 4) * SECTOR;
  }
  image.seekg((std::streamoff)volume);
  if (!image.read((char*)boot, sizeof boot) || boot[510] != 0x55 || boot[511] != 0xAA) return false;

  const uint32_t bytes_per_sector = little_endian(boot + 11, 2);
  const uint32_t sectors_per_cluster = boot[13];
  const uint32_t reserved_sectors = little_endian(boot + 14, 2);
  const uint32_t fat_count = boot[16];
  const uint32_t root_entries = little_endian(boot + 17, 2);
  const uint32_t small_total = little_endian(boot + 19, 2);
  const uint32_t total_sectors = small_total != 0 ? small_total : little_endian(boot + 32, 4);
  const uint32_t fat_sectors = little_endian(boot + 22, 2);
  // FAT32 keeps its FAT's size elsewhere and its root in clusters.
  if (bytes_per_sector < SECTOR || sectors_per_cluster == 0 || fat_sectors == 0 || root_entries == 0) return false;
  const uint32_t root_sectors = (root_entries * 32 + bytes_per_sector - 1) / bytes_per_sector;
  const uint32_t data_start = reserved_sectors + fat_count * fat_sectors + root_sectors;
  if (total_sectors <= data_start) return false;

  space->bytes_per_sector = bytes_per_sector;
  space->sectors_per_cluster = sectors_per_cluster;
  space->total_clusters = (total_sectors - data_start) / sectors_per_cluster;
  space->fat_bits = space->total_clusters <= FAT12_MOST_CLUSTERS ? 12 : 16;

  std::vector<unsigned char> fat((size_t)fat_sectors * bytes_per_sector);
  image.seekg((std::streamoff)(volume + (uint64_t)reserved_sectors * bytes_per_sector));
  if (!image.read((char*)fat.data(), (std::streamsize)fat.size())) return false;
  // Clusters are numbered from 2, after the FAT's first two entries.
  space->free_clusters = 0;
  for (uint32_t cluster = 2; cluster < space->total_clusters + 2; ++cluster) {
    uint32_t next;
    if (space->fat_bits == 12) {
      const size_t at = cluster + cluster / 2;
      if (at + 1 >= fat.size()) return false;
      const uint32_t pair = little_endian(&fat[at], 2);
      next = cluster & 1 ? pair >> 4 : pair & 0xFFF;
    } else {
      if (2 * (size_t)cluster + 1 >= fat.size()) return false;
      next = little_endian(&fat[2 * (size_t)cluster], 2);
    }
    if (next == 0) ++space->free_clusters;
  }
  return true;
}

std::string FatImage::mount_command(char letter) const {
  return std::string("IMGMOUNT ") + letter + " " + path_ + (layout_.hard_disk ? " -t hdd -fs fat" : " -t floppy");
}
