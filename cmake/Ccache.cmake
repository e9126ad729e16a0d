# Use ccache for every compiler when it is installed.
find_program(RAVIX_CCACHE ccache)
if(RAVIX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${RAVIX_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${RAVIX_CCACHE}")
endif()
