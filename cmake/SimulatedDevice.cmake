# ravix_use_simulated_device(<target>): a test program using the simulated device runs beside
# the library, so that the library it links and the one the product loads by class id are the
# same one.
function(ravix_use_simulated_device target)
  target_link_libraries(${target} PRIVATE ravix_tusbaudio_testing)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sim)
  # Under Wine every test program of a run shares the prefix's registry, where each registers the
  # stand-in under the driver's class id (and the loading tests register a missing library there):
  # never two of them at once.
  if(WIN32 AND TEST ${target})
    set_property(TEST ${target} APPEND PROPERTY RESOURCE_LOCK ravix_driver_registration)
  endif()
endfunction()
