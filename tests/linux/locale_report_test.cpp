// Whole runs of the real morvelin under numeric locales whose separators
// are missing, not ASCII, or not in UTF-8.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "removed_when_process_ends.h"

namespace {

struct LocaleCase {
  const char* source;   // what localedef -i reads
  const char* charset;  // what localedef -f reads
  char thousands;       // what the report shows
  char decimal;
};

std::string locale_name(const LocaleCase& locale) { return std::string(locale.source) + "." + locale.charset; }

// The locales are built once, for all the cases, in a directory that is
// removed when the tests end, however they end; "" when localedef could
// not build `locale`.
std::string locale_directory(const LocaleCase& locale) {
  static TemporaryTree directory;
  static const bool guarded = (remove_when_process_ends(directory.root()), true);
  (void)guarded;
  static std::map<std::string, bool> built;
  const std::string name = locale_name(locale);
  if (built.count(name) == 0) {
    const std::string command = std::string("localedef -i ") + locale.source + " -f " + locale.charset + " " +
                                directory.path(name) + " >/dev/null 2>&1";
    built[name] = system(command.c_str()) == 0;
  }
  return built[name] ? directory.root() : std::string();
}

// `text` with the C locale's separators replaced by the locale's.
std::string with_separators(std::string text, char thousands, char decimal) {
  for (char& character : text) {
    if (character == ',') character = '\1';
    if (character == '.') character = decimal;
  }
  std::replace(text.begin(), text.end(), '\1', thousands);
  return text;
}

class LocaleReport : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleReport, SeparatorsReadAsThemselves) {
  const LocaleCase& locale = GetParam();
  const std::string locales = locale_directory(locale);
  if (locales.empty()) {
    if (getenv("CI") != nullptr) FAIL() << "localedef could not build " << locale_name(locale);
    GTEST_SKIP() << "localedef could not build " << locale_name(locale);
  }
  TemporaryTree tree;
  tree.file("archive", 7654321).file("notes", 1000).directory("photos").file("photos/one", 1234567);
  ProcessOptions options;
  options.environment = {"LOCPATH=" + locales, "LC_ALL=" + locale_name(locale)};
  const ProcessResult run = run_morvelin_on(tree.root(), {"C:"}, options);
  EXPECT_EQ(run.status, 0) << run.standard_error;
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"),
            with_separators("Disk space used      :     8,889,888 bytes", locale.thousands, locale.decimal));
  EXPECT_EQ(line_starting(run.standard_output, "AVERAGE"),
            with_separators("AVERAGE FILE SIZE    :     2,963,296 \xC2\xB1 4,109,100 bytes (\xC2\xB1 138.7%)",
                            locale.thousands, locale.decimal));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleReport,
    testing::Values(LocaleCase{"de_DE", "UTF-8", '.', ','},       // the locale's own, distinct
                    LocaleCase{"pt_PT", "UTF-8", '.', ','},       // no thousands separator beside a decimal ","
                    LocaleCase{"bg_BG", "CP1251", '.', ','},      // the same, in an 8-bit character set
                    LocaleCase{"ar_SA", "UTF-8", ',', '.'},       // no thousands separator beside a decimal "."
                    LocaleCase{"ru_RU", "UTF-8", ' ', ','},       // a narrow no-break space
                    LocaleCase{"ru_RU", "KOI8-R", ' ', ','},      // KOI8-R's no-break space, 9Ah
                    LocaleCase{"fr_FR", "ISO-8859-1", ' ', ','},  // ISO-8859-1's, A0h
                    LocaleCase{"de_CH", "UTF-8", '\'', '.'}),     // a right single quote
    [](const testing::TestParamInfo<LocaleCase>& info) {
      std::string name = locale_name(info.param);
      for (char& character : name) {
        if (!isalnum((unsigned char)character)) character = '_';
      }
      return name;
    });

}  // namespace
