# Linux on 32-bit ARM with floating-point hardware (Debian armhf: Raspberry
# Pi OS 32-bit, Debian on ARM boards). See linux-cross.cmake.
set(COMPLESSI_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
