# Autoplays the smallest shipped model headless into a fresh save folder and checks that the
# program exits 0 and that the listing then reports the model done.
# -DMARBLES=<program> -DCONTENT=<content dir> -DSAVE_DIR=<scratch dir>
file(REMOVE_RECURSE "${SAVE_DIR}")
execute_process(COMMAND "${MARBLES}" --list --save-dir "${SAVE_DIR}" --content "${CONTENT}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--list failed (${rc})")
endif()
string(REGEX MATCHALL "[A-Za-z_]+/[A-Za-z_]+ parts=[0-9]+ marbles=[0-9]+" lines "${listing}")
set(best "")
set(bestCount 999999999)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([A-Za-z_]+/[A-Za-z_]+) parts=[0-9]+ marbles=([0-9]+)" _ "${line}")
  if(CMAKE_MATCH_2 LESS bestCount)
    set(best "${CMAKE_MATCH_1}")
    set(bestCount "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(best STREQUAL "")
  message(FATAL_ERROR "no model listed:\n${listing}")
endif()
execute_process(COMMAND "${MARBLES}" --headless --autoplay "${best}" --exit-when-done --save-dir "${SAVE_DIR}"
                        --content "${CONTENT}" --log "${SAVE_DIR}/autoplay.log" --stats
                OUTPUT_VARIABLE stats ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay of ${best} exited with ${rc}")
endif()
# --stats: every frame counted, none drawn without a window, percentiles and the slowest frames.
foreach(want "frames: [1-9][0-9]* \\(0 drawn\\)" "own +median [0-9.]+ +p95 [0-9.]+ +p99 [0-9.]+ +p99.9 [0-9.]+ +worst"
             "slowest frames:\n +#[0-9]+ +[0-9.]+ ms \\(own [0-9.]+, render 0.00\\)")
  if(NOT stats MATCHES "${want}")
    message(FATAL_ERROR "--stats output lacks '${want}':\n${stats}")
  endif()
endforeach()
execute_process(COMMAND "${MARBLES}" --list --save-dir "${SAVE_DIR}" --content "${CONTENT}"
                OUTPUT_VARIABLE after)
string(FIND "${after}" "${best} parts=" at)
string(SUBSTRING "${after}" ${at} 200 line)
string(REGEX MATCH "^[^\n]*" line "${line}")
if(NOT line MATCHES "progress=100% done=yes")
  message(FATAL_ERROR "after autoplay: ${line}")
endif()
message(STATUS "${best} (${bestCount} marbles): ${line}")
