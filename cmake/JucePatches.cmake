# Small mends to the framework's own sources, made at configure time on a copy of the module in
# the build folder; the module is then compiled from that copy. Each mend fails the configure
# when the framework's text no longer matches, so a newer framework is looked at, not patched blind.

# The MP3 decoder's intensity stereo step (Layer3SideInfo::Info::doIStereo) starts at the band
# after the last non-zero one and always scales the last band after it: a damaged or hostile
# frame whose non-zero values reach past band 21 makes it write past the end of the decoder's
# sample buffer. There is nothing left to scale then, so the step stops.
function(ravix_patch_juce_audio_formats sources_var)
  set(sources "${${sources_var}}")
  list(FILTER sources INCLUDE REGEX "juce_audio_formats\\.cpp$")
  list(LENGTH sources count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "juce_audio_formats: expected one module source, found '${${sources_var}}'")
  endif()
  get_filename_component(original "${sources}" DIRECTORY)
  set(copy "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_formats")
  set(mp3 "codecs/juce_MP3AudioFormat.cpp")
  # file(COPY) keeps the time stamps and skips what is already there: no rebuild per configure.
  file(COPY "${original}/" DESTINATION "${copy}" PATTERN "juce_MP3AudioFormat.cpp" EXCLUDE)

  file(READ "${original}/${mp3}" text)
  set(anchor "\n                int index = bi.longIndex[maxBandl];")
  string(FIND "${text}" "${anchor}" first)
  string(FIND "${text}" "${anchor}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${original}/${mp3}: the intensity stereo mend no longer applies")
  endif()
  string(REPLACE "${anchor}" "\n                if (maxBandl > 21) // Ravix: nothing to scale past the last band\n                    return;${anchor}" text "${text}")
  file(WRITE "${CMAKE_BINARY_DIR}/juce-patched/mp3.new" "${text}")
  # Rewritten only when it changes, so that the module is not compiled again at every configure.
  configure_file("${CMAKE_BINARY_DIR}/juce-patched/mp3.new" "${copy}/${mp3}" COPYONLY)

  set(result "${${sources_var}}")
  list(TRANSFORM result REPLACE "^${original}/" "${copy}/")
  set(${sources_var} "${result}" PARENT_SCOPE)
endfunction()
