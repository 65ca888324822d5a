// MORVELIN.EXE is two programs in one file: MORVELIN.COM as its DOS stub,
// and after it the Windows program as the link made it, moved along with
// the offsets that point into it.

#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/run_process.h"
#include "../support/text_lines.h"

namespace {

using Bytes = std::string;

uint32_t word_at(const Bytes& file, size_t at) { return (uint8_t)file[at] | (uint8_t)file[at + 1] << 8; }
uint32_t dword_at(const Bytes& file, size_t at) { return word_at(file, at) | word_at(file, at + 2) << 16; }

// The PE file's headers, as offsets into it.
struct PeHeaders {
  uint32_t signature = 0;
  uint32_t optional_header = 0;
  uint32_t sections = 0;
  uint32_t section_count = 0;
  uint32_t size_of_headers = 0;
  uint32_t file_alignment = 0;
  uint32_t checksum_field = 0;
};

PeHeaders headers_of(const Bytes& file) {
  PeHeaders headers;
  headers.signature = dword_at(file, 0x3C);
  headers.optional_header = headers.signature + 24;
  headers.section_count = word_at(file, headers.signature + 6);
  headers.sections = headers.optional_header + word_at(file, headers.signature + 20);
  headers.file_alignment = dword_at(file, headers.optional_header + 36);
  headers.size_of_headers = dword_at(file, headers.optional_header + 60);
  headers.checksum_field = headers.optional_header + 64;
  return headers;
}

// The checksum Windows takes of a driver or a DLL it loads at boot: the
// file's words summed with their carries, the field itself as zero, plus
// the length.
uint32_t checksum_of(const Bytes& file, uint32_t field) {
  uint64_t sum = 0;
  for (size_t at = 0; at + 1 < file.size(); at += 2) {
    if (at != field && at != field + 2) sum += word_at(file, at);
  }
  if (file.size() % 2 != 0) sum += (uint8_t)file.back();
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return (uint32_t)sum + (uint32_t)file.size();
}

class DualExe : public testing::Test {
 protected:
  const Bytes com = read_file(MORVELIN_COM_PATH);
  const Bytes exe = read_file(MORVELIN_DUAL_EXE_PATH);
  const Bytes windows_only = read_file(MORVELIN_WINDOWS_ONLY_EXE_PATH);

  void SetUp() override {
    ASSERT_GT(com.size(), 1000u);
    ASSERT_GT(windows_only.size(), 100000u);
    ASSERT_GT(exe.size(), windows_only.size());
  }
};

TEST_F(DualExe, DosProgramIsMorvelinComAsDosRunsIt) {
  ASSERT_EQ(exe.substr(0, 2), "MZ");
  const uint32_t header_bytes = word_at(exe, 0x08) * 16;
  const uint32_t last_page = word_at(exe, 0x02);
  const uint32_t pages = word_at(exe, 0x04);
  const uint32_t dos_file_bytes = pages * 512 - (last_page == 0 ? 0 : 512 - last_page);
  ASSERT_EQ(dos_file_bytes - header_bytes, com.size()) << "the load module is MORVELIN.COM's image, to the byte";
  EXPECT_EQ(exe.substr(header_bytes, com.size()), com);
  EXPECT_EQ(word_at(exe, 0x06), 0u) << "relocations";
  // CS and SS relative to the load segment, 10h above the PSP: the PSP, as
  // for a .COM, with the stack at the top of its segment.
  EXPECT_EQ(word_at(exe, 0x16), 0xFFF0u) << "CS";
  EXPECT_EQ(word_at(exe, 0x14), 0x0100u) << "IP";
  EXPECT_EQ(word_at(exe, 0x0E), 0xFFF0u) << "SS";
  EXPECT_EQ(word_at(exe, 0x10), 0xFFFEu) << "SP";
  // Any block that holds the image, and the largest one, as DOS gives a
  // .COM: the program tells too little memory itself.
  EXPECT_EQ(word_at(exe, 0x0A), 0u) << "minimum allocation";
  EXPECT_EQ(word_at(exe, 0x0C), 0xFFFFu) << "maximum allocation";
  // A loader that reads the last page whole (DOSBox's does) reads zeros
  // past the image: the PE header begins on the next page.
  const uint32_t pe_header = dword_at(exe, 0x3C);
  EXPECT_EQ(pe_header, pages * 512);
  EXPECT_EQ(exe.substr(dos_file_bytes, pe_header - dos_file_bytes), std::string(pe_header - dos_file_bytes, '\0'));
}

TEST_F(DualExe, WindowsProgramIsTheLinkedOneMovedWhole) {
  const PeHeaders joined = headers_of(exe);
  const PeHeaders linked = headers_of(windows_only);
  ASSERT_EQ(exe.substr(joined.signature, 4), std::string("PE\0\0", 4));
  EXPECT_EQ(joined.signature % 8, 0u);
  ASSERT_EQ(joined.section_count, linked.section_count);
  const uint32_t header_length = linked.sections + linked.section_count * 40 - linked.signature;
  const uint32_t joined_end = joined.signature + header_length;
  EXPECT_EQ(joined.size_of_headers % joined.file_alignment, 0u);
  EXPECT_GE(joined.size_of_headers, joined_end);
  EXPECT_LT(joined.size_of_headers - joined_end, joined.file_alignment);
  const uint32_t shift = joined.size_of_headers - linked.size_of_headers;
  EXPECT_EQ(exe.size(), windows_only.size() + shift);

  // The headers are the linked ones but for where the file's parts are and
  // the checksum of the new whole.
  const uint32_t size_field = 24 + 60, checksum_field = 24 + 64;
  for (uint32_t at = 0; at < header_length; ++at) {
    const uint32_t symbols_field = 4 + 8;
    if ((at >= size_field && at < size_field + 4) || (at >= checksum_field && at < checksum_field + 4) ||
        (at >= symbols_field && at < symbols_field + 4)) {
      continue;
    }
    const uint32_t section_field = at >= linked.sections - linked.signature
                                       ? (at - (linked.sections - linked.signature)) % 40 : 0;
    if (at >= linked.sections - linked.signature && section_field >= 20 && section_field < 32) continue;
    ASSERT_EQ(exe[joined.signature + at], windows_only[linked.signature + at]) << "header byte " << at;
  }
  // A Debug build keeps its COFF symbols, after the sections.
  const uint32_t linked_symbols = dword_at(windows_only, linked.signature + 12);
  EXPECT_EQ(dword_at(exe, joined.signature + 12), linked_symbols == 0 ? 0 : linked_symbols + shift);

  uint32_t first_section = UINT32_MAX;
  for (uint32_t i = 0; i < joined.section_count; ++i) {
    const uint32_t section = joined.sections + i * 40;
    const uint32_t linked_section = linked.sections + i * 40;
    const std::string name = exe.substr(section, 8).c_str();
    first_section = std::min(first_section, dword_at(exe, section + 12));
    const uint32_t raw_size = dword_at(exe, section + 16);
    const uint32_t raw_data = dword_at(exe, section + 20);
    const uint32_t linked_raw_data = dword_at(windows_only, linked_section + 20);
    if (linked_raw_data == 0) {
      EXPECT_EQ(raw_data, 0u) << name;
      continue;
    }
    EXPECT_EQ(raw_data, linked_raw_data + shift) << name;
    EXPECT_EQ(exe.substr(raw_data, raw_size), windows_only.substr(linked_raw_data, raw_size)) << name;
  }
  EXPECT_LE(joined.size_of_headers, first_section) << "the headers end below the first section";

  const uint32_t checksum = dword_at(exe, joined.checksum_field);
  ASSERT_NE(dword_at(windows_only, linked.checksum_field), 0u) << "the link sets a checksum";
  EXPECT_EQ(dword_at(windows_only, linked.checksum_field), checksum_of(windows_only, linked.checksum_field));
  EXPECT_EQ(checksum, checksum_of(exe, joined.checksum_field));
}

// objdump, from the binutils whose ld linked it, reads the same image from
// both files: the same headers, directories and imports.
TEST_F(DualExe, ObjdumpReadsTheLinkedImage) {
  auto dump = [](const std::string& path) {
    ProcessOptions options;
    options.arguments = {MINGW_OBJDUMP_PATH, "-p", path};
    const ProcessResult result = run_process(options);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    std::vector<std::string> kept;
    for (const std::string& line : lines_of(result.standard_output)) {
      if (line.find(path) != std::string::npos || line.rfind("SizeOfHeaders", 0) == 0 || line.rfind("CheckSum", 0) == 0) continue;
      kept.push_back(line);
    }
    return kept;
  };
  const std::vector<std::string> joined = dump(MORVELIN_DUAL_EXE_PATH);
  EXPECT_EQ(joined, dump(MORVELIN_WINDOWS_ONLY_EXE_PATH));
  EXPECT_NE(std::find(joined.begin(), joined.end(), "Magic\t\t\t020b\t(PE32+)"), joined.end());
}

struct Joining {
  const char* name;
  std::string pe;  // the tool's input
  int status;
  const char* message;  // on standard error, with the status 1
};

std::string with_first_section_at(std::string pe, uint32_t address) {
  const PeHeaders headers = headers_of(pe);
  for (int i = 0; i < 4; ++i) pe[headers.sections + 12 + i] = (char)(address >> (8 * i));
  return pe;
}

// What the tool does with the file it is given: the same bytes again, for
// the linked program and for one it has made already; and an error, with no
// file, for one whose sections leave the headers no room, and for no PE file.
TEST_F(DualExe, JoiningToolMakesTheSameFileOrNone) {
  const std::vector<Joining> cases = {
      {"linked program", windows_only, 0, ""},
      {"joined program", exe, 0, ""},
      {"first section at 4K", with_first_section_at(windows_only, 0x1000), 1, "past the first section's address 4096"},
      {"a .COM", com, 1, "no MZ header"},
  };
  for (const Joining& joining : cases) {
    const std::string input = temporary_path("pe-dos-stub-in");
    const std::string output = temporary_path("pe-dos-stub-out");
    {
      FILE* file = fopen(input.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(fwrite(joining.pe.data(), 1, joining.pe.size(), file), joining.pe.size());
      ASSERT_EQ(fclose(file), 0);
    }
    remove(output.c_str());
    ProcessOptions options;
    options.arguments = {PE_DOS_STUB_PATH, input, MORVELIN_COM_PATH, output};
    const ProcessResult result = run_process(options);
    EXPECT_EQ(result.status, joining.status) << joining.name;
    if (joining.status == 0) {
      EXPECT_EQ(read_file(output), exe) << joining.name;
    } else {
      EXPECT_NE(result.standard_error.find(joining.message), std::string::npos) << joining.name << ": " << result.standard_error;
      EXPECT_NE(access(output.c_str(), F_OK), 0) << joining.name << ": no file";
    }
    remove(input.c_str());
    remove(output.c_str());
  }
}

}  // namespace
