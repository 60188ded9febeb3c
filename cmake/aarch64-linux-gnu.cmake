# Cross-build for 64-bit ARM Linux, run through qemu user emulation:
#
#     cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#     cmake --build build-aarch64 -j && ctest --test-dir build-aarch64 --output-on-failure
#
# Needs g++-aarch64-linux-gnu and qemu-user (and googletest's sources, which
# libgtest-dev brings). Everything is linked statically: a dynamically linked
# program under qemu-aarch64 needs the target's libraries, and a child
# started that way can hang.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)  # GoogleTest's build asks for C too
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# There is no binfmt_misc to run foreign binaries: CMake and CTest start
# them through the emulator, and so do the tests that start complessi.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
