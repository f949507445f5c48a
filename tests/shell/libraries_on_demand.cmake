# The client loads these libraries where they are first used, never at
# start: none of them may be among the libraries loaded with its executable,
# directly or through the libraries it links (the project's own libraries
# are shared in the sanitizer build).
#   cmake -DCLIENT=<morlan_client> -P libraries_on_demand.cmake
execute_process(COMMAND ldd "${CLIENT}" OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
if(failed OR NOT loaded MATCHES "=>")
  message(FATAL_ERROR "ldd could not list the libraries of ${CLIENT}")
endif()
if(loaded MATCHES "not found")
  message(FATAL_ERROR "${CLIENT} needs a library that is not found:\n${loaded}")
endif()
foreach(library libarchive libxlsxwriter libQt6WebEngine libQt6Pdf)
  if(loaded MATCHES "(^|[ \t\n/])${library}[.-]")
    message(FATAL_ERROR "${CLIENT} loads ${library} at start")
  endif()
endforeach()
