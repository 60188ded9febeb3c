# Run by CPack on the staged files, before it packs them: for a .deb, adds
# what Debian asks of every package and cmake --install should not do. The
# manual is compressed (man reads it either way; Debian wants it with gzip
# -9n, which records no time), and /usr/share/doc/complessi gets the
# copyright, made from LICENSE in Debian's machine-readable format, and the
# changelog, also compressed.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(source "${CPACK_COMPLESSI_SOURCE_DIR}")
set(docdir "${root}/${CPACK_COMPLESSI_DOCDIR}")
find_program(GZIP gzip REQUIRED)

# Compresses `from` into `to` with the most compression and no time stamp.
function(compress from to)
  execute_process(COMMAND "${GZIP}" -9 -n -c "${from}" OUTPUT_FILE "${to}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${from}: ${status}")
  endif()
  file(CHMOD "${to}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

function(make_directory path)
  file(MAKE_DIRECTORY "${path}")
  file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# The copyright file: the holder from LICENSE's "Copyright (c)" line, and
# the licence text after it, in the format's continuation lines.
function(write_copyright to)
  file(STRINGS "${source}/LICENSE" lines)
  set(holder "")
  set(text "")
  foreach(line IN LISTS lines)
    if(holder STREQUAL "")
      if(line MATCHES "^Copyright \\(c\\) (.+)$")
        set(holder "${CMAKE_MATCH_1}")
      endif()
    elseif(line STREQUAL "")
      if(NOT text STREQUAL "")
        string(APPEND text " .\n")
      endif()
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  if(holder STREQUAL "" OR text STREQUAL "")
    message(FATAL_ERROR "LICENSE: no copyright line, or no text after it")
  endif()
  file(WRITE "${to}"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: Expat\n"
    "${text}")
  file(CHMOD "${to}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# The changelog's latest entry must be the version being packaged.
file(STRINGS "${source}/packaging/changelog" first LIMIT_COUNT 1)
if(NOT first MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${first}\", "
    "not with version ${CPACK_PACKAGE_VERSION}: add an entry for it")
endif()

set(manual "${root}/${CPACK_COMPLESSI_MANDIR}/man1/complessi.1")
compress("${manual}" "${manual}.gz")
file(REMOVE "${manual}")

make_directory("${root}/share/doc")
make_directory("${docdir}")
write_copyright("${docdir}/copyright")
# A package whose version has no Debian revision is native: its changelog
# is changelog.gz, not changelog.Debian.gz.
compress("${source}/packaging/changelog" "${docdir}/changelog.gz")
