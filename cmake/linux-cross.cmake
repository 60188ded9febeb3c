# What every Linux cross-build shares. Each target's toolchain file, named
# for its triplet, sets COMPLESSI_TRIPLET and includes this one:
#
#     cmake -S . -B build-arm-linux-gnueabihf --toolchain cmake/arm-linux-gnueabihf.cmake
#     cmake --build build-arm-linux-gnueabihf -j
#     ctest --test-dir build-arm-linux-gnueabihf --output-on-failure
#
# Needs Debian's g++-<triplet> and qemu-user (and googletest's sources, which
# libgtest-dev brings). The compiler package brings the target's C library
# in /usr/<triplet>: programs link it dynamically, as natively, and qemu
# loads it from there (-L). No binfmt_misc is needed: CMake, CTest and the
# tests start every target program through the emulator.

# triplet, processor (as uname -m says), emulator, Debian architecture
set(complessi_linux_targets
  aarch64-linux-gnu        aarch64  qemu-aarch64   arm64
  arm-linux-gnueabihf      armv7l   qemu-arm       armhf
  arm-linux-gnueabi        armv5tel qemu-arm       armel
  i686-linux-gnu           i686     qemu-i386      i386
  powerpc64le-linux-gnu    ppc64le  qemu-ppc64le   ppc64el
  s390x-linux-gnu          s390x    qemu-s390x     s390x
  riscv64-linux-gnu        riscv64  qemu-riscv64   riscv64
  mips64el-linux-gnuabi64  mips64   qemu-mips64el  mips64el)
list(FIND complessi_linux_targets "${COMPLESSI_TRIPLET}" found)
math(EXPR column "${found} % 4")
if(found EQUAL -1 OR NOT column EQUAL 0)
  message(FATAL_ERROR "linux-cross.cmake: no target with the triplet \"${COMPLESSI_TRIPLET}\"")
endif()
math(EXPR found_processor "${found} + 1")
math(EXPR found_emulator "${found} + 2")
math(EXPR found_architecture "${found} + 3")
list(GET complessi_linux_targets ${found_processor} processor)
list(GET complessi_linux_targets ${found_emulator} emulator)
list(GET complessi_linux_targets ${found_architecture} architecture)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_CXX_COMPILER ${COMPLESSI_TRIPLET}-g++)
set(CMAKE_C_COMPILER ${COMPLESSI_TRIPLET}-gcc)  # GoogleTest's build asks for C too
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator} -L /usr/${COMPLESSI_TRIPLET})
# The package's architecture (packaging/package.cmake).
set(COMPLESSI_DEBIAN_ARCHITECTURE ${architecture})

set(CMAKE_FIND_ROOT_PATH /usr/${COMPLESSI_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
