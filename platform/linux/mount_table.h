// The mount table of this process, /proc/self/mountinfo, as the drive
// table and the walk read it.
#ifndef MORVELIN_PLATFORM_LINUX_MOUNT_TABLE_H
#define MORVELIN_PLATFORM_LINUX_MOUNT_TABLE_H

#include <string>
#include <vector>

#include "file_identity.h"

extern const char MOUNT_TABLE[];

// The whole table into `text`; false with a message in `error` that names
// the table when it cannot be read.
bool read_mount_table(std::string* text, std::string* error);

// The mount points that the mount table lists below the directory `root`
// (an absolute path, its symbolic links resolved), each as a walk of it
// meets one: an entry `name` of the directory `parent`. How a kernel that
// tells no mount IDs shows a bind mount of the filesystem the walk is on.
// The table is read, and each parent looked up by its path, when it is
// made; a table that cannot be read lists none.
class ListedMountPoints {
 public:
  explicit ListedMountPoints(const std::string& root);
  bool lists(const FileIdentity& parent, const char* name) const;

 private:
  struct Place {
    FileIdentity parent;
    std::string name;
  };
  std::vector<Place> places_;  // in the order of their parents
};

#endif
