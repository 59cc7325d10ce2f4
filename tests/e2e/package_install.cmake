# Installs the build into a temporary root and checks it as a desktop would: the files in
# their freedesktop places, the desktop entry and the AppStream metadata through Debian's
# validators, and the installed program finding its own content; then the Debian package:
# its dependencies and that, unpacked, it holds the same files and runs.
# Arguments: BUILD (the build folder), APP_ID, WORK.
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/root)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " what)
    message(FATAL_ERROR "${what} exited with ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(ENV{DESTDIR} ${root})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix /usr)
unset(ENV{DESTDIR})

set(expected
  usr/bin/marbles
  usr/share/applications/${APP_ID}.desktop
  usr/share/metainfo/${APP_ID}.metainfo.xml
  usr/share/marbles/Data/Catergory.json
  usr/share/marbles/Data/DataAsset.json)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
file(GLOB_RECURSE left_behind RELATIVE ${root} ${root}/usr/share/marbles/src/* ${root}/usr/share/marbles/.*)
if(left_behind)
  message(FATAL_ERROR "the install carries authoring files: ${left_behind}")
endif()

run(desktop-file-validate ${root}/usr/share/applications/${APP_ID}.desktop)
if(out MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate complains:\n${out}")
endif()
run(appstreamcli validate --no-net --explain ${root}/usr/share/metainfo/${APP_ID}.metainfo.xml)

# The installed program, with no --content and a home of its own, lists the installed models
# and names the installed content as its default.
function(check_installed_program prefix label)
  set(ENV{HOME} ${WORK}/home-${label})
  unset(ENV{XDG_DATA_HOME})
  run(${prefix}/bin/marbles --headless --list)
  string(REGEX MATCHALL "[^\n]+ parts=[0-9]+ marbles=[0-9]+" models "${out}")
  list(LENGTH models count)
  if(count LESS 20)
    message(FATAL_ERROR "the ${label} program lists ${count} models:\n${out}")
  endif()
  run(${prefix}/bin/marbles --help)
  string(FIND "${out}" "${prefix}/share/marbles" at)
  if(at LESS 0)
    message(FATAL_ERROR "the ${label} program does not default to its own content:\n${out}")
  endif()
endfunction()
check_installed_program(${root}/usr installed)

run(cpack --config ${BUILD}/CPackConfig.cmake -B ${WORK}/package)
file(GLOB debs ${WORK}/package/marbles_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${debs}")
endif()
run(dpkg-deb --field ${debs} Depends)
foreach(dep libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libsqlite3-0 fonts-dejavu-core)
  if(NOT out MATCHES "(^|, )${dep}( |,|\n|$)")
    message(FATAL_ERROR "the package does not depend on ${dep}: ${out}")
  endif()
endforeach()
run(dpkg-deb --extract ${debs} ${WORK}/unpacked)
foreach(f ${expected})
  if(NOT EXISTS ${WORK}/unpacked/${f})
    message(FATAL_ERROR "the package has no ${f}")
  endif()
endforeach()
check_installed_program(${WORK}/unpacked/usr unpacked)
