# The DOS build's own formatter, which the tests and a fuzzer also compile
# for the host to hold it against snprintf.
set(MORVELIN_DOS_FORMAT_SOURCES
  platform/dos/format.cpp
  platform/dos/real_text.cpp
)
if(MORVELIN_TESTS OR MORVELIN_FUZZ)
  add_library(morvelin_dos_format_host OBJECT ${MORVELIN_DOS_FORMAT_SOURCES})
endif()

# MORVELIN.COM: the core and platform/dos compiled as 16-bit freestanding
# code with no C++ library headers at all, linked by ld into a flat .COM.
# No x87 instruction: a 386 alone runs it, and a real operation left in the
# code becomes a soft-float call that the link cannot resolve. For size: no
# frame pointer, arguments in registers (the assembly start-up calls only
# dos_start, which takes none; every other call is compiled here, the
# runtime's libgcc routines included), compare chains for switches, no
# function inlined only because it has one caller, and data aligned only as
# its type needs (g++ pads arrays of 32 bytes or more to 32).
set(MORVELIN_DOS_FLAGS
  -m16 -march=i386 -mno-80387 -mno-fp-ret-in-387
  -Os -fomit-frame-pointer -mregparm=3 -fno-jump-tables -fno-inline-functions-called-once
  -ffreestanding -nostdinc++ -fno-exceptions -fno-rtti -fno-pie -fno-pic
  -fno-stack-protector -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fcf-protection=none
  -mpreferred-stack-boundary=2 --param=min-pagesize=0 -fno-delete-null-pointer-checks
  -fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections -malign-data=abi)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-m16 -ffreestanding --param=min-pagesize=0")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # compile only: there is no 16-bit C library to link
check_cxx_source_compiles("#include <stdint.h>\n#include <string.h>\nint main() { return (int)strlen(\"\"); }"
  MORVELIN_HAVE_M16)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
if(MORVELIN_FUZZ OR MORVELIN_THREAD_SANITIZE)
  message(STATUS "A fuzzing or ThreadSanitizer build: MORVELIN.COM is built by the ordinary one")
elseif(CMAKE_CROSSCOMPILING)
  message(STATUS "A cross build: MORVELIN.COM is built by the native one")
elseif(MORVELIN_HAVE_M16)
  add_library(morvelin_dos OBJECT
    ${MORVELIN_CORE_SOURCES}
    ${MORVELIN_PLATFORM_ALL_SOURCES}
    ${MORVELIN_PLATFORM_DOS_LIKE_SOURCES}
    platform/dos/calls.cpp
    platform/dos/console.cpp
    platform/dos/country.cpp
    platform/dos/crt0.S
    platform/dos/disk.cpp
    platform/dos/drive.cpp
    platform/dos/far_memory.cpp
    platform/dos/find.cpp
    platform/dos/handles.cpp
    platform/dos/heap.cpp
    platform/dos/output.cpp
    platform/dos/runtime.cpp
    platform/dos/startup.cpp
    platform/dos/streams.cpp
    ${MORVELIN_DOS_FORMAT_SOURCES}
  )
  set_source_files_properties(platform/dos/crt0.S PROPERTIES LANGUAGE CXX COMPILE_OPTIONS "-x;assembler-with-cpp")
  target_include_directories(morvelin_dos PRIVATE platform/dos)
  target_compile_options(morvelin_dos PRIVATE ${MORVELIN_DOS_FLAGS} -g0 -fno-sanitize=all)
  set(MORVELIN_COM ${PROJECT_BINARY_DIR}/MORVELIN.COM)
  # The map tells where the code ends in the flat binary, and what takes its
  # bytes.
  set(MORVELIN_COM_MAP ${PROJECT_BINARY_DIR}/MORVELIN.map)
  set(MORVELIN_COM_ELF ${PROJECT_BINARY_DIR}/MORVELIN.elf)
  add_custom_command(OUTPUT ${MORVELIN_COM}
    BYPRODUCTS ${MORVELIN_COM_MAP} ${MORVELIN_COM_ELF}
    COMMAND ${CMAKE_LINKER} -m elf_i386 -nostdlib --gc-sections --no-warn-rwx-segments -T ${PROJECT_SOURCE_DIR}/platform/dos/morvelin.ld
            -Map=${MORVELIN_COM_MAP} -o ${MORVELIN_COM_ELF} $<TARGET_OBJECTS:morvelin_dos>
    COMMAND ${CMAKE_OBJCOPY} -O binary ${MORVELIN_COM_ELF} ${MORVELIN_COM}
    DEPENDS morvelin_dos $<TARGET_OBJECTS:morvelin_dos> platform/dos/morvelin.ld
    COMMAND_EXPAND_LISTS
    COMMENT "Linking MORVELIN.COM")
  add_custom_target(morvelin_com ALL DEPENDS ${MORVELIN_COM})

  # The build's tool that makes MORVELIN.COM the DOS program of the Windows
  # build's MORVELIN.EXE; the Windows build runs it, from here.
  set(MORVELIN_PE_DOS_STUB_SOURCES
    tools/pe_dos_stub/mz_program.cpp
    tools/pe_dos_stub/pe_checksum.cpp
    tools/pe_dos_stub/put_dos_stub.cpp
  )
  add_executable(pe-dos-stub tools/pe_dos_stub/main.cpp ${MORVELIN_PE_DOS_STUB_SOURCES})
elseif(DEFINED ENV{CI})
  message(FATAL_ERROR "MORVELIN.COM needs a 16-bit g++ (Debian: g++-multilib or g++-12-multilib), and CI must build it")
else()
  message(WARNING "MORVELIN.COM is not built: no 16-bit g++ (Debian: g++-multilib or g++-12-multilib)")
endif()
