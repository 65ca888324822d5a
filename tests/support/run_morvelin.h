// Runs this build's morvelin the one way every Linux test does: in the
// locale the tests' expected reports are written for, and within one time
// limit, so that a walk that hangs fails its test and not the whole run.
#ifndef MORVELIN_TESTS_SUPPORT_RUN_MORVELIN_H
#define MORVELIN_TESTS_SUPPORT_RUN_MORVELIN_H

#include <string>
#include <vector>

#include "run_process.h"

// Its thousands separator is ',' and its decimal point '.', as in every
// expected report; a test of other separators names its own locale in the
// environment it passes, which stands over this one.
extern const char MORVELIN_TEST_LOCALE[];
// Enough for the largest tree of any test on a loaded, shared machine.
const int MORVELIN_TIME_LIMIT_SECONDS = 120;

// morvelin with `words` after it, as `options` says (its arguments are
// replaced).
ProcessResult run_morvelin(const std::vector<std::string>& words, ProcessOptions options = {});

// The same with MORVELIN_DRIVES naming `root` as drive C:.
ProcessResult run_morvelin_on(const std::string& root, const std::vector<std::string>& words,
                              ProcessOptions options = {});

// morvelin started by another program, `runner` (strace and its options):
// the time limit ends both.
ProcessResult run_morvelin_under(const std::vector<std::string>& runner, const std::vector<std::string>& words,
                                 ProcessOptions options = {});

// A script for `shell` (its program and options, before -c), which finds the
// program in $MORVELIN.
ProcessResult run_morvelin_script(const std::vector<std::string>& shell, const std::string& script,
                                  ProcessOptions options = {});

#endif
