// A unit of the walk's work, which any process may do: a directory to open
// and read, or a segment of a large directory's entries to look up. And the
// rest of a large directory still to be read, which only the process that
// holds it open can do.
//
// Each carries what the Linux walk knows of a directory when it gets there:
// its path as the walk names it, its place in the walk's order
// (walk_order.h), and the directories open above it, for the loop rule of
// drive_boundary.h.
#ifndef MORVELIN_PLATFORM_MPI_WORK_ITEM_H
#define MORVELIN_PLATFORM_MPI_WORK_ITEM_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "directory_listing.h"
#include "file_identity.h"
#include "wire.h"

// A directory and, through `parent`, every directory above it up to the
// drive's root: shared by the work below it, so that a deep directory's
// ancestors are kept once in this process.
struct Ancestry {
  FileIdentity identity;
  std::shared_ptr<const Ancestry> parent;  // null for the root
};
using AncestryLink = std::shared_ptr<const Ancestry>;

// Whether `directory` is one of `ancestry`'s directories.
bool is_in_ancestry(const AncestryLink& ancestry, const FileIdentity& directory);

enum class WorkKind : uint8_t {
  directory,     // open it and read it
  segment,       // look up these entries of it
  continuation,  // read on through it: this process's alone
};

struct WorkItem {
  WorkKind kind = WorkKind::directory;
  std::string path;  // C:/a/b, or C:/ for the root
  std::string key;   // its place in the walk (walk_order.h)
  // A directory's: those above it, its parent last. A segment's or a
  // continuation's: its directory too, last.
  AncestryLink ancestry;
  // A segment's or a continuation's: the index in its directory of the
  // first entry it holds or reads next.
  uint32_t first_index = 0;
  std::unique_ptr<Listing> names;  // a segment's entries, their names alone
  // Open, in this process: a directory's parent, which it is opened
  // relative to; a segment's or continuation's directory. Null for work
  // that came from another process: it opens its directory by its path.
  std::shared_ptr<DirectoryHandle> handle;
};

// A segment or a continuation of the directory of `directory` (a directory
// read here, or a part of one), from entry `first_index` on, read through
// `handle`.
WorkItem part_of_directory(const WorkItem& directory, WorkKind kind, uint32_t first_index,
                           std::shared_ptr<DirectoryHandle> handle);

// Whether another process may take it.
inline bool may_be_given(const WorkItem& item) { return item.kind != WorkKind::continuation; }

// The name of a directory in its parent: the path's last name.
std::string last_name(const std::string& path);

// `item` as bytes, and back; a continuation is never sent.
void write_work_item(WireWriter* wire, const WorkItem& item);
WorkItem read_work_item(WireReader* wire);

#endif
