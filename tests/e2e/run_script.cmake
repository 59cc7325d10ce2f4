# Plays a script with the real program and checks how it ended. Arguments: MARBLES, SCRIPT,
# WORK (emptied first; the script runs there, so relative dump paths land in it), EXIT (the
# exit code wanted), EXPECT (a fragment stderr must hold, optional), ARGS (extra flags,
# |-separated), KEEP_SAVE (ON: a save folder is seeded first and must come out byte for byte
# the same), CHECK (a file the script writes, optional, which must exist afterwards), ENVS
# (k=v|..., optional), BEFORE (a script played first on the same save folder, which must
# succeed: the game quits in between, as when a player closes it and comes back).
string(REPLACE "|" ";" ARGS "${ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/set_envs.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(save ${WORK}/save)
if(KEEP_SAVE)
  file(MAKE_DIRECTORY ${save})
  file(WRITE ${save}/marker.bin "left by the game before the script ran")
  file(GLOB_RECURSE before RELATIVE ${save} ${save}/*)
  set(sums "")
  foreach(f ${before})
    file(SHA256 ${save}/${f} h)
    list(APPEND sums "${f}=${h}")
  endforeach()
endif()
if(BEFORE)
  execute_process(COMMAND ${MARBLES} --script ${BEFORE} --save-dir ${save} ${ARGS}
                  WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the first script exited with ${rc}\n${out}\n${err}")
  endif()
endif()
execute_process(COMMAND ${MARBLES} --script ${SCRIPT} --save-dir ${save} ${ARGS}
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "marbles exited with ${rc}, wanted ${EXIT}\n${out}\n${err}")
endif()
if(EXPECT)
  string(FIND "${err}" "${EXPECT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr does not say \"${EXPECT}\":\n${err}")
  endif()
endif()
if(KEEP_SAVE)
  file(GLOB_RECURSE after RELATIVE ${save} ${save}/*)
  set(sumsAfter "")
  foreach(f ${after})
    file(SHA256 ${save}/${f} h)
    list(APPEND sumsAfter "${f}=${h}")
  endforeach()
  if(NOT "${sums}" STREQUAL "${sumsAfter}")
    message(FATAL_ERROR "the save folder changed:\nbefore: ${sums}\nafter:  ${sumsAfter}")
  endif()
endif()
if(CHECK AND NOT EXISTS ${WORK}/${CHECK})
  message(FATAL_ERROR "the script wrote no ${CHECK}\n${err}")
endif()
message("marbles said: ${err}")
