#!/bin/sh
# Renders one picture from its SVG: render_picture.sh RSVG CACHE WIDTH HEIGHT SVG PNG
# Through a cache shared by the build folders of a checkout (native, windows, sanitize): the same
# SVG at the same size is rendered once, by whichever folder asks first. A cached picture is only
# ever a complete one; a copy that fails is made again by the build tool's next run.
set -eu
rsvg=$1 cache=$2 width=$3 height=$4 svg=$5 png=$6
sum=$(sha1sum "$svg")
cached="$cache/${sum%% *}-${width}x${height}.png"
if [ ! -f "$cached" ]; then
  mkdir -p "$cache"
  "$rsvg" -w "$width" -h "$height" -f png -o "$cached.$$" "$svg"
  mv -f "$cached.$$" "$cached"
fi
cp "$cached" "$png"
