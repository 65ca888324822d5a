#include "sim_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string temporary_path(const char* stem) {
  std::string path = std::string("/tmp/morvelin-test-") + stem + "-XXXXXX";
  const int descriptor = mkstemp(&path[0]);
  if (descriptor >= 0) close(descriptor);
  return path;
}

std::string read_all(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace

SimRun run_morvelin_sim(const std::string& description, const std::vector<std::string>& arguments) {
  const std::string description_path = temporary_path("machine");
  const std::string output_path = temporary_path("stdout");
  const std::string error_path = temporary_path("stderr");
  const std::string screen_path = temporary_path("screen");
  std::ofstream(description_path, std::ios::binary) << description;

  std::vector<std::string> environment_texts;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (text.rfind("MORVELIN_SIM", 0) != 0) environment_texts.push_back(text);
  }
  environment_texts.push_back("MORVELIN_SIM=" + description_path);
  environment_texts.push_back("MORVELIN_SIM_SCREEN=" + screen_path);
  std::vector<char*> environment;
  for (std::string& text : environment_texts) environment.push_back(&text[0]);
  environment.push_back(nullptr);

  std::vector<std::string> words = {MORVELIN_SIM_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, error_path.c_str(), O_WRONLY | O_TRUNC, 0);

  SimRun run{};
  pid_t child = 0;
  run.status = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data()) == 0) {
    int wait_status = 0;
    if (waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  }
  posix_spawn_file_actions_destroy(&actions);

  run.standard_output = read_all(output_path);
  run.standard_error = read_all(error_path);
  run.screen = lines_of(read_all(screen_path));
  for (const std::string& path : {description_path, output_path, error_path, screen_path}) unlink(path.c_str());
  return run;
}
