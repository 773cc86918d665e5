# Runs COMMAND (a list; EMULATOR first when set; its standard input the file
# INPUT when set) and fails unless it exits with EXPECTED_CODE and
# its output (both streams) contains EXPECTED_TEXT.
#   cmake -DCOMMAND=... -DEXPECTED_CODE=2 -DEXPECTED_TEXT=... [-DEMULATOR=wine] [-DINPUT=FILE] -P exit_code.cmake
set(input)
if(INPUT)
  set(input INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${EMULATOR} ${COMMAND} ${input} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE ";" " " shown "${COMMAND}")
if(NOT code STREQUAL EXPECTED_CODE)
  message(FATAL_ERROR "${shown}: exit code ${code}, expected ${EXPECTED_CODE}\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECTED_TEXT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${shown}: no \"${EXPECTED_TEXT}\" in\n${out}${err}")
endif()
