# Cross-builds MORVELIN.EXE, the 64-bit Windows console program, with
# Debian's mingw-w64; it runs here under wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
# Debian: g++-mingw-w64-x86-64 wine64 wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model: the progress line (platform/hosted/progress_line.cpp)
# starts its painter with pthread_create, from winpthreads, which this model
# links in, and waits with std::condition_variable_any, which GCC 12's
# libstdc++ of the win32 model does not have.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, the program needs no libstdc++ or winpthread DLL beside
# it: without them it imports only KERNEL32, msvcrt and the synchronization
# API set of Windows 8 and later (api-ms-win-core-synch-l1-2-0, for
# WaitOnAddress), and a missing DLL under wine ends it with status 53 and no
# word.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# ctest runs the target's programs through this.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
