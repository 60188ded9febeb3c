# The manual names the project's version and renders cleanly: mandoc's lint
# has nothing to say, groff has no warning, and at 80 columns (mandoc's
# rendering, and man's where man is installed) no line runs past the edge.
#
#   cmake -DMANUAL=docs/complessi.1 -DVERSION=1.0.0 -P manual.cmake

file(STRINGS "${MANUAL}" title REGEX "^\\.TH ")
if(NOT title MATCHES "\"complessi ${VERSION}\"")
  message(FATAL_ERROR "the manual's .TH line does not name complessi ${VERSION}: ${title}")
endif()

find_program(MANDOC mandoc)
if(NOT MANDOC)
  message("mandoc not found (apt-get install mandoc): the manual is not linted")
  return()
endif()

# Runs a renderer and fails on anything it says on standard error, or on a
# failure status; `output` gets what it rendered.
function(render output)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE messages)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: status ${status}\n${messages}${text}")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# No line of an ASCII rendering wider than 80 columns. Bold and underline
# are overstruck with backspaces.
function(check_width renderer text)
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    if(width GREATER 80)
      message(FATAL_ERROR "${renderer}: a line of ${width} columns:\n${line}")
    endif()
  endforeach()
endfunction()

render(lint "${MANDOC}" -T lint "${MANUAL}")
if(NOT lint STREQUAL "")
  message(FATAL_ERROR "mandoc -T lint:\n${lint}")
endif()

render(text "${MANDOC}" -T ascii -O width=80 "${MANUAL}")
check_width("mandoc" "${text}")

find_program(GROFF groff)
if(GROFF)
  render(ignored "${GROFF}" -ww -man -z "${MANUAL}")
endif()

find_program(MAN man)
if(MAN)
  set(ENV{MANWIDTH} 80)
  set(ENV{LC_ALL} C)  # ASCII: one byte a column
  render(text "${MAN}" -l "${MANUAL}")
  check_width("man -l" "${text}")
endif()
