# A short load run without the guards, its database kept, and vexa-report on
# it: the report must flag, and flag only the cheaters of the mix (the pairs
# of friends who kill each other, Pilot001 to Pilot020); its page is opened in
# headless Chromium and a screenshot kept beside it.
#   -DLOAD=vexa-load -DREPORT=vexa-report -DARGS="load arguments" -DDIR=folder
#   -DCHROMIUM=program (empty when not installed)
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(config ${DIR}/config.cfg)
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${LOAD} ${arguments} --guards off --keep-database ${config} RESULT_VARIABLE code
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS ${config})
  message(FATAL_ERROR "the load run failed (exit ${code}):\n${out}${err}")
endif()
set(page ${DIR}/report.html)
execute_process(COMMAND ${REPORT} --config ${config} --admin-above 100000 --html ${page} RESULT_VARIABLE code
  OUTPUT_VARIABLE report ERROR_VARIABLE errors)
# The kept database goes before any verdict.
file(STRINGS ${config} schema REGEX "^SQLServerDatabase = ")
string(REPLACE "SQLServerDatabase = " "" schema "${schema}")
execute_process(COMMAND mariadb -h $ENV{VEXA_DB_HOST} -P $ENV{VEXA_DB_PORT} -u $ENV{VEXA_DB_USER}
  -p$ENV{VEXA_DB_PASS} -e "DROP DATABASE `${schema}`" RESULT_VARIABLE dropped)
file(WRITE ${DIR}/report.txt "${report}${errors}")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "vexa-report exited with ${code}, expected 1 (flags):\n${report}${errors}")
endif()
string(REGEX MATCHALL "\nFLAG [^:]+: [^\n]+" flags "${report}")
list(LENGTH flags count)
if(count EQUAL 0)
  message(FATAL_ERROR "no flag in the report:\n${report}")
endif()
foreach(flag IN LISTS flags)
  string(REGEX REPLACE "^\nFLAG [^:]+: " "" names "${flag}")
  string(REPLACE " and " ";" names "${names}")
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^Pilot0(0[1-9]|1[0-9]|20)$")
      message(FATAL_ERROR "an honest player is flagged: ${flag}\n${report}")
    endif()
  endforeach()
endforeach()
message("vexa-report: ${count} flags, every one a cheater's; the report is ${DIR}/report.txt")

if(NOT CHROMIUM)
  message(FATAL_ERROR "chromium is not installed (scripts/setup.sh installs it)")
endif()
set(browser ${CHROMIUM} --headless --no-sandbox --disable-gpu --disable-dev-shm-usage
  --user-data-dir=${DIR}/chromium-profile)
execute_process(COMMAND ${browser} --dump-dom file://${page} RESULT_VARIABLE code OUTPUT_VARIABLE dom
  ERROR_QUIET)
if(NOT code EQUAL 0 OR dom STREQUAL "")
  message("vexa-report page: SKIPPED, chromium cannot start here (exit ${code})")
  return()
endif()
foreach(chart paid-chart taken-chart money-chart)
  if(NOT dom MATCHES "<div class=\"chart\" id=\"${chart}\">[ \n]*<svg")
    message(FATAL_ERROR "the page's ${chart} holds no SVG:\n${dom}")
  endif()
endforeach()
if(NOT dom MATCHES "<h3>kill pair: Pilot0")
  message(FATAL_ERROR "the page shows no flag:\n${dom}")
endif()
execute_process(COMMAND ${browser} --window-size=1200,1800 --screenshot=${DIR}/report.png file://${page}
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0 OR NOT EXISTS ${DIR}/report.png)
  message(FATAL_ERROR "chromium wrote no screenshot (exit ${code})")
endif()
message("vexa-report page: ${page}, screenshot ${DIR}/report.png")
