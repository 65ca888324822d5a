// The report as one document for scripts, written in place of its text
// where the platform writes documents (PLATFORM_WRITES_DOCUMENTS in
// platform_config.h: the hosts write JSON; DOS writes none). The report
// names each value in order and gives each number as its final text; the
// platform lays them out. Inside an object every value has a key; inside a
// list the key is null.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_DOCUMENT_H
#define MORVELIN_PLATFORM_DOCUMENT_H

#include <stdint.h>

#include "platform_config.h"  // PLATFORM_WRITES_DOCUMENTS

// The document itself is the outermost object, opened by the first call.
void document_open_object(const char* key);
void document_open_list(const char* key);
// Closes the innermost object or list.
void document_close();

// `number`: decimal digits, optionally a point and more digits, exactly as
// they are to stand (never through a binary real).
void document_number(const char* key, const char* number);
// `text`: bytes from the system, a path or a name, whatever they hold.
void document_text(const char* key, const char* text);
// `path`: a path of the walk ("U:/share"), shown as the user sees it (on a
// host, under the directory the drive stands for: "/usr/share").
void document_path(const char* key, const char* path);
void document_truth(const char* key, bool value);
void document_nothing(const char* key);

// What the platform adds of where drive `letter` comes from (on Linux the
// directory that is its root).
void document_drive_origin(uint8_t letter);

// Closes the outermost object and writes the document to standard output.
void document_finish();

#endif
