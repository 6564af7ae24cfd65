#!/usr/bin/env bash
# Installs what is missing, builds into build/, writes the data and starts the demo in build/data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh demo
cmake -S . -B build -G Ninja
cmake --build build
cd build/data
exec ../vantre "$@"
