# Read by cpack in a cross build, for each kind of package it makes. A
# Debian package gets the target's architecture, named by the toolchain file
# (cmake/linux-cross.cmake), and its dependencies; where the target has no
# Debian architecture (Windows, a toolchain of one's own) it is refused,
# rather than labelled with the build machine's.
#
# dpkg-shlibdeps, which finds the dependencies of a native package, would
# find the cross compiler's copy of the C library and name its package
# (libc6-armhf-cross), not the one a system of the target installs. The
# program needs the C library alone: libc.so.6 and, where a symbol such as
# __tls_get_addr comes from it, the dynamic loader (ld-linux-armhf.so.3),
# which libc6 ships too. Each symbol it takes names the version that brought
# it (GLIBC_2.34): the newest of those is the version of libc6 it depends
# on, as dpkg-shlibdeps finds it natively.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

function(refuse)
  string(CONCAT why ${ARGN})
  message(FATAL_ERROR "No Debian package from this build: ${why}")
endfunction()

if(NOT CPACK_COMPLESSI_DEBIAN_ARCHITECTURE)
  refuse("it is cross-built for ${CPACK_COMPLESSI_TARGET}, which has no Debian "
    "architecture here. Packages are made natively, or in a build configured with "
    "one of the toolchain files cmake/<triplet>.cmake for Linux.")
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${CPACK_COMPLESSI_DEBIAN_ARCHITECTURE}")

execute_process(
  COMMAND "${CPACK_COMPLESSI_READELF}" --dynamic --version-info --wide "${CPACK_COMPLESSI_BINARY}"
  OUTPUT_VARIABLE elf ERROR_VARIABLE elf_errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  refuse("${CPACK_COMPLESSI_READELF} can't read ${CPACK_COMPLESSI_BINARY}: ${elf_errors}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${elf}")
if(NOT needed)
  refuse("${CPACK_COMPLESSI_BINARY} is not linked dynamically: a package links the "
    "C library dynamically, so that its fixes reach the program")
endif()
foreach(line IN LISTS needed)
  if(NOT line MATCHES "\\[(libc\\.so\\.6|ld[-.a-z0-9_]*\\.so\\.[0-9]+)\\]")
    refuse("${CPACK_COMPLESSI_BINARY} needs a library beyond the C library, whose "
      "package for ${CPACK_COMPLESSI_DEBIAN_ARCHITECTURE} is not known here: ${line}")
  endif()
endforeach()
string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" versions "${elf}")
set(newest "")
foreach(version IN LISTS versions)
  string(REPLACE "GLIBC_" "" version "${version}")
  if(version VERSION_GREATER newest)
    set(newest "${version}")
  endif()
endforeach()
if(newest STREQUAL "")
  refuse("${CPACK_COMPLESSI_BINARY} names no version of the C library")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
