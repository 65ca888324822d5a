#include "unread_directories.h"

#include "../platform/output.h"

UnreadDirectories unread_directories;

void note_unread_directory(const char* directory, const char* name, int16_t error) {
  if (unread_directories.count < UNREAD_DIRECTORIES_KEPT) {
    UnreadDirectory& kept = unread_directories.kept[unread_directories.count];
    // Only a directory below the root has an entry too deep to walk, so the
    // separator always goes between; the buffer holds the longest of both.
    print_to_buffer(kept.path, sizeof kept.path, name != 0 ? "%s%c%s" : "%s", directory, PATH_SEPARATOR, name);
    kept.error = error;
  }
  ++unread_directories.count;
}
