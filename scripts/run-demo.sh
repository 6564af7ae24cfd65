#!/usr/bin/env bash
# Installs what building and running the demo needs (scripts/packages/demo.txt), builds only the
# demo, its tools and its data into build/ (no tests, no vantre-capture: no FFmpeg), then
# starts the demo from the folder this was run in with the arguments given; it finds its data in
# build/data by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" demo
cmake -S "$root" -B "$root/build" -G Ninja -DBUILD_TESTING=OFF -DVANTRE_CAPTURE=OFF
cmake --build "$root/build"
exec "$root/build/vantre" "$@"
