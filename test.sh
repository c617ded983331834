#!/usr/bin/env bash
# Builds the library and runs every test twice: a normal build, then a build
# under AddressSanitizer and UndefinedBehaviorSanitizer. The fuzz corpora
# under fuzz/corpus are replayed in both. Installs its Debian packages first.
# Builds into build/ (Release, shared with ./demo.sh) and build-asan/ (Debug).
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
source tools/build.sh
ensure_packages "${PARAM_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C
jobs=$(nproc)

run_build() {
  local dir=$1; shift
  param_configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== build and test (Release)"
run_build "$PARAM_BUILD_DIR"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DPARAM_SANITIZE=ON -DPARAM_BUILD_TOOLS=OFF
