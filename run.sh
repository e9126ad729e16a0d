#!/usr/bin/env bash
# Installs what is missing, builds and starts Ravix App.
#   ./run.sh [args]             native build
#   ./run.sh --windows [args]   Windows build under Wine (prefix build/windows/wine-run-prefix,
#                               kept between runs like a user's profile)
set -euo pipefail
cd "$(dirname "$0")"

if [[ "${1:-}" == --windows ]]; then
  shift
  scripts/install-deps.sh all
  scripts/build.sh windows
  app="$(find build/windows -type f -name 'Ravix App.exe' | head -n 1)"
  if [[ -z "$app" ]]; then echo "Ravix App.exe was not built" >&2; exit 1; fi
  prefix="$PWD/build/windows/wine-run-prefix"
  scripts/wine-session.sh create "$prefix" x11
  export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  wine64="$(sed -n 's/^RAVIX_WINE64:FILEPATH=//p' build/windows/CMakeCache.txt)"
  # The simulated full-size device, registered in this prefix's registry like the real driver.
  "$wine64" build/windows/sim/ravix_register_tusbaudio.exe
  exec "$wine64" "$app" "$@"
fi

scripts/install-deps.sh native
scripts/build.sh native
app="$(find build/native -type f -name 'Ravix App' -perm -u+x | head -n 1)"
if [[ -z "$app" ]]; then echo "Ravix App was not built" >&2; exit 1; fi
# The simulated full-size device stands in for the real one (RAVIX_SIM_PLUG picks others).
build/native/sim/ravix_register_tusbaudio
exec "$app" "$@"
