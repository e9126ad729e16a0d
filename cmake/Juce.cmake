# JUCE from Debian (juce-modules-source), compiled once into the static library
# `ravix_juce` that every target links, instead of once per target.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

add_library(ravix_juce STATIC)
target_link_libraries(ravix_juce
  PRIVATE
    juce::juce_analytics
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_core
    juce::juce_cryptography
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
  PUBLIC
    juce::juce_recommended_config_flags)
# Our own code gets JUCE's warning set; JUCE's sources do not.
target_link_libraries(ravix_juce INTERFACE juce::juce_recommended_warning_flags)

target_compile_definitions(ravix_juce
  PUBLIC
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=$<IF:$<PLATFORM_ID:Windows>,0,1>
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  INTERFACE
    $<TARGET_PROPERTY:ravix_juce,COMPILE_DEFINITIONS>)
target_include_directories(ravix_juce INTERFACE
  $<TARGET_PROPERTY:ravix_juce,INCLUDE_DIRECTORIES>)
set_target_properties(ravix_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

if(WIN32)
  include(WindowsDeps)
  target_compile_options(ravix_juce PRIVATE -Wa,-mbig-obj)
  target_link_libraries(ravix_juce PUBLIC ${RAVIX_WINDOWS_CODEC_LIBS}
    dxgi ws2_32 winmm wininet version shlwapi imm32 comdlg32 ole32 oleaut32 uuid rpcrt4 dwmapi)
else()
  # Debian strips JUCE's bundled codecs: use the system ones.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(RAVIX_CODECS REQUIRED IMPORTED_TARGET
    libpng libjpeg flac vorbis vorbisenc vorbisfile ogg zlib freetype2 fontconfig alsa)
  target_link_libraries(ravix_juce PUBLIC PkgConfig::RAVIX_CODECS dl pthread rt)
endif()
