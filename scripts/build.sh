#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh native|windows|sanitize [extra cmake args]
# A folder is configured when it is new, when its last configure did not finish, or when cmake
# arguments are given (so `-DRAVIX_SANITIZE=ON` on a configured folder takes effect).
# windows: cross build with MinGW into build/windows, after the Windows dependencies
# (built once into a cache outside the checkout by scripts/windows-deps.sh).
# sanitize: the native build with AddressSanitizer and UBSan, in build/sanitize.
# RAVIX_BUILD_JOBS sets the number of parallel jobs (default: one per core); RAVIX_BUILD_TARGETS
# (names separated by spaces) builds only those targets and what they need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-native}"; shift || true
build="$root/build/$kind"
jobs="${RAVIX_BUILD_JOBS:-$(nproc)}"

# Ninja: less work per step than make and every core busy to the end. A folder that make
# built is configured anew (cmake refuses to change the generator of a configured folder).
generator=Ninja
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
needs_configure() {
  [[ $# -gt 0 || ! -f "$build/CMakeCache.txt" || ! -f "$build/build.ninja" ]]
}
case "$kind" in
  native)
    if needs_configure "$@"; then
      cmake -G "$generator" -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    ;;
  sanitize)
    if needs_configure "$@"; then
      cmake -G "$generator" -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVIX_SANITIZE=ON "$@"
    fi
    ;;
  windows)
    deps="$("$root/scripts/windows-deps.sh" | tail -n 1)"
    cached=""
    if [[ -f "$build/CMakeCache.txt" ]]; then
      cached="$(sed -n 's/^RAVIX_WINDOWS_DEPS:[A-Z]*=//p' "$build/CMakeCache.txt")"
    fi
    if needs_configure "$@" || [[ "$cached" != "$deps" ]]; then
      cmake -G "$generator" -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MinGWToolchain.cmake" \
        -DRAVIX_WINDOWS_DEPS="$deps" "$@"
    fi
    ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
targets=()
for target in ${RAVIX_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j "$jobs" "${targets[@]}"
