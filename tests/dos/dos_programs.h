// The files that are the DOS program: MORVELIN.COM, and MORVELIN.EXE, which
// is MORVELIN.COM under DOS and the Windows program under Windows, when the
// build made it. The tests of the DOS program run each.
#ifndef MORVELIN_TESTS_DOS_DOS_PROGRAMS_H
#define MORVELIN_TESTS_DOS_DOS_PROGRAMS_H

#include <ostream>
#include <string>
#include <vector>

struct DosProgram {
  const char* extension;  // ".COM", ".EXE": DOS runs either by its first bytes
  const char* path;       // the build's file

  // The program on T:, where run_dosbox puts it, under its own name or
  // another one.
  std::string on_t(const std::string& stem = "MORVELIN") const { return "T:\\" + stem + extension; }
  // A test's name for it: COM, EXE.
  std::string kind() const { return std::string(extension + 1); }
};

inline std::vector<DosProgram> dos_programs() {
  std::vector<DosProgram> programs = {{".COM", MORVELIN_COM_PATH}};
#ifdef MORVELIN_DUAL_EXE_PATH
  programs.push_back({".EXE", MORVELIN_DUAL_EXE_PATH});
#endif
  return programs;
}

inline void PrintTo(const DosProgram& program, std::ostream* stream) { *stream << program.kind(); }

#endif
