# Linux on 32-bit ARM, floating point in software (Debian armel: older ARM
# boards and devices). See linux-cross.cmake.
set(COMPLESSI_TRIPLET arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
