// The progress line's screen on a Linux host: the terminal on standard
// output, sent escape sequences.
#ifndef MORVELIN_PLATFORM_LINUX_PROGRESS_LINE_SURFACE_H
#define MORVELIN_PLATFORM_LINUX_PROGRESS_LINE_SURFACE_H

// Paints onto `terminal` from now on (-1: paints nothing); `utf8` when it
// shows UTF-8.
void progress_line_attach_terminal(int terminal, bool utf8);

#endif
