# Precompiled headers, shared by kind. Parsing Qt Widgets, gtest and the gRPC
# runtime dominates most compile steps, so each kind's headers are compiled
# once, in a host target of their own, and every library (morlan_library) and
# test executable (morlan_add_test) reuses that result.
#
# GCC only takes a precompiled header when the macros defined while it was
# made are defined the same way where it is used (extra macros are fine as
# long as the headers never test them). So the hosts link only what the
# headers need, never Qt6::Test (it defines the per-folder
# QT_TESTCASE_BUILDDIR), and QtTest headers stay out of the lists. A header
# that cannot be used falls back to plain inclusion (-Winvalid-pch says so):
# slower, never wrong.
#
# Configure with -DMORLAN_PCH=OFF to check that every file includes what it
# uses (with the headers force-included, a missing include goes unnoticed).
option(MORLAN_PCH "Precompile the common Qt, gtest and gRPC headers" ON)

set(_morlan_pch_core
  <algorithm> <exception> <functional> <memory> <optional> <stdexcept> <utility>
  <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
  <QList> <QLoggingCategory> <QMap> <QObject> <QPointer> <QSet> <QString>
  <QStringList> <QVariant> <QCoroTask>)
set(_morlan_pch_data ${_morlan_pch_core}
  <google/protobuf/message.h> <google/protobuf/generated_message_reflection.h>
  <google/protobuf/repeated_field.h> <google/protobuf/timestamp.pb.h>
  <grpcpp/channel.h> <grpcpp/client_context.h> <grpcpp/support/status.h>
  <grpcpp/impl/codegen/client_callback.h> <grpcpp/impl/codegen/proto_utils.h>
  <grpcpp/impl/codegen/stub_options.h>)
set(_morlan_pch_widgets ${_morlan_pch_core}
  <QApplication> <QCheckBox> <QColor> <QDialog> <QEvent> <QFont> <QFrame>
  <QHBoxLayout> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath>
  <QPlainTextEdit> <QPushButton> <QScrollArea> <QScrollBar> <QStackedWidget>
  <QStyle> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
set(_morlan_pch_test ${_morlan_pch_widgets}
  <map> <string> <vector> <gtest/gtest.h> <gmock/gmock.h> <QDir> <QFile> <QTemporaryDir>
  ${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h)
# The local test service (no Qt, no position-independent code: it makes its
# own header).
set(_morlan_pch_service
  <algorithm> <chrono> <functional> <map> <memory> <mutex> <optional> <string> <vector>
  <google/protobuf/message.h> <google/protobuf/generated_message_reflection.h>
  <google/protobuf/repeated_field.h> <google/protobuf/util/time_util.h>
  <grpcpp/grpcpp.h> <grpcpp/impl/codegen/server_callback_handlers.h>)

# morlan_test_code_flags(target): the tests' own code in the sanitizer build
# compiles without optimisation (as fast to build as -Og there); the
# libraries under test keep their flags, and the test programs' header host
# matches the programs.
function(morlan_test_code_flags target)
  if(MORLAN_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
    set_target_properties(${target} PROPERTIES MORLAN_UNOPTIMISED ON)
  endif()
endfunction()

# _morlan_pch_host(kind LIBS ...): the target morlan_pch_<kind> that makes the
# header of <kind> with the compile settings of its users.
function(_morlan_pch_host kind)
  cmake_parse_arguments(H "" "" "LIBS" ${ARGN})
  add_library(morlan_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_host.cpp)
  set_target_properties(morlan_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_link_libraries(morlan_pch_${kind} PRIVATE morlan_options ${H_LIBS})
  target_precompile_headers(morlan_pch_${kind} PRIVATE ${_morlan_pch_${kind}})
  # ccache would hash the whole header (100-200 MB) for every file that uses
  # it; with CCACHE_PCH_EXTSUM (cmake/Ccache.cmake) it hashes this checksum
  # beside it, written once each time the header changes.
  if(MORLAN_PCH_SUM)
    set(_gch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/morlan_pch_${kind}.dir/cmake_pch.hxx.gch)
    add_custom_command(OUTPUT ${_gch}.sum
      COMMAND ${CMAKE_COMMAND} -DIN=${_gch} -DOUT=${_gch}.sum -P ${PROJECT_SOURCE_DIR}/cmake/PchSum.cmake
      DEPENDS ${_gch} morlan_pch_${kind} VERBATIM)
    add_custom_target(morlan_pch_${kind}_sum DEPENDS ${_gch}.sum)
  endif()
endfunction()

# The checksums only serve ccache, with GCC's header files and one
# configuration per build folder (where the header's path is known).
set(MORLAN_PCH_SUM OFF)
if(MORLAN_PCH AND CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CONFIGURATION_TYPES)
  set(MORLAN_PCH_SUM ON)
endif()

if(MORLAN_PCH)
  _morlan_pch_host(core LIBS Qt6::Core QCoro6::Core)
  _morlan_pch_host(data LIBS Qt6::Core QCoro6::Core gRPC::grpc++ protobuf::libprotobuf)
  _morlan_pch_host(widgets LIBS Qt6::Widgets QCoro6::Core)
  if(MORLAN_BUILD_TESTS)
    find_package(GTest REQUIRED)
    _morlan_pch_host(test LIBS Qt6::Widgets QCoro6::Core GTest::gtest GTest::gmock)
    morlan_test_code_flags(morlan_pch_test)
  endif()
endif()

# morlan_use_pch(target kind): <target> reuses the headers of <kind>
# (core, data, widgets or test).
function(morlan_use_pch target kind)
  if(MORLAN_PCH)
    target_precompile_headers(${target} REUSE_FROM morlan_pch_${kind})
    # Loading a header of 100-200 MB costs seconds: the small files every
    # program carries compile without it.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(MORLAN_PCH_SUM)
      add_dependencies(${target} morlan_pch_${kind}_sum)
    endif()
  endif()
endfunction()

# morlan_own_pch(target kind): <target> makes the headers of <kind> itself
# (for a target whose settings match no host).
function(morlan_own_pch target kind)
  if(MORLAN_PCH)
    target_precompile_headers(${target} PRIVATE ${_morlan_pch_${kind}})
  endif()
endfunction()
