// The detailed sections' numbers worked out a second way, from the files'
// sizes alone, for the end-to-end tests of the hosts: the words of each
// line of the exact table and of the size classes, as a report in the C
// locale writes them.
#ifndef MORVELIN_TESTS_SUPPORT_DETAIL_RECKONING_H
#define MORVELIN_TESTS_SUPPORT_DETAIL_RECKONING_H

#include <stdint.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "text_lines.h"

typedef std::vector<std::string> Words;

inline Words words_of(const std::string& line) {
  Words words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

inline std::string tenths_text(unsigned __int128 part, unsigned __int128 whole) {
  const unsigned tenths = whole == 0 ? 0 : (unsigned)((part * 2000 + whole) / (2 * whole));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The rows of the exact table for files of `sizes` bytes on a drive whose
// allocation unit is `unit`.
inline std::vector<Words> reckoned_exact_rows(const std::vector<uint64_t>& sizes, uint64_t unit) {
  unsigned __int128 total = 0;
  for (uint64_t size : sizes) total += size;
  std::vector<Words> rows;
  for (uint64_t block = 512; block <= std::max<uint64_t>(65536, unit); block *= 2) {
    unsigned __int128 blocks = 0;
    for (uint64_t size : sizes) blocks += size / block + (size % block != 0);
    const unsigned __int128 space = blocks * block;
    Words row = block < 1024 ? Words{std::to_string(block), "bytes"} : Words{std::to_string(block >> 10) + "K"};
    for (const std::string& word : {group_thousands(blocks), group_thousands(space), group_thousands(space - total),
                                    tenths_text(space - total, space)}) {
      row.push_back(word);
    }
    if ((block >> 10) == (unit >> 10)) row.push_back("*");
    rows.push_back(row);
  }
  return rows;
}

inline std::string size_class_label(int size_class) {
  if (size_class <= 1) return std::to_string(size_class);
  auto power = [](int bits) {
    static const char UNITS[] = " KMGTPE";
    return bits < 10 ? std::to_string(1ull << bits) : std::to_string(1ull << (bits % 10)) + UNITS[bits / 10];
  };
  if (size_class <= 10) return std::to_string(1ull << (size_class - 1)) + " - " + std::to_string((1ull << size_class) - 1);
  return power(size_class - 1) + " - " + power(size_class);
}

// The lines of the size classes, then the four lines of the percentiles.
inline std::vector<Words> reckoned_class_lines(std::vector<uint64_t> sizes) {
  auto bits = [](uint64_t size) {
    int count = 0;
    for (; size != 0; size >>= 1) ++count;
    return count;
  };
  std::sort(sizes.begin(), sizes.end());
  unsigned __int128 total = 0;
  uint64_t files[65] = {};
  unsigned __int128 bytes[65] = {};
  for (uint64_t size : sizes) total += size, ++files[bits(size)], bytes[bits(size)] += size;
  std::vector<Words> lines;
  const size_t n = sizes.size();
  if (n > 0) {
    const int first = bits(sizes.front());
    const int last = bits(sizes.back());
    const uint64_t largest = *std::max_element(files + first, files + last + 1);
    uint64_t so_far = 0;
    for (int size_class = first; size_class <= last; ++size_class) {
      so_far += files[size_class];
      Words line = words_of(size_class_label(size_class));
      for (const std::string& word : {group_thousands(files[size_class]), tenths_text(files[size_class], n),
                                      tenths_text(so_far, n), group_thousands(bytes[size_class]),
                                      tenths_text(bytes[size_class], total)}) {
        line.push_back(word);
      }
      const uint64_t bar = (files[size_class] * 14 + largest - 1) / largest;
      if (bar > 0) line.push_back(std::string(bar, '#'));
      lines.push_back(line);
    }
  }
  auto at_rank = [&](unsigned percent) {
    return n == 0 ? std::string("none") : size_class_label(bits(sizes[(n * percent + 99) / 100 - 1]));
  };
  std::string median_byte = "none";
  unsigned __int128 bytes_so_far = 0;
  for (uint64_t size : sizes) {
    bytes_so_far += size;
    if (total != 0 && bytes_so_far * 2 >= total) {
      median_byte = size_class_label(bits(size));
      break;
    }
  }
  const std::pair<const char*, std::string> percentiles[] = {{"Median file in", at_rank(50)},
                                                             {"90th percentile file in", at_rank(90)},
                                                             {"99th percentile file in", at_rank(99)},
                                                             {"Median byte in", median_byte}};
  for (const auto& percentile : percentiles) {
    Words line = words_of(std::string(percentile.first) + " : " + percentile.second);
    lines.push_back(line);
  }
  return lines;
}

// The words of the lines of a report's exact table, and of its size
// classes and percentiles, as written.
inline std::vector<Words> table_lines(const std::string& report, const std::string& heading, const std::string& end) {
  std::vector<Words> rows;
  const std::vector<std::string> lines = lines_of(report);
  size_t i = 0;
  while (i < lines.size() && lines[i].rfind(heading, 0) != 0) ++i;
  for (i += 3; i < lines.size() && (end.empty() ? !lines[i].empty() : lines[i].rfind(end, 0) != 0); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(words_of(line));
  }
  return rows;
}

inline std::vector<Words> exact_rows_of(const std::string& report) { return table_lines(report, "Exact slack", ""); }

inline std::vector<Words> class_lines_of(const std::string& report) {
  std::vector<Words> lines = table_lines(report, "File sizes by class", "\x01");
  return lines;
}

#endif
