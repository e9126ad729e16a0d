# Windows build only: CTest runs every test program under Wine through the generated
# launcher ${CMAKE_BINARY_DIR}/wine-run (CMAKE_CROSSCOMPILING_EMULATOR, set by the
# toolchain file), in the build folder's own prefix ${CMAKE_BINARY_DIR}/wine-prefix.
find_program(RAVIX_WINE64 wine64
  PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /usr/lib64/wine
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(RAVIX_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(RAVIX_WINE_SESSION_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/wine-session.sh")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ravix_windows_path(<out-var> <linux-path>): the path as a Windows program under Wine
# sees it (drive Z: is the Linux root), for test arguments and environment values.
function(ravix_windows_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# Runs a program and prints its whole exit code (Wine passes on only the low 8 bits).
add_executable(ravix_exit_code "${CMAKE_CURRENT_LIST_DIR}/wine/ExitCodeLauncher.cpp")
target_link_options(ravix_exit_code PRIVATE -municode)

# ravix_add_exit_code_test(<name> EXIT_CODE <n> COMMAND <program> [args...] [LABELS ...])
# Passes when the program exits with exactly <n>.
function(ravix_add_exit_code_test name)
  cmake_parse_arguments(T "" "EXIT_CODE" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ravix_exit_code ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABELS};wine"
    PASS_REGULAR_EXPRESSION "(^|\n)exit code: ${T_EXIT_CODE}\r?\n")
endfunction()

ravix_add_exit_code_test(wine_full_exit_code EXIT_CODE 1603 LABELS unit
  COMMAND cmd.exe /c exit 1603)
