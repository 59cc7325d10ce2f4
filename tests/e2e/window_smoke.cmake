# Runs the real program in SDL's offscreen window (Mesa's EGL, no X server, no sound card):
# a few hundred frames of a model colouring itself, then a screenshot that must show a
# picture. Arguments: MARBLES, CHECKER, WORK, MODEL (CATEGORY/MODEL).
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MARBLES} --autoplay ${MODEL} --frames 300 --screenshot ${WORK}/shot.png --save-dir ${WORK}/save
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "marbles exited with ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND ${CHECKER} ${WORK}/shot.png 540 960 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot check failed\n${err}")
endif()
