#!/usr/bin/env bash
# Builds the project and starts the gallery of parameter controls.
# Without a display it renders the window offscreen and writes gallery.png.
#   ./demo.sh                      open the gallery (or write gallery.png)
#   ./demo.sh --screenshot FILE    write the gallery's screenshot to FILE
#   ./demo.sh --designer           build the Qt Designer plugin and start Designer with it
#   ./demo.sh --docs               build the API reference (Doxygen) into build/docs/html
# Builds into build/, the Release folder ./test.sh builds too (tools/build.sh).
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
source tools/build.sh
ensure_packages "${PARAM_PACKAGES[@]}"
case "${1:-}" in
  --designer) shift; exec tools/designer.sh "$@" ;;
  --docs) shift; exec tools/apidocs.sh "$@" ;;
esac
param_configure "$PARAM_BUILD_DIR"
cmake --build "$PARAM_BUILD_DIR" -j "$(nproc)" --target gallery htmlrender
if [ $# -gt 0 ]; then
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
  exec "./$PARAM_BUILD_DIR/examples/gallery" "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "./$PARAM_BUILD_DIR/examples/gallery"
fi
export QT_QPA_PLATFORM=offscreen
"./$PARAM_BUILD_DIR/examples/gallery" --screenshot gallery.png
echo "No display: the gallery was rendered to gallery.png"
