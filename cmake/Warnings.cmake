# Project-wide compile settings applied to our own targets (not to generated code).
add_library(morlan_options INTERFACE)
target_compile_options(morlan_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_compile_definitions(morlan_options INTERFACE
  QT_NO_KEYWORDS
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER
  MORLAN_SERVICE_HOST="${MORLAN_SERVICE_HOST}"
  MORLAN_SITE_ORIGIN="${MORLAN_SITE_ORIGIN}"
  MORLAN_APP_VERSION="${PROJECT_VERSION}")
# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer. Of
# UBSan's checks, null, alignment, pointer-overflow and object-size are left
# out: they carry static data at every pointer use that made each test program
# 1.7 GB and its link a minute, while AddressSanitizer reports the same faults
# (a null or wild access, an access past an object) on its own.
if(MORLAN_SANITIZE)
  set(_sanitizers -fsanitize=address,undefined -fno-sanitize=null,alignment,pointer-overflow,object-size)
  target_compile_options(morlan_options INTERFACE ${_sanitizers} -fno-omit-frame-pointer)
  # AddressSanitizer's checks as calls into its runtime rather than inline
  # code: the same faults are found, and the sanitized sources compile in a
  # tenth less time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(morlan_options INTERFACE --param=asan-instrumentation-with-call-threshold=0)
  endif()
  # A target may leave out UBSan's vptr check (MORLAN_NO_VPTR_CHECK): it
  # checks the dynamic type at every call on a polymorphic object, which for
  # code that mostly fills and reads protobuf messages doubles the compile.
  target_compile_options(morlan_options INTERFACE
    $<$<BOOL:$<TARGET_PROPERTY:MORLAN_NO_VPTR_CHECK>>:-fno-sanitize=vptr>)
  target_link_options(morlan_options INTERFACE ${_sanitizers})
  # Every program of this build starts with the same sanitizer options
  # (compiled into the programs only, not into the libraries they link).
  target_sources(morlan_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp>)
  # Its programs and libraries carry the sanitizers' runtime and debug
  # information: GNU gold links them in a third of the default linker's time.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=gold" MORLAN_HAVE_GOLD)
  if(MORLAN_HAVE_GOLD)
    foreach(_kind EXE SHARED MODULE)
      string(APPEND CMAKE_${_kind}_LINKER_FLAGS " -fuse-ld=gold")
    endforeach()
    set(MORLAN_LINKS_WITH_GOLD ON)
  endif()
endif()
if(MORLAN_HARDEN)
  # Fortified calls need optimisation; targets built without it (the test
  # programs of the sanitizer build) set MORLAN_UNOPTIMISED.
  target_compile_options(morlan_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:MORLAN_UNOPTIMISED>>>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong)
endif()

# Every target compiles with the thread flag that gRPC's targets add (it
# defines _REENTRANT), so one precompiled header serves targets with and
# without gRPC.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  target_compile_options(morlan_options INTERFACE -pthread)
endif()
# Position-independent code for the shared libraries (MORLAN_SHARED_LIBS),
# after the thread flag where Qt's targets put it too: a file then compiles
# with the same command line in the static and the shared build.
if(MORLAN_SHARED_LIBS)
  target_compile_options(morlan_options INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-fPIC>)
endif()
