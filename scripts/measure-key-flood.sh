#!/usr/bin/env bash
# How long a click waits while the Stream Deck plugin floods Ravix App with released keys.
# Usage: scripts/measure-key-flood.sh [runs]   (default 3, about 25 s each)
# Builds what it needs into build/native (RAVIX_STARTUP_APP names another build of Ravix App to
# measure instead), then runs Ravix App under Xvfb in a fresh home with the simulated device and
# a plugin of our own on the plugin's port 6805 (ravix_streamdeck_flood_peer), which answers
# every request for a key's settings. Before the first of the eight tab switches of the
# start-up probe the plugin sends 10,000 keyUp frames of one routing key at once (which keep
# the application at work for longer than the eight switches take); the first button is pressed
# 0.3 s into that flood. Prints a line per run (the switches, and when the flood was sent and
# the application last answered the plugin, in seconds, with the frames it sent), then last:
#   flood-click-ms  median over every switch of every run: button press to the page drawn
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"

# shellcheck source=startup/measure-common.sh
source "$root/scripts/startup/measure-common.sh"
measure_on_display "RavixApp ravix_register_tusbaudio ravix_startup_probe ravix_streamdeck_flood_peer" "$@"

peer="$build/streamdeck/tests/ravix_streamdeck_flood_peer"

run_once() {
  local home settings peer_pid
  home="$(mktemp -d "$work/home.XXXX")"
  settings="$home/.config/Ostwerk/Ravix/Ravix.settings"
  mkdir -p "$(dirname "$settings")"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
    for name in AnalyticsAsked TutorialRan; do printf '  <VALUE name="%s" val="1"/>\n' "$name"; done
    for name in AutoCheckForUpdates firstConnect; do printf '  <VALUE name="%s" val="0"/>\n' "$name"; done
    printf '</PROPERTIES>\n'
  } >"$settings"
  "${quiet_env[@]}" HOME="$home" "$build/sim/ravix_register_tusbaudio" >/dev/null
  "$peer" 6805 10000 120 >"$work/peer" &
  peer_pid=$!
  "${quiet_env[@]}" HOME="$home" \
    RAVIX_PROBE_BEFORE_CLICK="[ -e '$home/flooded' ] || { touch '$home/flooded'; kill -USR1 $peer_pid; }" \
    "$probe" "Ravix App" - "$tabs" "$page" -- "$app" 2>/dev/null
  kill -TERM "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" || true
  cat "$work/peer"
  rm -rf "$home"
}


for ((i = 1; i <= runs; i++)); do
  run_once >"$work/run.$i"
  printf 'run %d  tab-ms %s  flood sent, last answer, frames: %s\n' "$i" \
    "$(awk '$1 == "tab-ms" { printf "%s ", $2 }' "$work/run.$i")" \
    "$(awk '$1 == "flood-s" { printf "%s %s %s", $2, $3, $4 }' "$work/run.$i")"
done
echo "flood-click-ms $(cat "$work"/run.* | awk '$1 == "tab-ms" { print $2 }' | median)"
