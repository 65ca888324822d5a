// A Windows drive is its letter: the root says all there is.

#include "../../platform/document.h"

void document_drive_origin(uint8_t) {}
