/*
 * Holds is_help_option to two exact spellings, -h and --help: a change of case, a missing dash, an
 * added value or an empty argument must give zero.
 */
#include <gtest/gtest.h>

#include "platform/help.h"

namespace {

// The help options a host's user tries, besides Windows' /?.
TEST(Help, OptionsBesidesTheQuestionMark) {
  const struct {
    const char* argument;
    bool asks_for_help;
  } cases[] = {
      {"-h", true}, {"--help", true}, {"-H", false}, {"--HELP", false}, {"/h", false},
      {"-help", false}, {"--help=x", false}, {"", false}, {"C:", false},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(is_help_option(example.argument) != 0, example.asks_for_help) << example.argument;
  }
}

}  // namespace
