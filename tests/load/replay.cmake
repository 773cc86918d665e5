# Runs the load run twice with the same arguments (a seed among them) and
# fails unless both print the same summary: a failing seed must replay.
#
#   cmake -DLOAD=PATH-OF-vexa-load -DARGS="--seed N ..." -P replay.cmake
separate_arguments(args UNIX_COMMAND "${ARGS}")
foreach(run 1 2)
  execute_process(COMMAND ${LOAD} ${args} OUTPUT_VARIABLE summary${run} RESULT_VARIABLE status${run})
  if(NOT status${run} MATCHES "^[01]$")
    message(FATAL_ERROR "run ${run} could not start (${status${run}}):\n${summary${run}}")
  endif()
endforeach()
if(NOT summary1 STREQUAL summary2 OR NOT status1 STREQUAL status2)
  message(FATAL_ERROR "two runs with one seed differ:\n--- first (exit ${status1})\n${summary1}"
                      "--- second (exit ${status2})\n${summary2}")
endif()
message(STATUS "both runs printed:\n${summary1}")
