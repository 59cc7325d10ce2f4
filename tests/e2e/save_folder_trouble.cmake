# A save folder on a file system that is full or read-only: the game plays in memory, says why
# and exits non-zero; --list still shows what is stored; nothing half-made is left behind.
# The file systems are small tmpfs mounts in a private mount namespace (unshare), so the test
# needs no privileges and leaves nothing mounted; where namespaces are not allowed it is skipped.
# Arguments: MARBLES, SEED (the seeding helper), CONTENT, WORK, UNSHARE; INSIDE=ON when re-run
# inside the namespace.
if(NOT INSIDE)
  execute_process(COMMAND ${UNSHARE} -rm true RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message("mount namespaces are not available here; skipped")
    return()
  endif()
  execute_process(COMMAND ${UNSHARE} -rm ${CMAKE_COMMAND} -DINSIDE=ON -DMARBLES=${MARBLES} -DSEED=${SEED}
                          -DCONTENT=${CONTENT} -DWORK=${WORK} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the checks inside the mount namespace failed (${rc})")
  endif()
  return()
endif()

function(mount_small dir options)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND mount -t tmpfs -o ${options} none ${dir} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot mount a tmpfs on ${dir}: ${err}")
  endif()
endfunction()

# Runs marbles; sets rc, out, err in the caller.
macro(run_marbles)
  execute_process(COMMAND ${MARBLES} ${ARGN} --content ${CONTENT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
endmacro()

function(expect_said text)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr does not say \"${text}\":\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})

# A first start on a full disk: played in memory, told, exit 1, no half-made store left.
mount_small(${WORK}/full "size=256k")
execute_process(COMMAND dd if=/dev/zero of=${WORK}/full/filler bs=4096 OUTPUT_QUIET ERROR_QUIET)
run_marbles(--headless --frames 30 --save-dir ${WORK}/full/save --log ${WORK}/full.log)
if(rc EQUAL 0)
  message(FATAL_ERROR "a run that saved nothing exited 0\n${err}")
endif()
expect_said("progress is kept in memory only")
expect_said("progress could not be saved: the disk is full")
file(GLOB left ${WORK}/full/save/save.db*)
if(left)
  message(FATAL_ERROR "a failed first start left ${left}")
endif()

# The disk fills during play: the opened model's first write fails, the run exits 1; once
# there is room again the store is whole and still usable.
file(REMOVE ${WORK}/full/filler)
run_marbles(--headless --frames 10 --save-dir ${WORK}/full/save)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a start with room to save exited ${rc}\n${err}")
endif()
execute_process(COMMAND dd if=/dev/zero of=${WORK}/full/filler bs=4096 OUTPUT_QUIET ERROR_QUIET)
run_marbles(--headless --autoplay Vehicle/Car --frames 120 --save-dir ${WORK}/full/save)
if(rc EQUAL 0)
  message(FATAL_ERROR "a run whose saves failed exited 0\n${err}")
endif()
expect_said("progress could not be saved: the disk is full")
file(REMOVE ${WORK}/full/filler)
run_marbles(--list --save-dir ${WORK}/full/save)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Vehicle/Car [^\n]* progress=0% done=no")
  message(FATAL_ERROR "after the disk was freed, --list said (${rc}):\n${out}\n${err}")
endif()

# A read-only folder with saved progress: --list shows it; the game plays in memory, says so
# and exits 1.
mount_small(${WORK}/ro "size=4m")
execute_process(COMMAND ${SEED} ${CONTENT} ${WORK}/ro/save RESULT_VARIABLE rc OUTPUT_VARIABLE seeded)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "seeding the record failed (${rc})")
endif()
string(REGEX REPLACE "\n.*" "" half "${seeded}")
execute_process(COMMAND mount -o remount,ro ${WORK}/ro RESULT_VARIABLE rc ERROR_VARIABLE why)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot make ${WORK}/ro read-only: ${why}")
endif()
run_marbles(--list --save-dir ${WORK}/ro/save)
if(NOT rc EQUAL 0 OR NOT out MATCHES "(^|\n)${half} [^\n]* progress=50% done=no\n")
  message(FATAL_ERROR "--list on a read-only folder should show ${half} at 50% (${rc}):\n${out}\n${err}")
endif()
run_marbles(--headless --frames 30 --save-dir ${WORK}/ro/save)
if(rc EQUAL 0)
  message(FATAL_ERROR "a run on a read-only folder exited 0\n${err}")
endif()
expect_said("progress is kept in memory only")
expect_said("progress could not be saved: the save folder is read-only")
message("full and read-only save folders: as expected")
