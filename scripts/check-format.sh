#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as its .clang-format says (the nearest
# one above it: the application's at the root, the installer's in installer/ and its stand-ins).
# Usage: scripts/check-format.sh [--fix]   (--fix rewrites the files instead of checking them)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[[ "${1:-}" == "--fix" ]] && mode=(-i)
# Tracked and new files alike; generated files live in build/, which git ignores.
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.c' | xargs -0 -n 50 -P "$(nproc)" clang-format --style=file "${mode[@]}"
