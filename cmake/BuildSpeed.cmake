# What a build costs, cut without changing what it builds (figures: scripts/measure-build.sh).
#
# The Windows build carries no debug information: its programs run under Wine, where nobody
# debugs them, and the DWARF of the JUCE modules and headers made a large share of its compile,
# assemble and link work (RelWithDebInfo stays the build type, so the optimisation is the same).
if(WIN32)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-g0>")
endif()

# Natively, lld links the test programs, each with the whole of JUCE and its debug information,
# several times faster than the default linker. MinGW's GCC has its linker built in and ignores
# -fuse-ld, so the Windows build keeps ld.bfd.
if(NOT WIN32)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" RAVIX_HAS_LLD)
  if(RAVIX_HAS_LLD)
    add_link_options("-fuse-ld=lld")
  endif()
endif()
