#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/output.h"
#include "platform/windows/standard_streams.h"
#include "windows_test_support.h"

namespace {

// The page that redirected text is written in: the console's, and with no
// console (as under wine, or detached) the OEM one, as DOS wrote.
unsigned redirected_page() {
  const UINT console_page = GetConsoleOutputCP();
  return console_page != 0 ? console_page : GetOEMCP();
}

std::string flushed(const RedirectedStandardStreams& streams) {
  unsigned long error = 0;
  EXPECT_TRUE(flush_standard_output(&error));
  EXPECT_EQ(error, 0u);
  return streams.contents();
}

class Output : public testing::Test {
 protected:
  TemporaryFolder folder;
  RedirectedStandardStreams streams{folder};
};

TEST_F(Output, LineFeedsReachTheFileAsCrLf) {
  print_stdout("one\ntwo\n\n%s\n", "three");
  print_stdout("\r");  // the walk's return to the line start stays alone
  print_stdout("last");
  EXPECT_EQ(flushed(streams), "one\r\ntwo\r\n\r\nthree\r\n\rlast");
}

// ctest runs this under locales whose OEM pages differ: wine gives en-US
// 437, de-DE 850, hi-IN UTF-8. The ANSI page (1252, with the plus-minus sign
// at B1h) is never the one.
TEST_F(Output, PlusMinusInTheRedirectedCodePage) {
  const unsigned page = redirected_page();
  const struct {
    const char* locale;
    unsigned oem_page;
  } locales[] = {{"en-US", 437}, {"de-DE", 850}, {"fr-FR", 850}, {"de-CH", 850}, {"hi-IN", CP_UTF8}};
  const std::string set = locale_set_by_environment();
  if (!set.empty() && GetConsoleOutputCP() == 0) {
    ASSERT_EQ(user_locale(), set);
    for (const auto& known : locales) {
      if (set == known.locale) {
        ASSERT_EQ(page, known.oem_page) << set;
      }
    }
  }
  const struct {
    unsigned code_page;
    const char* plus_minus;
  } pages[] = {{437, "\xF1"}, {850, "\xF1"}, {CP_UTF8, "\xC2\xB1"}};
  const char* plus_minus = nullptr;
  for (const auto& known : pages) {
    if (known.code_page == page) plus_minus = known.plus_minus;
  }
  if (plus_minus == nullptr) GTEST_SKIP() << "no expected text for code page " << page;
  print_stdout("%14s %s %lu bytes\n", "500", PLUS_MINUS_TEXT, 570ul);
  EXPECT_EQ(flushed(streams), std::string("           500 ") + plus_minus + " 570 bytes\r\n") << "code page " << page;
}

TEST_F(Output, StandardOutputToAFileIsHeldUntilFlushed) {
  print_stdout("held\n");
  EXPECT_EQ(streams.contents(), "");
  EXPECT_EQ(flushed(streams), "held\r\n");
}

// Standard error is written at once, and what standard output holds goes
// first: a message never overtakes the report before it.
TEST_F(Output, StandardErrorFollowsWhatStandardOutputHeld) {
  print_stdout("report\n");
  print_stderr("message\n");
  EXPECT_EQ(streams.contents(), "report\r\nmessage\r\n");
  print_stdout("more\n");
  EXPECT_EQ(flushed(streams), "report\r\nmessage\r\nmore\r\n");
}

TEST_F(Output, OutputLongerThanTheBufferArrivesWholeAndInOrder) {
  std::string expected;
  for (unsigned line = 0; line < 20000; ++line) {
    print_stdout("%u\n", line);
    expected += std::to_string(line) + "\r\n";
  }
  EXPECT_EQ(flushed(streams), expected);
}

// A report that does not reach its file is an error with the host's code.
// Run apart: the stream keeps its failure for the rest of the process.
TEST(OutputFailure, WriteThatFailsIsReportedWithItsCode) {
  const auto write_to_read_only_handle = [] {
    wchar_t program[MAX_PATH + 1];
    GetModuleFileNameW(nullptr, program, MAX_PATH + 1);
    SetStdHandle(STD_OUTPUT_HANDLE, CreateFileW(program, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    print_stdout("lost\n");
    unsigned long error = 0;
    const bool written = flush_standard_output(&error);
    _exit(written ? 100 : (int)error);
  };
  EXPECT_EXIT(write_to_read_only_handle(), testing::ExitedWithCode(ERROR_ACCESS_DENIED), "");
}

}  // namespace
