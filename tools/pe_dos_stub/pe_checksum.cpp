#include "dos_stub.h"

// The sum of the file's 16-bit words with the carries folded back in, the
// checksum field counted as zero, plus the file's length.
uint32_t pe_checksum(const Bytes& file, uint32_t checksum_offset) {
  uint32_t sum = 0;
  for (size_t at = 0; at < file.size(); at += 2) {
    if (at >= checksum_offset && at < (size_t)checksum_offset + 4) continue;
    const uint32_t word = file[at] | (at + 1 < file.size() ? file[at + 1] << 8 : 0);
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return sum + (uint32_t)file.size();
}
