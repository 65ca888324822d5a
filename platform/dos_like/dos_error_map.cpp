#include "dos_error_map.h"

// The error number of each DOS code from 0 to 88, as a table: a switch over
// the codes takes three times its size in the DOS program.
static const int8_t NUMBER_OF_CODE[89] = {
      0,  19,   2,   2,   4,   5,   6,   8,   8,   8,  // 0 to 9
     20,  21,   5,  19,  -1,  22,   5,  17,   2,  -1,  // 10 to 19
     -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  // 20 to 29
     -1,  -1,   5,   5,  -1,  -1,  -1,  -1,  -1,  -1,  // 30 to 39
     -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  // 40 to 49
     15,  -1,  35,   2,  -1,  15,  -1,  -1,  -1,  -1,  // 50 to 59
     19,  -1,  -1,   2,   2,   5,  15,   2,  -1,  -1,  // 60 to 69
     -1,  19,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  // 70 to 79
     35,  -1,  -1,  -1,  -1,  35,  -1,  19,  -1,       // 80 to 88
};

int16_t error_number_from_dos_code(uint16_t code) {
  if (code > 88) code = 87;
  return NUMBER_OF_CODE[code];
}
