# ravix_add_test(<name> LABELS <label...> SOURCES <file...> LIBS <target...>)
# One GoogleTest program per call; natively CTest runs each case as a test of its own, under
# Wine each program as one test so the Wine runs stay cheap. Labels follow the project's test
# categories; in the Windows build every test also gets `wine` and runs under Wine
# (cmake/WineTesting.cmake). Programs labelled gui take the lock `display` under Wine and run on a
# display of their own natively.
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
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(output_dir "${CMAKE_BINARY_DIR}/test-output")
  ravix_test_path(output_dir "${output_dir}")
  set(environment "RAVIX_TEST_OUTPUT_DIR=${output_dir};${RAVIX_SANITIZER_TEST_ENVIRONMENT};${T_ENVIRONMENT}")
  # Windows of programs running side by side on one display take focus and activation from
  # each other, which Wine's windows (without a window manager) feel: there a gui program runs
  # alone, also in a plain ctest run.
  # Natively each gui program runs on a display of its own instead (cmake/gtest-run.sh).
  set(lock "")
  if("gui" IN_LIST T_LABELS AND CMAKE_CROSSCOMPILING)
    set(lock RESOURCE_LOCK display)
  elseif("gui" IN_LIST T_LABELS)
    string(APPEND environment ";RAVIX_OWN_DISPLAY=1")
  endif()

  if(CMAKE_CROSSCOMPILING AND WIN32)
    # Under Wine one test per program: a process start costs far more there, and a listing of
    # the cases would start every program once more. The program prints its skipped cases.
    list(APPEND T_LABELS wine)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "${environment}" ${lock})
    return()
  endif()

  # Natively every case is also a test of its own, so a skipped case shows as skipped. The
  # program still runs once (the test named after it, cmake/gtest-run.sh) and each case reports
  # its part of that run (cmake/gtest-case.awk, set as the program's emulator, which the case
  # tests run through). A process per case would start the framework, its fonts and images again
  # for every case: several times the run's cost. The cases are listed when ctest starts, again
  # only after the program changed; their properties are set by a file of our own read after the
  # listing, as the listing splits values at ';'.
  set(log "${CMAKE_CURRENT_BINARY_DIR}/${name}.log")
  add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/cmake/gtest-run.sh" "${log}" $<TARGET_FILE:${name}> --gtest_color=no)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${environment}" FIXTURES_SETUP ${name} ${lock})
  find_program(RAVIX_AWK awk REQUIRED)
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR "${RAVIX_AWK}" -f "${PROJECT_SOURCE_DIR}/cmake/gtest-case.awk" "${log}")
  gtest_discover_tests(${name} EXTRA_ARGS --gtest_color=no DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_TYPES NO_PRETTY_VALUES
    TEST_LIST ${name}_CASES)
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(GENERATE OUTPUT "${properties}" CONTENT "if(${name}_CASES)
  set_tests_properties(\${${name}_CASES} PROPERTIES LABELS [==[${T_LABELS}]==] FIXTURES_REQUIRED ${name})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties}")
endfunction()
