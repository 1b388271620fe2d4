# The Debian package's maintainer from DEBFULLNAME and DEBEMAIL, case by case, each in a
# cmake of its own so that a refused maintainer can be seen stopping the configure step.
#   cmake -D SOURCE_DIR=... -P check_package_maintainer.cmake
cmake_minimum_required(VERSION 3.25)
include("${SOURCE_DIR}/cmake/package_contact.cmake")

if(DEFINED CASE_FULL_NAME)
  brimlow_package_contact(contact "Project <project@example.org>" "${CASE_FULL_NAME}"
                          "${CASE_EMAIL}")
  message("maintainer=${contact}")
  return()
endif()

set(project "Project <project@example.org>")
# DEBFULLNAME | DEBEMAIL | the maintainer, or "refused"
set(cases
  "||${project}"
  "Ada Lovelace|ada@example.org|Ada Lovelace <ada@example.org>"
  "|Ada Lovelace <ada@example.org>|Ada Lovelace <ada@example.org>"
  "Grace Hopper|Ada Lovelace <ada@example.org>|Grace Hopper <ada@example.org>"
  "Ada Lovelace||${project}"
  "|ada@example.org|${project}"
  "Ada Lovelace|not an address|refused"
  "Ada <Lovelace>|ada@example.org|refused")
set(problems)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 full_name)
  list(GET fields 1 email)
  list(GET fields 2 expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DCASE_FULL_NAME=${full_name}"
                          "-DCASE_EMAIL=${email}" "-DSOURCE_DIR=${SOURCE_DIR}"
                          -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(actual refused)
  if(result EQUAL 0 AND errors MATCHES "maintainer=([^\n]*)")
    set(actual "${CMAKE_MATCH_1}")
  endif()
  if(NOT actual STREQUAL expected)
    string(APPEND problems "\n  DEBFULLNAME=\"${full_name}\" DEBEMAIL=\"${email}\": "
                           "\"${actual}\", expected \"${expected}\"")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "the package's maintainer is not as expected:${problems}")
endif()
