// THE PLATFORM CONTRACT: what a port provides, and what the core (driver/,
// scan/, report/, numfmt/) promises in return. A port starts reading here;
// each platform/*.h keeps the detail of its own functions.
//
// (A header, not a README: the prose stands beside the static_asserts at
// the end that check what can be checked, and every target compiles them,
// since scan/scan_directory.cpp includes this file.)
//
// WHAT A PLATFORM PROVIDES
//
// platform_config.h, found on the target's include path, defines:
//   FindRecord                  the find record; the fields below
//   PATH_SEPARATOR              a char: the one between a path's names
//                               ('\\' on DOS and Windows, '/' on Linux)
//   PATH_BUFFER_SIZE            an integer: the longest path the walk
//                               handles, its NUL included; a directory whose
//                               "path\*.*" would not fit is counted and told
//                               as left out ("Path too long"), not read
//   PLUS_MINUS_TEXT             a string literal: the ± of the summary, in
//                               the bytes the platform's output takes
//   PLATFORM_WRITES_DOCUMENTS   0 or 1: 1 when -j/ /J writes the report as
//                               one document (document.h); with 0 the core
//                               builds none of it
//   PLATFORM_KEEPS_DOS_FORMS    0 or 1: 1 for DOS's own forms byte for byte
//                               (a bell before an error line, no line feed
//                               after the report, further words ignored);
//                               0 for a host's (help options, --version, a
//                               second drive refused, a final line feed)
//   PLATFORM_WALKS_ELSEWHERE    0 or 1: 1 where the platform walks a drive
//                               its own way (many processes at once,
//                               walk.h) and leaves the core's totals as
//                               the core's walk would; with 0 the core
//                               walks it (scan_directory)
//   PLATFORM_MESSAGE_PREFIX     a string literal put before every message
//                               the core writes ("" under DOS)
//   PLATFORM_STARTUP_ROUTINE(function, priority)
//                               registers a routine that runs before the
//                               entry point, lowest priority first
//
// The FindRecord fields the core reads, and nothing else of it (the rest is
// the platform's, handed back to find_next as the core got it):
//   name        a char array, NUL-terminated: the entry's name; its size
//               also sizes the core's buffers of a path and one more name
//   attribute   an unsigned integer of the ATTRIBUTE_* bits (find.h); the
//               core reads ATTRIBUTE_DIRECTORY alone
//   size        an unsigned integer of at most 64 bits: a file's size in
//               bytes, which the core adds up as a uint64_t
//
// The functions (one line each on what the core relies on):
//   find.h     find_first: a directory's first entry for "dir<sep>*.*", or -1
//                with the error number set: ERROR_NO_SUCH_FILE for a
//                directory with nothing in it or gone by now (read as empty),
//                anything else for a directory left out with that reason
//              find_next: the search's next entry, or -1: ERROR_NO_SUCH_FILE
//                when it was read to its end (and again if asked again),
//                anything else when the listing broke off
//              find_allocated_bytes: the bytes the file just delivered takes,
//                or false where the system tells sizes alone
//              is_dot_entry (inline): "." and "..", which every subdirectory
//                delivers once each and a drive's root does not (DOSBox's
//                does): the core counts them as directories, never enters them
//   disk.h     get_disk_free_space: fills DiskFreeInfo, sectors_per_cluster
//                DISK_FREE_UNKNOWN when there is no answer
//   drive.h    get_default_drive / select_default_drive: the default drive,
//                which the core sets and sets back to ask whether one exists
//              drive_is_present: 0 for a drive the system took but that is
//                not there
//              directory_drive_of: a command-line word that names a
//                directory, made a drive (hosts); WORD_NAMES_DRIVE elsewhere
//              directory_of_drive: that directory as messages show it, or null
//   console.h  console_write, console_write_from_line_start,
//                console_clear_to_end_of_line, console_cursor_column/row,
//                console_move_cursor: the progress line, written only when
//                output is not redirected (see the walk below)
//   output.h   print_stdout, print_stderr: printf's conversions listed there
//              print_stderr_shown, shown_drive_letter: a path or a drive
//                letter as a message may show it
//              print_to_buffer: the same into a buffer, -1 when it does not fit
//   country.h  get_country_info: the separators, or 0 (numfmt then uses its
//                own and writes "KALDOREX: <error>")
//   errors.h   error_number / set_error_number: the number of the last
//                failure, set by every function above that fails
//              error_message_text, write_error_line: the texts of ERROR_*
//   help.h     is_help_option: a host's "-h"; switch_of: which SWITCH_* a
//                word is; print_usage_notes; print_wrong_switch
//   document.h document_*: the report as one document, called only where
//                PLATFORM_WRITES_DOCUMENTS; no-ops are enough elsewhere
//   handles.h  read_standard_handle_entries: equal entries mean output goes
//                to the console (not redirected)
//   heap.h     heap_allocate / heap_release: blocks of up to HEAP_BLOCK_SIZE
//                bytes for the formatter; a null block shows as "(null)"
//   path_name.h path_name_part: the program's name for the usage text
//   entry.h    the platform calls morvelin_main(argc, argv) once, after the
//                start-up routines, and exits with its result; it may ask
//                command_line_walks_current_drive first
//   startup.h  STARTUP_ROUTINE(function, priority): the core registers one
//                routine, load_country_info at 100; the platform's run below
//
// WHAT THE CORE PROMISES
//
// A run, in morvelin_main: the banner to standard error; the command line
// read (below); then the usage text, a wrong switch's message, the version
// or a refused second word, each ending the run; or the drive chosen
// (directory_drive_of for a word, get_default_drive without one), asked
// whether it exists (drive_is_valid: select_default_drive there and back,
// drive_is_present), walked, and reported.
//
// The command line, words 1 on, each once, in order: where
// !PLATFORM_KEEPS_DOS_FORMS, is_help_option first, before "--"; a word
// holding '?' asks for help and is never given to switch_of; every other
// word goes to switch_of. SWITCH_END_OF_OPTIONS makes every later word a
// drive word; NO_SWITCH is the drive word (the first) or a second word; the
// first unknown or repeated switch is the wrong one. Help wins over a wrong
// switch, which wins over --version, which wins over a second word.
//
// A walk, scan_directory, for the root "X:<sep>" and then each subdirectory:
//   - find_first(path "<sep>*.*", every attribute but the volume label,
//     entered_from, &record), then find_next(&record) until it fails: the
//     core never stops a search early, so a platform may hold resources
//     until its search ends (Linux does: a search stopped early would leak
//     its descriptor and stay in its list of open searches).
//   - A subdirectory is entered right after it is delivered, before the
//     next find_next of its parent, with entered_from pointing at the
//     parent's record, which stays untouched meanwhile; so searches nest,
//     and only the deepest one is ever continued.
//   - find_allocated_bytes is asked of a file, before the next find_next,
//     and only when the detailed figures are gathered (-d, -j).
//   - When output is not redirected: for each directory
//     console_write_from_line_start(its path and separator),
//     console_clear_to_end_of_line and the cursor's position; for each file
//     console_move_cursor there and console_write(its name).
//   - A search that ends in anything but ERROR_NO_SUCH_FILE leaves its
//     directory out, with that reason; a root's find_first failing so ends
//     the run.
//
// The report's output, after the walk: standard output's
// "\nGathering file and directory information for ..." line before it;
// then the progress line cleared (console_write_from_line_start("") where
// no "\r" may go to standard output), the free space asked for once, the
// summary, the block table, with -d the exact sections, on a host a final
// "\n"; or, with -j where PLATFORM_WRITES_DOCUMENTS, the document_* calls in
// the order of the text and document_finish. Last, on standard error, the
// directories left out.
#ifndef MORVELIN_PLATFORM_CONTRACT_H
#define MORVELIN_PLATFORM_CONTRACT_H

#include <stdint.h>

#include "platform_config.h"

#ifndef PATH_SEPARATOR
#error "platform_config.h defines PATH_SEPARATOR"
#endif
#ifndef PATH_BUFFER_SIZE
#error "platform_config.h defines PATH_BUFFER_SIZE"
#endif
#ifndef PLUS_MINUS_TEXT
#error "platform_config.h defines PLUS_MINUS_TEXT"
#endif
#ifndef PLATFORM_MESSAGE_PREFIX
#error "platform_config.h defines PLATFORM_MESSAGE_PREFIX"
#endif
#ifndef PLATFORM_STARTUP_ROUTINE
#error "platform_config.h defines PLATFORM_STARTUP_ROUTINE(function, priority)"
#endif
#if !defined(PLATFORM_WRITES_DOCUMENTS) || (PLATFORM_WRITES_DOCUMENTS != 0 && PLATFORM_WRITES_DOCUMENTS != 1)
#error "platform_config.h defines PLATFORM_WRITES_DOCUMENTS as 0 or 1"
#endif
#if !defined(PLATFORM_KEEPS_DOS_FORMS) || (PLATFORM_KEEPS_DOS_FORMS != 0 && PLATFORM_KEEPS_DOS_FORMS != 1)
#error "platform_config.h defines PLATFORM_KEEPS_DOS_FORMS as 0 or 1"
#endif
#if !defined(PLATFORM_WALKS_ELSEWHERE) || (PLATFORM_WALKS_ELSEWHERE != 0 && PLATFORM_WALKS_ELSEWHERE != 1)
#error "platform_config.h defines PLATFORM_WALKS_ELSEWHERE as 0 or 1"
#endif

// The DOS build has no <type_traits>: these few are enough.
namespace platform_contract {

template <class T, class U>
struct same_type {
  static const bool value = false;
};
template <class T>
struct same_type<T, T> {
  static const bool value = true;
};

template <class T>
struct char_array {
  static const bool value = false;
};
template <decltype(sizeof 0) N>
struct char_array<char[N]> {
  static const bool value = true;
};

// Neither bool nor a real: 1 / 2 is 0, and -1 is the largest value.
template <class T>
constexpr bool is_unsigned_integer() {
  return T(1) / T(2) == T(0) && T(-1) > T(0) && !same_type<T, bool>::value;
}

template <class T>
constexpr bool is_integer() {
  return T(1) / T(2) == T(0) && !same_type<T, bool>::value;
}

}  // namespace platform_contract

static_assert(platform_contract::char_array<decltype(FindRecord::name)>::value, "FindRecord::name is a char array");
static_assert(sizeof(FindRecord::name) >= 13, "FindRecord::name holds at least an 8.3 name and its NUL");
static_assert(platform_contract::is_unsigned_integer<decltype(FindRecord::attribute)>(),
              "FindRecord::attribute is an unsigned integer of ATTRIBUTE_* bits");
static_assert(platform_contract::is_unsigned_integer<decltype(FindRecord::size)>(),
              "FindRecord::size is an unsigned integer");
static_assert(sizeof(FindRecord::size) >= 4 && sizeof(FindRecord::size) <= sizeof(uint64_t),
              "FindRecord::size holds DOS's 32 bits at least, and fits the uint64_t the core adds it up in");

static_assert(platform_contract::same_type<decltype(PATH_SEPARATOR), char>::value, "PATH_SEPARATOR is a char");
static_assert(platform_contract::is_integer<decltype(PATH_BUFFER_SIZE)>(), "PATH_BUFFER_SIZE is an integer");
static_assert(PATH_BUFFER_SIZE >= sizeof "X:\\*.*", "PATH_BUFFER_SIZE holds at least a root's search pattern");
// Pasted beside other string literals: a string literal, and not empty.
static_assert(sizeof("" PLUS_MINUS_TEXT) > 1, "PLUS_MINUS_TEXT is a string literal of one character at least");
static_assert(sizeof("" PLATFORM_MESSAGE_PREFIX) >= 1, "PLATFORM_MESSAGE_PREFIX is a string literal");

#endif
