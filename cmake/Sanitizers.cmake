# -DRAVIX_SANITIZE=ON builds everything with AddressSanitizer and UBSan, -DRAVIX_SANITIZE=thread
# with ThreadSanitizer (native build only). Under AddressSanitizer test programs stop at the first
# undefined behaviour, and leak reports from the few system libraries named in
# cmake/lsan-suppressions.txt (not ours to fix) are left out.
set(RAVIX_SANITIZE OFF CACHE STRING "ON: AddressSanitizer and UndefinedBehaviorSanitizer; thread: ThreadSanitizer")
set(RAVIX_SANITIZER_TEST_ENVIRONMENT "")
# For programs that download: the framework's libcurl allocates while it loads, and only a full
# stack at each allocation still names the framework frame its suppression matches.
set(RAVIX_SANITIZER_DOWNLOAD_ENVIRONMENT "")
if(NOT WIN32)
  if(RAVIX_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(RAVIX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    set(RAVIX_SANITIZER_TEST_ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt:print_suppressions=0"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    set(RAVIX_SANITIZER_DOWNLOAD_ENVIRONMENT "ASAN_OPTIONS=fast_unwind_on_malloc=0")
  endif()
endif()
