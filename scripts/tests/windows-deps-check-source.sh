#!/usr/bin/env bash
# scripts/windows-deps.sh refuses a source package whose Debian patches are missing, unless the
# package is allow-listed: checked on fake downloads with its dry run (--check-source).
set -uo pipefail
deps="$(cd "$(dirname "$0")/.." && pwd)/windows-deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A download of <name> <version> into <folder>, with or without its patch file.
fake_download() {
  local folder="$1" name="$2" upstream="$3" revision="$4" patches="$5"
  mkdir -p "$folder"
  printf 'Format: 3.0 (quilt)\nSource: %s\nFiles:\n 0123 10 %s_%s.orig.tar.xz\n 4567 5 %s_%s-%s.debian.tar.xz\n' \
    "$name" "$name" "$upstream" "$name" "$upstream" "$revision" >"$folder/${name}_${upstream}-${revision}.dsc"
  touch "$folder/${name}_${upstream}.orig.tar.xz"
  [[ "$patches" == with ]] && touch "$folder/${name}_${upstream}-${revision}.debian.tar.xz"
}

failures=0
expect() {
  local want="$1" what="$2"; shift 2
  local got
  got="$("$deps" --check-source "$@" 2>"$work/err")" || got="refused"
  if [[ "$got" != "$want" ]]; then
    echo "FAILED: $what: expected $want, got $got"; cat "$work/err"; failures=$((failures + 1))
  else
    echo "ok: $what: $got"
  fi
}

fake_download "$work/complete" libpng1.6 1.6.39 2 with
fake_download "$work/nopatch" libpng1.6 1.6.39 2 without
fake_download "$work/allowed" libebur128 1.2.6 1 without
mkdir -p "$work/nothing"
expect debian "complete download" libpng1.6 "$work/complete" 1.6.39-2
expect refused "patch file missing" libpng1.6 "$work/nopatch" 1.6.39-2
expect refused "no .dsc at all" flac "$work/nothing" 1.4.2+ds-2
expect refused "another version than the download's" libpng1.6 "$work/complete" 1.6.39-3
expect upstream "patch file missing, allow-listed" libebur128 "$work/allowed" 1.2.6-1
grep -q "lacks Debian's patches" <("$deps" --check-source libpng1.6 "$work/nopatch" 1.6.39-2 2>&1) \
  || { echo "FAILED: the refusal says why"; failures=$((failures + 1)); }
exit $((failures > 0))
