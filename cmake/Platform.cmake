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
