// The report's detailed sections, written after the block table when the
// command line asks for them: the exact table, the space the files take
// now, and the size classes.
#ifndef MORVELIN_REPORT_DETAIL_SECTIONS_H
#define MORVELIN_REPORT_DETAIL_SECTIONS_H

#include "detail_figures.h"

void print_detail_sections(const DetailFigures& figures);

// The size 2^bits in the largest unit that divides it: 512 for 9 bits, 1K
// for 10, 16E for 64; into `text`, of at least 8 bytes.
void power_of_two_text(uint16_t bits, char* text);

// The bounds of size class `size_class` as the tables show them, such as
// "0", "1", "2 - 3", "512 - 1023" or "1K - 2K" (from 1K up to below 2K),
// into `text`, of at least SIZE_CLASS_TEXT_SIZE bytes.
enum : uint16_t { SIZE_CLASS_TEXT_SIZE = 24 };
void size_class_text(uint16_t size_class, char* text);

#endif
