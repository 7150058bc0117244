# tarnsize_gtest(<name> SOURCES <files...> [LIBS <targets...>] [QT_APP])
#   A GoogleTest executable registered with CTest. QT_APP uses the test main that creates a
#   QApplication on the offscreen platform (tests/support/gtest_qt_main.cpp); otherwise gtest_main.
#   Tests run with the build's bin folder as working directory and TARNSIZE_SOURCE_DIR pointing at
#   the source tree (fixtures: ${TARNSIZE_SOURCE_DIR}/tests/...).
#   Test programs are not part of the default build (which makes what the programs need); the target
#   tarnsize_checks builds them, with the benchmarks and the developer tools: README's test command.
if(NOT TARGET tarnsize_checks)
  add_custom_target(tarnsize_checks)
endif()
function(tarnsize_gtest name)
  cmake_parse_arguments(T "QT_APP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  add_dependencies(tarnsize_checks ${name})
  if(T_QT_APP)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gtest_qt_main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest Qt6::Widgets Qt6::Test ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${T_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TARNSIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARNSIZE_BIN_DIR="${TARNSIZE_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${TARNSIZE_BIN_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARNSIZE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
