// pe-dos-stub PE COM OUTPUT: writes OUTPUT, the PE file PE with the .COM
// program COM for its DOS stub, so that one file runs under DOS and under
// Windows.
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dos_stub.h"

namespace {

bool read_whole(const char* path, Bytes& bytes) {
  std::ifstream file(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad() && file.is_open();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: pe-dos-stub PE COM OUTPUT\n");
    return 2;
  }
  Bytes pe;
  Bytes com;
  if (!read_whole(argv[1], pe) || !read_whole(argv[2], com)) {
    fprintf(stderr, "pe-dos-stub: cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  Bytes joined;
  std::string error;
  if (!put_dos_stub(pe, com, joined, error)) {
    fprintf(stderr, "pe-dos-stub: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
  output.write((const char*)joined.data(), (std::streamsize)joined.size());
  output.close();
  if (!output) {
    fprintf(stderr, "pe-dos-stub: cannot write %s\n", argv[3]);
    remove(argv[3]);
    return 1;
  }
  // As runnable as the linked file.
  std::error_code ignored;
  std::filesystem::permissions(argv[3], std::filesystem::status(argv[1]).permissions(), ignored);
  return 0;
}
