# moc reads each header a moc'ed header includes, to learn the classes and
# macros declared there, and AUTOMOC hands it the compiler's own include
# directories too: behind every Qt header it then read the standard library's
# headers as well. Those declare no Qt class, and moc's output was the same
# for all of the program's headers without them, at 40 % of the CPU time
# (48 s instead of 121 s for 261 headers). Where a POSIX shell runs the build,
# the project's libraries run moc through a wrapper that drops them.
set(MORLAN_MOC_WRAPPER "")
if(CMAKE_HOST_UNIX AND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  get_target_property(MORLAN_MOC Qt6::moc LOCATION)
  set(MORLAN_MOC_DROPPED "")
  foreach(_dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND MORLAN_MOC_DROPPED "\"-I${_dir}\"")
  endforeach()
  list(JOIN MORLAN_MOC_DROPPED "|" MORLAN_MOC_DROPPED)
  set(MORLAN_MOC_WRAPPER ${PROJECT_BINARY_DIR}/moc_without_system_headers.sh)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_without_system_headers.sh.in ${MORLAN_MOC_WRAPPER}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# morlan_moc(target): <target>'s headers are moc'ed through the wrapper.
function(morlan_moc target)
  if(MORLAN_MOC_WRAPPER)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${MORLAN_MOC_WRAPPER})
  endif()
endfunction()
