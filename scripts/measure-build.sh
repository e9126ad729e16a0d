#!/usr/bin/env bash
# What one build costs: scripts/measure-build.sh native|windows [jobs]   (default 4 jobs)
# Builds build/<kind> from scratch through scripts/build.sh and prints its wall and CPU time,
# then the costliest targets and the share of compiling, linking and archiving from
# .ninja_log (wall seconds of each step, so they grow when the machine is busy).
# A cold figure needs an empty cache: CCACHE_DIR=/work/ccache-cold (or CCACHE_DISABLE=1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-native}"
jobs="${2:-4}"
build="$root/build/$kind"

rm -rf "$build"; mkdir -p "$root/build"
RAVIX_BUILD_JOBS="$jobs" /usr/bin/time -f "$kind, -j $jobs: %e s wall, %U s user, %S s system" \
  "$root/scripts/build.sh" "$kind" >"$root/build/$kind-build.log"

# .ninja_log: start ms, end ms, mtime, output, hash. The steps of a target share its folder;
# a step with several outputs (the embedded data) has one line per output, counted once.
awk -F'\t' 'NR > 1 && !seen[$1 " " $2]++ {
    t = ($2 - $1) / 1000; out = $4
    if (out ~ /\.(o|obj)$/) step = "compile"
    else if (out ~ /\.a$/) step = "archive"
    else if (out ~ /\.(exe|dll|so)$/ || out !~ /\.[a-z]+$/) step = "link"
    else step = "other"
    target = out
    if (match(out, /CMakeFiles\/[^\/]+\.dir/)) target = substr(out, RSTART + 11, RLENGTH - 15)
    else { n = split(out, p, "/"); target = p[n] }
    steps[step] += t; targets[target] += t
  }
  END {
    printf "steps (wall s):"
    for (s in steps) printf " %s %.0f", s, steps[s]
    printf "\n"
    for (x in targets) printf "%8.1f  %s\n", targets[x], x | "sort -rn | head -n 15"
  }' "$build/.ninja_log"
