// Puts a DOS program in a PE file's place for one: the PE file begins with
// an MZ program, its DOS stub, which DOS runs and Windows passes over by the
// offset of the PE header at 3Ch. The stub made here runs a .COM image
// unchanged, so that one file is the DOS program and the Windows program.
#ifndef MORVELIN_TOOLS_PE_DOS_STUB_DOS_STUB_H
#define MORVELIN_TOOLS_PE_DOS_STUB_DOS_STUB_H

#include <stdint.h>

#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The MZ header's size, and so where the .COM image begins in the file.
const uint32_t MZ_HEADER_BYTES = 0x40;

// The MZ program that runs `com` as DOS runs a .COM: CS and SS are the PSP,
// IP 100h, SP FFFEh, and DOS gives it the largest free block, as it gives a
// .COM. Its load module is the image alone; the bytes after it, up to the
// PE header at `pe_offset` (the next 512-byte page, so that a loader that
// reads whole pages reads zeros past the image), are zeros.
Bytes mz_program(const Bytes& com, uint32_t& pe_offset);

// `pe` with the MZ program of `com` for its stub; every file offset in its
// headers (sections' raw data, relocations and line numbers, the symbol
// table, the debug directory's data) moved with what follows the headers,
// and the checksum, when it is set, taken again. False, with `error`, for a
// file that is no PE image, a signed one, or one whose first section begins
// below the headers' new end.
bool put_dos_stub(const Bytes& pe, const Bytes& com, Bytes& joined, std::string& error);

// The PE checksum of `file`, whose checksum field is at `checksum_offset`.
uint32_t pe_checksum(const Bytes& file, uint32_t checksum_offset);

#endif
