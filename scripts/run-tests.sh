#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build, the browser build
# in headless Chromium, the ASan + UBSan build, the TSan build of the threaded tests and a short
# run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh demo tests
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

cmake -S . -B build -G Ninja -DBUILD_TESTING=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

# The browser build, and the page in headless Chromium against the native build's frames.
scripts/build-web.sh
/usr/bin/python3 tests/web/page_test.py build-web/site build/vantre-capture build/data

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRE_SANITIZE=ON
cmake --build build-asan
# Leaks are errors; scripts/lsan-suppressions.txt lists the libraries' own, each with its reason.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE nosan

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRE_TSAN=ON
cmake --build build-tsan
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVANTRE_FUZZ=ON
cmake --build build-fuzz
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
