# The command line as a user meets it: a wrong flag or value is one line naming the flag and what
# it accepts, with exit code 2; developer lines stay off the console but reach the log file; with
# no display and no --headless the program says so and stops instead of running unseen.
# Arguments: MARBLES, CONTENT, WORK.
file(REMOVE_RECURSE ${WORK})

# flag arguments (|-separated) -> a fragment the one line must hold
set(cases
  "--frames|-3=--frames: expects a whole number, 0 or more"
  "--frames|abc=--frames: expects a whole number, 0 or more"
  "--seed|x1=--seed: expects a whole number, 0 or more"
  "--bogus=--bogus"
  "--frames=--frames"
  "--script|${WORK}/no_such.script=--script")
foreach(c IN LISTS cases)
  string(FIND "${c}" "=" eq)
  string(SUBSTRING "${c}" 0 ${eq} args)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${c}" ${from} -1 want)
  string(REPLACE "|" ";" args "${args}")
  execute_process(COMMAND ${MARBLES} --headless ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 30)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "'${args}' exited with ${rc}, not 2:\n${err}")
  endif()
  string(REGEX REPLACE "\n$" "" err "${err}")
  if(err MATCHES "\n" OR NOT err MATCHES "^marbles: ")
    message(FATAL_ERROR "'${args}' did not say one line:\n${err}")
  endif()
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${args}' does not say \"${want}\": ${err}")
  endif()
  if(err MATCHES "[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]")
    message(FATAL_ERROR "'${args}' prints a number no one can read: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${MARBLES} --help RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--help exited with ${rc}")
endif()

# Developer lines: in the log file, not on the console.
execute_process(COMMAND ${MARBLES} --headless --autoplay Rainbow_Friends/Purple --exit-when-done
                        --content ${CONTENT} --save-dir ${WORK}/save --log ${WORK}/run.log
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}\n${err}")
endif()
file(READ ${WORK}/run.log logged)
foreach(line "model nay done: False" "da vao day roi nhe")
  string(FIND "${err}${out}" "${line}" onConsole)
  string(FIND "${logged}" "${line}" inFile)
  if(NOT onConsole EQUAL -1)
    message(FATAL_ERROR "\"${line}\" is on the console")
  endif()
  if(inFile EQUAL -1)
    message(FATAL_ERROR "\"${line}\" is missing from the log file")
  endif()
endforeach()

# No display and no --headless.
if(DESKTOP)
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
  unset(ENV{SDL_VIDEODRIVER})
  set(ENV{SDL_AUDIODRIVER} dummy)
  execute_process(COMMAND ${MARBLES} --frames 600 --content ${CONTENT} --save-dir ${WORK}/nodisplay
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(rc EQUAL 0)
    message(FATAL_ERROR "ran with no display and no --headless:\n${err}")
  endif()
  string(FIND "${err}" "no display" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "does not say there is no display:\n${err}")
  endif()
endif()
