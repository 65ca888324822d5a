// In-process tests on the simulated machine.
#ifndef MORVELIN_TESTS_SUPPORT_SIM_FIXTURE_H
#define MORVELIN_TESTS_SUPPORT_SIM_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "numfmt/numfmt.h"
#include "platform/sim/sim_description.h"
#include "platform/sim/sim_machine.h"
#include "scan/scan_totals.h"
#include "scan/size_profile.h"
#include "scan/unread_directories.h"

// Builds the machine, loads its country settings and clears the totals and
// what the walk left out.
inline void load_machine(const std::string& description) {
  std::string error;
  ASSERT_TRUE(sim_load_description(description, &error)) << error;
  load_country_info();
  scan_totals = ScanTotals{};
  unread_directories = UnreadDirectories{};
  size_profile = SizeProfile{};
}

#endif
