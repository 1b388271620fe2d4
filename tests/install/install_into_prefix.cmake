# Installs the build tree BUILD into a fresh PREFIX, as a user's `cmake --install` does.
#   cmake -D BUILD=... -D INSTALLED=installed.cmake -P install_into_prefix.cmake
cmake_minimum_required(VERSION 3.25)
include("${INSTALLED}")
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${PREFIX} exited with ${result}:\n"
                      "${output}${errors}")
endif()
