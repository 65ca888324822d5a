#include "drive_table.h"

#include <algorithm>
#include <sstream>

namespace {

// Filesystems of the kernel's own, which hold no user files.
const char* const PSEUDO_FILESYSTEMS[] = {
    "proc",      "sysfs",   "devtmpfs",  "devpts",     "cgroup",   "cgroup2",  "securityfs", "debugfs",
    "tracefs",   "pstore",  "bpf",       "mqueue",     "hugetlbfs", "configfs", "fusectl",   "binfmt_misc",
    "autofs",    "efivarfs", "selinuxfs", "rpc_pipefs", "nsfs",     "ramfs",    "nfsd",      "rootfs",
};

// Trees whose mounts are all the system's: devices, run-time state, kernel.
const char* const SYSTEM_TREES[] = {"/dev", "/proc", "/run", "/sys"};

bool is_below(const std::string& path, const std::string& tree) {
  return path == tree || (path.size() > tree.size() && path.compare(0, tree.size(), tree) == 0 &&
                          path[tree.size()] == '/');
}

// mountinfo writes blanks, tabs, newlines and backslashes as \ooo.
std::string unescape(const std::string& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        text.push_back((char)std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    text.push_back(field[i]);
  }
  return text;
}

bool holds_files(const std::string& mount_point, const std::string& type) {
  for (const char* pseudo : PSEUDO_FILESYSTEMS) {
    if (type == pseudo) return false;
  }
  for (const char* tree : SYSTEM_TREES) {
    if (is_below(mount_point, tree)) return false;
  }
  return true;
}

}  // namespace

bool parse_drive_list(const std::string& value, std::vector<DriveAssignment>* drives, std::string* error) {
  drives->clear();
  std::istringstream entries(value);
  bool taken[DRIVE_LETTERS] = {};
  for (std::string entry; std::getline(entries, entry, ';');) {
    if (entry.empty()) continue;  // a ";" at the end, or doubled
    const size_t equals = entry.find('=');
    const char letter = entry[0];
    const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (equals != 1 || !is_letter) {
      *error = "MORVELIN_DRIVES: '" + entry + "' is not L=PATH with L a drive letter";
      return false;
    }
    if (entry.size() == 2) {
      *error = "MORVELIN_DRIVES: '" + entry + "' names no path";
      return false;
    }
    const uint8_t drive = (uint8_t)((letter & ~0x20) - 'A');
    if (taken[drive]) {
      *error = std::string("MORVELIN_DRIVES: drive ") + (char)('A' + drive) + ": is named twice";
      return false;
    }
    taken[drive] = true;
    drives->push_back(DriveAssignment{drive, entry.substr(2)});
  }
  if (drives->empty()) {
    *error = "MORVELIN_DRIVES names no drive";
    return false;
  }
  return true;
}

std::vector<std::string> file_mount_points(const std::string& mountinfo) {
  std::vector<std::string> mount_points;
  std::istringstream lines(mountinfo);
  for (std::string line; std::getline(lines, line);) {
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    const auto separator = std::find(words.begin(), words.end(), "-");
    if (words.size() < 5 || separator == words.end() || separator + 1 == words.end()) continue;
    const std::string mount_point = unescape(words[4]);
    if (holds_files(mount_point, *(separator + 1))) mount_points.push_back(mount_point);
  }
  std::sort(mount_points.begin(), mount_points.end());
  mount_points.erase(std::unique(mount_points.begin(), mount_points.end()), mount_points.end());
  return mount_points;
}

std::vector<DriveAssignment> drives_for_mount_points(const std::vector<std::string>& mount_points) {
  std::vector<DriveAssignment> drives;
  uint8_t next = FIRST_MOUNT_DRIVE + 1;
  for (const std::string& mount_point : mount_points) {
    if (mount_point == "/") {
      drives.push_back(DriveAssignment{FIRST_MOUNT_DRIVE, mount_point});
    } else if (next < DRIVE_LETTERS) {
      drives.push_back(DriveAssignment{next++, mount_point});
    }
  }
  return drives;
}

uint8_t drive_holding(const DriveTable& table, const std::string& directory) {
  int best = -1;
  size_t best_length = 0;
  int lowest = -1;
  for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
    const HostDrive& candidate = table.drives[drive];
    if (!candidate.present) continue;
    if (lowest < 0) lowest = drive;
    const bool contains = candidate.root == "/" || is_below(directory, candidate.root);
    if (contains && (best < 0 || candidate.root.size() > best_length)) {
      best = drive;
      best_length = candidate.root.size();
    }
  }
  if (best >= 0) return (uint8_t)best;
  return lowest >= 0 ? (uint8_t)lowest : (uint8_t)FIRST_MOUNT_DRIVE;
}
