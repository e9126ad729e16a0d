# The Windows libraries built by scripts/windows-deps.sh (static, in a cache folder
# outside the checkout). Defines `ravix_windows_codecs`, the codecs Debian's JUCE
# expects from the system, in link order; tinyxml2, libebur128 and GoogleTest are
# found there by find_package()/pkg-config as in the native build.
if(NOT RAVIX_WINDOWS_DEPS OR NOT EXISTS "${RAVIX_WINDOWS_DEPS}/include")
  message(FATAL_ERROR "RAVIX_WINDOWS_DEPS does not name the Windows dependency folder: "
    "build with scripts/build.sh windows")
endif()

set(_ravix_lib "${RAVIX_WINDOWS_DEPS}/lib")
set(_ravix_mingw_lib "/usr/${RAVIX_MINGW_TRIPLE}/lib")
set(_ravix_codec_archives
  "${_ravix_lib}/libvorbisenc.a"
  "${_ravix_lib}/libvorbisfile.a"
  "${_ravix_lib}/libvorbis.a"
  "${_ravix_lib}/libogg.a"
  "${_ravix_lib}/libFLAC.a"
  "${_ravix_lib}/libpng16.a"
  "${_ravix_lib}/libjpeg.a"
  # zlib from libz-mingw-w64-dev; the archive, never its import library.
  "${_ravix_mingw_lib}/libz.a")
foreach(archive IN LISTS _ravix_codec_archives)
  if(NOT EXISTS "${archive}")
    message(FATAL_ERROR "${archive} is missing: run scripts/windows-deps.sh")
  endif()
endforeach()

if(NOT TARGET ravix_windows_codecs)
  add_library(ravix_windows_codecs INTERFACE)
  target_include_directories(ravix_windows_codecs SYSTEM INTERFACE "${RAVIX_WINDOWS_DEPS}/include")
  target_link_libraries(ravix_windows_codecs INTERFACE ${_ravix_codec_archives})
  # libFLAC is static: no dllimport on its declarations.
  target_compile_definitions(ravix_windows_codecs INTERFACE FLAC__NO_DLL)
endif()
set(RAVIX_WINDOWS_CODEC_LIBS ravix_windows_codecs)
