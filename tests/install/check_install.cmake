# Installs BUILD_DIR into PREFIX and checks what a desktop needs of it: the
# desktop entry names a command that starts the installed client, the
# client finds its libraries and assets beside itself, and the entry's icon
# is there. desktop-file-validate, where installed, reads the entry too.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(home ${PREFIX}/${LIBDIR}/morlan)
set(entry ${PREFIX}/${DATADIR}/applications/morlan-client.desktop)
foreach(f ${entry} ${home}/morlan_client ${home}/libmorlan_screens_pdf_view.so
    ${home}/libmorlan_screens_oauth_window.so ${home}/assets/lang/1_general_tr.json
    ${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/morlan-client.svg)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(STRINGS ${entry} exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=" "" command "${exec}")
if(NOT command STREQUAL "${PREFIX}/${BINDIR}/morlan-client")
  message(FATAL_ERROR "the entry starts '${command}', not ${PREFIX}/${BINDIR}/morlan-client")
endif()
file(REAL_PATH ${command} target)
file(REAL_PATH ${home}/morlan_client client)
if(NOT target STREQUAL client)
  message(FATAL_ERROR "${command} leads to '${target}', not to the installed client")
endif()

execute_process(COMMAND ldd ${client} OUTPUT_VARIABLE libraries)
if(libraries MATCHES "([^\n]*not found)")
  message(FATAL_ERROR "the installed client misses a library: ${CMAKE_MATCH_1}")
endif()

find_program(validate desktop-file-validate)
if(validate)
  execute_process(COMMAND ${validate} ${entry} RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(invalid OR said MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
  endif()
endif()
