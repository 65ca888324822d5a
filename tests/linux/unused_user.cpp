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
// usual subordinate ID ranges of containers hand out, below (uid_t)-1.
const uid_t FIRST = 1u << 24;
const uid_t LAST = (1u << 31) - 1;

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
  std::uniform_int_distribution<uid_t> draw(FIRST, LAST);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uid_t user = draw(generator);
    if (getpwuid(user) == nullptr && getgrgid(user) == nullptr && !any_process_runs_as(user)) return user;
  }
  return 0;
}
