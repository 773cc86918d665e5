# Plays SCRIPT as an operator plays it on his own tree: vexa-sim prepares DIR
# anew from ROOT (--prepare-root: a copy on a new database, in the tree's own
# connection mode), then runs SCRIPT on DIR without --fresh-db. Fails unless
# both exit with 0; DIR stays for a look after a failure.
#   cmake -DSIM=vexa-sim -DROOT=TREE -DDIR=DIR -DSCRIPT=FILE -P prepared_root.cmake
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${SIM} --root ${ROOT} --prepare-root ${DIR} RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "vexa-sim --root ${ROOT} --prepare-root ${DIR}: exit code ${code}")
endif()
execute_process(COMMAND ${SIM} --root ${DIR} ${SCRIPT} RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "vexa-sim --root ${DIR} ${SCRIPT}: exit code ${code}")
endif()
file(REMOVE_RECURSE ${DIR})
