# -DRAVIX_SANITIZE=ON builds everything with AddressSanitizer and UBSan (native build only).
# Test programs then stop at the first undefined behaviour, and leak reports from the few
# system libraries named in cmake/lsan-suppressions.txt (not ours to fix) are left out.
option(RAVIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(RAVIX_SANITIZER_TEST_ENVIRONMENT "")
if(RAVIX_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(RAVIX_SANITIZER_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()
