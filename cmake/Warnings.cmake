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
if(MORLAN_SANITIZE)
  target_compile_options(morlan_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(morlan_options INTERFACE -fsanitize=address,undefined)
endif()
if(MORLAN_HARDEN)
  target_compile_options(morlan_options INTERFACE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
endif()

# Every target compiles with the thread flag that gRPC's targets add (it
# defines _REENTRANT), so one precompiled header serves targets with and
# without gRPC.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  target_compile_options(morlan_options INTERFACE -pthread)
endif()
