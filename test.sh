#!/usr/bin/env bash
# Installs what is missing, builds every build and runs every test. Non-zero exit on any failure.
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"

scripts/install-deps.sh all

echo "== native build"
scripts/build.sh native
echo "== native tests"
xvfb-run -a -s "-screen 0 1920x1200x24" \
  ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 600
