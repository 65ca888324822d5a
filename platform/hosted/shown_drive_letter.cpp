// A drive letter is shown as the hosts show names: a byte that is no
// character on its own (a control byte, or the first byte of a UTF-8
// sequence taken alone) becomes "?", and the command line's empty
// argument, whose first byte is its NUL, is one of them.

#include <string>

#include "../../platform/output.h"
#include "safe_text.h"

uint8_t shown_drive_letter(uint8_t letter) { return (uint8_t)shown_safely(std::string(1, (char)letter))[0]; }
