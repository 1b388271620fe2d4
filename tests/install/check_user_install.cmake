# A user's install as the README gives it, in a home folder of its own: cmake --install
# into ~/.local, stripped, then the desktop's and the MIME types' databases of that home.
# Then the programs run from ~/.local/bin and are stripped, Vim takes a sample for a
# source and highlights it, the desktop opens machine files with Brimlow, and a machine
# file is of its type.
#   cmake -D INSTALLED=installed.cmake -D BUILD=... -D WORK=folder -D VIM=... -D FILE=...
#         -D UPDATE_DESKTOP_DATABASE=... -P check_user_install.cmake
cmake_minimum_required(VERSION 3.25)
include("${INSTALLED}")

file(REMOVE_RECURSE "${WORK}")
set(home "${WORK}/home")
set(data "${home}/.local/share")
file(MAKE_DIRECTORY "${home}" "${WORK}/system")
# Nothing of the machine's own desktop data: only what the user installed counts.
set(user_env "${CMAKE_COMMAND}" -E env "HOME=${home}" --unset=XDG_DATA_HOME
             --unset=XDG_CONFIG_HOME "XDG_DATA_DIRS=${WORK}/system"
             "PATH=${home}/.local/bin:$ENV{PATH}")

function(run_step)
  execute_process(COMMAND ${user_env} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " step "${ARGN}")
    message(FATAL_ERROR "${step} exited with ${result}:\n${output}")
  endif()
endfunction()

run_step("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${home}/.local" --strip)
run_step("${UPDATE_DESKTOP_DATABASE}" "${data}/applications")
run_step("${UPDATE_MIME_DATABASE}" "${data}/mime")

set(problems)

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND "${FILE}" -b "${home}/.local/bin/${program}"
                  OUTPUT_VARIABLE kind OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT kind MATCHES "^ELF .*, stripped$")
    string(APPEND problems "\n  ~/.local/bin/${program} is not a stripped program: ${kind}")
  endif()
endforeach()

# The sample, assembled and run by the programs that the PATH finds.
set(sample "${WORK}/sample")
file(COPY "${data}/doc/brimlow/examples/sum.asm" DESTINATION "${sample}")
run_step("${CMAKE_COMMAND}" -E chdir "${sample}" Quorrel sum)
execute_process(COMMAND ${user_env} brimlow-run "${sample}/sum.zem"
                        "${data}/doc/brimlow/examples/sum.inbox.txt"
                RESULT_VARIABLE result OUTPUT_VARIABLE outbox ERROR_QUIET)
file(READ "${data}/doc/brimlow/examples/sum.outbox.txt" expected)
if(NOT result EQUAL 0 OR NOT outbox STREQUAL expected)
  string(APPEND problems "\n  brimlow-run on the sample exited with ${result}, printing:\n${outbox}")
endif()

# A Vim with no settings of its own but the user's runtime folders: the file type and
# syntax it gives the sample, then the scripts it read, which are the user's own files
# even where the package has put the same into /usr.
set(vim_answer "${WORK}/vim.txt")
execute_process(COMMAND ${user_env} "${VIM}" -Nes -i NONE -u NONE -c "filetype on" -c "syntax on"
                        -c "edit ${sample}/sum.asm"
                        -c "call writefile([&filetype, get(b:, 'current_syntax', '')] + map(getscriptinfo(), 'v:val.name'), '${vim_answer}')"
                        -c "qa!"
                INPUT_FILE /dev/null RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
set(answer)
if(EXISTS "${vim_answer}")
  file(STRINGS "${vim_answer}" answer)
endif()
list(SUBLIST answer 0 2 kinds)
if(NOT kinds STREQUAL "brimlow;brimlow" OR NOT "${home}/.vim/ftdetect/brimlow.vim" IN_LIST answer
   OR NOT "${home}/.vim/syntax/brimlow.vim" IN_LIST answer)
  file(GLOB_RECURSE vim_files RELATIVE "${home}" "${home}/*.vim")
  string(APPEND problems "\n  Vim gives sum.asm the file type and syntax \"${kinds}\" (${result}) "
                         "from ${answer}; the Vim files installed: ${vim_files}")
endif()

# The menu entry opens machine files: in the cache that update-desktop-database made, and
# as the desktop's default for them, which needs Brimlow on the PATH.
if(Brimlow IN_LIST PROGRAMS)
  file(READ "${data}/applications/mimeinfo.cache" cache)
  if(NOT cache MATCHES "\n${MACHINE_TYPE}=([^\n]*;)?${APP_ID}\\.desktop;")
    string(APPEND problems "\n  mimeinfo.cache does not open ${MACHINE_TYPE} with ${APP_ID}:\n"
                           "${cache}")
  endif()
  execute_process(COMMAND ${user_env} "${GIO}" mime "${MACHINE_TYPE}"
                  OUTPUT_VARIABLE handlers ERROR_VARIABLE handlers)
  if(NOT handlers MATCHES "Default application for [^\n]*: ${APP_ID}\\.desktop\n")
    string(APPEND problems "\n  the desktop does not open ${MACHINE_TYPE} with ${APP_ID}:\n${handlers}")
  endif()
endif()

execute_process(COMMAND ${user_env} "${GIO}" info -a standard::content-type "${sample}/sum.zem"
                OUTPUT_VARIABLE info ERROR_VARIABLE info)
if(NOT info MATCHES "standard::content-type: ([^\n]*)" OR NOT CMAKE_MATCH_1 STREQUAL MACHINE_TYPE)
  string(APPEND problems "\n  sum.zem is not of type ${MACHINE_TYPE}: ${info}")
endif()

if(problems)
  message(FATAL_ERROR "the install into ${home}/.local is not as expected:${problems}")
endif()
