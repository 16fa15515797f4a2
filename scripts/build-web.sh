#!/usr/bin/env bash
# Builds the browser version into build-web/site: the game compiled with Emscripten, the
# page, the app icons (drawn by the game's art code) and a service worker that lists every
# file. Usage: scripts/build-web.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}

# Emscripten's tools look for Debian's node modules; a node from elsewhere needs the path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# The icons come from the desktop build's art code.
if [ ! -d build-ci ]; then
  cmake --preset ci >/dev/null
fi
cmake --build --preset ci -j "$jobs" --target dashfall_icon >/dev/null

site=build-web/site
cp platform/web/site/index.html platform/web/site/app.js platform/web/site/manifest.webmanifest "$site/"
build-ci/dashfall_icon 192 "$site/icon-192.png"
build-ci/dashfall_icon 512 "$site/icon-512.png"

files=(index.html app.js dashfall.js dashfall.wasm dashfall.data manifest.webmanifest icon-192.png icon-512.png)
version=$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-16)
list="[\"./\""
for f in "${files[@]}"; do
  list+=", \"$f\""
done
list+="]"
sed -e "s/__DASHFALL_VERSION__/$version/" -e "s|__DASHFALL_FILES__|$list|" \
  platform/web/site/sw.js >"$site/sw.js"
echo "web: built $site (version $version)"
