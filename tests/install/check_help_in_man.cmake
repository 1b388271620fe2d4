# The installed PROGRAM answers --help, and every long option its help names is in its
# manual page source, so that the two cannot drift apart.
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

string(REGEX MATCHALL "--[A-Za-z0-9][-A-Za-z0-9_]*" options "${help}")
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
