// A host folder as MORVELIN.EXE sees it through wine, told to the simulated
// machine: what the tests hold the Windows program's report against.
#ifndef MORVELIN_TESTS_WINDOWS_END_TO_END_WINE_VIEW_H
#define MORVELIN_TESTS_WINDOWS_END_TO_END_WINE_VIEW_H

#include <stdint.h>

#include <string>

// The drive line for the folder's filesystem as wine answers its free-space
// query: 8 sectors of 512 bytes, and the free and total bytes in those
// clusters. Empty when they do not fit the simulated machine's 16 bits (a
// filesystem larger than 256 MB).
std::string sim_drive_line(const std::string& root, char letter);

// The entries below `root` as directives of the simulated machine, with
// names of its own (the report names none): a folder with its entries, a
// file with its size; a symbolic link to a folder an empty folder (a
// reparse point, counted and never entered, which wine lists with "." and
// ".." of its own); a link to a file a file of the target's size; a broken
// link nothing (wine lists none); a FIFO a file of 0 bytes. The attributes
// are wine's: hidden for a leading dot, and those it keeps in the
// user.DOSATTRIB extended attribute. Throws std::runtime_error for a tree
// the simulated machine cannot hold (a size from 4 GB, paths deeper than
// DOS's 75 characters even with its short names).
std::string sim_entries(const std::string& root, char letter);

// Sets the attributes that Windows keeps beside a file (hidden 02h, system
// 04h) as wine keeps them, in user.DOSATTRIB.
bool set_dos_attributes(const std::string& path, unsigned attributes);


#endif
