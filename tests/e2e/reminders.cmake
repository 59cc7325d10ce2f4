# The reminder plan from the command line: a start writes it, --notifications lists it, and
# --remind shows only what is due now, once. Arguments: MARBLES, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{DBUS_SESSION_BUS_ADDRESS} "unix:path=${WORK}/no-bus")
set(save ${WORK}/save)

execute_process(COMMAND ${MARBLES} --notifications --save-dir ${save}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err MATCHES "no reminder plan")
  message(FATAL_ERROR "without a plan: rc ${rc}, out '${out}', err '${err}'")
endif()

execute_process(COMMAND ${MARBLES} --headless --frames 5 --save-dir ${save}
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}: ${err}")
endif()
execute_process(COMMAND ${MARBLES} --notifications --save-dir ${save}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out TIMEOUT 60)
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(LENGTH lines count)
if(NOT rc EQUAL 0 OR count LESS 76 OR count GREATER 80)
  message(FATAL_ERROR "--notifications gave ${count} lines (rc ${rc}):\n${out}")
endif()
foreach(line ${lines})
  if(NOT line MATCHES "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [0-9-]+ (11|15|18|19|20|22):00\t[a-z_]+_reminders\t[^\t]+\t[^\t]+\n$")
    message(FATAL_ERROR "not a listing line: '${line}'")
  endif()
endforeach()

# A plan with one reminder a minute ago, one long ago and one in an hour.
string(TIMESTAMP now "%s" UTC)
math(EXPR recent "${now} - 60")
math(EXPR later "${now} + 3600")
file(WRITE ${save}/notifications.json "{\"version\":1,\"items\":[
  {\"id\":1,\"deliveryTime\":86400,\"title\":\"Old\",\"body\":\"long ago\",\"group\":\"weekday_reminders\"},
  {\"id\":2,\"deliveryTime\":${recent},\"title\":\"Now\",\"body\":\"due now\",\"group\":\"friday_reminders\"},
  {\"id\":3,\"deliveryTime\":${later},\"title\":\"Later\",\"body\":\"not yet\",\"group\":\"weekend_reminders\"}]}")
execute_process(COMMAND ${MARBLES} --remind --save-dir ${save}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^[A-Za-z]+ [0-9-]+ [0-9:]+\tfriday_reminders\tNow\tdue now\n$")
  message(FATAL_ERROR "--remind: rc ${rc}, out '${out}', err '${err}'")
endif()
if(NOT err MATCHES "printed only")
  message(FATAL_ERROR "--remind without a desktop service should say so: '${err}'")
endif()
execute_process(COMMAND ${MARBLES} --remind --save-dir ${save}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "a second --remind showed again: '${out}'")
endif()
execute_process(COMMAND ${MARBLES} --notifications --save-dir ${save} OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT out MATCHES "^[^\n]+\tLater\tnot yet\n$")
  message(FATAL_ERROR "after --remind only the later reminder is left: '${out}'")
endif()
