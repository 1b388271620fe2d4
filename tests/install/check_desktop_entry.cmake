# The installed desktop entry passes desktop-file-validate, starts an installed program
# with the file it is given, and names an icon that the hicolor theme holds.
#   cmake -D INSTALLED=installed.cmake -P check_desktop_entry.cmake
cmake_minimum_required(VERSION 3.25)
include("${INSTALLED}")

set(entry "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop")
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${entry} (${result}):\n${output}")
endif()

set(problems)
file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec MATCHES "^Exec=([^ ]+) (.*)$")
  string(APPEND problems "\n  no program with arguments: ${exec}")
else()
  set(program "${CMAKE_MATCH_1}")
  set(arguments "${CMAKE_MATCH_2}")
  if(NOT program IN_LIST PROGRAMS OR NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
    string(APPEND problems "\n  ${exec} starts no installed program")
  endif()
  if(NOT arguments MATCHES "%[fFuU]")
    string(APPEND problems "\n  ${exec} is given no file")
  endif()
endif()

file(STRINGS "${entry}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
file(GLOB icons RELATIVE "${PREFIX}/${DATADIR}/icons/hicolor"
     "${PREFIX}/${DATADIR}/icons/hicolor/*/apps/${icon}.*")
if(NOT "scalable/apps/${icon}.svg" IN_LIST icons OR NOT "48x48/apps/${icon}.png" IN_LIST icons)
  string(APPEND problems "\n  Icon=${icon} has no scalable and 48x48 icon (found: ${icons})")
endif()

if(problems)
  message(FATAL_ERROR "${entry}:${problems}")
endif()
