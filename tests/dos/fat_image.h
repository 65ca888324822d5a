// FAT volumes in image files that DOSBox mounts as drives of their own:
// made with dosfstools and mtools from a list of entries, and read back
// from the image's own boot sector and FAT, for the free space that DOS
// should answer, without asking DOS.
#ifndef MORVELIN_TESTS_DOS_FAT_IMAGE_H
#define MORVELIN_TESTS_DOS_FAT_IMAGE_H

#include <stdint.h>

#include <string>
#include <vector>

struct FatEntry {
  enum Kind { DIRECTORY, FILE, LABEL, REMOVAL };
  Kind kind;
  std::string path;       // below the root, names joined by '/'; a label's text; the file a removal deletes
  uint32_t size;          // a file's
  uint8_t attribute;      // the directory entry's attribute byte
  std::string dos_name;   // the short name DOS lists, when the last name in `path` is a long one
};

struct FatLayout {
  // A hard disk has a partition table with one partition at sector 63,
  // 16 heads and 63 sectors a track; a floppy is the volume alone.
  bool hard_disk;
  int fat_bits;             // 12 or 16
  uint32_t size;            // a floppy's kilobytes, a hard disk's cylinders
  int sectors_per_cluster;  // of 512 bytes
};

// What the boot sector and the first FAT hold.
struct FatSpace {
  uint32_t bytes_per_sector;
  uint32_t sectors_per_cluster;
  uint32_t total_clusters;
  uint32_t free_clusters;
  int fat_bits;  // as DOS tells it, by the number of clusters
  uint32_t cluster_bytes() const { return bytes_per_sector * sectors_per_cluster; }
};

class FatImage {
 public:
  // The image at `path`, with `work_directory` for the files it copies in.
  FatImage(const std::string& path, const FatLayout& layout, const std::string& work_directory);

  // Each returns "" when done, else the command that failed and what it said.
  // A label first in the list is given when the volume is made, as a
  // format program writes it; anywhere else it is written when it comes.
  std::string make(const std::vector<FatEntry>& entries);
  std::string add(const FatEntry& entry);

  // False when the image holds no FAT12 or FAT16 volume where it should.
  bool read_space(FatSpace* space) const;

  // The DOSBox command that mounts the image as drive `letter`.
  std::string mount_command(char letter) const;

  const FatLayout& layout() const { return layout_; }

 private:
  std::string format(const std::string& label);
  std::string mtools(const std::string& command, const std::vector<std::string>& arguments);
  std::string on_volume(const std::string& path) const;
  uint64_t volume_offset() const;

  std::string path_;
  FatLayout layout_;
  std::string work_directory_;
};

#endif
