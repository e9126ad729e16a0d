#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: scripts/wine-ctest.sh [build-dir] [ctest args...]
# One new Wine prefix per run in the build folder; its wineserver is started and warmed
# up before ctest and ended after. Tests without windows run with Wine's null display
# driver; tests labelled gui run afterwards with the X11 driver on an Xvfb display of
# their own, which has no window manager. Exits non-zero when a test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"; shift || true
session="$root/scripts/wine-session.sh"
prefix="$build/wine-prefix"
jobs="$(nproc)"

[[ -x "$build/wine-run" ]] || { echo "$build is not a Windows build folder" >&2; exit 2; }

export RAVIX_WINE_SESSION="$prefix"
trap '"$session" stop "$prefix"' EXIT

ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "$@")
has_tests() { ctest --test-dir "$build" -N "$@" | grep -q '^Total Tests: [1-9]'; }
# Each program is one test here: its skipped cases are listed from the run's log, as a passing
# test's output is not shown.
list_skips() {
  grep -hE '^\[  SKIPPED \] .* \([0-9]+ ms\)' "$build/Testing/Temporary/LastTest.log" 2>/dev/null \
    | sed 's/^\[  SKIPPED \] /skipped: /' || true
}

"$session" fresh "$prefix" null
status=0
if has_tests -L wine -LE gui "$@"; then
  "$session" start "$prefix"
  ctest "${ctest_args[@]}" -L wine -LE gui || status=1
  list_skips
  "$session" stop "$prefix"
fi
if has_tests -L wine -L gui "$@"; then
  # Xvfb is xvfb-run's own and ends with it; the Wine processes on it end before.
  # One at a time: windows of test programs running side by side on one display take
  # focus and activation from each other, and clicks sent to a window then go astray.
  xvfb-run -a -s "-screen 0 1920x1200x24" bash -c '
    session="$1"; prefix="$2"; shift 2
    "$session" driver "$prefix" xvfb
    "$session" start "$prefix"
    ctest "$@" -L gui -j 1; status=$?
    "$session" stop "$prefix"
    exit $status' bash "$session" "$prefix" "${ctest_args[@]}" -L wine || status=1
  list_skips
fi
exit $status
