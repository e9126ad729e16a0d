# ravix_warnings(<target>...): the warning flags of our own targets.
function(ravix_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endforeach()
endfunction()
