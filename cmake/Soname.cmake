# morlan_soname(<var> <library file>): the soname recorded in a shared
# library (libarchive.so -> libarchive.so.13), for libraries the program
# opens itself on first use instead of linking them.
function(morlan_soname var library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${library}" OUTPUT_VARIABLE _headers RESULT_VARIABLE _failed)
  string(REGEX MATCH "SONAME +([^ \n]+)" _match "${_headers}")
  if(_failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "No soname found in ${library}")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
