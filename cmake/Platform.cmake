# ravix_platform_sources(<target> <Concern>...): each concern's platform file, relative to the
# calling folder: <Concern>Windows.cpp in the Windows build, <Concern>Posix.cpp elsewhere.
# A concern may name a subfolder (win32/DynamicLibrary).
function(ravix_platform_sources target)
  if(WIN32)
    set(platform Windows)
  else()
    set(platform Posix)
  endif()
  foreach(concern IN LISTS ARGN)
    target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${concern}${platform}.cpp")
  endforeach()
endfunction()

# ravix_own_cxx_runtime(<target>): outside Windows, the C++ runtime is linked into the program or
# library, as the Windows build links everything: a start then neither looks for nor binds the
# shared runtime. A library keeps the runtime's symbols to itself, so that it and the program
# that loads it each use their own behind a C interface. Sanitizer builds keep the shared runtime
# the sanitizers expect.
function(ravix_own_cxx_runtime target)
  if(WIN32 OR RAVIX_SANITIZE)
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
endfunction()
