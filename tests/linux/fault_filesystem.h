// A FUSE filesystem, served by morvelin-fault-fs, that holds the tree a test
// describes and fails where the description says; unmounted after the test.
#ifndef MORVELIN_TESTS_LINUX_FAULT_FILESYSTEM_H
#define MORVELIN_TESTS_LINUX_FAULT_FILESYSTEM_H

#include <sys/types.h>

#include <chrono>
#include <string>

#include "../support/requirement.h"

class FaultFilesystem {
 public:
  // Mounts the tree `description` declares, in morvelin-fault-fs's directives
  // (dir, file, stat-error, open-error, list-error, hold, tree, delay...), within this
  // process's own mount namespace; throws std::runtime_error, with what the
  // server said, when it cannot. The server stops should the thread that
  // made this object end first, so no mount outlives a crashed test.
  explicit FaultFilesystem(const std::string& description);
  ~FaultFilesystem();
  FaultFilesystem(const FaultFilesystem&) = delete;
  FaultFilesystem& operator=(const FaultFilesystem&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  // Lets every held listing answer.
  void release();
  // Whether a listing of a held directory has begun within `timeout`.
  bool wait_until_held(std::chrono::milliseconds timeout) const;
  // Stops the server with SIGTERM and makes sure nothing stays mounted; the
  // server's exit status, or -1 when it had to be killed.
  int stop();

  bool mounted() const { return mounted_at(root_); }

  // What the server answered, by its --tally: look-up and attribute
  // requests, and listing requests that delivered entries. Stops it first;
  // both 0 when it wrote no tally.
  struct Requests {
    unsigned long long lookups = 0;
    unsigned long long listings = 0;
  };
  Requests requests();

  // Whether FUSE can be mounted here: root, /dev/fuse, a private mount namespace.
  static bool available();
  // Whether a filesystem is mounted at `path`, by the mount table, so that no
  // fault of the filesystem's can hide it.
  static bool mounted_at(const std::string& path);

 private:
  std::string work_;  // the description, the markers and the server's messages
  std::string root_;
  pid_t server_ = -1;
  int status_ = -1;
};

// Skips a test that mounts one where that cannot be done (fails it in CI).
#define REQUIRE_FUSE() REQUIRE_OR_SKIP(FaultFilesystem::available(), "needs root and /dev/fuse, to mount a FUSE filesystem")

#endif
