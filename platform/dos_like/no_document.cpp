// DOS's programs write no document for scripts (PLATFORM_WRITES_DOCUMENTS
// is 0, so the report never asks); these only let the core link.

#include "../document.h"

void document_open_object(const char*) {}
void document_open_list(const char*) {}
void document_close() {}
void document_number(const char*, const char*) {}
void document_text(const char*, const char*) {}
void document_path(const char*, const char*) {}
void document_truth(const char*, bool) {}
void document_nothing(const char*) {}
void document_drive_origin(uint8_t) {}
void document_finish() {}
