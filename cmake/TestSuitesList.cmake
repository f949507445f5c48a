# Run by CTest (see TestSuites.cmake): lists the suites of a GoogleTest
# program and writes one test per suite to `list_file`.
function(morlan_list_suites exe work_dir list_file)
  execute_process(COMMAND "${exe}" --gtest_list_tests
    WORKING_DIRECTORY "${work_dir}"
    TIMEOUT 60
    OUTPUT_VARIABLE _out
    ERROR_VARIABLE _err
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    file(REMOVE "${list_file}")
    message(FATAL_ERROR "Listing the tests of ${exe} failed (${_rc}):\n${_out}\n${_err}")
  endif()
  string(REPLACE ";" "\\;" _out "${_out}")
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_content "")
  foreach(_line IN LISTS _lines)
    # "Suite." or "Prefix/Suite.  # TypeParam = ..."; the cases below it
    # are indented.
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      string(APPEND _content
        "add_test([==[${_suite}]==] [==[${exe}]==] [==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_suite}]==] PROPERTIES WORKING_DIRECTORY [==[${work_dir}]==]"
        " ENVIRONMENT QT_QPA_PLATFORM=offscreen"
        # A suite whose every case skips itself (GTEST_SKIP) is reported as
        # skipped.
        " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.]==])\n")
    endif()
  endforeach()
  file(WRITE "${list_file}" "${_content}")
endfunction()
