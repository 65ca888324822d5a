#include "dos_stub.h"

#include "little_endian.h"

namespace {

const uint32_t PAGE_BYTES = 512;
// Relative to the load segment, which is the PSP's plus 10h: the PSP itself.
const uint16_t PSP_SEGMENT = 0xFFF0;

}  // namespace

Bytes mz_program(const Bytes& com, uint32_t& pe_offset) {
  const uint32_t dos_file_bytes = MZ_HEADER_BYTES + (uint32_t)com.size();
  pe_offset = (dos_file_bytes + PAGE_BYTES - 1) / PAGE_BYTES * PAGE_BYTES;
  Bytes program(pe_offset, 0);
  put16(program, 0x00, 0x5A4D);                                      // "MZ"
  put16(program, 0x02, (uint16_t)(dos_file_bytes % PAGE_BYTES));     // bytes in the last page, 0 for a whole one
  put16(program, 0x04, (uint16_t)(pe_offset / PAGE_BYTES));          // pages, the last one counted
  put16(program, 0x06, 0);                                           // no relocations
  put16(program, 0x08, (uint16_t)(MZ_HEADER_BYTES / 16));           // the header's paragraphs
  // No more than the image: the program finds out itself whether DOS gave
  // it its 64K, and says so with its status, as the .COM does. Asked for
  // its 64K here, DOS would refuse to run it in the blocks it runs the .COM
  // in, and the program would say nothing.
  put16(program, 0x0A, 0);
  put16(program, 0x0C, 0xFFFF);                                      // and the largest free block
  put16(program, 0x0E, PSP_SEGMENT);
  put16(program, 0x10, 0xFFFE);
  put16(program, 0x14, 0x0100);
  put16(program, 0x16, PSP_SEGMENT);
  put16(program, 0x18, MZ_HEADER_BYTES);  // where a relocation table would begin: after the header
  put32(program, 0x3C, pe_offset);
  for (size_t i = 0; i < com.size(); ++i) program[MZ_HEADER_BYTES + i] = com[i];
  return program;
}
