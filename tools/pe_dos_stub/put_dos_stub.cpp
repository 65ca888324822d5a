/*
 * Rebuilds a PE file behind a new MZ program by copying its headers and the rest of its bytes to
 * later offsets. read_layout checks the input and records where its headers lie, and put_dos_stub
 * relies on those checks when it reads fields without testing ranges again. One shift, the growth
 * of the header area, is then added to the file offsets stored in the copy. Addresses in memory
 * stay as they are, which is why the larger headers must still end before the first section's
 * address.
 */
#include "dos_stub.h"

#include "little_endian.h"

namespace {

// Offsets in the PE header, from its signature.
const uint32_t COFF_HEADER = 4;
const uint32_t OPTIONAL_HEADER = COFF_HEADER + 20;
const uint16_t PE32_PLUS_MAGIC = 0x20B;
const uint16_t PE32_MAGIC = 0x10B;
const uint32_t SECTION_HEADER_BYTES = 40;
const uint32_t DEBUG_ENTRY_BYTES = 28;
const uint32_t CERTIFICATE_DIRECTORY = 4;
const uint32_t DEBUG_DIRECTORY = 6;

// Positions in the input file, filled in by read_layout. Places in the joined file are derived
// from them, since the PE headers keep their inner distances when they move.
struct PeLayout {
  uint32_t header = 0;             // the signature's offset
  uint32_t optional_header = 0;
  uint32_t data_directories = 0;
  uint32_t directory_count = 0;
  uint32_t sections = 0;           // the section table's offset
  uint16_t section_count = 0;
  uint32_t headers_end = 0;        // the section table's end
  uint32_t file_alignment = 0;
  uint32_t size_of_headers = 0;
};

bool fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

// Each check comes before the reads that depend on it, so a truncated file is refused before a
// field past its end is touched. On false the layout is only partly filled.
bool read_layout(const Bytes& pe, PeLayout& layout, std::string& error) {
  if (pe.size() < MZ_HEADER_BYTES || get16(pe, 0) != 0x5A4D) return fail(error, "no MZ header");
  layout.header = get32(pe, 0x3C);
  // The sum is taken in 64 bits because an offset near FFFFFFFFh would wrap in 32 and pass.
  if ((uint64_t)layout.header + OPTIONAL_HEADER > pe.size() || get32(pe, layout.header) != 0x00004550) {
    return fail(error, "no PE header at the offset that 3Ch holds");
  }
  layout.section_count = get16(pe, layout.header + COFF_HEADER + 2);
  const uint16_t optional_bytes = get16(pe, layout.header + COFF_HEADER + 16);
  layout.optional_header = layout.header + OPTIONAL_HEADER;
  layout.sections = layout.optional_header + optional_bytes;
  layout.headers_end = layout.sections + layout.section_count * SECTION_HEADER_BYTES;
  if (optional_bytes < 2 || layout.headers_end > pe.size()) return fail(error, "the PE headers are cut short");
  const uint16_t magic = get16(pe, layout.optional_header);
  if (magic != PE32_PLUS_MAGIC && magic != PE32_MAGIC) return fail(error, "no PE image's optional header");
  // PE32+ widens four stack and heap sizes to 8 bytes, which puts the count 16 bytes later. The
  // fields at 36, 60 and 64 have the same offsets in both forms.
  const uint32_t directories_at = magic == PE32_PLUS_MAGIC ? 108 : 92;  // NumberOfRvaAndSizes
  if (optional_bytes < directories_at + 4) return fail(error, "the optional header is cut short");
  layout.directory_count = get32(pe, layout.optional_header + directories_at);
  layout.data_directories = layout.optional_header + directories_at + 4;
  if (layout.data_directories + (uint64_t)layout.directory_count * 8 > layout.sections) {
    return fail(error, "the data directories run past the optional header");
  }
  layout.file_alignment = get32(pe, layout.optional_header + 36);
  layout.size_of_headers = get32(pe, layout.optional_header + 60);
  // A power of two shares no bit with the number below it: 512 & 511 is 0, but 768 & 767 is 512.
  // Zero is tested apart, as it would pass and later be a divisor.
  if (layout.file_alignment == 0 || (layout.file_alignment & (layout.file_alignment - 1)) != 0) {
    return fail(error, "a file alignment that is no power of two");
  }
  if (layout.size_of_headers < layout.headers_end || layout.size_of_headers > pe.size()) {
    return fail(error, "SizeOfHeaders does not hold the headers");
  }
  return true;
}

// An index past the directory count gives 0 for both the address and the size, so callers treat a
// missing directory like an empty one.
uint32_t directory_rva(const Bytes& pe, const PeLayout& layout, uint32_t index, uint32_t& size) {
  if (index >= layout.directory_count) return size = 0;
  size = get32(pe, layout.data_directories + index * 8 + 4);
  return get32(pe, layout.data_directories + index * 8);
}

// The file offset of `rva` by the section that holds it, or 0.
uint32_t file_offset_of(const Bytes& pe, const PeLayout& layout, uint32_t rva) {
  for (uint16_t i = 0; i < layout.section_count; ++i) {
    const uint32_t section = layout.sections + i * SECTION_HEADER_BYTES;
    const uint32_t address = get32(pe, section + 12);
    const uint32_t raw_size = get32(pe, section + 16);
    const uint32_t raw_data = get32(pe, section + 20);
    // With address 2000h, raw size 600h and raw data at 1400h, the rva 2010h gives 1410h.
    // Comparing the difference avoids the overflow that address + raw_size could have.
    if (rva >= address && rva - address < raw_size) return raw_data + (rva - address);
  }
  return 0;
}

// Zero in these fields means that there is no such data, so it stays zero instead of becoming a
// false offset.
void move_offset(Bytes& file, size_t field, uint32_t shift) {
  const uint32_t offset = get32(file, field);
  if (offset != 0) put32(file, field, offset + shift);
}

}  // namespace

// Changes joined before the last checks are made, so its contents count only when the result is
// true. It must be a different vector from pe, which is still read after joined is assigned.
bool put_dos_stub(const Bytes& pe, const Bytes& com, Bytes& joined, std::string& error) {
  PeLayout layout;
  if (!read_layout(pe, layout, error)) return false;
  uint32_t certificates_size = 0;
  // The certificate entry holds a file offset where the others hold an RVA; here it matters only
  // whether it is zero.
  if (directory_rva(pe, layout, CERTIFICATE_DIRECTORY, certificates_size) != 0 && certificates_size != 0) {
    return fail(error, "a signed file: a new stub would break its signature");
  }

  uint32_t new_header = 0;
  joined = mz_program(com, new_header);
  const uint32_t header_bytes = layout.headers_end - layout.header;
  const uint32_t alignment = layout.file_alignment;
  // A .COM of 1000 bytes puts the PE header at 1536; with 504 header bytes and an alignment of 512
  // the headers take 2048. If they took 1024 before, the shift is 1024.
  const uint32_t new_size_of_headers = (new_header + header_bytes + alignment - 1) / alignment * alignment;
  // Both sizes are whole file-alignment units, so the sections stay aligned.
  const uint32_t shift = new_size_of_headers - layout.size_of_headers;
  if (new_size_of_headers < layout.size_of_headers) return fail(error, "the headers would shrink");

  // The lowest address is searched for without relying on the table's order. Without sections the
  // start value remains and sets no limit.
  uint32_t first_section = 0xFFFFFFFF;
  for (uint16_t i = 0; i < layout.section_count; ++i) {
    const uint32_t section = layout.sections + i * SECTION_HEADER_BYTES;
    const uint32_t raw_data = get32(pe, section + 20);
    if (raw_data != 0 && raw_data < layout.size_of_headers) return fail(error, "a section's data lies in the headers");
    const uint32_t address = get32(pe, section + 12);
    if (address < first_section) first_section = address;
  }
  if (new_size_of_headers > first_section) {
    return fail(error, "the headers with the DOS program take " + std::to_string(new_size_of_headers) +
                           " bytes, past the first section's address " + std::to_string(first_section) +
                           ": link with a larger section alignment");
  }

  // Three pieces in file order: the MZ program already ends at new_header, the PE headers follow
  // it, and zeros fill up to the new header size. What followed the old header size then lands
  // exactly shift bytes later.
  joined.insert(joined.end(), pe.begin() + layout.header, pe.begin() + layout.headers_end);
  joined.resize(new_size_of_headers, 0);
  joined.insert(joined.end(), pe.begin() + layout.size_of_headers, pe.end());

  const uint32_t optional_header = new_header + OPTIONAL_HEADER;
  put32(joined, optional_header + 60, new_size_of_headers);
  move_offset(joined, new_header + COFF_HEADER + 8, shift);  // PointerToSymbolTable
  const uint32_t sections = new_header + (layout.sections - layout.header);
  for (uint16_t i = 0; i < layout.section_count; ++i) {
    const uint32_t section = sections + i * SECTION_HEADER_BYTES;
    move_offset(joined, section + 20, shift);  // PointerToRawData
    move_offset(joined, section + 24, shift);  // PointerToRelocations
    move_offset(joined, section + 28, shift);  // PointerToLinenumbers
  }
  uint32_t debug_size = 0;
  const uint32_t debug_rva = directory_rva(pe, layout, DEBUG_DIRECTORY, debug_size);
  if (debug_rva != 0 && debug_size != 0) {
    // The lookup uses the input's section table, whose offsets are not moved; adding shift gives
    // the same place in joined.
    const uint32_t debug_at = file_offset_of(pe, layout, debug_rva);
    if (debug_at == 0 || (uint64_t)debug_at + debug_size > pe.size()) return fail(error, "the debug directory lies in no section's data");
    // The address at 20 in an entry is an RVA and stays; only the file offset at 24 moves. A
    // remainder shorter than an entry is left alone.
    for (uint32_t entry = 0; entry + DEBUG_ENTRY_BYTES <= debug_size; entry += DEBUG_ENTRY_BYTES) {
      move_offset(joined, debug_at + shift + entry + 24, shift);  // PointerToRawData
    }
  }
  // Comes last because the sum covers the fields changed above. Zero means that no checksum was
  // set, and it stays so.
  const uint32_t checksum_at = optional_header + 64;
  if (get32(joined, checksum_at) != 0) put32(joined, checksum_at, pe_checksum(joined, checksum_at));
  return true;
}
