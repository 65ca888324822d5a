/*
 * A forked child puts a folder under guard and is then killed, while the parent checks that the
 * folder stays until the kill and goes soon after it.
 */
#include "removed_when_process_ends.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/run_process.h"

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool gone_within_seconds(const std::string& path, int seconds) {
  // Looks every 10 ms, so 10 seconds allow 1,000 looks.
  for (int wait = 0; wait < seconds * 100 && exists(path); ++wait) usleep(10000);
  return !exists(path);
}

// A process killed, so that it runs no destructors: the folder it guarded
// stays while it lives and goes after it.
TEST(RemovedWhenProcessEnds, StaysWhileTheProcessLivesAndGoesWhenItIsKilled) {
  const std::string folder = temporary_path("guarded");
  unlink(folder.c_str());
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::ofstream(folder + "/inside") << "made";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t process = fork();
  if (process == 0) {
    remove_when_process_ends(folder);
    close(ready[1]);  // guarded
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte;
  // The 0 is end of file, which comes only once every writing end is closed: the parent's, the
  // child's and the copy the guarding process inherited.
  EXPECT_EQ(read(ready[0], &byte, 1), 0);
  close(ready[0]);
  usleep(200000);
  EXPECT_TRUE(exists(folder));
  kill(process, SIGKILL);
  waitpid(process, nullptr, 0);
  EXPECT_TRUE(gone_within_seconds(folder, 10)) << folder;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
