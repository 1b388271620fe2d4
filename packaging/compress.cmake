# Compresses one file as Debian wants its manual pages and changelogs: gzip at its best,
# without the name or time of the input, so that the same input makes the same bytes.
#   cmake -D GZIP=... -D INPUT=... -D OUTPUT=FILE.gz -P compress.cmake
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}.part"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "gzip could not compress ${INPUT} (${result}): ${errors}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
