# ravix_add_embedded_data(<target> NAMESPACE <ns> HEADER_NAME <header> SOURCES <file...>)
# juce_add_binary_data with two differences: the files may be made while building (the
# framework's function wants each to exist when configuring), and the generated sources depend
# on every file, not only on the list of their names, so an edited or remade file is embedded
# again without configuring.
function(ravix_add_embedded_data target)
  cmake_parse_arguments(E "" "NAMESPACE;HEADER_NAME" "SOURCES" ${ARGN})
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode")
  file(MAKE_DIRECTORY "${folder}")
  set(generated "")
  list(LENGTH E_SOURCES count)
  foreach(index RANGE 1 ${count})
    list(APPEND generated "${folder}/BinaryData${index}.cpp")
  endforeach()
  list(APPEND generated "${folder}/${E_HEADER_NAME}")
  list(JOIN E_SOURCES "\n" names)
  file(CONFIGURE OUTPUT "${folder}/input_file_list" CONTENT "${names}\n" @ONLY)
  add_custom_command(OUTPUT ${generated}
    COMMAND juce::juceaide binarydata "${E_NAMESPACE}" "${E_HEADER_NAME}" "${folder}" "${folder}/input_file_list"
    DEPENDS "${folder}/input_file_list" ${E_SOURCES}
    VERBATIM)
  add_library(${target} STATIC ${generated})
  target_include_directories(${target} INTERFACE "${folder}")
  target_compile_features(${target} PRIVATE cxx_std_17)
endfunction()
