# Makes DIR a copy of the install tree ROOT in which the dock objects of
# Li01_01_Base and Li01_02_Base name their bases in another letter case
# ("li01_01_base", "LI01_02_BASE") and whose settings match base owners by
# their exact text (BaseOwnerAnyCase = false), then runs COMMAND, its words
# separated by "|", with every "<tree>" in it replaced by DIR. Fails unless
# COMMAND exits with 0; DIR stays for a look after a failure.
#   cmake -DROOT=TREE -DDIR=DIR "-DCOMMAND=program|arg|..." -P owner_case_tree.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
file(COPY ${ROOT}/EXE ${ROOT}/DATA DESTINATION ${DIR})

function(replace_in file from to)
  file(READ ${file} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} holds no \"${from}\"")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()
replace_in(${DIR}/DATA/UNIVERSE/SYSTEMS/LI01/li01.ini "base = Li01_01_Base" "base = li01_01_base")
replace_in(${DIR}/DATA/UNIVERSE/SYSTEMS/LI01/li01.ini "base = Li01_02_Base" "base = LI01_02_BASE")
replace_in(${DIR}/EXE/flhook_plugins/VEXA/config.cfg "BaseOwnerAnyCase = true" "BaseOwnerAnyCase = false")

string(REPLACE "<tree>" "${DIR}" COMMAND "${COMMAND}")
string(REPLACE "|" ";" COMMAND "${COMMAND}")
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "${COMMAND}: exit code ${code}")
endif()
file(REMOVE_RECURSE ${DIR})
