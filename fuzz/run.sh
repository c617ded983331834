#!/usr/bin/env bash
# Runs each fuzz target with clang's libFuzzer for SECONDS seconds (default 60),
# growing a working corpus in build-fuzz/corpus from the seeds in fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages clang libclang-rt-14-dev qt6-base-dev qt6-qpa-plugins fonts-dejavu-core cmake ninja-build
secs=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARAM_BUILD_FUZZ=ON \
  -DPARAM_SANITIZE=ON -DPARAM_BUILD_TESTS=OFF -DPARAM_BUILD_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
for t in engine utils picture treetext listops design; do
  mkdir -p build-fuzz/corpus/$t
  ./build-fuzz/fuzz/fuzz_$t build-fuzz/corpus/$t fuzz/corpus/$t -max_total_time="$secs" -max_len=4096 \
    -timeout=10 -print_final_stats=1
done
