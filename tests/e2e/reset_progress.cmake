# --reset-progress on a save folder with progress: it says what it removed, the listing then
# shows no progress, and a second reset finds nothing to remove.
# -DMARBLES=<program> -DCONTENT=<content dir> -DSAVE_DIR=<scratch dir>
file(REMOVE_RECURSE "${SAVE_DIR}")
execute_process(COMMAND "${MARBLES}" --reset-progress --save-dir "${SAVE_DIR}"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "nothing to reset")
  message(FATAL_ERROR "an empty folder: rc ${rc}, '${out}'")
endif()
execute_process(COMMAND "${MARBLES}" --headless --autoplay Rainbow_Friends/Green --frames 600 --save-dir "${SAVE_DIR}"
                        --content "${CONTENT}" ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}")
endif()
execute_process(COMMAND "${MARBLES}" --reset-progress --save-dir "${SAVE_DIR}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "removed DataProgressModels" OR NOT out MATCHES "IS_SHOW_RATE set to 0")
  message(FATAL_ERROR "reset: rc ${rc}, '${out}'")
endif()
execute_process(COMMAND "${MARBLES}" --list --save-dir "${SAVE_DIR}" --content "${CONTENT}" OUTPUT_VARIABLE listing)
if(listing MATCHES "Green[^\n]*progress=[1-9]")
  message(FATAL_ERROR "progress survived the reset:\n${listing}")
endif()
execute_process(COMMAND "${MARBLES}" --reset-progress --save-dir "${SAVE_DIR}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "removed nothing")
  message(FATAL_ERROR "second reset: rc ${rc}, '${out}'")
endif()
