# Run by CTest (see TestSuites.cmake): lists the suites of a GoogleTest
# program and writes one test per suite to `list_file`, named
# `<program>.<suite>`, so two programs may have suites of one name.
function(morlan_list_suites exe work_dir list_file)
  get_filename_component(_program "${exe}" NAME)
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
      set(_test "${_program}.${_suite}")
      string(APPEND _content
        "add_test([==[${_test}]==] [==[${exe}]==] [==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_test}]==] PROPERTIES WORKING_DIRECTORY [==[${work_dir}]==]"
        " ENVIRONMENT QT_QPA_PLATFORM=offscreen"
        # A suite whose every case skips itself (GTEST_SKIP) is reported as
        # skipped.
        " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.]==])\n")
    endif()
  endforeach()
  file(WRITE "${list_file}" "${_content}")
endfunction()
