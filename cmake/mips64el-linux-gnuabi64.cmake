# Linux on 64-bit MIPS, little-endian (Debian mips64el). See linux-cross.cmake.
set(COMPLESSI_TRIPLET mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
