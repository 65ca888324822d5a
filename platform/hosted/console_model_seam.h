// For the tests alone; nothing in the program reads it: which way the
// console model took a text. The count stays in the model, since the row
// ends the same either way, and the tests count that the walk wrote every
// path and name, and each the fast way.
#ifndef MORVELIN_PLATFORM_HOSTED_CONSOLE_MODEL_SEAM_H
#define MORVELIN_PLATFORM_HOSTED_CONSOLE_MODEL_SEAM_H

#include <stdint.h>

// How many texts went straight into the row so far. The walk writes every
// name and every path that way; through the window logic, which takes it a
// character at a time, the walk of a large drive is slower by much.
uint64_t console_model_writes_in_place();

#endif
