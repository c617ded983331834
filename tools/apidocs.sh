#!/usr/bin/env bash
# Builds the API reference (Doxygen) from the public headers and the guides of
# docs/ into BUILD_DIR/docs/html, and prints where its start page is.
#   tools/apidocs.sh [BUILD_DIR]      default: build (RelWithDebInfo, as ./demo.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
command -v doxygen >/dev/null || { echo "doxygen is not installed (./demo.sh --docs installs it)" >&2; exit 1; }

if [ -f "$build/CMakeCache.txt" ]; then
  cmake "$build" >/dev/null                 # picks up a Doxygen installed since
else
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target docs
index="$build/docs/html/index.html"
[ -f "$index" ] || { echo "the reference was not generated: $index is missing" >&2; exit 1; }
echo "API reference: $index"
