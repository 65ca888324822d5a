#include "driver/probes.h"

#include "platform/drive.h"
#include "sim_fixture.h"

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

TEST(OutputIsRedirected, FollowsTheHandleTableEntries) {
  load_machine("drive C none\n");
  EXPECT_EQ(output_is_redirected(), 0);
  load_machine("drive C none\nredirected 1\n");
  EXPECT_EQ(output_is_redirected(), 1);
}

}  // namespace
