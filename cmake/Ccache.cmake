# Use ccache for every compiler when it is installed. Paths under the project root are hashed
# relative to it and the working directory is not hashed, so a clone in another folder (CI's)
# hits the entries that this one made; the prefix map keeps those paths out of the objects too.
find_program(RAVIX_CCACHE ccache)
if(RAVIX_CCACHE)
  set(ravix_ccache_launcher "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
    "${RAVIX_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${ravix_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ravix_ccache_launcher})
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>")
endif()
