# Sourced by the map checks, in their scratch directory $scratch: `render SVG PNG` takes a
# screenshot of the SVG file SVG (relative to $scratch) at its own width and height with
# headless Chromium (Debian package chromium) into PNG; it says so and fails when Chromium
# makes none.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
render() {
  local size
  size=$(python3 -c 'import sys, xml.etree.ElementTree as E
r = E.parse(sys.argv[1]).getroot(); print(r.get("width") + "," + r.get("height"))' "$1") || return 1
  rm -rf profile
  timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" "${sandbox[@]}" --hide-scrollbars \
    --force-device-scale-factor=1 --window-size="$size" --screenshot="$2" \
    "file://$scratch/$1" >chromium.log 2>&1
  [ -s "$2" ] || { echo "chromium made no screenshot of $1:"; tail -5 chromium.log; return 1; }
}
