# Runs marbles in a given environment and checks its exit status and that stderr names what
# happened. Arguments: MARBLES, WORK, ENVS (k=v;...), ARGS (extra flags, ;-separated),
# EXPECT_OK (ON: exit 0, OFF: non-zero), EXPECT (a fragment of stderr).
string(REPLACE "|" ";" ARGS "${ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/set_envs.cmake)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${MARBLES} --frames 5 --save-dir ${WORK}/save ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(EXPECT_OK AND NOT rc EQUAL 0)
  message(FATAL_ERROR "marbles exited with ${rc}\n${out}\n${err}")
elseif(NOT EXPECT_OK AND rc EQUAL 0)
  message(FATAL_ERROR "expected a failure, marbles exited with 0\n${out}\n${err}")
endif()
string(FIND "${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "stderr does not say \"${EXPECT}\":\n${err}")
endif()
message("marbles said: ${err}")
