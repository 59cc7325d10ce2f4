# Plays the screens tour in SDL's offscreen window and checks that each of its pictures shows
# something (many colours in the middle). Arguments: MARBLES, CHECKER, SCRIPT, WORK.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MARBLES} --script ${SCRIPT} --save-dir ${WORK}/save WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "marbles exited with ${rc}\n${out}\n${err}")
endif()
foreach(shot catalogue list playing)
  execute_process(COMMAND ${CHECKER} ${WORK}/${shot}.png 540 960 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${shot}.png: ${err}")
  endif()
endforeach()
