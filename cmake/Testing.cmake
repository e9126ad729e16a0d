# ravix_add_test(<name> LABELS <label...> SOURCES <file...> LIBS <target...>)
# One GoogleTest program per call; CTest runs it as one test per program so the
# Wine runs stay cheap. Labels follow the project's test categories.
include(GoogleTest)

function(ravix_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "RAVIX_TEST_OUTPUT_DIR=${CMAKE_BINARY_DIR}/test-output;${T_ENVIRONMENT}")
endfunction()
