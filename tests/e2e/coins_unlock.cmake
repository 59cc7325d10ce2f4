# Coins earned and spent in the real program: a first model coloured by auto-fill (the
# tutorial is then over), then coins_unlock.script on the same save folder with house ads.
# Arguments: MARBLES, SCRIPTS (the e2e scripts folder), WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(common --headless --save-dir ${WORK}/save --settings ${SCRIPTS}/house_ads.settings.json)
foreach(step "--autoplay;Rainbow_Friends/Green;--exit-when-done" "--script;${SCRIPTS}/coins_unlock.script")
  execute_process(COMMAND ${MARBLES} ${common} ${step} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "marbles ${step}: exit ${rc}\n${out}\n${err}")
  endif()
endforeach()
