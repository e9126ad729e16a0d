# Cross build for Windows x64 with Debian's MinGW-w64 (posix thread model).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGWToolchain.cmake -DRAVIX_WINDOWS_DEPS=<prefix> ...
# RAVIX_WINDOWS_DEPS is the install folder of the Windows libraries that
# scripts/windows-deps.sh builds (codecs, tinyxml2, libebur128, GoogleTest).
# Everything links statically so a Windows user needs no DLL beside the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RAVIX_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER ${RAVIX_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${RAVIX_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${RAVIX_MINGW_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR ${RAVIX_MINGW_TRIPLE}-gcc-ar-posix)
find_program(CMAKE_RANLIB ${RAVIX_MINGW_TRIPLE}-gcc-ranlib-posix)

# try_compile() projects read this file again and need the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RAVIX_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${RAVIX_MINGW_TRIPLE})
if(RAVIX_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${RAVIX_WINDOWS_DEPS}")
  # pkg-config sees only the Windows libraries, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} "${RAVIX_WINDOWS_DEPS}/lib/pkgconfig:${RAVIX_WINDOWS_DEPS}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake helpers and its prebuilt juceaide come from the host's Debian package.
if(NOT JUCE_DIR)
  file(GLOB _ravix_juce_dirs LIST_DIRECTORIES true "/usr/lib/*/cmake/JUCE-*")
  if(_ravix_juce_dirs)
    list(GET _ravix_juce_dirs 0 _ravix_juce_dir)
    set(JUCE_DIR "${_ravix_juce_dir}" CACHE PATH "JUCE's CMake package folder")
  endif()
endif()

# Wide-character Windows API; big object files for the largest JUCE modules and tests.
set(CMAKE_C_FLAGS_INIT "-DUNICODE -D_UNICODE -Wa,-mbig-obj")
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE -Wa,-mbig-obj")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# CTest runs the Windows programs through this launcher; it runs them under Wine
# in the build folder's own prefix (see cmake/WineTesting.cmake).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
