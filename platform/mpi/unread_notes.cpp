/*
 * Keeps a short list sorted by key, so that a note behind all those kept in a full list costs one
 * comparison and builds no path.
 */
#include "unread_notes.h"

#include <stdint.h>

#include <algorithm>

#include "platform_config.h"
#include "walk_order.h"


void UnreadNotes::note(const std::string& key, const std::string& directory, const char* name, int16_t error) {
  ++count_;
  // In a full list an equal key is turned away too: upper_bound would put it last, to be dropped
  // at once.
  if (first_.size() == UNREAD_DIRECTORIES_KEPT && !(key < first_.back().key)) return;
  std::string path = directory;
  if (name != nullptr) {
    path += PATH_SEPARATOR;
    path += name;
  }
  const auto place = std::upper_bound(first_.begin(), first_.end(), key,
                                      [](const std::string& a, const UnreadNote& b) { return a < b.key; });
  first_.insert(place, UnreadNote{key, std::move(path), error});
  if (first_.size() > UNREAD_DIRECTORIES_KEPT) first_.pop_back();
}

std::string key_after_entries(const std::string& directory_key) {
  std::string key = directory_key;
  append_walk_step(&key, UINT32_MAX);
  return key;
}
