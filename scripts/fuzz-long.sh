#!/usr/bin/env bash
# Builds the fuzz targets and runs the four readers' targets side by side for longer than the test
# command does: SECONDS each (default 600), each on WORKERS processes (default: a quarter of the
# cores). New inputs gather in build-fuzz/fuzz/readers/corpus/, findings in .../findings/, each
# target's log in .../logs/; the last status line of every log is printed at the end. FUZZ_BUILD
# names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
workers=${2:-$(( $(nproc) / 4 > 0 ? $(nproc) / 4 : 1 ))}
build=${FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVANTRE_FUZZ=ON
cmake --build "$build" --target fuzz_load_bmp fuzz_load_file fuzz_load_bmp32 fuzz_load_gif
cd "$build/fuzz/readers"
mkdir -p logs
readers=(load_bmp load_file load_bmp32 load_gif)
pids=()
for reader in "${readers[@]}"; do
  "../../fuzz_$reader" -fork="$workers" -max_total_time="$seconds" \
    -max_len=16384 -timeout=10 \
    -artifact_prefix="findings/$reader-" "corpus/$reader" "seeds/$reader" >"logs/$reader.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for reader in "${readers[@]}"; do
  echo "$reader: $(grep -E '^#[0-9]+' "logs/$reader.log" | tail -n 1)"
done
ls findings
exit "$status"
