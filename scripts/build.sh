#!/usr/bin/env bash
# Configures (once) and builds one build folder: scripts/build.sh native [extra cmake args]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-native}"; shift || true
build="$root/build/$kind"
jobs="$(nproc)"
case "$kind" in
  native)
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
      cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake --build "$build" -j "$jobs"
