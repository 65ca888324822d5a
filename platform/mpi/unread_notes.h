// The directories one process left out, as note_unread_directory notes
// them, but with each one's place in the walk (walk_order.h): the report
// names the first few the Linux walk would have met, whoever met them, so
// a process keeps only its first few by place, and counts the rest.
#ifndef MORVELIN_PLATFORM_MPI_UNREAD_NOTES_H
#define MORVELIN_PLATFORM_MPI_UNREAD_NOTES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "../../scan/unread_directories.h"

struct UnreadNote {
  std::string key;
  std::string path;
  int16_t error;
};

class UnreadNotes {
 public:
  // `directory`, or its entry `name` when not null, at the place `key`.
  void note(const std::string& key, const std::string& directory, const char* name, int16_t error);
  uint64_t count() const { return count_; }
  const std::vector<UnreadNote>& first() const { return first_; }

 private:
  uint64_t count_ = 0;
  std::vector<UnreadNote> first_;  // in walk order, at most UNREAD_DIRECTORIES_KEPT
};

// The place of a directory's read that broke off: after every entry of it
// and all below them, where the Linux walk tells it, at the end of its
// search.
std::string key_after_entries(const std::string& directory_key);

#endif
