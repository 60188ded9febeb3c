# Linux on 64-bit POWER, little-endian (Debian ppc64el). See linux-cross.cmake.
set(COMPLESSI_TRIPLET powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
