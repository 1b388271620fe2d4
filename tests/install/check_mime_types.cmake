# The installed MIME package builds a shared-mime-info database without complaint; in it
# machine files and sources are text, and an installed sample and the machine file that
# the installed Quorrel makes of it resolve to their types. Every type that the desktop
# entry and the metainfo name is defined there.
#   cmake -D INSTALLED=installed.cmake -D WORK=folder -P check_mime_types.cmake
cmake_minimum_required(VERSION 3.25)
include("${INSTALLED}")

file(REMOVE_RECURSE "${WORK}")
set(database "${WORK}/share/mime")
file(COPY "${PREFIX}/${DATADIR}/mime/packages" DESTINATION "${database}")
set(isolated "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${WORK}/share" "XDG_DATA_DIRS=${WORK}/share")
# update-mime-database reports a bad package on its output but still exits with 0.
execute_process(COMMAND ${isolated} "${UPDATE_MIME_DATABASE}" "${database}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "[Ee]rror|[Ff]ailed|[Ww]arning|[Uu]nknown")
  message(FATAL_ERROR "update-mime-database rejected ${PREFIX}/${DATADIR}/mime/packages "
                      "(${result}):\n${output}")
endif()

set(problems)
file(STRINGS "${database}/subclasses" subclasses)
file(STRINGS "${database}/types" types)
foreach(type IN ITEMS "${MACHINE_TYPE}" "${SOURCE_TYPE}")
  if(NOT "${type} text/plain" IN_LIST subclasses)
    string(APPEND problems "\n  ${type} is not a kind of text/plain")
  endif()
endforeach()

set(sample "${WORK}/sample")
file(COPY "${PREFIX}/${DOCDIR}/examples/sum.asm" DESTINATION "${sample}")
execute_process(COMMAND "${PREFIX}/${BINDIR}/Quorrel" sum WORKING_DIRECTORY "${sample}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed Quorrel could not assemble the installed sum.asm")
endif()
foreach(file_and_type IN ITEMS "sum.asm=${SOURCE_TYPE}" "sum.zem=${MACHINE_TYPE}")
  string(REPLACE "=" ";" file_and_type "${file_and_type}")
  list(GET file_and_type 0 file)
  list(GET file_and_type 1 type)
  execute_process(COMMAND ${isolated} "${GIO}" info -a standard::content-type "${sample}/${file}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE info ERROR_VARIABLE info)
  if(NOT info MATCHES "standard::content-type: ([^\n]*)" OR NOT CMAKE_MATCH_1 STREQUAL type)
    string(APPEND problems "\n  ${file} is not of type ${type}: ${info}")
  endif()
endforeach()

# The types named by the other desktop files.
set(named)
set(entry "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop")
if(EXISTS "${entry}")
  file(STRINGS "${entry}" mime_line REGEX "^MimeType=")
  string(REGEX REPLACE "^MimeType=" "" mime_line "${mime_line}")
  list(APPEND named ${mime_line})
endif()
set(metainfo "${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml")
if(EXISTS "${metainfo}")
  file(READ "${metainfo}" text)
  string(REGEX MATCHALL "<mediatype>[^<]*</mediatype>" media "${text}")
  string(REGEX REPLACE "</?mediatype>" "" media "${media}")
  list(APPEND named ${media})
endif()
list(REMOVE_ITEM named "")
foreach(type IN LISTS named)
  if(NOT type IN_LIST types)
    string(APPEND problems "\n  ${type} is named by the desktop files but not defined")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "the installed MIME types are not as expected:${problems}")
endif()
