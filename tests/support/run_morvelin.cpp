/*
 * Puts together the command line and environment of a morvelin run and hands them to run_process.
 * The plain, drive and runner forms narrow down to run_morvelin_under, a plain run having an empty
 * runner; it and the script form end in run_pinned, which replaces the caller's arguments and time
 * limit and adds the locale.
 */
#include "run_morvelin.h"

const char MORVELIN_TEST_LOCALE[] = "LC_ALL=C.UTF-8";

namespace {

// The test's own environment comes after the pinned locale, and so stands
// over it.
ProcessResult run_pinned(std::vector<std::string> arguments, ProcessOptions options) {
  options.arguments = std::move(arguments);
  options.environment.insert(options.environment.begin(), MORVELIN_TEST_LOCALE);
  options.time_limit_seconds = MORVELIN_TIME_LIMIT_SECONDS;
  return run_process(options);
}

}  // namespace

ProcessResult run_morvelin(const std::vector<std::string>& words, ProcessOptions options) {
  return run_morvelin_under({}, words, std::move(options));
}

ProcessResult run_morvelin_on(const std::string& root, const std::vector<std::string>& words,
                              ProcessOptions options) {
  // Added last, so that it replaces a MORVELIN_DRIVES the caller put in the options: run_process
  // applies the entries in order.
  options.environment.push_back("MORVELIN_DRIVES=C=" + root);
  return run_morvelin(words, std::move(options));
}

ProcessResult run_morvelin_under(const std::vector<std::string>& runner, const std::vector<std::string>& words,
                                 ProcessOptions options) {
  std::vector<std::string> arguments = runner;
  arguments.push_back(MORVELIN_PATH);
  arguments.insert(arguments.end(), words.begin(), words.end());
  return run_pinned(std::move(arguments), std::move(options));
}

ProcessResult run_morvelin_script(const std::vector<std::string>& shell, const std::string& script,
                                  ProcessOptions options) {
  std::vector<std::string> arguments = shell;
  arguments.push_back("-c");
  arguments.push_back(script);
  options.environment.push_back(std::string("MORVELIN=") + MORVELIN_PATH);
  return run_pinned(std::move(arguments), std::move(options));
}
