# The sources that more than one target compiles: the system's own logic,
# and platform/'s folders that its implementations share. Each target's file
# (cmake/sim.cmake, linux.cmake, dos.cmake, windows.cmake) takes from these
# lists what it shares.

# The system's own logic: the same files for every target. Each target
# compiles them against its platform's definitions (platform_config.h).
set(MORVELIN_CORE_SOURCES
  driver/entry.cpp
  driver/probes.cpp
  numfmt/country_info.cpp
  numfmt/extended_real.cpp
  numfmt/format_grouped.cpp
  numfmt/format_real.cpp
  numfmt/format_share.cpp
  numfmt/separator.cpp
  numfmt/wide_uint.cpp
  report/block_table.cpp
  report/detail_figures.cpp
  report/detail_sections.cpp
  report/report_document.cpp
  report/report_drive.cpp
  report/statistics.cpp
  report/summary.cpp
  report/unread_lines.cpp
  scan/scan_directory.cpp
  scan/scan_totals.cpp
  scan/size_profile.cpp
  scan/unread_directories.cpp
)

# What every platform shares: the error number and its texts, the console's
# window logic, the program name rule.
set(MORVELIN_PLATFORM_ALL_SOURCES
  platform/all/errors.cpp
  platform/all/path_name.cpp
  platform/all/text_window.cpp
)

# What the DOS program, the simulated machine and the Windows program share:
# switches in DOS's form, and their lines in the usage text.
set(MORVELIN_PLATFORM_DOS_WINDOWS_SOURCES platform/dos_windows/slash_switches.cpp)

# What the DOS program and the simulated DOS machine share: the DOS error
# table, DOS's usage text, no error texts of their own, paths in messages.
set(MORVELIN_PLATFORM_DOS_LIKE_SOURCES
  platform/dos_like/dos_error_map.cpp
  platform/dos_like/drive_words.cpp
  platform/dos_like/find_allocation.cpp
  platform/dos_like/help.cpp
  platform/dos_like/no_document.cpp
  platform/dos_like/no_platform_error_text.cpp
  platform/dos_like/shown_text.cpp
  ${MORVELIN_PLATFORM_DOS_WINDOWS_SOURCES}
)

# What the programs on a host C library share: formatted text by it, the
# start-up routines in a linker section, and the rule that makes a locale's
# separators ASCII.
set(MORVELIN_PLATFORM_HOSTED_SOURCES
  platform/hosted/hosted_format.cpp
  platform/hosted/nearest_separator.cpp
  platform/hosted/output.cpp
  platform/hosted/startup.cpp
)
# The console of the host programs: the DOS console's window kept as a
# model of its one row, painted onto the host's screen by a thread of its
# own, and the reading of UTF-8 that shows names on it safely.
set(MORVELIN_PLATFORM_HOSTED_CONSOLE_SOURCES
  platform/hosted/console.cpp
  platform/hosted/console_model.cpp
  platform/hosted/progress_line.cpp
  platform/hosted/progress_line_display.cpp
  platform/hosted/safe_text.cpp
  platform/hosted/utf8.cpp
)
# What the host programs share and the simulated machine does not: the C
# library's heap (the simulated machine keeps one of its own, which runs out
# when a test says), the help options a host's user tries, drives that are
# always there once the table of drives names them, and paths and drive
# letters in messages shown as the host's terminal can show them, and the
# report as a JSON document for scripts.
set(MORVELIN_PLATFORM_HOST_PROGRAM_SOURCES
  platform/hosted/directory_drive.cpp
  platform/hosted/drive_presence.cpp
  platform/hosted/heap.cpp
  platform/hosted/help_option.cpp
  platform/hosted/json_document.cpp
  platform/hosted/json_text.cpp
  platform/hosted/shown_text.cpp
)

# The core as the DOS build will see it: no exceptions, no RTTI.
function(morvelin_core target config_dir)
  add_library(${target} OBJECT ${MORVELIN_CORE_SOURCES})
  target_include_directories(${target} PRIVATE ${config_dir})
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
endfunction()
