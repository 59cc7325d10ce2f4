# marbles --import / --remove-model / --export from the command line: a sample voxel file
# becomes a listed model, bad files are refused with one line and exit 2 leaving the list
# alone, and a coloured model becomes a GIF and a PNG.
# Arguments: MARBLES, CONTENT, SAMPLE (a .vox), SCRIPTS (the e2e scripts folder), WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(common --content ${CONTENT} --save-dir ${WORK}/save)

function(run expected)
  execute_process(COMMAND ${MARBLES} ${common} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc EQUAL ${expected})
    message(FATAL_ERROR "marbles ${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected '${pattern}' in:\n${text}")
  endif()
endfunction()

run(0 --import ${SAMPLE} --name Toadstool)
expect_in("${out}" "imported My_Models/Toadstool parts=3 marbles=[0-9]+ colours=[0-9]+")
run(0 --list)
expect_in("${out}" "\nMy_Models/Toadstool parts=3 marbles=[0-9]+ colours=[0-9]+ progress=0% done=no\n$")

# The same name again, a truncated file and a file of another kind: exit 2, one line each.
run(2 --import ${SAMPLE} --name Toadstool)
expect_in("${err}" "already there")
execute_process(COMMAND head -c 300 ${SAMPLE} OUTPUT_FILE ${WORK}/cut.vox)
run(2 --import ${WORK}/cut.vox)
expect_in("${err}" "^marbles: [^\n]*cut.vox: chunk MAIN at byte 8: its children size [0-9]+ runs past the end [^\n]*\n$")
file(WRITE ${WORK}/text.vox "hello")
run(2 --import ${WORK}/text.vox)
expect_in("${err}" "chunk VOX at byte 0: not a voxel file")
file(GLOB models LIST_DIRECTORIES true ${WORK}/save/My_Models/*)
list(LENGTH models count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "bad imports left something in My_Models: ${models}")
endif()

run(2 --export My_Models/Toadstool ${WORK}/t.gif)
expect_in("${err}" "has not been coloured yet")
# The player reaches it through the screens.
run(0 --headless --script ${SCRIPTS}/open_my_model.script)
# Coloured to the end by auto-fill; a later run reads it back as done, and can film it.
run(0 --headless --autoplay My_Models/Toadstool --exit-when-done)
run(0 --list)
expect_in("${out}" "\nMy_Models/Toadstool parts=3 marbles=[0-9]+ colours=[0-9]+ progress=100% done=yes\n$")
run(0 --export My_Models/Toadstool ${WORK}/toadstool.gif)
expect_in("${out}" "exported [^\n]*toadstool.gif \\(80 frames")
# Share on the finished model: the desktop names no pictures folder here, so the film and its
# still go to the save folder; quitting waits for the film.
file(MAKE_DIRECTORY ${WORK}/home)
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_CONFIG_HOME=${WORK}/home/.config
                        ${MARBLES} ${common} --headless --script ${SCRIPTS}/share_finished.script
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "share script: exit ${rc}\n${out}\n${err}")
endif()
file(GLOB films ${WORK}/save/marbles-Toadstool-*.gif)
file(GLOB stills ${WORK}/save/marbles-Toadstool-*.png)
list(LENGTH films nfilms)
list(LENGTH stills nstills)
if(NOT nfilms EQUAL 1 OR NOT nstills EQUAL 1)
  message(FATAL_ERROR "Share left ${nfilms} GIF(s) and ${nstills} PNG(s) in the save folder\n${out}\n${err}")
endif()
run(0 --remove-model Toadstool)
run(0 --list)
if(out MATCHES "My_Models")
  message(FATAL_ERROR "removed model still listed:\n${out}")
endif()
run(2 --remove-model Toadstool)
expect_in("${err}" "no model named Toadstool")

# A finished shipped model: the GIF and the still land where asked; a folder that is not
# there is reported.
run(0 --headless --autoplay Rainbow_Friends/Green --exit-when-done)
run(0 --export Rainbow_Friends/Green ${WORK}/green.gif)
expect_in("${out}" "exported [^\n]*green.gif \\(80 frames, [0-9]+ bytes")
foreach(f green.gif green.png)
  if(NOT EXISTS ${WORK}/${f})
    message(FATAL_ERROR "--export wrote no ${f}")
  endif()
endforeach()
file(READ ${WORK}/green.gif magic LIMIT 6 HEX)
if(NOT magic STREQUAL "474946383961")  # GIF89a
  message(FATAL_ERROR "green.gif does not start as a GIF: ${magic}")
endif()
# A folder that cannot be made: its "parent" is a file.
run(1 --export Rainbow_Friends/Green ${WORK}/green.png/green.gif)
expect_in("${err}" "cannot write")
run(2 --export Vehicle/Bicycle ${WORK}/x.gif)
expect_in("${err}" "no model Vehicle/Bicycle")
