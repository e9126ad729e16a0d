# ravix_add_benchmark(<name> SOURCES <file...> LIBS <target...>)
# A Google Benchmark program: built with the tests, never run by CTest, so no timing ever decides
# whether a build passes. Every benchmark prints Google Benchmark's format; figures that are
# ratios rather than times (requests per KiB, share of a block) are its counters.
find_package(benchmark REQUIRED)

function(ravix_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
