#!/usr/bin/env bash
# Installs what is missing, builds both builds (native and Windows) and runs every test:
# the native CTest, the headless libraries' unit and sim tests again in a build with
# AddressSanitizer and UBSan (build/sanitize), then the Windows CTest under Wine. Non-zero exit on
# any failure. --sanitize: the sanitizer build holds every program and runs the whole native suite.
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"
start=$SECONDS
sanitize_all=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize_all=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
# The libraries without the framework: their tests catch memory and undefined-behaviour faults
# cheaply. Core and device control need the framework built once more with the sanitizers (about
# 18 CPU-minutes cold), so they run with --sanitize.
sanitized_tests=(ravix_transport_unit_tests ravix_transport_sim_tests ravix_installer_support_core_tests
  ravix_customactions_frame_tests ravix_customactions_completion_tests ravix_customactions_task_tests
  ravix_customactions_propertyregistry_tests)

scripts/install-deps.sh all

echo "== format"
format_status=0
scripts/check-format.sh || format_status=1

echo "== native build"
scripts/build.sh native
echo "== windows build"
scripts/build.sh windows
echo "== sanitizer build"
sanitize_start=$SECONDS
if [[ $sanitize_all -eq 1 ]]; then
  scripts/build.sh sanitize
else
  RAVIX_BUILD_TARGETS="${sanitized_tests[*]}" scripts/build.sh sanitize
fi
echo "sanitizer build: $((SECONDS - sanitize_start)) s"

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
if [[ $sanitize_all -eq 1 ]]; then
  phase sanitize xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs" --timeout 900
else
  phase sanitize ctest --test-dir build/sanitize --output-on-failure -j "$jobs" --timeout 900 \
    -R "^($(IFS='|'; echo "${sanitized_tests[*]}"))\$"
fi
phase windows scripts/wine-ctest.sh build/windows

echo "== summary ($((SECONDS - start)) s)"
printf '%s\n' "${summary[@]}"
echo "tests: $passed passed, $failed failed"
exit $status
