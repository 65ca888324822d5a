// A path in a message, on a host: shown as the progress line shows names.

#include "../output.h"
#include "safe_text.h"

void print_stderr_shown(const char* text) { print_stderr("%s", shown_safely(text).c_str()); }
