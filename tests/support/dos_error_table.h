// DOS's error codes and the message each one's error number gives, as the
// tests expect them: codes above 88 count as 87, and a code not listed gives
// "Unknown error".
#ifndef MORVELIN_TESTS_SUPPORT_DOS_ERROR_TABLE_H
#define MORVELIN_TESTS_SUPPORT_DOS_ERROR_TABLE_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

struct DosErrorRow {
  int16_t number;
  const char* message;
  std::vector<int> codes;
};

inline const std::vector<DosErrorRow>& dos_error_rows() {
  static const std::vector<DosErrorRow> rows = {
      {0, "Error 0", {0}},
      {2, "No such file or directory", {2, 3, 18, 53, 63, 64, 67}},
      {4, "Too many open files", {4}},
      {5, "Permission denied", {5, 12, 16, 32, 33, 65}},
      {6, "Bad file number", {6}},
      {8, "Not enough memory", {7, 8, 9}},
      {15, "No such device", {50, 55, 66}},
      {17, "Not same device", {17}},
      {19, "Invalid argument", {1, 13, 60, 71, 87}},
      {20, "Arg list too big", {10}},
      {21, "Exec format error", {11}},
      {22, "Cross-device link", {15}},
      {35, "File already exists", {52, 80, 85}},
  };
  return rows;
}

// The error number and message that DOS error `code` gives.
inline DosErrorRow dos_error_for(int code) {
  const int looked_up = code > 88 ? 87 : code;
  for (const DosErrorRow& row : dos_error_rows()) {
    for (int listed : row.codes) {
      if (listed == looked_up) return row;
    }
  }
  return DosErrorRow{-1, "Unknown error", {}};
}

#endif
