// What the start-up and the end of a run need of the standard streams.
#ifndef MORVELIN_PLATFORM_WINDOWS_STANDARD_STREAMS_H
#define MORVELIN_PLATFORM_WINDOWS_STANDARD_STREAMS_H

// Writes what standard output holds back. False when any of its text did
// not reach its file, with the Windows error code in `error`.
bool flush_standard_output(unsigned long* error);

#endif
