# Assembles one example in a fresh directory, runs it and compares the outbox, and the halt
# with the final counter, calculator and lights with halts/NAME.txt.
# -D QUORREL=... -D RUNNER=... -D EXAMPLES=... -D NAME=... -D WORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${EXAMPLES}/${NAME}.asm" DESTINATION "${WORK}")

execute_process(COMMAND "${QUORREL}" "${NAME}" WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE assembled OUTPUT_VARIABLE console)
if(NOT assembled EQUAL 0)
  file(READ "${WORK}/${NAME}.err" errors)
  message(FATAL_ERROR "Quorrel ${NAME} exited with ${assembled}: ${console}${errors}")
endif()

execute_process(COMMAND "${RUNNER}" "${WORK}/${NAME}.zem" "${EXAMPLES}/${NAME}.inbox.txt"
                RESULT_VARIABLE ran OUTPUT_FILE "${WORK}/${NAME}.out" ERROR_VARIABLE halt)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "brimlow-run exited with ${ran}: ${halt}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                        "${WORK}/${NAME}.out" "${EXAMPLES}/${NAME}.outbox.txt"
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  file(READ "${WORK}/${NAME}.out" got)
  file(READ "${EXAMPLES}/${NAME}.outbox.txt" want)
  message(FATAL_ERROR "outbox differs\n--- expected\n${want}--- got\n${got}")
endif()
set(halt_file "${CMAKE_CURRENT_LIST_DIR}/halts/${NAME}.txt")
if(NOT EXISTS "${halt_file}")
  message(FATAL_ERROR "every sample has its halt in ${halt_file}")
endif()
file(READ "${halt_file}" want_halt)
if(NOT halt STREQUAL want_halt)
  message(FATAL_ERROR "halt differs\n--- expected\n${want_halt}--- got\n${halt}")
endif()
file(REMOVE_RECURSE "${WORK}")
