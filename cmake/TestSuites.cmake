# morlan_discover_suites(target): one CTest test per GoogleTest suite of a
# test program, run as `program --gtest_filter=Suite.*`. The suites are
# listed when CTest runs, from the program as built (as gtest_discover_tests
# does in its PRE_TEST mode).
#
# A suite's cases share one process: a test program of the sanitizer build
# loads some 150 libraries, and starting it took most of the suite's time
# when every case was a process of its own.
function(morlan_discover_suites target)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(_exe "$<TARGET_FILE:${target}>")
  set(_script "${PROJECT_SOURCE_DIR}/cmake/TestSuitesList.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"if(EXISTS [==[${_exe}]==])
  if(NOT EXISTS [==[${_list}]==] OR
     NOT [==[${_list}]==] IS_NEWER_THAN [==[${_exe}]==] OR
     NOT [==[${_list}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT [==[${_list}]==] IS_NEWER_THAN [==[${_script}]==])
    include([==[${_script}]==])
    morlan_list_suites([==[${_exe}]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${_list}]==])
  endif()
  include([==[${_list}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
