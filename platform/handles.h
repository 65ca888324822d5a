// The process handle table: which open file each standard handle refers to.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_HANDLES_H
#define MORVELIN_PLATFORM_HANDLES_H

#include <stdint.h>

// The table entries of handle 0 (standard input) and handle 1 (standard
// output); equal entries mean one open file, 0xFF a closed handle.
void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry);

#endif
