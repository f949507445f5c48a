# The client loads these libraries where they are first used, never at
# start: none of them may be among the libraries its executable needs.
#   cmake -DCLIENT=<morlan_client> -P libraries_on_demand.cmake
execute_process(COMMAND readelf -d "${CLIENT}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf could not read ${CLIENT}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "no needed libraries found in ${CLIENT}")
endif()
foreach(library libarchive libxlsxwriter libQt6WebEngine libQt6Pdf)
  if(needed MATCHES "\\[${library}[.-]")
    message(FATAL_ERROR "${CLIENT} loads ${library} at start")
  endif()
endforeach()
