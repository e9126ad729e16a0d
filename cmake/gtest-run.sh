#!/usr/bin/env bash
# Runs every case of a GoogleTest program once and keeps its output in <log>, from which each
# case then reports as a CTest test of its own (cmake/gtest-case.awk, native build). Lists the
# skipped cases. Fails only when the program ended before its last case finished.
#   gtest-run.sh <log> <program> [args...]
log="$1"; program="$2"; shift 2
rm -f "$log"
# A temporary folder of the program's own: the application keeps fixed names in <temp>/RAVIX,
# which programs run side by side (in this run or another checkout's) would otherwise share.
TMPDIR="$(mktemp -d)"
export TMPDIR
xvfb_pid=""
trap '[[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$TMPDIR"' EXIT
# A gui program gets a display of its own: on a shared one, the windows of programs running side
# by side take the keyboard focus from each other. Xvfb picks a free display number itself.
if [[ -n "${RAVIX_OWN_DISPLAY:-}" && -n "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$TMPDIR/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [[ -s "$TMPDIR/display" ]] && break; sleep 0.05; done
  if read -r number <"$TMPDIR/display" && [[ -n "$number" ]]; then
    export DISPLAY=":$number"
  fi
fi
"$program" "$@" >"$log.partial" 2>&1
status=$?
# Only a run that reached its end leaves a log: a crash must not leave an older log behind that
# would report its cases as passed.
if grep -qE '^\[=+\] [0-9]+ tests? from [0-9]+ test suites? ran' "$log.partial"; then
  mv "$log.partial" "$log"
  grep -E '^\[  SKIPPED \] .* \([0-9]+ ms\)$' "$log" | sed 's/^\[  SKIPPED \] /skipped: /'
  exit 0
fi
cat "$log.partial"
echo "gtest-run: ${program##*/} ended with exit code $status before its last case finished"
exit 1
