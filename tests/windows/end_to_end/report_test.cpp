// MORVELIN.EXE under wine: its report of a tree on a tmpfs of the test's
// own, held byte for byte against the simulated machine's report of the
// same tree as wine shows it (wine_view.h), free space included; and
// against what the host's own tools say of the tree.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../support/requirement.h"
#include "../../support/run_process.h"
#include "../../support/sim_process.h"
#include "../../support/temporary_tree.h"
#include "../../support/text_lines.h"
#include "host_forms.h"
#include "wine_machine.h"
#include "wine_view.h"

namespace fs = std::filesystem;

namespace {

const char LETTER = 'M';


void must(bool done, const std::string& what) {
  if (!done) throw std::runtime_error("cannot make " + what);
}

// Bytes that take space: a sparse file would leave the free space as it was.
void write_bytes(const std::string& path, size_t count) {
  std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

std::string sim_machine_for(const TemporaryTree& tree, const std::string& more = "") {
  const std::string drive = sim_drive_line(tree.root(), LETTER);
  if (drive.empty()) throw std::runtime_error("the tree's filesystem is too large for the simulated machine");
  return drive + "redirected 1\n" + more + sim_entries(tree.root(), LETTER);
}

// The detailed report but for the line of the space the files take now,
// which Windows tells of each file and DOS does not; and that line.
const char SPACE_TAKEN_NOW[] = "\nSpace the files take now";

std::string without_space_taken_now(std::string report) {
  const size_t at = report.find(SPACE_TAKEN_NOW);
  return at == std::string::npos ? report : report.erase(at, report.find('\n', at + 1) - at);
}

// The Windows program's run on the tree, its output in a file, against the
// simulated machine's: both streams and the status; and so with /D, the
// space taken now either the drive's row as on DOS or the system's figure.
void expect_same_as_sim(const TemporaryTree& tree) {
  const std::string description = sim_machine_for(tree);
  const WineMachine machine({{LETTER, tree.root()}});
  ASSERT_READY(machine);
  const ProcessResult windows = machine.run({"M:"});
  const SimRun sim = run_morvelin_sim(description);
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  EXPECT_EQ(windows.status, 0);
  EXPECT_EQ(windows.standard_error, errors_in_windows_form(sim.standard_error));
  EXPECT_EQ(windows.standard_output, output_in_windows_form(sim.standard_output));

  const ProcessResult detailed = machine.run({"/D", "M:"});
  const SimRun sim_detailed = run_morvelin_sim(description, {"/D"});
  ASSERT_EQ(sim_detailed.status, 0) << sim_detailed.standard_error;
  EXPECT_EQ(detailed.status, 0);
  EXPECT_EQ(detailed.standard_error, errors_in_windows_form(sim_detailed.standard_error));
  EXPECT_EQ(without_space_taken_now(detailed.standard_output),
            output_in_windows_form(without_space_taken_now(sim_detailed.standard_output)));
  const std::string taken = line_starting(detailed.standard_output, SPACE_TAKEN_NOW + 1);
  if (taken.find("row above") != std::string::npos) {
    EXPECT_EQ(taken, line_starting(sim_detailed.standard_output, SPACE_TAKEN_NOW + 1) + "\r");
  } else {
    EXPECT_EQ(taken.substr(taken.size() - 7), " bytes\r") << taken;
  }
}

// The Linux program's report as the Windows one writes it when redirected:
// CR LF, and ± in code page 437.
std::string in_windows_form(const std::string& linux_report) {
  std::string converted = with_dos_line_ends(linux_report);
  for (size_t at; (at = converted.find("\xC2\xB1")) != std::string::npos;) converted.replace(at, 2, "\xF1");
  return converted;
}

// The Windows program's run on the tree against the Linux program's, for
// trees the simulated machine cannot hold; the Windows program's report.
// Standard error tells the same directories left out, in Windows' paths.
std::string expect_same_as_linux(const TemporaryTree& tree, int status = 0) {
  const WineMachine machine({{LETTER, tree.root()}});
  EXPECT_TRUE(machine.ready()) << machine.failure();
  const ProcessResult windows = machine.run({"M:"});
  const ProcessResult linux = run_linux_program_on(tree.root(), LETTER, {"M:"});
  EXPECT_EQ(linux.status, status) << linux.standard_error;
  EXPECT_EQ(windows.status, status) << windows.standard_error;
  EXPECT_EQ(windows.standard_output, in_windows_form(linux.standard_output));
  std::string linux_errors = linux.standard_error;
  for (char& character : linux_errors) character = character == '/' ? '\\' : character;
  EXPECT_EQ(windows.standard_error, with_dos_line_ends(with_windows_message_prefix(linux_errors)));
  return windows.standard_output;
}

struct TreeCase {
  const char* name;
  void (*build)(TemporaryTree&);
};

void PrintTo(const TreeCase& tree_case, std::ostream* stream) { *stream << tree_case.name; }

void build_nested(TemporaryTree& tree) {
  tree.directory("games").directory("games/doom").directory("games/doom/saves").directory("util").directory("empty");
  const unsigned sizes[] = {0, 1, 511, 512, 513, 4096, 65535, 65536, 1000000, 7340032};
  int i = 0;
  for (const char* directory : {"", "games/", "games/doom/", "games/doom/saves/", "util/"}) {
    for (int k = 0; k < 4; ++k, ++i) {
      tree.file(std::string(directory) + "file" + std::to_string(i) + ".dat", sizes[(i * 7) % 10] + (unsigned)i);
    }
  }
}

// Hidden and system entries count like any other, and a hidden or system
// folder is walked.
void build_hidden_and_system(TemporaryTree& tree) {
  tree.file("visible.txt", 100)
      .file(".profile", 200)
      .directory(".config")
      .file(".config/settings", 3000)
      .file("hidden.dat", 400)
      .file("system.dat", 500)
      .file("both.dat", 600)
      .file("read-only.txt", 700)
      .directory("system folder")
      .file("system folder/inside.bin", 800)
      .directory("system folder/deeper")
      .file("system folder/deeper/.both", 900);
  must(set_dos_attributes(tree.path("hidden.dat"), 0x02), "hidden.dat hidden");
  must(set_dos_attributes(tree.path("system.dat"), 0x04), "system.dat a system file");
  must(set_dos_attributes(tree.path("both.dat"), 0x06), "both.dat hidden and system");
  must(set_dos_attributes(tree.path("system folder"), 0x06), "a hidden system folder");
  must(set_dos_attributes(tree.path("system folder/deeper/.both"), 0x04), ".both a system file");
  tree.permissions("read-only.txt", 0444);
}

void build_zero_byte_files(TemporaryTree& tree) {
  tree.directory("a").directory("a/b").file("empty", 0).file("a/empty.txt", 0).file("a/b/c", 0).file("a/b/d", 0);
}

// A link to a folder is a reparse point: counted as a folder, never
// entered. Entering any of these would count much more (the tree again,
// the whole host).
void build_links_to_folders(TemporaryTree& tree) {
  tree.directory("real")
      .file("real/e.txt", 700)
      .file("real/f.txt", 300)
      .directory("real/sub")
      .file("real/sub/g.txt", 50)
      .symbolic_link("again", "real")
      .symbolic_link("real/up", "..")
      .symbolic_link("real/sub/top", "../..")
      .symbolic_link("host root", "/")
      .symbolic_link("usr", "/usr");
}

// A link to a file is the file, of the target's size; a broken one is not
// listed; each name of a file with several counts (Windows' listing tells
// no link count); a FIFO is a file of 0 bytes, never opened.
void build_other_entries(TemporaryTree& tree) {
  tree.file("target.bin", 5000)
      .symbolic_link("link.bin", "target.bin")
      .symbolic_link("dangling", "nowhere")
      .hard_link("second name.bin", "target.bin")
      .directory("d")
      .hard_link("d/third name.bin", "target.bin")
      .symbolic_link("d/up.bin", "../target.bin");
  must(mkfifo(tree.path("fifo").c_str(), 0644) == 0, "a FIFO");
}

// Windows drops a trailing dot or blank from a name unless the path has the
// \\?\ prefix: "data." would be listed as "data", and one folder walked
// twice, the other never. The two hold different files.
void build_trailing_dots_and_blanks(TemporaryTree& tree) {
  tree.directory("data")
      .file("data/one", 100)
      .directory("data.")
      .file("data./two", 2000)
      .file("data./three", 3000)
      .directory("data ")
      .file("data /four", 40000)
      .directory("data..")
      .directory("data../five.")
      .file("data../five./six", 600000)
      .file("notes.", 50)
      .file("notes", 60)
      .file("notes ", 70);
}

// Paths past MAX_PATH's 260 characters, and names of 255 (Windows' limit
// in UTF-16 units, the host's in bytes).
void build_long_paths(TemporaryTree& tree) {
  std::string path;
  for (char letter : {'a', 'b', 'c'}) {
    path += std::string(100, letter);
    tree.directory(path).file(path + "/file.dat", 1000 + (uint64_t)letter);
    path += "/";
  }
  tree.directory(path + std::string(255, 'd'))
      .file(path + std::string(255, 'd') + "/" + std::string(255, 'e'), 12345)
      .file(std::string(250, 'f') + ".txt", 999);
}

// UTF-8 on the host, UTF-16 in Windows: two-, three- and four-byte
// characters (a surrogate pair), a combining accent, bytes that are no
// UTF-8 (which wine gives a name of its own that leads back to them), and
// names that differ only in case.
void build_names_past_ascii(TemporaryTree& tree) {
  tree.directory("\xc3\x84rger")  // Ärger
      .file("\xc3\x84rger/\xce\xa9.txt", 111)  // Ω.txt
      .directory("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")  // 日本語
      .file("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e/\xe6\x96\x87\xe6\x9b\xb8", 2222)
      .directory("smile \xf0\x9f\x98\x80")  // an emoji
      .file("smile \xf0\x9f\x98\x80/\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 33333)
      .directory("cafe\xcc\x81")  // e and a combining acute accent
      .file("cafe\xcc\x81/menu", 4)
      .directory("bad\xff")
      .file("bad\xff/f\xc3(", 55555)
      .directory("Data")
      .file("Data/one", 10)
      .directory("data")
      .file("data/two", 200)
      .file("data/three", 3000);
}

// More entries in one folder than one answer of the host's listing holds.
void build_many_entries(TemporaryTree& tree) {
  tree.directory("files").directory("folders");
  for (int i = 0; i < 3000; ++i) tree.file("files/f" + std::to_string(i), (uint64_t)(i * 37 % 5000));
  for (int i = 0; i < 300; ++i) tree.directory("folders/d" + std::to_string(i));
}

class WineReport : public testing::TestWithParam<TreeCase> {};

TEST_P(WineReport, IsTheSimulatedMachines) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  GetParam().build(tree);
  expect_same_as_sim(tree);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, WineReport,
    testing::Values(TreeCase{"Nested", build_nested}, TreeCase{"EmptyDrive", [](TemporaryTree&) {}},
                    TreeCase{"HiddenAndSystem", build_hidden_and_system},
                    TreeCase{"ZeroByteFiles", build_zero_byte_files},
                    TreeCase{"LinksToFolders", build_links_to_folders},
                    TreeCase{"LinksFifosAndHardLinks", build_other_entries},
                    TreeCase{"TrailingDotsAndBlanks", build_trailing_dots_and_blanks},
                    TreeCase{"LongPaths", build_long_paths}, TreeCase{"NamesPastAscii", build_names_past_ascii},
                    TreeCase{"ManyEntries", build_many_entries}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// The separators of the user's locale, which wine takes from LC_ALL; one
// that is not ASCII is shown as the nearest (a no-break space as a blank,
// a right single quote as "'").
struct LocaleCase {
  const char* locale;
  char thousands;
  char decimal;
};

void PrintTo(const LocaleCase& locale_case, std::ostream* stream) { *stream << locale_case.locale; }

class WineLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(WineLocale, SeparatorsAreTheLocales) {
  REQUIRE_OWN_FILESYSTEM();
  const LocaleCase& locale = GetParam();
  TemporaryTree tree(true);
  // Numbers of seven and more digits, and a percentage and block counts
  // with their decimals. ASCII names only: this locale need not be on the
  // host, and without it wine reads host names as ASCII.
  tree.directory("big").file("big/one.bin", 1234567).file("big/two.bin", 7654321).file("small.txt", 10);
  write_bytes(tree.path("written.bin"), 123456);
  // The simulated machine's fields are separated by blanks: a blank
  // separator is told to it as "_", which no report holds otherwise.
  const char told = locale.thousands == ' ' ? '_' : locale.thousands;
  const std::string description =
      sim_machine_for(tree, std::string("country ") + told + " " + locale.decimal + "\n");
  const WineMachine machine({{LETTER, tree.root()}});
  ASSERT_READY(machine);
  ProcessOptions options;
  options.environment = {std::string("LC_ALL=") + locale.locale};
  const ProcessResult windows = machine.run({"M:"}, options);
  SimRun sim = run_morvelin_sim(description);
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  std::replace(sim.standard_output.begin(), sim.standard_output.end(), '_', ' ');
  EXPECT_EQ(windows.status, 0);
  EXPECT_EQ(windows.standard_output, output_in_windows_form(sim.standard_output));
  const std::string used = std::string("9") + locale.thousands + "012" + locale.thousands + "354";
  EXPECT_NE(windows.standard_output.find(used), std::string::npos) << "grouped: " << used;
}

INSTANTIATE_TEST_SUITE_P(Locales, WineLocale,
                         testing::Values(LocaleCase{"de_DE.UTF-8", '.', ','}, LocaleCase{"fr_FR.UTF-8", ' ', ','},
                                         LocaleCase{"de_CH.UTF-8", '\'', '.'}, LocaleCase{"C.UTF-8", ',', '.'}),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                           std::string name = info.param.locale;
                           name.erase(name.find('.'));
                           return name;
                         });

// The free space is what df shows of the filesystem, in whole clusters of
// 4,096 bytes, which is what wine gives every drive.
TEST(WineFreeSpace, IsWhatDfShows) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  write_bytes(tree.path("taking.bin"), 3 << 20);
  tree.directory("more");
  write_bytes(tree.path("more/odd.bin"), 12345);
  ProcessOptions df;
  df.arguments = {"/usr/bin/env", "df", "-B1", "--output=avail", tree.root()};
  const ProcessResult shown = run_process(df);
  ASSERT_EQ(shown.status, 0) << shown.standard_error;
  const std::vector<std::string> lines = lines_of(shown.standard_output);
  ASSERT_EQ(lines.size(), 2u) << shown.standard_output;
  const uint64_t available = std::stoull(lines[1]) / 4096 * 4096;
  EXPECT_LT(available, (uint64_t)TemporaryTree::FILESYSTEM_SIZE - (3 << 20));

  const WineMachine machine({{LETTER, tree.root()}});
  ASSERT_READY(machine);
  const ProcessResult windows = machine.run({"M:"});
  EXPECT_EQ(windows.status, 0);
  std::string grouped = std::to_string(available);
  for (size_t at = grouped.size(); at > 3; at -= 3) grouped.insert(at - 3, ",");
  EXPECT_EQ(line_starting(windows.standard_output, "Disk space available"),
            "Disk space available :" + std::string(14 - grouped.size(), ' ') + grouped + " bytes\r");
  EXPECT_EQ(line_starting(windows.standard_output, "Allocation unit size"),
            "Allocation unit size :         4,096 bytes (4K)\r");
}

// Sizes from 4 GB, which the simulated machine cannot hold, against the
// Linux program's report of the same tree: the same bytes but for the line
// ends and the code page.
TEST(WineLargeFiles, ReportAsTheLinuxProgram) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.file("four gigabytes less one", 0xFFFFFFFFull)
      .file("four gigabytes", 0x100000000ull)
      .directory("images")
      .file("images/five.iso", 5368709120ull)
      .file("images/terabyte.img", 1ull << 40)
      .file("small", 1);
  const std::string windows = expect_same_as_linux(tree);
  // Longer than the summary's 14 columns: the numbers are aligned to it.
  EXPECT_EQ(line_starting(windows, "Disk space used"), "Disk space used      :1,113,470,271,488 bytes\r");

  // The detailed sections too, but for the space the files take now, which
  // each system tells its own way.
  const WineMachine machine({{LETTER, tree.root()}});
  ASSERT_READY(machine);
  const ProcessResult detailed = machine.run({"M:", "/D"});
  const ProcessResult linux = run_linux_program_on(tree.root(), LETTER, {"-d", "M:"});
  EXPECT_EQ(linux.status, 0) << linux.standard_error;
  EXPECT_EQ(detailed.status, 0) << detailed.standard_error;
  EXPECT_EQ(without_space_taken_now(detailed.standard_output),
            in_windows_form(without_space_taken_now(linux.standard_output)));
  EXPECT_NE(detailed.standard_output.find("\r\n1T - 2T              1   20.0  100.0 1,099,511,627,776   98.7 #######\r\n"),
            std::string::npos)
      << detailed.standard_output;
}

// Each level of the walk keeps two path buffers of 4,096 bytes on the main
// thread's stack, some 9 KB a level: 500 levels take 4.5 MB of it, more
// than the linker's default of 2 MB would give. Paths of 1,000 characters,
// which the simulated machine cannot hold, against the Linux program. (Not
// deeper: wine looks each component of a path up again for every folder,
// and 1,000 levels took it 15 s.)
TEST(WineDeepTree, ReportsAsTheLinuxProgram) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  std::string path;
  for (int level = 0; level < 500; ++level) {
    path += level == 0 ? "a" : "/a";
    tree.directory(path);
    if (level % 50 == 0) tree.file(path + "/f", (uint64_t)level + 1);
  }
  EXPECT_EQ(number_of(expect_same_as_linux(tree), "Directory count"), "1,500");
}

// A folder whose path leaves no room for "\\*.*" within 4,096 bytes is
// counted, not read, and told, as the Linux program tells it.
TEST(WineDeepTree, FolderPastThePathLimitIsToldAsTheLinuxProgram) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.folder_past_path_limit();
  const std::string windows = expect_same_as_linux(tree, 2);
  EXPECT_NE(windows.find("Directory count      :            46 directories"), std::string::npos) << windows;
}

// How many entries `find ROOT CONDITIONS...` lists.
size_t found(const std::string& root, const std::vector<std::string>& conditions) {
  ProcessOptions find;
  find.arguments = {"/usr/bin/env", "find", root};
  find.arguments.insert(find.arguments.end(), conditions.begin(), conditions.end());
  find.arguments.push_back("-printf");
  find.arguments.push_back(".");
  const ProcessResult listed = run_process(find);
  if (listed.status != 0) throw std::runtime_error("find failed: " + listed.standard_error);
  return listed.standard_output.size();
}

// The sizes of what `find ROOT CONDITIONS...` lists, links followed.
uint64_t found_bytes(const std::string& root, const std::vector<std::string>& conditions) {
  ProcessOptions find;
  find.arguments = {"/usr/bin/env", "find", root};
  find.arguments.insert(find.arguments.end(), conditions.begin(), conditions.end());
  find.arguments.push_back("-print0");
  const ProcessResult listed = run_process(find);
  if (listed.status != 0) throw std::runtime_error("find failed: " + listed.standard_error);
  uint64_t bytes = 0;
  for (size_t start = 0, end; (end = listed.standard_output.find('\0', start)) != std::string::npos; start = end + 1) {
    struct stat status;
    if (stat(listed.standard_output.substr(start, end - start).c_str(), &status) == 0) bytes += (uint64_t)status.st_size;
  }
  return bytes;
}

uint64_t reported(const std::string& report, const std::string& label) {
  std::string number = number_of(report, label);
  number.erase(std::remove(number.begin(), number.end(), ','), number.end());
  return number.empty() || number == "?" ? UINT64_MAX : std::stoull(number);
}

// A tree as a system has it, copied from the host's /usr/share, against
// what find says of it: every name of a file counts (a hard link's too), a
// link to a file is a file of the target's size, a link to a folder is a
// folder never entered, a broken link is not there, and each folder adds
// its "." and "..".
TEST(WineRealTree, CountsAsFindListsIt) {
  TemporaryTree tree;
  size_t copied = 0;
  for (const char* part : {"/usr/share/zoneinfo", "/usr/share/doc", "/usr/share/common-licenses"}) {
    if (!fs::is_directory(part)) continue;
    ProcessOptions copy;
    copy.arguments = {"/usr/bin/env", "cp", "-a", part, tree.root() + "/"};
    ASSERT_EQ(run_process(copy).status, 0) << "cp -a " << part;
    ++copied;
  }
  REQUIRE_OR_SKIP(copied > 0, "needs /usr/share/zoneinfo, /usr/share/doc or /usr/share/common-licenses to copy");
  const std::string root = tree.root();
  const size_t folders = found(root, {"-mindepth", "1", "-type", "d"});
  const size_t links_to_folders = found(root, {"-type", "l", "-xtype", "d"});
  const size_t broken_links = found(root, {"-xtype", "l"});
  const size_t not_folders = found(root, {"!", "-type", "d"});
  const size_t regular_files = found(root, {"-type", "f"});
  const size_t links_to_files = found(root, {"-type", "l", "-xtype", "f"});
  const uint64_t bytes = found_bytes(root, {"-type", "f"}) + found_bytes(root, {"-type", "l", "-xtype", "f"});

  const WineMachine machine({{LETTER, root}});
  ASSERT_READY(machine);
  const ProcessResult windows = machine.run({"M:"});
  ASSERT_EQ(windows.status, 0) << windows.standard_error;
  const uint64_t directories = reported(windows.standard_output, "Directory count");
  const uint64_t files = reported(windows.standard_output, "User file count");
  EXPECT_EQ(files, not_folders - links_to_folders - broken_links);
  EXPECT_EQ(files, regular_files + links_to_files + (not_folders - regular_files - links_to_files - links_to_folders -
                                                     broken_links));
  EXPECT_EQ(directories, 3 * (folders + links_to_folders));
  EXPECT_EQ(reported(windows.standard_output, "Total file count"), files + directories);
  EXPECT_EQ(reported(windows.standard_output, "Disk space used"), bytes);
  std::cout << "find: " << folders << " folders, " << links_to_folders << " links to folders, " << regular_files
            << " files, " << links_to_files << " links to files, " << broken_links << " broken links, " << not_folders
            << " non-folders in all, " << bytes << " bytes\n"
            << "MORVELIN.EXE: " << directories << " directories, " << files << " files, "
            << reported(windows.standard_output, "Disk space used") << " bytes\n";
}

}  // namespace
