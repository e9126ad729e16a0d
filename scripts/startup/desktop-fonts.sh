#!/usr/bin/env bash
# Fetches the font packages of scripts/startup/desktop-fonts.txt and unpacks their font files
# into <folder>, without installing them (the machine's own fonts stay as they are):
#   scripts/startup/desktop-fonts.sh <folder>
# then RAVIX_STARTUP_FONTS=<folder> scripts/measure-startup.sh gives every home of the measurement
# those fonts. Prints the packages' versions and the number of font files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="${1:?usage: $0 <folder>}"
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
download="$(mktemp -d)"
trap 'rm -rf "$download"' EXIT
mapfile -t packages < <(grep -v -e '^#' -e '^$' "$here/desktop-fonts.txt")
(cd "$download" && apt-get download -qq "${packages[@]}")
for deb in "$download"/*.deb; do
  dpkg-deb --show --showformat '${Package} ${Version}\n' "$deb"
  dpkg-deb -x "$deb" "$download/unpacked"
done
find "$download/unpacked" -type f \( -name '*.ttf' -o -name '*.ttc' -o -name '*.otf' -o -name '*.otc' \
  -o -name '*.t1' -o -name '*.pfb' \) -exec cp -n -t "$folder" {} +
echo "font files: $(find "$folder" -type f | wc -l)"
