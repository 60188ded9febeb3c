# Linux on 64-bit ARM (Debian arm64). See linux-cross.cmake.
set(COMPLESSI_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
