#!/usr/bin/env bash
# Builds the API reference (Doxygen) from the public headers and the guides of
# docs/ into BUILD_DIR/docs/html, and prints where its start page is.
#   tools/apidocs.sh [BUILD_DIR]      default: build (the folder of ./demo.sh and ./test.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/build.sh"
build=$(realpath -m "${1:-$root/$PARAM_BUILD_DIR}")
command -v doxygen >/dev/null || { echo "doxygen is not installed (./demo.sh --docs installs it)" >&2; exit 1; }

if [ -f "$build/CMakeCache.txt" ]; then
  cmake "$build" >/dev/null                 # picks up a Doxygen installed since
else
  (cd "$root" && param_configure "$build")
fi
cmake --build "$build" --target docs
index="$build/docs/html/index.html"
[ -f "$index" ] || { echo "the reference was not generated: $index is missing" >&2; exit 1; }
echo "API reference: $index"
