#!/usr/bin/env bash
# Builds the Windows x64 libraries the cross build links (codecs for JUCE, tinyxml2,
# libebur128, libsodium, GoogleTest/GMock, Google Benchmark) from Debian source packages with MinGW, statically,
# into a cache folder outside the checkout keyed by the package versions, the
# compiler and this script. Each is built from the same source version as the package the native
# build links, with Debian's patches: a source package whose patches are missing is an error
# unless it is named in the allow-list below. The header-only libraries (WebSocket client, its
# network library, JSON) are copied from the native packages. Prints the install prefix on its
# last line.
#   scripts/windows-deps.sh            build if missing, print the prefix
#   scripts/windows-deps.sh --check-source <name> <folder> <version>
#                                      dry run: whether a downloaded source package would be built
# RAVIX_WINDOWS_DEPS_CACHE overrides the cache folder (default ~/.cache/ravix-windows-deps).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$root/cmake/MinGWToolchain.cmake"
cache="${RAVIX_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ravix-windows-deps}"
triple=x86_64-w64-mingw32
jobs="$(nproc)"
# Source packages in the order they build (vorbis needs ogg).
sources=(libpng1.6 libjpeg-turbo libogg libvorbis flac tinyxml2 libebur128 benchmark libsodium)
deb_src_file=/etc/apt/sources.list.d/ravix-deb-src.sources
# The package of the native build that links each source package's library: the Windows build
# takes the same source version.
declare -A native_package=(
  [libpng1.6]=libpng-dev [libjpeg-turbo]=libjpeg62-turbo-dev [libogg]=libogg-dev
  [libvorbis]=libvorbis-dev [flac]=libflac-dev [tinyxml2]=libtinyxml2-dev
  [libebur128]=libebur128-dev [benchmark]=libbenchmark-dev [libsodium]=libsodium-dev
)
# Source packages that may be built from the upstream tarball when the mirror lacks Debian's
# patch file. Keep it short: for the codecs the patches carry security fixes.
#   libebur128: the mirror has no debian.tar.xz for 1.2.6-1; Debian's changes are packaging only.
upstream_allowed=(libebur128)

say() { echo "windows-deps: $*" >&2; }
die() { say "error: $*"; exit 1; }

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# deb-src stanzas for the Debian mirrors already configured, in a file of our own.
deb_src_entries() {
  local f
  for f in /etc/apt/sources.list.d/debian.sources; do
    [[ -f "$f" ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           gsub(/(^|\n)#[^\n]*/, "");
           sub(/Types:[^\n]*/, "Types: deb-src");
           sub(/^\n+/, "");
           print }' "$f"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    local lines
    lines="$(sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' /etc/apt/sources.list)"
    if [[ -n "$lines" ]]; then
      # One-line entries in deb822 form so the whole file keeps one format.
      while read -r _ rest; do
        local opts="" uri suite comps
        if [[ "$rest" == \[* ]]; then
          opts="${rest%%]*}"; opts="${opts#[}"; rest="${rest#*] }"
        fi
        read -r uri suite comps <<<"$rest"
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$comps"
        [[ "$opts" == *signed-by=* ]] && printf 'Signed-By: %s\n' "$(sed 's/.*signed-by=\([^ ]*\).*/\1/' <<<"$opts")"
        printf '\n'
      done <<<"$lines"
    fi
  fi
}

ensure_deb_src() {
  local wanted
  wanted="$(deb_src_entries)"
  [[ -n "$wanted" ]] || die "no Debian mirror found in /etc/apt/sources.list(.d)"
  wanted="# Source packages for the Windows dependency build (scripts/windows-deps.sh).
$wanted"
  local changed=0
  if [[ ! -f "$deb_src_file" ]] || [[ "$(cat "$deb_src_file")" != "$wanted" ]]; then
    say "adding $deb_src_file"
    printf '%s\n' "$wanted" | as_root tee "$deb_src_file" >/dev/null
    changed=1
  fi
  if [[ $changed -eq 1 ]] || [[ -z "$(apt-cache showsrc --only-source libogg 2>/dev/null)" ]]; then
    say "apt-get update"
    as_root apt-get update -qq >&2
  fi
}

# Versions of a source package known to apt, newest first.
source_versions() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' \
    | sort -u | sort -rV
}

installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo missing; }

is_upstream_allowed() {
  local a
  for a in "${upstream_allowed[@]}"; do [[ "$a" == "$1" ]] && return 0; done
  return 1
}

# Whether <folder> holds source package <name> <version> with every file its .dsc lists,
# Debian's patches (a debian.tar.* or .diff.gz) among them. Says what is missing otherwise.
complete_source() {
  local name="$1" dir="$2" version="$3"
  local dsc="$dir/${name}_${version#*:}.dsc"
  [[ -f "$dsc" ]] || { say "$name $version: no $(basename "$dsc")"; return 1; }
  local files
  files="$(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $3 }' "$dsc")"
  grep -qE '\.debian\.tar\.|\.diff\.gz$' <<<"$files" || { say "$name $version: its .dsc names no Debian patches"; return 1; }
  local file missing=0
  for file in $files; do
    [[ -f "$dir/$file" ]] || { say "$name $version: $file is missing"; missing=1; }
  done
  return $missing
}

# What the build does with a downloaded source package: "debian" (with its patches),
# "upstream" (allow-listed, tarball only) or an error.
source_decision() {
  local name="$1" dir="$2" version="$3"
  if complete_source "$name" "$dir" "$version"; then
    echo debian
  elif is_upstream_allowed "$name"; then
    say "$name: building the upstream tarball (allow-listed)"
    echo upstream
  else
    say "error: $name $version lacks Debian's patches; refusing the upstream tarball (not allow-listed)"
    return 1
  fi
}

if [[ "${1:-}" == --check-source ]]; then
  [[ $# -eq 4 ]] || { say "usage: $0 --check-source <name> <folder> <version>"; exit 2; }
  source_decision "$2" "$3" "$4"
  exit
fi

# The source version of the native build's package; the newest version
# for a library the native build does not link.
wanted_version() {
  local name="$1" native="${native_package[$1]:-}" v
  if [[ -z "$native" ]]; then
    source_versions "$name" | head -n1
    return
  fi
  v="$(dpkg-query -W -f='${source:Version}' "$native" 2>/dev/null || true)"
  [[ -n "$v" ]] || die "$native is not installed: run scripts/install-deps.sh native"
  echo "$v"
}

# The upstream release of a Debian version (no epoch, no Debian revision).
upstream_release() {
  local v="${1#*:}"
  echo "${v%-*}"
}

ensure_deb_src

# What the result depends on: the source versions, the header-only packages, the compilers, this
# script and the toolchain file.
header_packages=(libwebsocketpp-dev libasio-dev nlohmann-json3-dev)
manifest="$(
  for s in "${sources[@]}"; do echo "$s $(wanted_version "$s")"; done
  for p in "${header_packages[@]}"; do echo "$p $(installed_version "$p")"; done
  echo "googletest $(installed_version googletest)"
  echo "libz-mingw-w64-dev $(installed_version libz-mingw-w64-dev)"
  echo "g++-mingw-w64-x86-64-posix $(installed_version g++-mingw-w64-x86-64-posix)"
  echo "mingw-w64-x86-64-dev $(installed_version mingw-w64-x86-64-dev)"
  echo "cmake $(installed_version cmake)"
  sha256sum "$0" "$toolchain" | awk '{ print $1 }'
)"
for s in "${sources[@]}"; do
  grep -q "^$s [^ ]" <<<"$manifest" || die "no source package $s known to apt"
done
for p in "${header_packages[@]}"; do
  grep -q "^$p missing" <<<"$manifest" && die "$p is not installed: run scripts/install-deps.sh windows"
done
key="$(sha256sum <<<"$manifest" | cut -c1-16)"
dest="$cache/$key"
prefix="$dest/prefix"

if [[ -f "$dest/complete" ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [[ -f "$dest/complete" ]]; then
  echo "$prefix"
  exit 0
fi

start=$SECONDS
say "building into $dest"
rm -rf "$dest"
mkdir -p "$dest/src" "$dest/build" "$dest/logs" "$prefix"
printf '%s\n' "$manifest" >"$dest/inputs"
trap 'say "failed; logs in $dest/logs"' ERR

# Fetches and unpacks one source package into $dest/src/<name>: the native build's version with
# Debian's patches, or for an allow-listed package the upstream tarball when the patches are missing.
fetch() {
  local name="$1" dl="$dest/download/$1" v decision
  v="$(wanted_version "$name")"
  mkdir -p "$dl"
  (cd "$dl" && apt-get source --download-only -qq "$name=$v" >>"$dest/logs/$name.fetch.log" 2>&1) || true
  if ! complete_source "$name" "$dl" "$v" 2>/dev/null; then
    # A mirror can list a security update whose files it does not serve (or no longer list the
    # installed one): then Debian's nearest served version of the same upstream release, with
    # its patches, rather than a failed build.
    local candidate release
    release="$(upstream_release "$v")"
    for candidate in $(source_versions "$name"); do
      [[ "$candidate" != "$v" && "$(upstream_release "$candidate")" == "$release" ]] || continue
      (cd "$dl" && apt-get source --download-only -qq "$name=$candidate" >>"$dest/logs/$name.fetch.log" 2>&1) || true
      if complete_source "$name" "$dl" "$candidate" 2>/dev/null; then
        say "$name: the mirror does not serve $v (the native build's version); building $candidate"
        v="$candidate"
        break
      fi
    done
  fi
  decision="$(source_decision "$name" "$dl" "$v")" || die "$name: see $dest/logs/$name.fetch.log"
  if [[ "$decision" == debian ]]; then
    (cd "$dl" && dpkg-source -x "${name}_${v#*:}.dsc" "$dest/src/$name" >>"$dest/logs/$name.fetch.log" 2>&1) \
      || die "unpacking $name $v failed (log: $dest/logs/$name.fetch.log)"
    echo "$name $v debian" >>"$dest/versions"
    return 0
  fi
  local orig
  orig="$(ls "$dl"/*.orig.tar.* 2>/dev/null | sort -rV | head -n1 || true)"
  [[ -n "$orig" ]] || die "could not download source package $name"
  mkdir -p "$dest/src/$name"
  tar -xf "$orig" -C "$dest/src/$name" --strip-components=1
  echo "$name $(basename "$orig") upstream" >>"$dest/versions"
}

# Configures, builds and installs one CMake project for Windows into the prefix.
cmake_build() {
  local name="$1" src="$2"; shift 2
  say "building $name"
  local log="$dest/logs/$name.log"
  if ! { cmake -S "$src" -B "$dest/build/$name" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DRAVIX_WINDOWS_DEPS="$prefix" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_PREFIX_PATH="$prefix" \
            -DBUILD_SHARED_LIBS=OFF \
            -DBUILD_TESTING=OFF \
            "$@" &&
         cmake --build "$dest/build/$name" -j "$jobs" &&
         cmake --install "$dest/build/$name"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "building $name failed (log: $log)"
  fi
}

# Configures, builds and installs one autotools project (its own configure script, generated
# first when the source package carries only configure.ac) for Windows into the prefix: the
# library only, no tests or programs.
configure_build() {
  local name="$1" src="$2"; shift 2
  say "building $name"
  local log="$dest/logs/$name.log"
  if ! { { [[ -x "$src/configure" ]] || (cd "$src" && autoreconf -fi); } &&
         (cd "$src" && ./configure --host="$triple" CC="$triple-gcc-posix" --prefix="$prefix" \
            --disable-shared --enable-static --disable-dependency-tracking "$@") &&
         make -C "$src" -j "$jobs" install; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "building $name failed (log: $log)"
  fi
}

for s in "${sources[@]}"; do fetch "$s"; done

zlib_lib="/usr/$triple/lib/libz.a"
[[ -f "$zlib_lib" ]] || die "$zlib_lib is missing: install libz-mingw-w64-dev"

cmake_build libpng "$dest/src/libpng1.6" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$zlib_lib" -DZLIB_INCLUDE_DIR="/usr/$triple/include"
cmake_build libjpeg-turbo "$dest/src/libjpeg-turbo" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# As in Debian's package: JUCE reads jpeglib.h with JPEG_INTERNALS, which needs jpegint.h.
cp "$dest/src/libjpeg-turbo/jpegint.h" "$prefix/include/"
# jconfig.h skips its boolean typedef once rpcndr.h was read; JUCE reads jpeglib.h inside
# a namespace of its own after the Windows headers, where that typedef is then missing.
jconfig="$prefix/include/jconfig.h"
if grep -q '__RPCNDR_H__' "$jconfig"; then
  awk '
    /#ifndef __RPCNDR_H__/ && !done { skip = 1; done = 1; print "typedef unsigned char boolean;"; next }
    skip && /#endif/ { skip = 0; next }
    skip { next }
    { print }' "$jconfig" >"$jconfig.new"
  grep -q '^typedef unsigned char boolean;' "$jconfig.new" || die "could not patch $jconfig"
  mv "$jconfig.new" "$jconfig"
fi
cmake_build libogg "$dest/src/libogg" -DINSTALL_DOCS=OFF
cmake_build libvorbis "$dest/src/libvorbis"
cmake_build flac "$dest/src/flac" \
  -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_FORTIFY_SOURCE=OFF -DWITH_STACK_PROTECTOR=OFF
cmake_build tinyxml2 "$dest/src/tinyxml2" -Dtinyxml2_BUILD_TESTING=OFF
cmake_build libebur128 "$dest/src/libebur128" -DENABLE_INTERNAL_QUEUE_H=ON
# GIT_VERSION 0.0.0: take the version from the project, as there is no git history.
# Its Windows code calls the narrow API by the generic names: no UNICODE here.
cmake_build benchmark "$dest/src/benchmark" -DGIT_VERSION=0.0.0 -DCMAKE_CXX_FLAGS="-Wa,-mbig-obj" \
  -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
  -DBENCHMARK_INSTALL_DOCS=OFF -DBENCHMARK_ENABLE_LTO=OFF
# Ed25519 signatures and SHA-256 digests of update files. No stack protector: MinGW's
# would make every program need libssp's DLL.
configure_build libsodium "$dest/src/libsodium" --disable-ssp
# GoogleTest from the source Debian's googletest package installs.
[[ -d /usr/src/googletest ]] || die "/usr/src/googletest is missing: install googletest"
cmake_build googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON

# Header-only libraries for the Stream Deck link, the same versions as the native build's.
cp -r /usr/include/websocketpp /usr/include/asio /usr/include/asio.hpp /usr/include/nlohmann "$prefix/include/"

# Only static archives: a stray import library would make a program need a DLL.
if ls "$prefix"/lib/*.dll.a >/dev/null 2>&1 || ls "$prefix"/bin/*.dll >/dev/null 2>&1; then
  die "a dependency was built as a DLL: $(ls "$prefix"/lib/*.dll.a "$prefix"/bin/*.dll 2>/dev/null | tr '\n' ' ')"
fi

rm -rf "$dest/build" "$dest/download" "$dest/src"
touch "$dest/complete"
say "done in $((SECONDS - start)) s: $(tr '\n' ';' <"$dest/versions")"
echo "$prefix"
