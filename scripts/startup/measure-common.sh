# What scripts/measure-startup.sh and scripts/measure-key-flood.sh share. Sourced with `root`
# set; `measure_on_display <targets> "$@"` first, which builds the targets into build/native,
# runs the calling script again under Xvfb and there makes `work`, a folder gone at the end.
build="$root/build/native"

measure_on_display() {
  local targets="$1"
  shift
  if [[ -z "${RAVIX_MEASURE_DISPLAY_READY:-}" ]]; then
    RAVIX_BUILD_TARGETS="$targets" "$root/scripts/build.sh" native >/dev/null
    RAVIX_MEASURE_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$@"
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}

app="${RAVIX_STARTUP_APP:-$(find "$build/app" -type f -name 'Ravix App' -perm -u+x | head -n 1)}"
probe="$build/scripts/startup/ravix_startup_probe"
# The tabs of the main window as it first opens (centres, window coordinates) and the page
# below them that a switch draws anew.
tabs="71,522;214,522;357,522;500,522;643,522;786,522;929,522;1072,522"
page="10,550,1130,400"

quiet_env=(env -u RAVIX_REGISTRY_FILE -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR)

# A fresh home in `work`; prints its folder. With RAVIX_STARTUP_FONTS naming a folder of font
# files (scripts/startup/desktop-fonts.sh makes one), they are the home's own fonts, with
# fontconfig's cache of them made, as a desktop has it.
new_home() {
  local home
  home="$(mktemp -d "$work/home.XXXX")"
  if [[ -n "${RAVIX_STARTUP_FONTS:-}" ]]; then
    mkdir -p "$home/.local/share"
    ln -s "$(cd "$RAVIX_STARTUP_FONTS" && pwd)" "$home/.local/share/fonts"
    HOME="$home" fc-cache "$home/.local/share/fonts" >/dev/null
  fi
  echo "$home"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2];
                                       else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
