# The package that make_debian_package.cmake made in WORK, installed with dpkg -i and
# removed with dpkg -r: both clean, the programs running where the package put them, and
# nothing of the package left behind. Only as root, and never over a brimlow that is
# installed already: either way it is skipped, saying why.
#   cmake -D WORK=... -P install_debian_package.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT user STREQUAL "0")
  message("Skipped: installing a Debian package needs root; run the install tests as root")
  return()
endif()
execute_process(COMMAND dpkg-query -W -f=\${Status} brimlow OUTPUT_VARIABLE status
                ERROR_QUIET)
if(NOT status STREQUAL "" AND NOT status MATCHES " not-installed$")
  message("Skipped: dpkg knows a brimlow on this machine already (${status}); "
          "the test does not replace it")
  return()
endif()
file(GLOB package "${WORK}/brimlow_*.deb")

# Runs a command that must succeed without a warning; `clean` is false when it did not.
function(run_cleanly clean)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  list(JOIN ARGN " " command)
  message("${command}:\n${output}${errors}")
  set(${clean} TRUE PARENT_SCOPE)
  if(NOT result EQUAL 0 OR "${output}${errors}" MATCHES "[Ww]arning")
    set(${clean} FALSE PARENT_SCOPE)
  endif()
endfunction()

run_cleanly(installed_cleanly dpkg -i "${package}")
if(NOT installed_cleanly)
  execute_process(COMMAND dpkg -r brimlow)
  message(FATAL_ERROR "dpkg -i ${package} did not run cleanly")
endif()
execute_process(COMMAND dpkg-query -L brimlow OUTPUT_VARIABLE listed)
string(REPLACE "\n" ";" listed "${listed}")
set(files)
foreach(path IN LISTS listed)
  if(NOT path STREQUAL "" AND NOT IS_DIRECTORY "${path}")
    list(APPEND files "${path}")
  endif()
endforeach()
set(problems)
foreach(program Quorrel brimlow-run brimlow-check)
  execute_process(COMMAND /usr/bin/${program} --version RESULT_VARIABLE result
                  OUTPUT_VARIABLE version ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT version MATCHES "[0-9]+\\.[0-9]+\\.[0-9]+")
    string(APPEND problems "\n  /usr/bin/${program} --version (${result}): ${version}${errors}")
  endif()
endforeach()

run_cleanly(removed_cleanly dpkg -r brimlow)
if(NOT removed_cleanly)
  string(APPEND problems "\n  dpkg -r brimlow did not run cleanly")
endif()
execute_process(COMMAND dpkg-query -W -f=\${Status} brimlow OUTPUT_VARIABLE status
                ERROR_QUIET)
if(NOT status STREQUAL "" AND NOT status MATCHES " not-installed$")
  string(APPEND problems "\n  brimlow is still known to dpkg after dpkg -r: ${status}")
endif()
foreach(path IN LISTS files)
  if(EXISTS "${path}")
    string(APPEND problems "\n  left behind: ${path}")
  endif()
endforeach()
list(LENGTH files installed)
if(installed EQUAL 0)
  string(APPEND problems "\n  dpkg lists no file of the installed package")
endif()
if(problems)
  message(FATAL_ERROR "the Debian package did not install and remove cleanly:${problems}")
endif()
