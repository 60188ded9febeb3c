# Linux on 64-bit RISC-V (Debian riscv64). See linux-cross.cmake.
set(COMPLESSI_TRIPLET riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
