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
# The README lists the targets and their seed folders.
# Everything in the fuzz build carries the coverage instrumentation the fuzzer steers by.
option(RAVIX_FUZZ "Build the libFuzzer targets (Clang)" OFF)
if(RAVIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RAVIX_FUZZ needs Clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ravix_add_fuzz_target(<name> SOURCES <file...> LIBS <target...>): only when RAVIX_FUZZ is on.
function(ravix_add_fuzz_target name)
  if(NOT RAVIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()
