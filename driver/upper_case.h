#ifndef MORVELIN_DRIVER_UPPER_CASE_H
#define MORVELIN_DRIVER_UPPER_CASE_H

#include <stdint.h>

// Only a to z change; every other byte, those from 80h up included, stays.
inline uint8_t upper_case(uint8_t character) {
  return character >= 'a' && character <= 'z' ? (uint8_t)(character - ('a' - 'A')) : character;
}

#endif
