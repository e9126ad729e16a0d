# ravix_add_benchmark(<name> SOURCES <file...> LIBS <target...>)
# A program that prints figures: built with the tests, never run by CTest, so no timing
# ever decides whether a build passes.
find_package(benchmark REQUIRED)

function(ravix_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
endfunction()
