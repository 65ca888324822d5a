// The progress line's screen on a Windows host: the console window, painted
// through the console API at the line's remembered row.
#ifndef MORVELIN_PLATFORM_WINDOWS_PROGRESS_LINE_SURFACE_H
#define MORVELIN_PLATFORM_WINDOWS_PROGRESS_LINE_SURFACE_H

// Paints onto the console from now on, when standard input and standard
// output are both the console; else nothing is painted.
void progress_line_attach_console();

#endif
