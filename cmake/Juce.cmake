# JUCE from Debian (juce-modules-source), compiled once instead of once per target, into two
# static libraries: `ravix_juce_core` with the headless modules (core, events, data
# structures, graphics) and `ravix_juce` with the rest on top of it. Both carry the same
# JUCE configuration.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
include(JucePatches)
get_target_property(core_sources juce_core INTERFACE_SOURCES)
ravix_patch_juce_core(core_sources)
set_target_properties(juce_core PROPERTIES INTERFACE_SOURCES "${core_sources}")
get_target_property(graphics_sources juce_graphics INTERFACE_SOURCES)
ravix_patch_juce_graphics(graphics_sources)
set_target_properties(juce_graphics PROPERTIES INTERFACE_SOURCES "${graphics_sources}")
if(NOT WIN32)
  get_target_property(events_sources juce_events INTERFACE_SOURCES)
  ravix_patch_juce_events(events_sources)
  set_target_properties(juce_events PROPERTIES INTERFACE_SOURCES "${events_sources}")
endif()

add_library(ravix_juce_core STATIC)
target_link_libraries(ravix_juce_core
  PRIVATE
    juce::juce_core
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
  PUBLIC
    juce::juce_recommended_config_flags)
# Our own code gets JUCE's warning set; JUCE's sources, here and in ravix_juce, do not.
target_link_libraries(ravix_juce_core INTERFACE
  $<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,ravix_juce>>:juce::juce_recommended_warning_flags>)

target_compile_definitions(ravix_juce_core
  PUBLIC
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=$<IF:$<PLATFORM_ID:Windows>,0,1>
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STANDALONE_APPLICATION=1
    # MP3: the framework's own reader natively; Windows reads it through Windows Media.
    JUCE_USE_MP3AUDIOFORMAT=$<IF:$<PLATFORM_ID:Windows>,0,1>
    JUCE_USE_WINDOWS_MEDIA_FORMAT=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  INTERFACE
    $<TARGET_PROPERTY:ravix_juce_core,COMPILE_DEFINITIONS>)
target_include_directories(ravix_juce_core INTERFACE
  $<TARGET_PROPERTY:ravix_juce_core,INCLUDE_DIRECTORIES>)

# The other modules' own sources only: linking their targets would compile the headless
# modules a second time. Their usage requirements are the ones below.
set(ravix_juce_modules juce_analytics juce_audio_basics juce_audio_devices juce_audio_formats
  juce_audio_processors juce_audio_utils juce_cryptography juce_gui_basics juce_gui_extra)
add_library(ravix_juce STATIC)
foreach(module IN LISTS ravix_juce_modules)
  get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
  if(module STREQUAL "juce_audio_formats")
    ravix_patch_juce_audio_formats(module_sources)
  elseif(module STREQUAL "juce_gui_basics")
    ravix_patch_juce_gui_basics(module_sources)
  endif()
  target_sources(ravix_juce PRIVATE ${module_sources})
  target_compile_definitions(ravix_juce PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_link_libraries(ravix_juce
  PUBLIC ravix_juce_core
  PRIVATE juce::juce_vst3_headers juce::juce_lilv_headers juce::juce_ara_headers)
target_include_directories(ravix_juce INTERFACE
  $<TARGET_PROPERTY:ravix_juce,INCLUDE_DIRECTORIES>)
set_target_properties(ravix_juce_core ravix_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

if(WIN32)
  include(WindowsDeps)
  target_compile_options(ravix_juce PRIVATE -Wa,-mbig-obj)
  target_link_libraries(ravix_juce_core PUBLIC ${RAVIX_WINDOWS_CODEC_LIBS}
    ws2_32 winmm wininet version shlwapi imm32 comdlg32 ole32 oleaut32 uuid rpcrt4)
  target_link_libraries(ravix_juce PUBLIC dxgi dwmapi)
else()
  # Debian strips JUCE's bundled codecs: use the system ones.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(RAVIX_GRAPHICS_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib freetype2 fontconfig)
  pkg_check_modules(RAVIX_AUDIO_LIBS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg alsa)
  target_link_libraries(ravix_juce_core PUBLIC PkgConfig::RAVIX_GRAPHICS_LIBS dl pthread rt)
  target_link_libraries(ravix_juce PUBLIC PkgConfig::RAVIX_AUDIO_LIBS)
endif()
