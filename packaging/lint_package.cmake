# Passes a Debian package through lintian as Debian would take it: no error and no warning,
# and none of the hardening that the build gives the programs missing (info tags). Prints
# what lintian says, with the explanation of every tag.
#   cmake -D LINTIAN=lintian -D PACKAGE=brimlow_VERSION_ARCH.deb -P lint_package.cmake
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --info --display-info "${PACKAGE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("lintian ${PACKAGE}:\n${output}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${output}")
string(REGEX MATCHALL "(^|\n)I: [^ ]+ hardening-[^\n]*" unhardened "${output}")
list(JOIN faults "" faults)
list(JOIN unhardened "" unhardened)
if(NOT result EQUAL 0 OR faults OR unhardened)
  message(FATAL_ERROR "lintian does not pass ${PACKAGE} (${result}):${faults}${unhardened}\n"
                      "${errors}")
endif()
