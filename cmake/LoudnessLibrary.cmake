# ravix_place_loudness_library_beside_programs(): in the Windows build every program that links
# the loudness library (directly or through the sampler or the application) loads its DLL at
# start, from its own folder: the DLL is copied beside each of them. Called
# once, after every folder was added. Natively the programs find it through their run path.

# Whether <target> links the loudness library, directly or through the libraries it links;
# each target's answer is kept, since most programs reach the same libraries.
function(_ravix_links_loudness out target)
  get_property(known GLOBAL PROPERTY _ravix_links_loudness_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _ravix_links_loudness_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  # Marked first, so a cycle of static libraries ends.
  set_property(GLOBAL PROPERTY _ravix_links_loudness_${target} FALSE)
  set(result FALSE)
  get_target_property(type ${target} TYPE)
  set(properties INTERFACE_LINK_LIBRARIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND properties LINK_LIBRARIES)
  endif()
  foreach(property IN LISTS properties)
    get_target_property(links ${target} ${property})
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link STREQUAL "ravix_loudness")
        set(result TRUE)
      elseif(TARGET ${link})
        _ravix_links_loudness(result ${link})
      endif()
      if(result)
        break()
      endif()
    endforeach()
    if(result)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _ravix_links_loudness_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_ravix_programs_of_directory out directory)
  set(programs "")
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND programs ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _ravix_programs_of_directory(more ${subdirectory})
    list(APPEND programs ${more})
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

function(ravix_place_loudness_library_beside_programs)
  if(NOT WIN32)
    return()
  endif()
  _ravix_programs_of_directory(programs ${PROJECT_SOURCE_DIR})
  foreach(program IN LISTS programs)
    _ravix_links_loudness(links ${program})
    if(links)
      # A target of its own: a command attached to the program would have to be made in the
      # program's folder.
      add_custom_target(ravix_loudness_beside_${program} ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${program}>
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:ravix_loudness> $<TARGET_FILE_DIR:${program}>
        VERBATIM)
      add_dependencies(ravix_loudness_beside_${program} ravix_loudness)
    endif()
  endforeach()
endfunction()
