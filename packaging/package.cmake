# Packaging with CPack. The settings here are shared by every generator;
# DEB-only ones are prefixed CPACK_DEBIAN_ and harmless elsewhere.
#
#   cd build && cpack -G DEB    makes complessi_<version>_<arch>.deb

set(COMPLESSI_MAINTAINER "the complessi authors <complessi@example.org>"
  CACHE STRING "Maintainer named in packages: a name and an e-mail address")

set(CPACK_PACKAGE_NAME complessi)
set(CPACK_PACKAGE_VENDOR "the complessi authors")
set(CPACK_PACKAGE_CONTACT "${COMPLESSI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive console calculator for complex numbers, in Italian")
set(CPACK_PACKAGE_DESCRIPTION [=[
complessi shows a menu, asks for two complex numbers Z1 = a1 + b1 i and
Z2 = a2 + b2 i, and writes their sum, product, difference or quotient.
Each part of a result is rounded to extended precision (a 64-bit
significand), then to single precision, and written with six significant
digits. All of its texts are in Italian.

It works at a terminal and just as well from a script: when its input is
a file or a pipe its pauses don't wait, so a file can drive a whole
session.]=])
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian: the file name and architecture come from dpkg, the dependencies
# from dpkg-shlibdeps on the binary.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${COMPLESSI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What a Debian package carries beyond the install: the manual compressed,
# the copyright in Debian's format, the changelog. Added to the staged files
# only when a .deb is made, so that cmake --install stays as it is.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/debian_files.cmake")
set(CPACK_COMPLESSI_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_COMPLESSI_MANDIR "${CMAKE_INSTALL_MANDIR}")
set(CPACK_COMPLESSI_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/complessi")

include(CPack)
