// Reading a machine description: one directive a line, "#" starts a
// comment, fields separated by blanks.
//   drive L SPC BPS FREE TOTAL | drive L none
//   default L
//   dir PATH [ATTR]            file PATH SIZE [ATTR]      (ATTR in hex)
//   findfirst-error PATH CODE  findnext-error PATH AFTER CODE
//   country THOUSANDS DECIMAL | country fail
//   redirected 0|1             heap N
//   dots-in-root 0|1           (1: a root lists "." and ".." too, as DOSBox does)
//   argv0 TEXT                 (the rest of the line, as it stands)
// In a PATH, "<HH>" stands for the byte HH (hexadecimal, not 00).
#ifndef MORVELIN_PLATFORM_SIM_SIM_DESCRIPTION_H
#define MORVELIN_PLATFORM_SIM_SIM_DESCRIPTION_H

#include <string>

// Resets the machine and builds it from `text`. On a malformed line returns
// false with `error` naming the line and the fault.
bool sim_load_description(const std::string& text, std::string* error);

#endif
