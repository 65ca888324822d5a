#include "platform/sim/sim_description.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"

namespace {

TEST(SimDescription, MalformedLinesAreNamed) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the description declares no drive"},
      {"# only a comment\n", "the description declares no drive"},
      {"drive\n", "line 1: expected: drive L SPC BPS FREE TOTAL, or drive L none"},
      {"drive 3 none\n", "line 1: '3' is not a drive letter"},
      {"drive C 1 2 3\n", "line 1: expected: drive L SPC BPS FREE TOTAL, or drive L none"},
      {"drive C 65535 512 0 0\n", "line 1: sectors per cluster '65535' is not a decimal number up to 65534"},
      {"drive C 1 512 -1 0\n", "line 1: free clusters '-1' is not a decimal number up to 65535"},
      {"drive C none\ndrive c none\n", "line 2: drive c is declared twice"},
      {"drive C none\ndefault D\n", "line 2: drive D has not been declared"},
      {"drive C none\nfile C:\\A\n", "line 2: expected: file PATH SIZE [ATTR]"},
      {"drive C none\nfile C:\\A 4294967296\n", "line 2: size '4294967296' is not a decimal number up to 4294967295"},
      {"drive C none\nfile C:\\A 1 1G\n", "line 2: attribute '1G' is not a hexadecimal number up to 255"},
      {"drive C none\nfile C:\\A 1 10\n", "line 2: a file's attribute must not hold the bit 10; use dir"},
      {"drive C none\ndir C:\\A 20\n", "line 2: a directory's attribute must hold the bit 10"},
      {"drive C none\nfile D:\\A 1\n", "line 2: no directory D:\\ has been declared"},
      {"drive C none\nfile C:\\A\\B 1\n", "line 2: no directory C:\\A has been declared"},
      {"drive C none\nfile C:\\ABCDEFGHI.JKL 1\n", "line 2: 'ABCDEFGHI.JKL' is not a name of 1 to 12 characters"},
      {"drive C none\nfile A 1\n", "line 2: 'A' is not a full path below a root, such as C:\\DOS"},
      {"drive C none\nfile C:\\A 1\nfile C:\\A 2\n", "line 3: C:\\A is declared twice"},
      {"drive C none\nfindfirst-error C:\\X 5\n", "line 2: no directory C:\\X has been declared"},
      {"drive C none\nfindnext-error C:\\ 1\n", "line 2: expected: findnext-error PATH AFTER CODE"},
      {"drive C none\ncountry ab .\n", "line 2: a separator is one character"},
      {"drive C none\nredirected 2\n", "line 2: redirected '2' is not a decimal number up to 1"},
      {"drive C none\nheap many\n", "line 2: block count 'many' is not a decimal number up to 18446744073709551615"},
      {"drive C none\nformat C:\n", "line 2: unknown directive 'format'"},
      {"drive C none\nfile C:\\A<0G>B 1\n", "line 2: '<0G>' is not a byte written <HH>"},
      {"drive C none\nfile C:\\A<0D 1\n", "line 2: '<0D' is not a byte written <HH>"},
      {"drive C none\ndir C:\\<0D\n", "line 2: '<0D' is not a byte written <HH>"},
      {"drive C none\nfile C:\\A<00>B 1\n", "line 2: a name cannot hold the byte 00"},
      {"drive C none\nfile C:\\ABCDEFGH.TX<0D><0A> 1\n", "line 2: 'ABCDEFGH.TX\r\n' is not a name of 1 to 12 characters"},
  };
  for (const auto& example : cases) {
    std::string error;
    EXPECT_FALSE(sim_load_description(example.text, &error)) << example.text;
    EXPECT_EQ(error, example.error) << example.text;
  }
}

TEST(SimDescription, CommentsBlanksAndDefaults) {
  std::string error;
  ASSERT_TRUE(sim_load_description(
                  "  # a machine\r\n"
                  "drive D none   # no free-space answer\n"
                  "\tdrive c 4 512 10 20\n"
                  "\n"
                  "dir C:\\DOS 12\n"
                  "file c:\\dos\\ANSI.SYS 9 21\n"
                  "argv0 C:\\MY PROGS\\X.COM # kept\n",
                  &error))
      << error;
  const SimMachine& machine = sim_machine();
  EXPECT_EQ(machine.default_drive, 3);
  EXPECT_FALSE(machine.drives[3].free_space_answered);
  EXPECT_EQ(machine.drives[2].sectors_per_cluster, 4);
  EXPECT_EQ(machine.thousands_separator, ',');
  EXPECT_EQ(machine.argument0, "C:\\MY PROGS\\X.COM # kept");
  const int64_t dos = sim_find_directory("C:\\DOS");
  ASSERT_GE(dos, 0);
  EXPECT_EQ(machine.entries[dos].attribute, 0x12);
  ASSERT_EQ(machine.entries[dos].children.size(), 1u);
  EXPECT_EQ(machine.entries[machine.entries[dos].children[0]].size, 9u);
  EXPECT_EQ(machine.entries[machine.entries[dos].children[0]].attribute, 0x21);
}

TEST(SimDescription, PathsHoldAnyByteWrittenAsHexadecimal) {
  std::string error;
  ASSERT_TRUE(sim_load_description("drive C none\n"
                                   "dir C:\\D<0D>R\n"
                                   "file C:\\D<0d>R\\A<0A><20><09>B.<1b>X 5\n"
                                   "findfirst-error C:\\D<0D>R 3\n",
                                   &error))
      << error;
  const SimMachine& machine = sim_machine();
  const int64_t directory = sim_find_directory("C:\\D\rR");
  ASSERT_GE(directory, 0);
  EXPECT_TRUE(machine.entries[directory].find_first_fails);
  ASSERT_EQ(machine.entries[directory].children.size(), 1u);
  EXPECT_EQ(machine.entries[machine.entries[directory].children[0]].name, "A\n \tB.\x1bX");
}

}  // namespace
