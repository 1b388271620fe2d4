# The Debian package of the build tree BUILD, made by cpack into WORK as scripts/package
# makes it, then passed through lintian.
#   cmake -D CPACK=... -D LINTIAN=... -D BUILD=... -D WORK=... -D SOURCE_DIR=...
#         -P make_debian_package.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB packages "${WORK}/brimlow_*.deb")
list(LENGTH packages made)
if(NOT result EQUAL 0 OR NOT made EQUAL 1)
  message(FATAL_ERROR "cpack made no brimlow_*.deb of ${BUILD} in ${WORK} (${result}):\n"
                      "${output}${errors}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -D LINTIAN=${LINTIAN} -D PACKAGE=${packages}
                        -P "${SOURCE_DIR}/packaging/lint_package.cmake"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian does not pass the package of ${BUILD}")
endif()
