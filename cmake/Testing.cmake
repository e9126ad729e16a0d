# ravix_add_test(<name> LABELS <label...> SOURCES <file...> LIBS <target...>)
# One GoogleTest program per call; CTest runs it as one test per program so the
# Wine runs stay cheap. Labels follow the project's test categories; in the Windows
# build every test also gets `wine` and runs under Wine (cmake/WineTesting.cmake).
include(GoogleTest)
if(CMAKE_CROSSCOMPILING AND WIN32)
  include(WineTesting)
endif()

# ravix_test_path(<out-var> <path>): a build-folder path as the test programs see it
# (its Windows form in the Windows build), for test arguments and ENVIRONMENT values.
function(ravix_test_path out path)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    ravix_windows_path(path "${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(ravix_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(output_dir "${CMAKE_BINARY_DIR}/test-output")
  if(CMAKE_CROSSCOMPILING AND WIN32)
    list(APPEND T_LABELS wine)
  endif()
  ravix_test_path(output_dir "${output_dir}")
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "RAVIX_TEST_OUTPUT_DIR=${output_dir};${RAVIX_SANITIZER_TEST_ENVIRONMENT};${T_ENVIRONMENT}")
endfunction()
