/*
 * Makes work items and carries them between processes as bytes. The handle stays behind, since a
 * descriptor means nothing elsewhere, and the ancestry, a chain of shared links here, travels as a
 * flat list and is linked anew on arrival. The bytes name no fields, so writer and reader must
 * keep to the same order and types.
 */
#include "work_item.h"

#include <utility>

bool is_in_ancestry(const AncestryLink& ancestry, const FileIdentity& directory) {
  for (const Ancestry* above = ancestry.get(); above != nullptr; above = above->parent.get()) {
    if (is_same_file(above->identity, directory)) return true;
  }
  return false;
}

WorkItem part_of_directory(const WorkItem& directory, WorkKind kind, uint32_t first_index,
                           std::shared_ptr<DirectoryHandle> handle) {
  // The ancestry is taken over as it stands: for the part to end with its own directory,
  // `directory` must already have that link.
  WorkItem part;
  part.kind = kind;
  part.path = directory.path;
  part.key = directory.key;
  part.ancestry = directory.ancestry;
  part.first_index = first_index;
  part.handle = std::move(handle);
  return part;
}

// "C:/a/b" gives "b" and "C:/" an empty name; without a slash npos + 1 wraps to 0 and the whole
// path comes back.
std::string last_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void write_work_item(WireWriter* wire, const WorkItem& item) {
  wire->put(item.kind);
  wire->put_text(item.path);
  wire->put_text(item.key);
  // From the root down.
  std::vector<const FileIdentity*> ancestry;
  for (const Ancestry* above = item.ancestry.get(); above != nullptr; above = above->parent.get()) {
    ancestry.push_back(&above->identity);
  }
  wire->put((uint32_t)ancestry.size());
  for (size_t i = ancestry.size(); i-- > 0;) wire->put(*ancestry[i]);
  wire->put(item.first_index);
  const uint32_t entries = item.names != nullptr ? (uint32_t)item.names->entries.size() : 0;
  wire->put(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    const DirectoryEntry& entry = item.names->entries[i];
    wire->put(entry.listed_type);
    wire->put_text(item.names->name_of(entry), entry.name_length);
  }
}

WorkItem read_work_item(WireReader* wire) {
  WorkItem item;
  item.kind = wire->get<WorkKind>();
  item.path = wire->get_text();
  item.key = wire->get_text();
  const uint32_t levels = wire->get<uint32_t>();
  for (uint32_t i = 0; i < levels; ++i) {
    // Each identity takes the chain so far as its parent, so the last one read ends up nearest the
    // item. Items that shared a chain before they were sent each get their own.
    item.ancestry = std::make_shared<const Ancestry>(Ancestry{wire->get<FileIdentity>(), item.ancestry});
  }
  item.first_index = wire->get<uint32_t>();
  const uint32_t entries = wire->get<uint32_t>();
  if (item.kind == WorkKind::segment) {
    item.names.reset(new Listing);
    item.names->at_end = true;
    item.names->entries.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
      DirectoryEntry entry = {};
      entry.listed_type = wire->get<uint8_t>();
      const std::string name = wire->get_text();
      entry.name_offset = (uint32_t)item.names->names.size();
      entry.name_length = (uint16_t)name.size();
      // The closing null is copied too, so each name can be used as a C string: "a" and "bc" start
      // at offsets 0 and 2.
      item.names->names.append(name.c_str(), name.size() + 1);
      item.names->entries.push_back(entry);
    }
  }
  return item;
}
