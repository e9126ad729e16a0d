#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/*-packages.txt that are missing.
# Usage: scripts/install-deps.sh [native|windows|fuzz|all]   (default: all)
# fuzz: the native build's packages and Clang's for the fuzz build (never part of all).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
which="${1:-all}"
lists=()
case "$which" in
  native) lists=("$here/native-packages.txt") ;;
  windows) lists=("$here/windows-packages.txt") ;;
  fuzz) lists=("$here/native-packages.txt" "$here/fuzz-packages.txt") ;;
  all) lists=("$here/native-packages.txt" "$here/windows-packages.txt") ;;
  *) echo "usage: $0 [native|windows|fuzz|all]" >&2; exit 2 ;;
esac

missing=()
for list in "${lists[@]}"; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=""
if [[ $(id -u) -ne 0 ]]; then sudo_cmd="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
