// Find first and find next as MS-DOS answers them: "." and ".." first in
// every subdirectory, none in a root, hidden, system and directory entries
// only when the attribute mask asks for them, error 18 at the end.

#include <string.h>

#include <string>

#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "../dos_like/dos_error_map.h"
#include "sim_machine.h"

namespace {

const uint16_t DOS_PATH_NOT_FOUND = 3;
const uint16_t DOS_FILE_NOT_FOUND = 2;
const uint16_t DOS_NO_MORE_FILES = 18;
const uint8_t SEARCH_STATE_MARK = 0x5A;
// The longest search pattern that DOS takes, without its NUL.
const size_t LONGEST_PATTERN = PATH_BUFFER_SIZE - 1;

// Attribute bits an entry must be asked for by the mask to be delivered.
const uint8_t ATTRIBUTES_ASKED_FOR = ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_VOLUME_LABEL | ATTRIBUTE_DIRECTORY;

// What DOS keeps in the record's first 21 bytes between calls.
struct SearchState {
  uint8_t mark;
  uint8_t attribute_mask;
  uint32_t directory;
  uint32_t position;   // next position in the listing
  uint32_t delivered;  // entries delivered so far
};

static_assert(sizeof(SearchState) <= sizeof(FindRecord::search_state), "search state fits DOS's 21 bytes");

int16_t fail(uint16_t dos_code) {
  set_error_number(error_number_from_dos_code(dos_code));
  return -1;
}

// A root has no "." and ".." under MS-DOS.
uint32_t dot_entries_of(const SimEntry& directory) {
  return directory.is_root && !sim_machine().dots_in_root ? 0 : 2;
}

// The listing of a directory: its dot entries, then its children.
uint32_t listing_length(const SimEntry& directory) {
  return (uint32_t)directory.children.size() + dot_entries_of(directory);
}

void fill_record(FindRecord* record, uint8_t attribute, uint32_t size, const std::string& name) {
  record->attribute = attribute;
  record->time = 0;
  record->date = 0;
  record->size = size;
  memset(record->name, 0, sizeof record->name);
  memcpy(record->name, name.data(), name.size() < sizeof record->name ? name.size() : sizeof record->name - 1);
}

// Delivers the next entry of the search that `state` describes.
int16_t deliver_next(FindRecord* record, SearchState* state) {
  const SimMachine& machine = sim_machine();
  const SimEntry& directory = machine.entries[state->directory];
  if (state->delivered > 0 && directory.find_next_fails && state->delivered >= directory.find_next_after) {
    return fail(directory.find_next_code);
  }
  const uint32_t dot_entries = dot_entries_of(directory);
  while (state->position < listing_length(directory)) {
    const uint32_t position = state->position++;
    if (position < dot_entries) {
      fill_record(record, ATTRIBUTE_DIRECTORY, 0, position == 0 ? "." : "..");
    } else {
      const SimEntry& entry = machine.entries[directory.children[position - dot_entries]];
      if (entry.attribute & ATTRIBUTES_ASKED_FOR & ~state->attribute_mask) continue;
      fill_record(record, entry.attribute, entry.size, entry.name);
    }
    ++state->delivered;
    memcpy(record->search_state, state, sizeof *state);
    return 0;
  }
  return fail(DOS_NO_MORE_FILES);
}

}  // namespace

int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord*, FindRecord* record) {
  const std::string text = pattern;
  if (text.size() > LONGEST_PATTERN) return fail(DOS_PATH_NOT_FOUND);
  const size_t last_separator = text.rfind('\\');
  if (last_separator == std::string::npos) return fail(DOS_PATH_NOT_FOUND);
  if (text.compare(last_separator + 1, std::string::npos, "*.*") != 0) return fail(DOS_FILE_NOT_FOUND);
  const std::string directory_path = text.substr(0, last_separator == 2 ? 3 : last_separator);

  const int64_t directory = sim_find_directory(directory_path);
  if (directory < 0) return fail(DOS_PATH_NOT_FOUND);
  const SimEntry& entry = sim_machine().entries[(size_t)directory];
  if (entry.find_first_fails) return fail(entry.find_first_code);

  SearchState state = {SEARCH_STATE_MARK, attribute_mask, (uint32_t)directory, 0, 0};
  return deliver_next(record, &state);
}

int16_t find_next(FindRecord* record) {
  SearchState state;
  memcpy(&state, record->search_state, sizeof state);
  if (state.mark != SEARCH_STATE_MARK || state.directory >= sim_machine().entries.size()) {
    return fail(DOS_NO_MORE_FILES);
  }
  return deliver_next(record, &state);
}
