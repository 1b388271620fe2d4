# The installed PROGRAM answers --help, and every option its help names is in its manual
# page source as it is typed, so that the two cannot drift apart. The page's SEE ALSO
# names every other installed program.
#   cmake -D INSTALLED=installed.cmake -D PROGRAM=NAME -P check_help_in_man.cmake
cmake_minimum_required(VERSION 3.25)
include("${INSTALLED}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
                        "${PREFIX}/${BINDIR}/${PROGRAM}" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE errors
                TIMEOUT 60)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help exited with ${result} and printed \"${help}\"; "
                      "standard error: ${errors}")
endif()

set(source "${SOURCE_DIR}/packaging/man/${PROGRAM}.1.scd")
if(NOT EXISTS "${source}")
  message(STATUS "${PROGRAM} has no manual page source packaging/man/${PROGRAM}.1.scd")
  return()
endif()
file(READ "${source}" page)

# Long options wherever the help names them, and every name in its options column
# ("  -h,--help", "  -j,--jobs N"), short ones included.
string(REGEX MATCHALL "--[A-Za-z0-9][-A-Za-z0-9_]*" options "${help}")
string(REGEX MATCHALL "\n  -[^ \n]+" columns "\n${help}")
foreach(column IN LISTS columns)
  string(STRIP "${column}" column)
  string(REPLACE "," ";" names "${column}")
  list(APPEND options ${names})
endforeach()
list(REMOVE_DUPLICATES options)
set(undocumented)
foreach(option IN LISTS options)
  # The whole option, not a longer one that begins with it.
  if(NOT page MATCHES "(^|[^-A-Za-z0-9_])${option}($|[^-A-Za-z0-9_])")
    list(APPEND undocumented "${option}")
  endif()
endforeach()
if(undocumented)
  list(JOIN undocumented ", " undocumented)
  message(FATAL_ERROR "${PROGRAM} --help names ${undocumented}, which "
                      "packaging/man/${PROGRAM}.1.scd does not:\n${help}")
endif()

# SEE ALSO runs from its heading to the next one or the end.
if(NOT page MATCHES "\n# SEE ALSO\n([^#]*)")
  message(FATAL_ERROR "packaging/man/${PROGRAM}.1.scd has no SEE ALSO section")
endif()
set(see_also "${CMAKE_MATCH_1}")
set(unnamed)
foreach(other IN LISTS PROGRAMS)
  if(NOT other STREQUAL PROGRAM AND NOT see_also MATCHES "\\*${other}\\*\\(1\\)")
    list(APPEND unnamed "${other}")
  endif()
endforeach()
if(unnamed)
  list(JOIN unnamed ", " unnamed)
  message(FATAL_ERROR "the SEE ALSO of packaging/man/${PROGRAM}.1.scd does not name "
                      "${unnamed}:\n${see_also}")
endif()
