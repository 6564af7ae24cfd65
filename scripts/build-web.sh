#!/usr/bin/env bash
# Builds the browser version into build-web/site/: index.html, page.js, page.css, vantre.js,
# vantre.wasm, vantre.data (the demo's data files, the module among them) and the music player
# (music-worklet.js over music-player.wasm, libxmp). Needs the native build's data (built here
# into build/), Debian's emscripten, and apt with dpkg-source for libxmp's source package.
# Serve it with any static server: python3 -m http.server -d build-web/site
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten runs its optimizer on the system's Node, which finds its modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target data

# libxmp for the page's audio worklet, from Debian's source of the version the native build links.
scripts/fetch-libxmp.sh build-web/libxmp

# The web preset: emscripten's toolchain, the data of build/data, the page put together in $site.
site=build-web/site
cmake --preset web >/dev/null
cmake --build --preset web
echo "The page is in $site ($(du -sb "$site" | cut -f1) bytes)."
