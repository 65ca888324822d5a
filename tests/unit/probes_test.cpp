#include "driver/probes.h"

#include "../support/sim_fixture.h"
#include "platform/drive.h"

namespace {

TEST(DriveIsValid, OnlyDeclaredLettersInEitherCaseAndTheDefaultStays) {
  load_machine("drive C none\ndrive E none\ndefault E\n");
  const struct {
    uint8_t letter;
    int16_t valid;
  } cases[] = {
      {'C', 1}, {'c', 1}, {'E', 1}, {'e', 1}, {'D', 0}, {'d', 0}, {'Z', 0}, {'A', 0},
      {0x40, 0}, {1, 0},  {'[', 0}, {0, 0},   {'1', 0}, {0x80, 0}, {0xC0, 0}, {0xC1, 0}, {0xFF, 0},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(drive_is_valid(example.letter), example.valid) << (int)example.letter;
    EXPECT_EQ(get_default_drive(), 4u) << (int)example.letter;
  }
}

// A drive that gives no free space is not there only when the search of its
// root, too, answers as for no drive; an empty or unreadable root is a drive.
TEST(DriveIsValid, DriveWithoutFreeSpaceIsThereUnlessItsRootIsNotFound) {
  const struct {
    const char* drive_a;
    int16_t valid;
  } cases[] = {
      {"drive A none\nfindfirst-error A:\\ 3\n", 0},
      {"drive A none\nfindfirst-error A:\\ 15\n", 0},
      {"drive A none\n", 1},                           // empty: no more files
      {"drive A none\nfile A:\\X 1\n", 1},
      {"drive A none\nfindfirst-error A:\\ 18\n", 1},
      {"drive A none\nfindfirst-error A:\\ 2\n", 1},
      {"drive A none\nfindfirst-error A:\\ 5\n", 1},
      {"drive A 1 512 1 1\nfindfirst-error A:\\ 3\n", 1},
      {"drive A 1 512 1 1\nfindfirst-error A:\\ 15\n", 1},
  };
  for (const auto& example : cases) {
    load_machine(std::string("drive C none\n") + example.drive_a);
    EXPECT_EQ(drive_is_valid('A'), example.valid) << example.drive_a;
    EXPECT_EQ(get_default_drive(), 2u) << example.drive_a;
  }
}

TEST(OutputIsRedirected, FollowsTheHandleTableEntries) {
  load_machine("drive C none\n");
  EXPECT_EQ(output_is_redirected(), 0);
  load_machine("drive C none\nredirected 1\n");
  EXPECT_EQ(output_is_redirected(), 1);
}

}  // namespace
