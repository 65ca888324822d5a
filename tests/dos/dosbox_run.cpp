#include "dosbox_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../support/run_process.h"
#include "dos_programs.h"

namespace fs = std::filesystem;

namespace {

std::string dos_path(const fs::path& root, const fs::path& entry) {
  std::string relative = fs::relative(entry, root).string();
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return "C:\\" + relative;
}

const int SCREEN_COLUMNS = 80;
const int SCREEN_ROWS = 25;

const char CONFIGURATION[] =
    "[sdl]\nfullscreen=false\n"
    "[dosbox]\nmachine=svga_s3\nmemsize=16\n"
    "[cpu]\ncore=auto\ncycles=max\n"
    "[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\n"
    "[autoexec]\n";

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// DOSBox itself always exits 0: the batch file records each status.
std::string status_record(size_t index) {
  std::string lines;
  for (int status = 0; status <= 255; ++status) {
    lines += "IF ERRORLEVEL " + std::to_string(status) + " SET RC=" + std::to_string(status) + "\r\n";
  }
  return lines + "ECHO %RC%>T:\\RC" + std::to_string(index) + ".TXT\r\n";
}

std::vector<std::string> screen_rows(const std::string& dump) {
  std::vector<std::string> rows;
  if (dump.size() < (size_t)SCREEN_COLUMNS * SCREEN_ROWS * 2) return rows;
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    std::string text;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) text += dump[(size_t)(row * SCREEN_COLUMNS + column) * 2];
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

}  // namespace

DosboxResult run_dosbox(const DosboxSetup& setup) {
  DosboxResult result;
  std::string tools = "/tmp/morvelin-dosbox-XXXXXX";
  if (mkdtemp(&tools[0]) == nullptr) return result;
  result.tools = tools;
  for (const DosProgram& program : dos_programs()) fs::copy_file(program.path, tools + "/MORVELIN" + program.extension);
  fs::copy_file(DOS_TOOLS_PATH "/SCRDUMP.COM", tools + "/SCRDUMP.COM");
  fs::copy_file(DOS_TOOLS_PATH "/COUNTRY.COM", tools + "/COUNTRY.COM");
  fs::copy_file(DOS_TOOLS_PATH "/X87.COM", tools + "/X87.COM");
  fs::copy_file(DOS_TOOLS_PATH "/HOLE.COM", tools + "/HOLE.COM");
  fs::copy_file(DOS_TOOLS_PATH "/GRAPHIC.COM", tools + "/GRAPHIC.COM");
  for (const std::string& copy : setup.copies) fs::copy_file(setup.copies_of, tools + "/" + copy);

  std::string batch = "@ECHO OFF\r\n";
  for (size_t i = 0; i < setup.commands.size(); ++i) batch += setup.commands[i] + "\r\n" + status_record(i);
  write_text(tools + "/RUN.BAT", batch);
  write_text(tools + "/dosbox.conf", CONFIGURATION);

  ProcessOptions options;
  // SDL makes SIGTERM a quit event, which DOSBox reads only while it
  // emulates: stuck in its own code (seen after a program had overwritten
  // DOS's memory chain) it needs the SIGKILL.
  options.arguments = {"/usr/bin/timeout", "-k", "5", "60", DOSBOX_PATH, "-conf", tools + "/dosbox.conf",
                       "-c", "mount c " + setup.drive_root + " -size " + setup.free_space,
                       "-c", "mount t " + tools,
                       "-c", "c:",
                       "-c", "call T:\\RUN.BAT",
                       "-c", "exit"};
  options.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + tools};
  const ProcessResult process = run_process(options);
  result.ran = process.status == 0;

  for (size_t i = 0; i < setup.commands.size(); ++i) {
    const std::string recorded = read_tool_file(result, "RC" + std::to_string(i) + ".TXT");
    result.statuses.push_back(recorded.empty() ? -1 : atoi(recorded.c_str()));
  }
  result.screen = screen_rows(read_tool_file(result, "SCREEN.BIN"));
  return result;
}

std::string read_tool_file(const DosboxResult& result, const std::string& name) {
  return read_file(result.tools + "/" + name);
}

std::string sim_entries_of_drive_c(const std::string& root) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  std::string description;
  for (const fs::path& entry : entries) {
    if (fs::is_directory(entry)) description += "dir " + dos_path(root, entry) + "\n";
    else description += "file " + dos_path(root, entry) + " " + std::to_string(fs::file_size(entry)) + "\n";
  }
  return description;
}

std::string FreeSpace::for_dosbox() const {
  return std::to_string(bytes_per_sector) + "," + std::to_string(sectors_per_cluster) + "," +
         std::to_string(total_clusters) + "," + std::to_string(free_clusters);
}

std::string FreeSpace::for_sim() const {
  return "drive C " + std::to_string(sectors_per_cluster) + " " + std::to_string(bytes_per_sector) + " " +
         std::to_string(free_clusters) + " " + std::to_string(total_clusters) + "\n";
}

std::string sim_machine_for(const std::string& root, const FreeSpace& space, const std::string& more) {
  return space.for_sim() + "dots-in-root 1\n" + more + sim_entries_of_drive_c(root);
}

void forget(const DosboxResult& result) {
  std::error_code ignored;
  if (!result.tools.empty()) fs::remove_all(result.tools, ignored);
}
