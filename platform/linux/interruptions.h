// How the program ends when it is interrupted: the terminal's line left
// blank, no report, and 128 and the signal's number, as a shell expects.
#ifndef MORVELIN_PLATFORM_LINUX_INTERRUPTIONS_H
#define MORVELIN_PLATFORM_LINUX_INTERRUPTIONS_H

// Ends the run so on SIGINT, SIGTERM and SIGHUP; a signal that was ignored
// when the program started stays ignored: nohup, and a shell's background
// jobs, start it so on purpose.
void handle_interruptions();

#endif
