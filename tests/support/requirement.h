// What a test needs of the machine it runs on: root, mounts of its own, a
// FUSE device. Without it the test is skipped, but in CI (CI set), which
// runs as root with all of it and so must run every test, it fails.
#ifndef MORVELIN_TESTS_SUPPORT_REQUIREMENT_H
#define MORVELIN_TESTS_SUPPORT_REQUIREMENT_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include "temporary_tree.h"

#define REQUIRE_OR_SKIP(available, needs)                                            \
  do {                                                                               \
    if (!(available)) {                                                              \
      if (getenv("CI") != nullptr) FAIL() << "CI must run this test, which " needs; \
      GTEST_SKIP() << needs;                                                         \
    }                                                                                \
  } while (0)

// An exact report needs the free space of a filesystem of the test's own.
#define REQUIRE_OWN_FILESYSTEM() \
  REQUIRE_OR_SKIP(TemporaryTree::can_own_filesystem(), "needs root, for a tmpfs of a known size")

#endif
