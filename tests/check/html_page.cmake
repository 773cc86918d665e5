# Writes vexa-check's page for a tree and opens it in headless Chromium: the
# DOM it dumps must hold the map's SVG with the name of every system, and a
# screenshot (PNG) is written beside the page for a person to look at.
#   -DCHECK=program -DROOT=tree -DCODE=exit code -DPAGE=html file -DPNG=file
#   -DCHROMIUM=program (empty when not installed) -DSYSTEMS=names
execute_process(COMMAND ${CHECK} --root ${ROOT} --html ${PAGE} RESULT_VARIABLE code OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT code STREQUAL CODE)
  message(FATAL_ERROR "vexa-check exited with ${code}, expected ${CODE}: ${errors}")
endif()
if(NOT CHROMIUM)
  message(FATAL_ERROR "chromium is not installed (scripts/setup.sh installs it)")
endif()

get_filename_component(folder ${PAGE} DIRECTORY)
set(profile ${folder}/chromium-profile)
# As root Chromium starts only without its sandbox.
set(browser ${CHROMIUM} --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --user-data-dir=${profile})
execute_process(COMMAND ${browser} --dump-dom file://${PAGE} RESULT_VARIABLE code OUTPUT_VARIABLE dom
  ERROR_VARIABLE errors)
if(NOT code EQUAL 0 OR dom STREQUAL "")
  string(LENGTH "${errors}" length)
  if(length GREATER 600)
    math(EXPR from "${length} - 600")
    string(SUBSTRING "${errors}" ${from} 600 errors)
  endif()
  message("vexa-check page: SKIPPED, chromium cannot start here (exit ${code}): ${errors}")
  return()
endif()

string(FIND "${dom}" "<div id=\"map\">" start)
if(start EQUAL -1)
  message(FATAL_ERROR "the page has no map:\n${dom}")
endif()
string(SUBSTRING "${dom}" ${start} -1 map)
string(FIND "${map}" "</svg>" end)
if(end EQUAL -1)
  message(FATAL_ERROR "the map holds no SVG:\n${map}")
endif()
string(SUBSTRING "${map}" 0 ${end} map)
if(NOT map MATCHES "<svg")
  message(FATAL_ERROR "the map holds no SVG:\n${map}")
endif()
foreach(system IN LISTS SYSTEMS)
  if(NOT map MATCHES ">${system}</text>")
    message(FATAL_ERROR "the map does not name ${system}:\n${map}")
  endif()
endforeach()

file(REMOVE ${PNG})
execute_process(COMMAND ${browser} --window-size=1200,1600 --screenshot=${PNG} file://${PAGE}
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0 OR NOT EXISTS ${PNG})
  message(FATAL_ERROR "chromium wrote no screenshot (exit ${code})")
endif()
file(SIZE ${PNG} size)
message("vexa-check page: ${PAGE}, screenshot ${PNG} (${size} bytes)")
