include(${CMAKE_CURRENT_LIST_DIR}/UnitySkip.cmake)

# morlan_unity(target): compiles <target>'s sources in batches when
# MORLAN_UNITY is on; the files of MORLAN_UNITY_SKIP (paths from the source
# root) are compiled alone.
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
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  foreach(_s IN LISTS _sources)
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${_dir})
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_abs})
    if(_rel IN_LIST MORLAN_UNITY_SKIP)
      set_source_files_properties(${_abs} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # The sanitizer options (cmake/Warnings.cmake) are compiled into every
  # target and defined once per program: inside a library's batch they would
  # be linked in with the batch's other code and clash with the program's own.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
