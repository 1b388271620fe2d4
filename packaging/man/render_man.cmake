# Turns one scdoc source into a manual page, with @VERSION@ filled in. The page appears
# only when scdoc succeeded.
#   cmake -D SCDOC=... -D SOURCE=NAME.1.scd -D OUTPUT=NAME.1 -D VERSION=... -P render_man.cmake
file(READ "${SOURCE}" text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${OUTPUT}.scd" "${text}")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${OUTPUT}.scd" OUTPUT_FILE "${OUTPUT}.part"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
file(REMOVE "${OUTPUT}.scd")
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "scdoc could not turn ${SOURCE} into a manual page (${result}): ${errors}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
