#!/usr/bin/env bash
# Installs what is missing, builds natively and starts Ravix App.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh native
scripts/build.sh native
app="$(find build/native -type f -name 'Ravix App' -perm -u+x | head -n 1)"
if [[ -z "$app" ]]; then echo "Ravix App was not built" >&2; exit 1; fi
# The simulated full-size device stands in for the real one (RAVIX_SIM_PLUG picks others).
build/native/sim/ravix_register_tusbaudio
exec "$app" "$@"
