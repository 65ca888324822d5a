/*
 * Turns a host folder into the text directives that set up the simulated machine. sim_entries
 * starts a depth-first walk in describe, which appends one line per entry to a shared string and
 * tracks two path lengths on the way down, the simulated one and the Windows one. Attributes
 * written by set_dos_attributes come back through kept_attributes during that walk.
 */
#include "wine_view.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

const uint64_t WINE_CLUSTER = 8 * 512;
const size_t SIM_LONGEST_DIRECTORY = 75;  // DOS's: its search pattern, "\*.*" after it, has 79
// MORVELIN.EXE reads a folder whose path, with the separator and "*.*"
// after it, fits 4,096 bytes; the model here stays well short of that.
const size_t WINDOWS_LONGEST_MODELLED = 4000;

const unsigned READ_ONLY = 0x01;
const unsigned HIDDEN = 0x02;
const unsigned SYSTEM = 0x04;
const unsigned DIRECTORY = 0x10;
const unsigned ARCHIVE = 0x20;

std::string hex(unsigned value) {
  static const char DIGITS[] = "0123456789ABCDEF";
  return std::string(1, DIGITS[(value >> 4) & 15]) + DIGITS[value & 15];
}

// Short names, each unique in its folder: 0-9, A-Z, then two characters.
std::string short_name(size_t index) {
  // Base 36, most significant digit first: 35 gives "Z", 36 gives "10". The loop tests at its end
  // so that index 0 still yields "0".
  static const char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name;
  do {
    name.insert(name.begin(), DIGITS[index % 36]);
    index /= 36;
  } while (index > 0);
  return name;
}

unsigned kept_attributes(const std::string& path) {
  char text[32] = {};
  // Reads a link's own attribute, not its target's. A missing attribute, or a value longer than 31
  // bytes, counts as no bits; the byte held back keeps the text terminated for strtoul.
  const ssize_t length = lgetxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text - 1);
  if (length <= 0) return 0;
  return (unsigned)strtoul(text, nullptr, 0) & (READ_ONLY | HIDDEN | SYSTEM);
}

void describe(const std::string& host, const std::string& sim, size_t windows_length, std::string* lines) {
  std::vector<fs::path> children;
  for (const auto& entry : fs::directory_iterator(host)) children.push_back(entry.path());
  // Directory order is unspecified; sorting gives the same tree the same short names on each run.
  std::sort(children.begin(), children.end());
  size_t index = 0;
  for (const fs::path& child : children) {
    const std::string name = child.filename().string();
    const std::string path = child.string();
    const std::string sim_path = sim + "\\" + short_name(index++);
    const size_t child_windows_length = windows_length + 1 + name.size();
    struct stat link_status;
    struct stat status;
    if (lstat(path.c_str(), &link_status) != 0) throw std::runtime_error("cannot lstat " + path);
    if (stat(path.c_str(), &status) != 0) continue;  // a broken link: not listed
    unsigned attributes = kept_attributes(path) | (name[0] == '.' ? HIDDEN : 0);
    if (S_ISDIR(status.st_mode)) {
      *lines += "dir " + sim_path + " " + hex(attributes | DIRECTORY) + "\n";
      if (S_ISLNK(link_status.st_mode)) continue;  // a reparse point: never entered
      // With one-character names each level adds two characters to "M:": 36 levels make 74 and
      // pass, a 37th makes 76 and throws, even for an empty folder.
      if (sim_path.size() > SIM_LONGEST_DIRECTORY || child_windows_length > WINDOWS_LONGEST_MODELLED) {
        throw std::runtime_error("too deep for the simulated machine: " + path);
      }
      describe(path, sim_path, child_windows_length, lines);
      continue;
    }
    const uint64_t size = S_ISREG(status.st_mode) ? (uint64_t)status.st_size : 0;
    if (size > 0xFFFFFFFFu) throw std::runtime_error("a size from 4 GB, which the simulated machine cannot hold: " + path);
    // Read-only means no write bit for anyone: 0444 has it, 0644 does not. Folders never get it
    // from their mode.
    if ((status.st_mode & 0222) == 0) attributes |= READ_ONLY;
    *lines += "file " + sim_path + " " + std::to_string(size) + " " + hex(attributes | ARCHIVE) + "\n";
  }
}

}  // namespace

std::string sim_drive_line(const std::string& root, char letter) {
  struct statvfs space;
  if (statvfs(root.c_str(), &space) != 0) return "";
  const uint64_t free_clusters = (uint64_t)space.f_bavail * space.f_frsize / WINE_CLUSTER;
  const uint64_t total_clusters = (uint64_t)space.f_blocks * space.f_frsize / WINE_CLUSTER;
  // 65,535 clusters of 4,096 bytes are the most that fit.
  if (total_clusters > 0xFFFF) return "";
  return std::string("drive ") + letter + " 8 512 " + std::to_string(free_clusters) + " " +
         std::to_string(total_clusters) + "\n";
}

std::string sim_entries(const std::string& root, char letter) {
  std::string lines;
  // 2 is the length of the drive letter and its colon.
  describe(root, std::string(1, letter) + ":", 2, &lines);
  return lines;
}

bool set_dos_attributes(const std::string& path, unsigned attributes) {
  // Two hex digits, so 06h becomes "0x06", whose prefix lets strtoul with base 0 read it back;
  // bits above FFh are dropped.
  const std::string value = "0x" + hex(attributes);
  return lsetxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
}
