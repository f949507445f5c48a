# morlan_unity(target): compiles <target>'s sources in batches when
# MORLAN_UNITY is on. Every source of a target may share a batch with any
# other, so no two of them define the same file-local name, and a macro a
# source defines is undefined at its end.
function(morlan_unity target)
  if(NOT MORLAN_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MORLAN_UNITY_BATCH})
  # A file of a batch is an included file to the compiler, which then warns
  # of every test class built on a fixture from the file's anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # The sanitizer options (cmake/Warnings.cmake) are compiled into every
  # target and defined once per program: inside a library's batch they would
  # be linked in with the batch's other code and clash with the program's own.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
