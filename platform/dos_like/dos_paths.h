// DOS's paths, for the DOS program and the simulated machine alike.
#ifndef MORVELIN_PLATFORM_DOS_LIKE_DOS_PATHS_H
#define MORVELIN_PLATFORM_DOS_LIKE_DOS_PATHS_H

#define PATH_SEPARATOR '\\'
// DOS's longest path name, its NUL included: find first takes a search
// pattern of up to 79 characters, so a directory whose path has up to 75 is
// listed, and a longer one is not: DOS cannot list it either.
#define PATH_BUFFER_SIZE 80
#define PLUS_MINUS_TEXT "\xF1"  // code page 437

#endif
