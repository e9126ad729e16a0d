# -DRAVIX_SANITIZE=ON builds everything with AddressSanitizer and UBSan, -DRAVIX_SANITIZE=thread
# with ThreadSanitizer (native build only).
set(RAVIX_SANITIZE OFF CACHE STRING "ON: AddressSanitizer and UndefinedBehaviorSanitizer; thread: ThreadSanitizer")
if(NOT WIN32)
  if(RAVIX_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(RAVIX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
