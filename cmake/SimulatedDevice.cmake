# ravix_use_simulated_device(<target>): a test program using the simulated device runs beside
# the library, so that the library it links and the one the product loads by class id are the
# same one.
function(ravix_use_simulated_device target)
  target_link_libraries(${target} PRIVATE ravix_tusbaudio_testing)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sim)
endfunction()
