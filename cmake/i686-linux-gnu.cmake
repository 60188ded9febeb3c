# Linux on 32-bit x86 (Debian i386); floating point in the x87 registers.
# See linux-cross.cmake.
set(COMPLESSI_TRIPLET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
