#include "drive_table.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <sstream>

namespace {

// Filesystems of the kernel's own, which hold no user files.
const char* const PSEUDO_FILESYSTEMS[] = {
    "proc",      "sysfs",   "devtmpfs",  "devpts",     "cgroup",   "cgroup2",  "securityfs", "debugfs",
    "tracefs",   "pstore",  "bpf",       "mqueue",     "hugetlbfs", "configfs", "fusectl",   "binfmt_misc",
    "autofs",    "efivarfs", "selinuxfs", "rpc_pipefs", "nsfs",     "nfsd",     "rootfs",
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

// Digits only, and no more than fit.
bool parse_number(const std::string& text, uint64_t* number) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *number = std::stoull(text);
  return true;
}

bool parse_device(const std::string& text, dev_t* device) {
  const size_t colon = text.find(':');
  uint64_t major_number;
  uint64_t minor_number;
  if (colon == std::string::npos || !parse_number(text.substr(0, colon), &major_number) ||
      !parse_number(text.substr(colon + 1), &minor_number) || major_number > UINT32_MAX || minor_number > UINT32_MAX) {
    return false;
  }
  *device = makedev((unsigned)major_number, (unsigned)minor_number);
  return true;
}

int lowest_root_where(const std::vector<DriveRoot>& roots, const std::function<bool(const FileIdentity&)>& matches) {
  int lowest = -1;
  for (const DriveRoot& root : roots) {
    if (matches(root.identity) && (lowest < 0 || root.drive < lowest)) lowest = root.drive;
  }
  return lowest;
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

std::vector<Mount> file_mount_points(const std::string& mountinfo) {
  std::vector<Mount> mounts;
  std::istringstream lines(mountinfo);
  for (std::string line; std::getline(lines, line);) {
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    const auto separator = std::find(words.begin(), words.end(), "-");
    if (words.size() < 5 || separator == words.end() || separator + 1 == words.end()) continue;
    Mount mount{0, 0, unescape(words[4])};
    if (!parse_number(words[0], &mount.id) || !parse_device(words[2], &mount.device)) continue;
    if (holds_files(mount.mount_point, *(separator + 1))) mounts.push_back(mount);
  }
  // Stable, so that mounts on one point keep the table's order: which of
  // them is on top, only the filesystem can tell.
  std::stable_sort(mounts.begin(), mounts.end(),
                   [](const Mount& left, const Mount& right) { return left.mount_point < right.mount_point; });
  return mounts;
}

std::vector<std::string> walkable_mount_points(const std::vector<Mount>& mounts,
                                               const std::function<bool(const Mount&)>& is_walkable) {
  std::vector<std::string> mount_points;
  for (const Mount& mount : mounts) {
    if (!mount_points.empty() && mount_points.back() == mount.mount_point) continue;
    if (is_walkable(mount)) mount_points.push_back(mount.mount_point);
  }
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

uint8_t drive_holding(const std::vector<DriveRoot>& roots, const std::vector<FileIdentity>& ancestors,
                      bool broke_off, MountIds mount_ids) {
  if (ancestors.empty()) return NO_DRIVE;
  const FileIdentity& directory = ancestors.front();
  for (const FileIdentity& ancestor : ancestors) {
    if (!is_on_same_mount(ancestor, directory, mount_ids)) return NO_DRIVE;
    const int drive = lowest_root_where(
        roots, [&](const FileIdentity& root) { return is_same_file_on_same_mount(root, ancestor, mount_ids); });
    if (drive >= 0) return (uint8_t)drive;
  }
  if (!broke_off) return NO_DRIVE;
  const int drive =
      lowest_root_where(roots, [&](const FileIdentity& root) { return is_on_same_mount(root, directory, mount_ids); });
  return drive >= 0 ? (uint8_t)drive : (uint8_t)NO_DRIVE;
}
