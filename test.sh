#!/usr/bin/env bash
# Installs what is missing, builds both builds (native and Windows) and runs every test:
# the native CTest, then the Windows CTest under Wine. Non-zero exit on any failure.
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"
start=$SECONDS

scripts/install-deps.sh all

echo "== format"
format_status=0
scripts/check-format.sh || format_status=1

echo "== native build"
scripts/build.sh native
echo "== windows build"
scripts/build.sh windows

# Runs one test phase, keeping its output for the summary.
declare -a summary=()
passed=0; failed=0; status=0
phase() {
  local name="$1"; shift
  local log="build/$name-tests.log"
  echo "== $name tests"
  set +e
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  [[ $rc -eq 0 ]] || status=1
  local line
  while read -r line; do
    summary+=("$name: $line")
    local n f
    n="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
    f="$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")"
    passed=$((passed + n - f)); failed=$((failed + f))
  done < <(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log")
  if [[ $rc -ne 0 ]] && ! grep -qE '^[0-9]+% tests passed, [0-9]+ tests? failed out of' "$log"; then
    summary+=("$name: failed before running its tests (exit $rc)")
  fi
}

if [[ $format_status -ne 0 ]]; then
  summary+=("format: files differ from their .clang-format (scripts/check-format.sh --fix rewrites them)")
  status=1
fi

phase native xvfb-run -a -s "-screen 0 1920x1200x24" \
  ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 600
phase windows scripts/wine-ctest.sh build/windows

echo "== summary ($((SECONDS - start)) s)"
printf '%s\n' "${summary[@]}"
echo "tests: $passed passed, $failed failed"
exit $status
