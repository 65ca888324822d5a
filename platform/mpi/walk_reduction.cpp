#include "walk_reduction.h"

#include <mpi.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "../../scan/scan_totals.h"
#include "../../scan/size_profile.h"
#include "../../scan/unread_directories.h"
#include "platform_config.h"

namespace {

// A place in the walk has a step of at most 5 bytes for each level, and a
// path of PATH_BUFFER_SIZE holds at most half as many levels; one more step
// for a read that broke off.
const size_t KEY_BYTES = 5 * (PATH_BUFFER_SIZE / 2 + 2);

struct KeptNote {
  uint32_t key_length;
  int16_t error;
  unsigned char key[KEY_BYTES];
  char path[sizeof(UnreadDirectory::path)];
};

struct WalkPart {
  ScanTotals totals;
  SizeProfile profile;
  uint64_t unread_count;
  uint32_t kept;
  KeptNote notes[UNREAD_DIRECTORIES_KEPT];
};

bool key_before(const KeptNote& a, const KeptNote& b) {
  const int order = memcmp(a.key, b.key, a.key_length < b.key_length ? a.key_length : b.key_length);
  return order != 0 ? order < 0 : a.key_length < b.key_length;
}

// `into` += `part`: exactly, and in any order, as MPI may add the parts.
void add_part(WalkPart* into, const WalkPart& part) {
  scan_totals_add(&into->totals, part.totals);
  size_profile_merge(&into->profile, part.profile);
  into->unread_count += part.unread_count;
  // Both lists are in walk order: the first of both, merged.
  static KeptNote merged[UNREAD_DIRECTORIES_KEPT];
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t count = 0;
  while (count < UNREAD_DIRECTORIES_KEPT && (a < into->kept || b < part.kept)) {
    const bool from_part = a == into->kept || (b < part.kept && key_before(part.notes[b], into->notes[a]));
    merged[count++] = from_part ? part.notes[b++] : into->notes[a++];
  }
  memcpy(into->notes, merged, sizeof(KeptNote) * count);
  into->kept = count;
}

void add_parts(void* in, void* in_out, int* count, MPI_Datatype*) {
  const WalkPart* parts = static_cast<const WalkPart*>(in);
  WalkPart* sums = static_cast<WalkPart*>(in_out);
  for (int i = 0; i < *count; ++i) add_part(&sums[i], parts[i]);
}

}  // namespace

void reduce_walk(const UnreadNotes& notes) {
  // Some 150 KB: off the stack.
  std::unique_ptr<WalkPart> part(new WalkPart());
  std::unique_ptr<WalkPart> sum(new WalkPart());
  part->totals = scan_totals;
  part->profile = size_profile;
  part->unread_count = notes.count();
  for (const UnreadNote& note : notes.first()) {
    KeptNote& kept = part->notes[part->kept++];
    kept.key_length = (uint32_t)note.key.size();
    memcpy(kept.key, note.key.data(), note.key.size());
    kept.error = note.error;
    snprintf(kept.path, sizeof kept.path, "%s", note.path.c_str());
  }

  MPI_Datatype type;
  MPI_Type_contiguous((int)sizeof(WalkPart), MPI_BYTE, &type);
  MPI_Type_commit(&type);
  MPI_Op add;
  MPI_Op_create(add_parts, 1, &add);
  MPI_Reduce(part.get(), sum.get(), 1, type, add, 0, MPI_COMM_WORLD);
  MPI_Op_free(&add);
  MPI_Type_free(&type);

  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  if (rank != 0) return;
  const int16_t quiet = scan_totals.quiet;
  scan_totals = sum->totals;
  scan_totals.quiet = quiet;
  if (size_profile.enabled) size_profile = sum->profile;
  unread_directories.count = sum->unread_count;
  for (uint32_t i = 0; i < sum->kept; ++i) {
    snprintf(unread_directories.kept[i].path, sizeof unread_directories.kept[i].path, "%s", sum->notes[i].path);
    unread_directories.kept[i].error = sum->notes[i].error;
  }
}
