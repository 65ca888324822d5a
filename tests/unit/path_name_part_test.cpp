#include "platform/path_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string name_part(const std::string& path) {
  char name[PROGRAM_NAME_LENGTH + 1];
  path_name_part(path.c_str(), name);
  return name;
}

TEST(PathNamePart, LastComponentWithoutItsExtensionCutToEight) {
  const struct {
    std::string path;
    const char* name;
  } cases[] = {
      {"C:\\UTIL\\SIZER.EXE", "SIZER"},
      {"A:SIZER.COM", "SIZER"},
      {"C:/UTIL/SIZER", "SIZER"},
      {"C:\\UTIL\\SIZEREPORT.EXE", "SIZEREPO"},
      {"C:\\UTIL\\SIZE.R.EXE", "SIZE.R"},
      {"", ""},
      {"   C:\\MORVELIN.COM", "MORVELIN"},
      {"C:\\DIR.EXT\\PROG", "PROG"},
      {"C:\\UTIL\\..", ""},
      {"C:\\UTIL\\.", ""},
      {"C:..", ""},
      {"..", ""},
      {"C:\\UTIL\\", ""},
      {"C:", ""},
      {"AB:CD.EXE", "AB:CD"},  // a colon past the second character is a character
      {"/usr/local/bin/morvelin", "morvelin"},
      {"C:\\UTIL\\.HIDDEN", ""},
      {"\tPROG.EXE", "\tPROG"},  // only blanks are skipped
  };
  for (const auto& example : cases) EXPECT_EQ(name_part(example.path), example.name) << example.path;
}

TEST(PathNamePart, LooksAtTheFirstEightyCharactersOnly) {
  const std::string directories(70, 'D');
  EXPECT_EQ(name_part(directories + "\\PROG.EXE"), "PROG");           // 79 characters
  EXPECT_EQ(name_part(directories + "\\PROGRAM.EXE"), "PROGRAM");     // cut inside the extension
  EXPECT_EQ(name_part("  " + directories + "\\PROG.EXE"), "PROG");    // leading blanks do not count
  EXPECT_EQ(name_part(std::string(90, 'X')), "XXXXXXXX");
}

}  // namespace
