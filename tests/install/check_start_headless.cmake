# scripts/start, run without a display, says so in one line and shows the sample's outbox
# from brimlow-run in the console instead of opening the window; it exits with 0.
#   cmake -E env --unset=DISPLAY ... cmake -D SOURCE_DIR=... -P check_start_headless.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${SOURCE_DIR}/scripts/start"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
                TIMEOUT 840)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scripts/start exited with ${result}:\n${output}${errors}")
endif()

file(READ "${SOURCE_DIR}/examples/sum.outbox.txt" outbox)
string(REGEX MATCHALL "[^\n]*[Nn]o display[^\n]*" notices "${output}${errors}")
list(LENGTH notices notice_count)
string(LENGTH "${outbox}" outbox_length)
string(LENGTH "${output}" output_length)
set(tail "")
if(output_length GREATER_EQUAL outbox_length)
  math(EXPR start "${output_length} - ${outbox_length}")
  string(SUBSTRING "${output}" ${start} -1 tail)
endif()
if(NOT notice_count EQUAL 1 OR NOT tail STREQUAL outbox)
  message(FATAL_ERROR "scripts/start should say in one line that there is no display and "
                      "end with the outbox of examples/sum.asm:\n${outbox}--- it wrote\n"
                      "${output}--- and on standard error\n${errors}")
endif()
