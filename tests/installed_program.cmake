# Installs the build into an empty prefix, checks that exactly the binary and
# the documents land there, and runs every transcript on the installed binary.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINARY=bin/complessi
#         -DDOCUMENTS=share/man/man1/complessi.1 (a comma between several)
#         -DMANUAL=share/man/man1/complessi.1 (empty where there is none)
#         -DMANUAL_SOURCE=docs/complessi.1 -DTRANSCRIPT_TESTS=...
#         -DEMULATOR=... (what runs a cross-built test; empty natively)
#         -P installed_program.cmake

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
string(REPLACE "," ";" expected "${BINARY},${DOCUMENTS}")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()

if(MANUAL)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${MANUAL_SOURCE}" "${PREFIX}/${MANUAL}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed manual differs from ${MANUAL_SOURCE}")
  endif()
endif()

set(ENV{COMPLESSI_UNDER_TEST} "${PREFIX}/${BINARY}")
execute_process(COMMAND ${EMULATOR} "${TRANSCRIPT_TESTS}" --gtest_brief=1 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed binary fails its transcripts")
endif()
