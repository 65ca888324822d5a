// The report as a JSON document (-j): read back by a real parser, valid for
// trees with hostile names, an empty drive and a drive past 2^64 bytes, and
// every number equal to the text report's (-d) for the same tree; and the
// command line's errors with the switch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/json_numbers.h"
#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#ifdef MORVELIN_FAULT_FS_PATH
#include "fault_filesystem.h"
#endif

namespace {

using Json = nlohmann::ordered_json;

ProcessResult run_on(const std::string& root, const std::string& switch_word, bool unprivileged = false) {
  ProcessOptions options;
  options.unprivileged = unprivileged;
  return run_morvelin_on(root, {"C:", switch_word}, options);
}

// The numbers of a text, in order, as digits with a decimal point where
// they have one: the report's grouping commas are dropped.
std::vector<std::string> numbers_in(const std::string& text) {
  std::vector<std::string> numbers;
  std::string current;
  for (size_t at = 0; at <= text.size(); ++at) {
    const char character = at < text.size() ? text[at] : ' ';
    const bool digit = character >= '0' && character <= '9';
    const bool inside = !current.empty() && (character == ',' || character == '.') && at + 1 < text.size() &&
                        text[at + 1] >= '0' && text[at + 1] <= '9';
    if (digit || inside) {
      if (character != ',') current += character;
    } else if (!current.empty()) {
      numbers.push_back(current);
      current.clear();
    }
  }
  return numbers;
}

// The numbers the text report shows, worked out from the document in the
// order the text shows them: block sizes in K from 1K up, size classes by
// the numbers of their labels, the headings' fixed numbers.
std::vector<std::string> text_numbers_from(const Json& document) {
  std::vector<std::string> numbers;
  auto add = [&](const Json& value) {
    const std::string text = number_text(value);
    EXPECT_FALSE(text.empty()) << "not a number: " << value.dump();
    numbers.push_back(text);
  };
  auto add_block_size = [&](const Json& value) {
    const uint64_t size = std::stoull(number_text(value));
    numbers.push_back(std::to_string(size < 1024 ? size : size >> 10));
  };
  auto add_label = [&](const Json& value) {
    for (const std::string& number : numbers_in(value.get<std::string>())) numbers.push_back(number);
  };
  const Json& summary = document["summary"];
  for (const char* key : {"used_bytes", "available_bytes", "allocation_unit"}) add(summary[key]);
  numbers.push_back(std::to_string(std::stoull(number_text(summary["allocation_unit"])) >> 10));
  for (const char* key : {"directories", "user_files", "total_files", "average_file_size", "standard_deviation",
                          "deviation_percent"}) {
    add(summary[key]);
  }
  for (const Json& row : document["block_table"]) {
    add_block_size(row["block_size"]);
    for (const char* key : {"blocks_per_file", "slack_per_file", "wasted_bytes"}) add(row[key]);
  }
  for (const Json& row : document["exact_table"]) {
    add_block_size(row["block_size"]);
    for (const char* key : {"blocks", "space_bytes", "slack_bytes", "slack_percent"}) add(row[key]);
  }
  if (!document["space_taken_now"].is_null()) add(document["space_taken_now"]["bytes"]);
  for (const char* heading : {"1", "2", "1024", "2047"}) numbers.push_back(heading);
  for (const Json& row : document["size_classes"]) {
    add_label(row["label"]);
    for (const char* key : {"files", "files_percent", "cumulative_files_percent", "bytes", "bytes_percent"}) {
      add(row[key]);
    }
  }
  const Json& percentiles = document["percentile_classes"];
  for (const char* key : {"median_file", "percentile_90_file", "percentile_99_file", "median_byte"}) {
    if (std::string(key) == "percentile_90_file") numbers.push_back("90");
    if (std::string(key) == "percentile_99_file") numbers.push_back("99");
    if (!percentiles[key].is_null()) add_label(percentiles[key]["label"]);
  }
  return numbers;
}

// What every document must hold, whatever the tree: the bounds of each
// size class as its number says, the drive's row marked once in each table.
void expect_consistent(const Json& document) {
  for (const Json& row : document["size_classes"]) {
    const unsigned size_class = std::stoul(number_text(row["class"]));
    const unsigned __int128 smallest = size_class == 0 ? 0 : (unsigned __int128)1 << (size_class - 1);
    const uint64_t largest = size_class == 0 ? 0 : (uint64_t)(2 * smallest - 1);
    EXPECT_EQ(number_text(row["smallest_bytes"]), std::to_string((uint64_t)smallest)) << size_class;
    EXPECT_EQ(number_text(row["largest_bytes"]), std::to_string(largest)) << size_class;
  }
  for (const char* table : {"block_table", "exact_table"}) {
    int marked = 0;
    for (const Json& row : document[table]) marked += row["drive_row"].get<bool>() ? 1 : 0;
    EXPECT_EQ(marked, 1) << table;
  }
}

// Runs the program on `root` with -d and with -j; the document, once its
// numbers are found equal to the text's and the two runs alike otherwise.
Json document_matching_text(const std::string& root, int status, bool unprivileged = false) {
  const ProcessResult text = run_on(root, "-d", unprivileged);
  const ProcessResult json = run_on(root, "--json", unprivileged);
  EXPECT_EQ(text.status, status) << text.standard_error;
  EXPECT_EQ(json.status, status) << json.standard_error;
  // The banner and any lines that tell what was left out, as with the text.
  EXPECT_EQ(json.standard_error, text.standard_error);
  std::string error;
  const Json document = parse_keeping_number_texts(json.standard_output, &error);
  EXPECT_TRUE(error.empty()) << error << "\n" << json.standard_output;
  if (!error.empty()) return document;
  // Parsed by nlohmann's own DOM too, as a script would.
  EXPECT_TRUE(nlohmann::json::accept(json.standard_output));
  EXPECT_EQ(numbers_in(text.standard_output), text_numbers_from(document)) << json.standard_output;
  expect_consistent(document);
  EXPECT_EQ(document["drive"], "C");
  EXPECT_EQ(document["root"], "C:/");
  return document;
}

TEST(JsonDocument, HostileNamesGiveValidJsonWithTheTextsNumbers) {
  // Root, for the free space of a tmpfs of the test's own, which no other
  // process changes between the two runs, and to walk as a user who cannot
  // read the locked directories.
  REQUIRE_OWN_FILESYSTEM();
  // The drive's own directory has a hostile name too.
  TemporaryTree tree(true);
  const std::string hostile = "q\"b\\s\nn\x1b[2J\t\x01\xff\xfe\xc3(\xe2\x82 end";
  const std::string root = tree.path(hostile);
  tree.directory(hostile)
      .file(hostile + "/new\nline", 1)
      .file(hostile + "/" + std::string(255, 'x'), 4096)
      .file(hostile + "/bad\xff utf-8", 4097)
      .file(hostile + "/empty", 0)
      .directory(hostile + "/locked\n\"\\\xc0\xaf")
      .file(hostile + "/locked\n\"\\\xc0\xaf/hidden", 1000)
      .permissions(hostile + "/locked\n\"\\\xc0\xaf", 0)
      .directory(hostile + "/" + std::string(254, 'd') + "\xff")
      .permissions(hostile + "/" + std::string(254, 'd') + "\xff", 0);
  const Json document = document_matching_text(root, 2, true);
  // Each byte that begins no well-formed UTF-8 sequence is U+FFFD; the rest
  // stands as it is, escapes undone by the parser.
  const std::string replacement = "\xEF\xBF\xBD";
  const std::string shown = "q\"b\\s\nn\x1b[2J\t\x01" + replacement + replacement + replacement + "(" + replacement +
                            replacement + " end";
  EXPECT_EQ(document["directory"], tree.path(shown));
  const Json& left_out = document["left_out"];
  EXPECT_EQ(number_text(left_out["count"]), "2");
  EXPECT_EQ(number_text(left_out["more"]), "0");
  std::vector<std::string> paths;
  for (const Json& entry : left_out["directories"]) {
    EXPECT_EQ(entry["reason"], "Permission denied");
    paths.push_back(entry["path"]);
  }
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"C:/" + std::string(254, 'd') + replacement,
                                             "C:/locked\n\"\\" + replacement + replacement}));
}

TEST(JsonDocument, EmptyDriveHasEmptyClassesAndNoPercentiles) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  const Json document = document_matching_text(tree.root(), 0);
  EXPECT_EQ(number_text(document["summary"]["user_files"]), "0");
  EXPECT_EQ(number_text(document["summary"]["deviation_percent"]), "0.0");
  EXPECT_TRUE(document["size_classes"].is_array());
  EXPECT_TRUE(document["size_classes"].empty());
  for (const auto& entry : document["percentile_classes"].items()) EXPECT_TRUE(entry.value().is_null()) << entry.key();
  EXPECT_TRUE(document["left_out"]["directories"].empty());
}

TEST(JsonDocument, NumbersPastSixtyFourBitsAreWrittenWhole) {
#ifndef MORVELIN_FAULT_FS_PATH
  GTEST_SKIP() << "needs the tests' FUSE filesystem (libfuse3-dev)";
#else
  REQUIRE_FUSE();
  // Three files of 2^63 - 1 bytes, one of 2^32 + 1, and 2^74 bytes free.
  FaultFilesystem filesystem(
      "file /a 9223372036854775807\nfile /b 9223372036854775807\nfile /c 9223372036854775807\n"
      "file /d 4294967297\nfile /e 0\nspace 4611686018427387904 4096\n");
  const Json document = document_matching_text(filesystem.root(), 0);
  EXPECT_EQ(number_text(document["summary"]["used_bytes"]), "27670116114859294718");
  EXPECT_EQ(number_text(document["summary"]["available_bytes"]), "18889465931478580854784");
  // The largest files, of 63 bits, fill their class to its top.
  EXPECT_EQ(number_text(document["size_classes"].back()["largest_bytes"]), "9223372036854775807");
#endif
}

TEST(JsonDocument, SwitchErrorsWriteNothingOnStandardOutput) {
  TemporaryTree tree;
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"-j", "-j"}, linux_option_twice("-j")},
      {{"--json", "-j"}, linux_option_twice("-j")},
      {{"-j", "--jsn"}, linux_unknown_option("--jsn")},
      {{"-x", "-j"}, linux_unknown_option("-x")},
      {{"-j", "-d", "--json"}, linux_option_twice("--json")},
  };
  for (const auto& example : cases) {
    std::vector<std::string> words = {"C:"};
    words.insert(words.end(), example.words.begin(), example.words.end());
    const ProcessResult run = run_morvelin_on(tree.root(), words);
    SCOPED_TRACE(example.message);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, BANNER + example.message);
  }
}

}  // namespace
