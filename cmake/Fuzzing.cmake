# -DRAVIX_FUZZ=ON builds the libFuzzer targets (Clang; with -DRAVIX_SANITIZE=ON for AddressSanitizer
# and UBSan). They are never built by default nor run by ctest (scripts/install-deps.sh fuzz
# installs Clang and its runtime):
#   cmake -G Ninja -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
#         -DRAVIX_SANITIZE=ON -DRAVIX_FUZZ=ON
#   cmake --build build/fuzz --target <target>
#   mkdir corpus && build/fuzz/<folder>/<target> -max_total_time=600 corpus <folder>/fuzz/<seeds>
# The language-pack and key bindings targets write into the application's folders: run them with HOME (APPDATA) set to a
# scratch folder. The XML target wants -max_len=16384 or more, to reach deep nesting. The targets
# that start the framework's GUI (profile, mic profile, bundle import, key bindings) want a
# display: xvfb-run. UBSAN_OPTIONS=halt_on_error=1:suppressions=<checkout>/cmake/ubsan-fuzz-suppressions.txt
# makes undefined behaviour a finding, less the framework's that the file names with its reason.
# LSAN_OPTIONS=suppressions=<checkout>/cmake/lsan-suppressions.txt leaves out what X11 and
# fontconfig keep for the life of the process (a GUI target reports it at exit otherwise).
# docs/fuzzing.md lists the targets and their seed folders.
# Everything in the fuzz build carries the coverage instrumentation the fuzzer steers by.
option(RAVIX_FUZZ "Build the libFuzzer targets (Clang)" OFF)
if(RAVIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RAVIX_FUZZ needs Clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ravix_add_fuzz_target(<name> SOURCES <file...> LIBS <target...> [SEEDS <folder...>] [GUI]): the
# libFuzzer target when RAVIX_FUZZ is on. In every other native build the same sources make
# <name>_seeds, which calls the target's entry point on each file below the seed folders
# (testing/FuzzSeedRunner.cpp), and the CTest test of that name runs it: a seed or an input that
# once broke the target is tried by every test run. GUI: the target starts the framework's GUI
# and wants a display.
function(ravix_add_fuzz_target name)
  cmake_parse_arguments(F "GUI" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(RAVIX_FUZZ)
    add_executable(${name} EXCLUDE_FROM_ALL ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    return()
  endif()
  if(CMAKE_CROSSCOMPILING OR NOT F_SEEDS)
    return()
  endif()
  add_executable(${name}_seeds ${F_SOURCES} "${PROJECT_SOURCE_DIR}/testing/FuzzSeedRunner.cpp")
  target_link_libraries(${name}_seeds PRIVATE ${F_LIBS})
  set(seeds "")
  foreach(folder IN LISTS F_SEEDS)
    get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND seeds "${folder}")
  endforeach()
  set(labels unit)
  if(F_GUI)
    set(labels gui)
  endif()
  add_test(NAME ${name}_seeds COMMAND ${name}_seeds ${seeds})
  set_tests_properties(${name}_seeds PROPERTIES LABELS "${labels}" TIMEOUT 300
    ENVIRONMENT "${RAVIX_SANITIZER_TEST_ENVIRONMENT}")
endfunction()
