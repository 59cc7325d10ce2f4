# The find-the-rest hint from the HUD's button: a record seeded with one marble of the
# selected colour left, out of sight. A tap finds nothing to reach; after the hint the model
# has turned, that very marble pulses, and a tap colours it, finishing the colour.
# Arguments: MARBLES, SEED (the seeding helper), CONTENT, SCRIPTS, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Each run starts from its own freshly seeded save folder.
function(seed folder)
  execute_process(COMMAND ${SEED} ${CONTENT} ${WORK}/${folder} Vehicle/Car
                  RESULT_VARIABLE rc OUTPUT_VARIABLE seeded ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT seeded MATCHES "colour ([0-9]+) marble ([0-9]+)")
    message(FATAL_ERROR "seeding the record failed (${rc}): ${seeded}${err}")
  endif()
  set(colour ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(marble ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

seed(unaided)
execute_process(COMMAND ${MARBLES} --headless --content ${CONTENT} --save-dir ${WORK}/unaided
                        --script ${SCRIPTS}/hidden_marble.script
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 3 OR NOT err MATCHES "tap_marble: 1 uncoloured marbles of the selected colour, none visible")
  message(FATAL_ERROR "the left marble is not out of sight (exit ${rc}):\n${err}")
endif()

seed(hinted)
execute_process(COMMAND ${MARBLES} --headless --content ${CONTENT} --save-dir ${WORK}/hinted
                        --script ${SCRIPTS}/find_rest_hint.script
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "find_rest_hint.script exited with ${rc}:\n${err}")
endif()

file(READ ${WORK}/hint.json hint)
string(JSON selected GET "${hint}" session selectedColour)
string(JSON pulsing GET "${hint}" session hint pulsing)
if(NOT selected EQUAL colour OR NOT pulsing EQUAL marble)
  message(FATAL_ERROR "expected marble ${marble} of colour ${colour} to pulse, found marble ${pulsing} of colour ${selected}")
endif()
file(READ ${WORK}/after.json after)
string(JSON selected GET "${after}" session selectedColour)
if(selected EQUAL colour)
  message(FATAL_ERROR "colour ${colour} is still selected after its last marble was tapped")
endif()
