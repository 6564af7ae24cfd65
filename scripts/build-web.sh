#!/usr/bin/env bash
# Builds the browser version into build-web/site/: index.html, page.js, page.css, vantre.js,
# vantre.wasm, vantre.data (the demo's data files) and the music (music.opus, music.json).
# Needs the native build's tools (built here into build/), Debian's emscripten and ffmpeg.
# Serve it with any static server: python3 -m http.server -d build-web/site
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten runs its optimizer on the system's Node, which finds its modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target data vantre-render-music

site=build-web/site
mkdir -p "$site"
# The music: both passes of the song as the native player renders them, the second looping
# for ever; Opus keeps the page small, and the loop points are sample frames of the rendering.
read -r loop_start loop_end rate < <(build/vantre-render-music build/data/people2.xm build-web/music.wav)
ffmpeg -hide_banner -loglevel error -y -i build-web/music.wav -c:a libopus -b:a 80k \
  -application audio "$site/music.opus"
printf '{"loop_start": %d, "loop_end": %d, "rate": %d}\n' "$loop_start" "$loop_end" "$rate" \
  > "$site/music.json"
rm build-web/music.wav

# The web preset: emscripten's toolchain, the data of build/data, the page put together in $site.
cmake --preset web >/dev/null
cmake --build --preset web
echo "The page is in $site ($(du -sb "$site" | cut -f1) bytes)."
