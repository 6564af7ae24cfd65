#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build, the browser build
# in headless Chromium and Firefox, the ASan + UBSan build, the TSan build of the threaded tests
# and a short run of each fuzz target. Each build is a preset of CMakePresets.json; the test presets hold
# the environment, the labels and the sanitizers' options.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh demo capture tests web
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

cmake --preset default
cmake --build --preset default
ctest --preset default -j "$jobs"

# The browser build, and the page in headless Chromium and Firefox against the native build's
# frames and music.
scripts/build-web.sh
/usr/bin/python3 tests/web/page_test.py build-web/site build/vantre-capture build/data
/usr/bin/python3 tests/web/firefox_page_test.py build-web/site build/vantre-capture build/data

# Leaks are errors; scripts/lsan-suppressions.txt lists the libraries' own, each with its reason.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$jobs"

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs"
