#!/usr/bin/env bash
# Builds the project and shows the markup engine at work: renders the
# reference markup in examples/ to reference.png and prints what the engine
# reports. Extra arguments go to the render tool (see tools/htmlrender.cpp).
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages qt6-base-dev qt6-qpa-plugins fonts-dejavu-core cmake g++ ninja-build libgtest-dev
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target htmlrender
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
if [ $# -eq 0 ]; then
  set -- --file examples/reference.html --width 600 --out reference.png --focus 0 --hover 2
fi
./build/tools/htmlrender "$@"
