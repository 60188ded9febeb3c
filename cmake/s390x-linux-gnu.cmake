# Linux on IBM Z (Debian s390x), big-endian. See linux-cross.cmake.
set(COMPLESSI_TRIPLET s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
