# Cross-builds the host programs and their tests for 64-bit ARM, whose tests
# run through qemu-user: a CPU without an x87 must give the same reports.
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# Debian: g++-aarch64-linux-gnu qemu-user googletest.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the target's tree only, so that no x86-64
# GoogleTest or FUSE is taken for an ARM one; programs are the build host's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs are linked statically, so that qemu-user needs no -L for the
# ARM loader and C library: with -L it shows the program that directory's
# files in place of any absolute path that exists there, "/" itself included,
# and a walk of C: (the filesystem at "/") would see the wrong directory.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# ctest, the tests' discovery and the tests' own child processes run the ARM
# programs through this.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
