#!/usr/bin/env bash
# Manages the Wine prefix of one build folder and its wineserver. Every command acts
# on the named prefix only, so parallel builds never touch each other's Wine.
#   wine-session.sh create <prefix>          create the prefix if missing (headless, no prompts)
#   wine-session.sh fresh <prefix>           replace it by a new one (one per test run)
#   wine-session.sh driver <prefix> null|x11|xvfb
#                                            display driver for the next server start; xvfb is
#                                            x11 on a display without a window manager
#   wine-session.sh start <prefix>           start a persistent wineserver and warm it up
#   wine-session.sh stop <prefix>            end that wineserver and every process in it
#   wine-session.sh ensure <prefix>          create if needed, keep a server up a while
# A new prefix takes Wine 15-30 s, so the first one is kept as wine-template beside
# the prefix and later ones are copies of it. Its user folders are plain folders, not links into the
# Linux home, so what a program saves in Documents stays inside the prefix.
# Warming the server up before a test runner starts matters: Wine's background
# services inherit the output pipes of the first Wine process, and a runner that
# waits for those pipes to close would hang.
set -euo pipefail
cmd="${1:-}"; prefix="${2:-}"
[[ -n "$cmd" && -n "$prefix" ]] || { sed -n '2,8p' "$0" >&2; exit 2; }

wine_dir=""
for d in /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /usr/lib64/wine; do
  if [[ -x "$d/wine64" ]]; then wine_dir="$d"; break; fi
done
[[ -n "$wine_dir" ]] || { echo "wine64 is not installed (scripts/install-deps.sh windows)" >&2; exit 1; }
wine64="$wine_dir/wine64"
wineserver="$wine_dir/wineserver"

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installation prompts: nothing here needs .NET or a browser engine. No menu
# builder: at every server start it would write menu entries and file types into the Linux home.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINEARCH=win64

ready="$prefix/.ravix-ready"
template="$(dirname "$prefix")/wine-template"

quiet() { "$@" </dev/null >/dev/null 2>&1; }

# A Wine command of the set-up. Right after a prefix is made its first server may still be on
# its way down, and a command can fail then without a word: it is tried once more, and a
# second failure shows Wine's own output.
wine_step() {
  quiet "$@" && return 0
  sleep 1
  "$@" </dev/null
}

set_driver() {
  local want="$1" current=""
  [[ -f "$prefix/.ravix-driver" ]] && current="$(cat "$prefix/.ravix-driver")"
  [[ "$current" == "$want" ]] && return 0
  if [[ "$want" == null ]]; then
    wine_step "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
  else
    wine_step "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f
  fi
  # Without a window manager Wine waits 2 s for one at every top-level window it hides or
  # destroys (a dialog and its four shadow windows block the program for 10 s); unmanaged
  # windows are not waited for. A desktop with a window manager keeps them managed.
  if [[ "$want" == xvfb ]]; then
    wine_step "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  elif [[ "$want" == x11 ]]; then
    quiet "$wine64" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f || true
  fi
  quiet "$wineserver" -w || true
  echo "$want" >"$prefix/.ravix-driver"
}

# Replaces the links Wine makes from the user's folders (Documents, Desktop...) to the
# Linux home by empty folders of the prefix's own.
sandbox() {
  local link
  while IFS= read -r -d '' link; do
    rm -f "$link"
    mkdir -p "$link"
  done < <(find "$1/drive_c/users" -type l -print0)
}

# The template is remade when Wine changes (a prefix of an older Wine gets updated on
# its first use, which would bring the links back).
wine_version="$(dpkg-query -W -f='${Version}' wine64 2>/dev/null || "$wine64" --version)"
template_current() { [[ "$(cat "$template/.ravix-ready" 2>/dev/null)" == "$wine_version" ]]; }

make_template() {
  template_current && return 0
  exec 7>"$template.lock"
  flock 7
  if template_current; then flock -u 7; return 0; fi
  local start=$SECONDS
  echo "creating Wine prefix $template" >&2
  rm -rf "$template"
  WINEPREFIX="$template" wine_step "$wine64" wineboot --init
  WINEPREFIX="$template" quiet "$wineserver" -w || true
  sandbox "$template"
  echo "$wine_version" >"$template/.ravix-ready"
  echo "Wine prefix ready in $((SECONDS - start)) s" >&2
  flock -u 7
}

create() {
  [[ -f "$ready" ]] && template_current && return 0
  mkdir -p "$(dirname "$prefix")"
  exec 8>"$prefix.lock"
  flock 8
  if [[ ! -f "$ready" ]] || ! template_current; then
    make_template
    rm -rf "$prefix"
    cp -a "$template" "$prefix"
    rm -f "$prefix/.ravix-driver" "$ready"
    set_driver "${1:-null}"
    # Marked ready last: a launcher that checks without the lock must not start a program in
    # a prefix that is still being copied (cp may copy the mark of the template before the rest).
    echo "$wine_version" >"$ready"
  fi
  flock -u 8
}

stop() {
  quiet "$wineserver" -k || true
  quiet "$wineserver" -w || true
}

start() {
  stop
  "$wineserver" -p
  wine_step "$wine64" cmd /c exit 0
}

case "$cmd" in
  create) create "${3:-null}" ;;
  driver)
    [[ "${3:-}" == null || "${3:-}" == x11 || "${3:-}" == xvfb ]] || { echo "driver: null, x11 or xvfb" >&2; exit 2; }
    create "$3"
    set_driver "$3" ;;
  start) create; start ;;
  fresh) stop; rm -rf "$prefix"; create "${3:-null}" ;;
  stop) stop ;;
  ensure)
    # For a test run without test.sh: the display the caller has, else none.
    if [[ -n "${DISPLAY:-}" ]]; then create x11; else create null; fi
    # Started here means no server was up: warm it so the caller's pipes stay free.
    if "$wineserver" -p10 2>/dev/null; then quiet "$wine64" cmd /c exit 0; fi ;;
  *) echo "unknown command: $cmd" >&2; exit 2 ;;
esac
