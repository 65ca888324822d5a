// A walk in parts, as processes that share a drive's directories count it:
// the totals and the size profile of the parts, added together, are those
// of the whole walk, bit for bit, however the files were shared out. The
// sizes reach the carries of every sum: 2^63 - 1 bytes, where four such
// files carry a 64-bit sum in a part and two parts carry it again.

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "scan/scan_totals.h"
#include "scan/size_profile.h"

namespace {

const uint64_t LARGEST = INT64_MAX;

struct Counted {
  ScanTotals totals;
  SizeProfile profile;
};

// What counting `sizes` leaves, the allocation told as half of each size
// unless `untold` names the file whose allocation the system does not say.
Counted count(const std::vector<uint64_t>& sizes, size_t untold = SIZE_MAX) {
  scan_totals = ScanTotals{};
  size_profile_start();
  for (size_t i = 0; i < sizes.size(); ++i) scan_count_file(sizes[i], sizes[i] / 2, i != untold);
  return Counted{scan_totals, size_profile};
}

void expect_same(const Counted& whole, const Counted& added, const char* what) {
  EXPECT_EQ(memcmp(&whole.totals, &added.totals, sizeof whole.totals), 0) << what;
  EXPECT_EQ(memcmp(&whole.profile, &added.profile, sizeof whole.profile), 0) << what;
}

TEST(WalkParts, AddedTogetherTheyAreTheWholeWalk) {
  const std::vector<uint64_t> sizes = {0,       1,       511,     512,     513,     4096,    65537,
                                       LARGEST, LARGEST, LARGEST, LARGEST, LARGEST, LARGEST, 1u << 31,
                                       LARGEST, LARGEST, LARGEST, LARGEST, 7,       0};
  const struct {
    const char* what;
    size_t parts;
    size_t untold;  // the file whose allocation is not told, if any
  } cases[] = {
      {"one part", 1, SIZE_MAX},        {"two parts", 2, SIZE_MAX},
      {"three parts", 3, SIZE_MAX},     {"a part for each file", sizes.size(), SIZE_MAX},
      {"one allocation untold", 3, 5},
  };
  for (const auto& example : cases) {
    const Counted whole = count(sizes, example.untold);
    // File i goes to part i % parts: every part gets some of the largest.
    std::vector<Counted> parts;
    for (size_t part = 0; part < example.parts; ++part) {
      std::vector<uint64_t> share;
      size_t untold = SIZE_MAX;
      for (size_t i = part; i < sizes.size(); i += example.parts) {
        if (i == example.untold) untold = share.size();
        share.push_back(sizes[i]);
      }
      parts.push_back(count(share, untold));
    }
    Counted added{};
    added.profile.enabled = true;
    added.profile.allocation_known = true;
    for (const Counted& part : parts) {
      scan_totals_add(&added.totals, part.totals);
      size_profile_merge(&added.profile, part.profile);
    }
    expect_same(whole, added, example.what);
  }
}

}  // namespace
