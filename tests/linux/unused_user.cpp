#include "unused_user.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>

#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

// Above the ranges that distributions, systemd's dynamic users and the
// usual subordinate ID ranges of containers hand out, below (uid_t)-1; in
// a container that maps only the first 65,536 IDs, above the system's
// accounts and below nobody.
const struct {
  uid_t first;
  uid_t last;
} RANGES[] = {{1u << 24, (1u << 31) - 1}, {10000, 65533}};

// Whether this user namespace's map (uid_map or gid_map) maps `id`.
bool mapped(const char* map, uid_t id) {
  std::ifstream lines(std::string("/proc/self/") + map);
  unsigned long inside = 0, outside = 0, count = 0;
  while (lines >> inside >> outside >> count) {
    if (id >= inside && id - inside < count) return true;
  }
  return false;
}

bool runs_as(const std::string& process, uid_t user) {
  std::ifstream status("/proc/" + process + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 4, "Uid:") != 0) continue;
    std::istringstream ids(line.substr(4));
    unsigned long id = 0;
    while (ids >> id) {
      if (id == user) return true;
    }
    return false;
  }
  return false;  // gone since the listing
}

}  // namespace

bool any_process_runs_as(uid_t user) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return true;  // cannot tell: taken, to be safe
  bool found = false;
  while (const dirent* entry = readdir(processes)) {
    if (!isdigit((unsigned char)entry->d_name[0])) continue;
    if (runs_as(entry->d_name, user)) {
      found = true;
      break;
    }
  }
  closedir(processes);
  return found;
}

uid_t unused_user_id() {
  std::random_device seed;
  std::mt19937 generator(seed());
  for (const auto& range : RANGES) {
    std::uniform_int_distribution<uid_t> draw(range.first, range.last);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const uid_t user = draw(generator);
      if (mapped("uid_map", user) && mapped("gid_map", user) && getpwuid(user) == nullptr &&
          getgrgid(user) == nullptr && !any_process_runs_as(user)) {
        return user;
      }
    }
  }
  return 0;
}
