#!/usr/bin/env bash
# What starting Ravix App costs next to an empty app of the same framework (one window of the
# main window's size, the same JUCE libraries and compile flags: scripts/startup/EmptyApp.cpp).
# Usage: scripts/measure-startup.sh [runs]   (pairs of runs, default 5; about 80 s a pair)
# Builds what it needs into build/native (RAVIX_STARTUP_APP names another build of Ravix App to
# measure instead, such as one of an earlier commit), then runs the two programs alternately
# under Xvfb with the simulated full-size device registered. Ravix App starts twice a pair in one
# fresh home whose settings only say that the analytics question and the tutorial were answered
# and that no update check is wanted: first as on a new installation (the first-run files are
# written, the mic set-up dialog comes up when the device connects), then as every later day,
# without dialogs. One start of Ravix App comes first and is not counted (a new build is read
# from disk). In each pair an uncounted start of the empty app comes right before the two counted
# first starts, which follow each other in turns of order: on the virtual machine a start after
# half a minute of idle took a fifth longer than one a few seconds after another start, so a
# pair whose empty app started after Ravix App's idle favoured Ravix App by about that much.
# Prints a line per pair, then last one line per figure (medians over the pairs):
#   startup-ratio   start to main window viewable (first start), Ravix App / empty app
#   rss-mb          resident memory of Ravix App 5 s after its first start
#   idle-ratio      CPU used 10 to 30 s after the start (second start, device connected, first
#                   tab shown, pointer outside the window), Ravix App / empty app; the empty app
#                   then idles at the same time on a display of its own, and both programs run
#                   on one core, the same (the probe's --quietest-core)
#   tab-switch-ms   button press on a tab to its page drawn (second start), averaged over the
#                   eight tabs of the full-size set
# RAVIX_STARTUP_TAB_IDLE=<settle>,<seconds> (such as 3,10) also takes the idle CPU of every tab:
# in the second start, after the tab switches, each tab is clicked, the pointer leaves the window
# and the CPU is taken over <seconds> after <settle>; a third start, with Submixes switched on in
# the loaded profile, does the same for the MIXER tab. Before the figures above it then prints a
# line per tab, "idle-ratio-<tab> <median>": against the empty app's idle over the same seconds,
# which idles beside the second and the third start, slice by slice, on the same core.
# RAVIX_STARTUP_FONTS=<folder> gives every home the font files of that folder, as a desktop has
# them (scripts/startup/desktop-fonts.sh <folder> fetches those of a desktop's font packages).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"

# shellcheck source=startup/measure-common.sh
source "$root/scripts/startup/measure-common.sh"
measure_on_display "RavixApp ravix_register_tusbaudio ravix_empty_app ravix_startup_probe" "$@"

empty="$build/scripts/startup/ravix_empty_app"
idle="10,30"
tab_names=(MIC MIXER CONFIGURE EFFECTS SAMPLER LIGHTING ROUTING SYSTEM)
# CONFIGURE, then MIXER: the probe measures the second.
mixer_tab="357,522;214,522"
tab_idle="${RAVIX_STARTUP_TAB_IDLE:-}"

settings_line() { printf '  <VALUE name="%s" val="%s"/>\n' "$1" "$2"; }

# A fresh home for Ravix App, with the simulated device registered; prints its folder.
new_app_home() {
  local home settings
  home="$(new_home)"
  settings="$home/.config/Ostwerk/Ravix/Ravix.settings"
  mkdir -p "$(dirname "$settings")"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
    settings_line AnalyticsAsked 1
    settings_line TutorialRan 1
    settings_line AutoCheckForUpdates 0
    printf '</PROPERTIES>\n'
  } >"$settings"
  "${quiet_env[@]}" HOME="$home" "$build/sim/ravix_register_tusbaudio" >/dev/null
  echo "$home"
}

# Ravix App's first start in <home>, as on a new installation.
run_app_first() {
  "${quiet_env[@]}" HOME="$1" "$probe" "Ravix App" - - 0,0,1,1 -- "$app" 2>/dev/null
}

# Ravix App's later starts in <home> (after run_app_first), their lines prefixed "later-" (and
# "submix-" for the third start).
run_app_later() {
  local home="$1" settings="$1/.config/Ostwerk/Ravix/Ravix.settings"
  # The mic set-up of the first connection counts as done.
  sed -i "s#</PROPERTIES>#$(settings_line firstConnect 0)\n</PROPERTIES>#" "$settings"
  # The empty app idles beside the second start, on a display of its own and on the same core:
  # what an idle wake-up costs changes from core to core and from minute to minute.
  local core beside
  core="$("$probe" --quietest-core)"
  beside="$(new_home)"
  "${quiet_env[@]}" HOME="$beside" "$build/sim/ravix_register_tusbaudio" >/dev/null
  # It idles in slices of a second until the second start's last tab has idled too.
  beside_empty "$beside" "6,$(idle_end 30 8)" beside- &
  RAVIX_PROBE_CORE="$core" "${quiet_env[@]}" HOME="$home" "$probe" "Ravix App" "$idle" "$tabs" "$page" \
    ${tab_idle:+"$tab_idle"} -- "$app" 2>/dev/null | sed 's/^/later-/'
  wait
  cat "$beside.out"
  if [[ -n "$tab_idle" ]]; then
    submixes_on "$home/Documents/Ravix/Profiles/$(settings_value lastLoadedProfile "$settings")"
    beside_empty "$beside" "6,$(idle_end 5 2)" submix-beside- &
    RAVIX_PROBE_CORE="$core" "${quiet_env[@]}" HOME="$home" "$probe" "Ravix App" - "$mixer_tab" "$page" "$tab_idle" \
      -- "$app" 2>/dev/null |
      sed 's/^/submix-/'
    wait
    cat "$beside.out"
  fi
  rm -rf "$home" "$beside" "$beside.out"
}

# When a start of Ravix App whose tab clicks begin <from> seconds after it, with <tabs> tabs to
# idle on, has ended (a first click, the switches and each tab's idle, with room to spare).
idle_end() {
  if [[ -z "$tab_idle" ]]; then
    echo 30
    return
  fi
  awk -v from="$1" -v tabs="$2" -v spec="$tab_idle" \
    'BEGIN { split(spec, s, ","); printf "%d\n", from + 1 + 1.2 * tabs + tabs * (1 + s[1] + s[2]) + 10 }'
}

# The empty app on a display of its own and on the core of the pair, its idle CPU taken slice by
# slice over the window <from,to> into <home>.out, each line prefixed.
beside_empty() {
  RAVIX_PROBE_CORE="$core" RAVIX_PROBE_IDLE_SLICES=1 xvfb-run -a -s "-screen 0 1920x1200x24" \
    env "${quiet_env[@]}" HOME="$1" "$probe" "Empty App" "$2" - 0,0,1,1 -- "$empty" 2>/dev/null |
    sed "s/^/$3/" >"$1.out"
}

settings_value() { sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$2" | head -n 1; }

# Switches Submixes on in a profile (a ZIP archive holding profile.xml).
submixes_on() {
  python3 - "$1" <<'PYTHON'
import os, re, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as archive:
    entries = [(info, archive.read(info.filename)) for info in archive.infolist()]
with zipfile.ZipFile(path + ".new", "w", zipfile.ZIP_DEFLATED) as archive:
    for info, data in entries:
        if info.filename == "profile.xml":
            text = data.decode("utf-8")
            if re.search(r"<submixerTree\b", text):
                text = re.sub(r'(<submixerTree\b[^>]*?)\s+submixMode="[^"]*"', r"\1", text)
                text = re.sub(r"<submixerTree\b", '<submixerTree submixMode="1"', text, count=1)
            else:
                text = text.replace("</ValueTreeRoot>", '  <submixerTree submixMode="1"/>\n</ValueTreeRoot>')
            data = text.encode("utf-8")
        archive.writestr(info, data)
os.replace(path + ".new", path)
PYTHON
}

run_empty() {
  local home
  home="$(new_home)"
  "${quiet_env[@]}" HOME="$home" "$build/sim/ravix_register_tusbaudio" >/dev/null
  "${quiet_env[@]}" HOME="$home" "$probe" "Empty App" - - 0,0,1,1 -- "$empty" 2>/dev/null
  rm -rf "$home"
}

# The two counted first starts of pair <i>, Ravix App's in <home>, each a few seconds after
# another start (the first after an uncounted one of the empty app).
run_starts() {
  local home="$2"
  run_empty >/dev/null || true
  if (($1 % 2)); then
    run_empty >"$work/empty.$1"
    run_app_first "$home" >"$work/app.$1"
  else
    run_app_first "$home" >"$work/app.$1"
    run_empty >"$work/empty.$1"
  fi
}

value() { awk -v k="$1" '$1 == k { print $2; exit }' "$2"; }
mean_tabs() { awk '$1 == "later-tab-ms" { s += $2; n++ } END { if (n) printf "%.1f", s / n; else print "nan" }' "$1"; }
ratio() { awk -v a="$1" -v e="$2" 'BEGIN { if (a != "" && e > 0) printf "%.3f\n", a / e }'; }

# One start of Ravix App, not counted, so that the first pair does not read a new build from
# disk (the empty app's uncounted start of each pair does so for it).
warm_up() {
  local home
  home="$(new_home)"
  "${quiet_env[@]}" HOME="$home" "$build/sim/ravix_register_tusbaudio" >/dev/null
  "${quiet_env[@]}" HOME="$home" "$probe" "Ravix App" - - 0,0,1,1 -- "$app" >/dev/null 2>&1 || true
  rm -rf "$home"
}
warm_up

printf '%-4s %10s %10s %8s %9s %9s %8s\n' pair start-s empty-s rss-mb idle-% empty-% tab-ms
for ((i = 1; i <= runs; i++)); do
  home="$(new_app_home)"
  run_starts "$i" "$home"
  run_app_later "$home" >>"$work/app.$i"
  printf '%-4s %10s %10s %8s %9s %9s %8s\n' "$i" "$(value viewable-s "$work/app.$i")" \
    "$(value viewable-s "$work/empty.$i")" "$(value rss-mb "$work/app.$i")" \
    "$(value later-idle-cpu-percent "$work/app.$i")" "$(value beside-idle-cpu-percent "$work/app.$i")" \
    "$(mean_tabs "$work/app.$i")"
done

startup() { ratio "$(value viewable-s "$work/app.$1")" "$(value viewable-s "$work/empty.$1")"; }
# Ravix App's CPU in one of its idle windows against the empty app's beside it over the same
# time: <pair> <prefix of Ravix App's lines> <prefix of the empty app's> [<tab number>].
beside_ratio() {
  python3 - "$work/app.$1" "$2" "$3" "${4:-}" <<'PYTHON'
import sys
path, ours, theirs, tab = sys.argv[1:5]
window, percent, slices = None, None, []
for line in open(path):
    f = line.split()
    if tab == "" and f[0] == ours + "idle-window":
        window = (float(f[1]), float(f[2]))
    elif tab == "" and f[0] == ours + "idle-cpu-percent":
        percent = float(f[1])
    elif tab != "" and f[0] == ours + "tab-idle-window" and f[1] == tab:
        window = (float(f[2]), float(f[3]))
    elif tab != "" and f[0] == ours + "tab-idle-cpu-percent" and f[1] == tab:
        percent = float(f[2])
    elif f[0] == theirs + "idle-slice":
        slices.append((float(f[1]), float(f[2]), float(f[3])))
if window is None or percent is None:
    sys.exit()
cpu = covered = 0.0
for start, end, seconds in slices:
    overlap = min(end, window[1]) - max(start, window[0])
    if overlap > 0 and end > start:
        cpu += seconds * overlap / (end - start)
        covered += overlap
# The empty app must have idled over nearly all of the window.
if covered >= 0.9 * (window[1] - window[0]) and cpu > 0:
    print("%.3f" % (percent / (100.0 * cpu / covered)))
PYTHON
}
idle() { beside_ratio "$1" later- beside-; }
rss() { value rss-mb "$work/app.$1"; }
tab() { mean_tabs "$work/app.$1"; }
# The figure of every pair, one a line.
each() { for ((i = 1; i <= runs; i++)); do "$1" "$i"; echo; done | grep -v -e '^$' -e nan || true; }
if [[ -n "$tab_idle" ]]; then
  for ((t = 0; t < ${#tab_names[@]}; t++)); do
    tab_figure() { beside_ratio "$1" later- beside- "$((t + 1))"; }
    echo "idle-ratio-${tab_names[t]} $(each tab_figure | median)"
  done
  submix_figure() { beside_ratio "$1" submix- submix-beside- 2; }
  echo "idle-ratio-MIXER-submixes $(each submix_figure | median)"
fi
echo "startup-ratio $(each startup | median)"
echo "rss-mb $(each rss | median)"
echo "idle-ratio $(each idle | median)"
echo "tab-switch-ms $(each tab | median)"
