#!/usr/bin/env bash
# Device traffic against its minimum: scripts/measure-traffic.sh
# Builds the benchmarks that drive the bridge (natively, against the simulated device or a
# recording target), runs them and prints, last, one line per case:
#   <case> commands <sent> minimum <fewest that could carry the same writes>
#   firmware-throughput-ratio <app's upload path / raw programming>
# Each benchmark computes its minimum from the commands of its case (fewestCommands in
# device/control/tests/CommandTrace.h); the throughputs are the firmware upload through the device
# interface (erase, program, verify) and the transport's programming alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/native"
out="$build/traffic"
mkdir -p "$out"

RAVIX_BUILD_TARGETS="ravix_control_benchmark ravix_transport_benchmark ravix_lighting_batch_benchmark \
ravix_mic_benchmark ravix_mic_effects_benchmark ravix_library_benchmark" "$root/scripts/build.sh" native >"$out/build.log"

find_benchmark() { find "$build" -type f -perm -u+x -name "$1" | head -n 1; }
run() { # name filter [xvfb|repeated]
  local program; program="$(find_benchmark "$1")"
  if [[ -z "$program" ]]; then echo "$1 was not built" >&2; exit 1; fi
  local prefix=() extra=() result="$out/$1.json"
  [[ "${3:-}" == xvfb ]] && prefix=(xvfb-run -a -s "-screen 0 1920x1200x24")
  # Throughputs swing with whatever else the machine runs: their medians of five runs are compared.
  if [[ "${3:-}" == repeated ]]; then
    extra=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
    result="$out/$1-repeated.json"
  fi
  (cd "$out" && "${prefix[@]}" "$program" --benchmark_filter="$2" --benchmark_format=json "${extra[@]}" \
    >"$result" 2>"$out/$1.log")
}

run ravix_control_benchmark 'batchOfHundred'
run ravix_control_benchmark 'firmwareUpload' repeated
run ravix_transport_benchmark 'nvmProgramOneMiB' repeated
run ravix_lighting_batch_benchmark '.' xvfb
run ravix_mic_benchmark 'profileLoad' xvfb
run ravix_mic_effects_benchmark 'styleOnTheActiveBank' xvfb
run ravix_library_benchmark 'profilePushCommands' xvfb

python3 - "$out" <<'EOF'
import json, sys, os
out = sys.argv[1]

def results(program):
    with open(os.path.join(out, program + ".json")) as f:
        return json.load(f)["benchmarks"]

def find(program, prefix):
    for entry in results(program):
        if entry["name"].startswith(prefix):
            return entry
    raise SystemExit(f"{program}: no result for {prefix}")

cases = [
    ("property-batch", "ravix_control_benchmark", "batchOfHundred"),
    ("lighting-presets-apply-to-all", "ravix_lighting_batch_benchmark", "presetsApplyToAll"),
    ("lighting-sampler-section", "ravix_lighting_batch_benchmark", "samplerSectionWrite"),
    ("lighting-global-colour", "ravix_lighting_batch_benchmark", "globalColourChoice"),
    ("mic-profile-load-full-size", "ravix_mic_benchmark", "profileLoad/model:0"),
    ("mic-profile-load-mini", "ravix_mic_benchmark", "profileLoad/model:1"),
    ("effects-style", "ravix_mic_effects_benchmark", "styleOnTheActiveBank"),
    ("profile-push", "ravix_library_benchmark", "profilePushCommands"),
]
for case, program, prefix in cases:
    entry = find(program, prefix)
    print(f"{case} commands {entry['commands']:.3g} minimum {entry['minimum']:.3g}")

def median(program, prefix):
    with open(os.path.join(out, program + "-repeated.json")) as f:
        for entry in json.load(f)["benchmarks"]:
            if entry["name"].startswith(prefix) and entry.get("aggregate_name") == "median":
                return entry
    raise SystemExit(f"{program}: no median for {prefix}")

upload = median("ravix_control_benchmark", "firmwareUpload")["KiB/s"] * 1024
raw = median("ravix_transport_benchmark", "nvmProgramOneMiB")["bytes_per_second"]
print(f"firmware-throughput-ratio {upload / raw:.2f}")
EOF
