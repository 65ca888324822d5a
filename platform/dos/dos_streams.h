// Standard output and standard error as DOS text streams.
#ifndef MORVELIN_PLATFORM_DOS_DOS_STREAMS_H
#define MORVELIN_PLATFORM_DOS_DOS_STREAMS_H

// Writes what standard output holds back.
void flush_standard_streams();

#endif
