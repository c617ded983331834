#!/usr/bin/env bash
# Builds the Qt Designer plugin of the markup controls and starts Qt Designer
# with it: the four controls are in the widget box under "Korvel Param".
# Without a display, Designer is not started: the plugin is loaded the way
# Designer loads it and its widgets are created, as a check.
#   tools/designer.sh [FILE.ui ...]   start Designer (with these forms)
#   tools/designer.sh --check         only the load check, display or not
# ./demo.sh --designer runs this script.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
source tools/build.sh
ensure_packages designer-qt6 qt6-tools-dev

# In the build folder of ./demo.sh and ./test.sh (tools/build.sh).
param_configure "$PARAM_BUILD_DIR"
cmake --build "$PARAM_BUILD_DIR" -j "$(nproc)" --target paramdesigner paramdesigner_check

# The plugin is built into build/designer-plugins/designer; Designer looks in
# the designer folder of every plugin path.
plugins="$PWD/$PARAM_BUILD_DIR/designer-plugins"
plugin="$plugins/designer/libparamdesigner.so"
if [ ! -f "$plugin" ]; then
  echo "The Designer plugin was not built ($plugin is missing)" >&2
  exit 1
fi
export QT_PLUGIN_PATH="$plugins${QT_PLUGIN_PATH:+:$QT_PLUGIN_PATH}"
export LD_LIBRARY_PATH="$PWD/$PARAM_BUILD_DIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

check() {
  QT_QPA_PLATFORM=offscreen "./$PARAM_BUILD_DIR/design/qtdesigner/paramdesigner_check" "$plugin"
}

if [ "${1:-}" = "--check" ]; then
  check
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Qt Designer is not started. Checking that the plugin loads instead:"
  check
  echo "On a desktop, ./demo.sh --designer opens Designer with the \"Korvel Param\" widgets."
  exit 0
fi

designer=/usr/lib/qt6/bin/designer
[ -x "$designer" ] || designer=$(command -v designer)
exec "$designer" "$@"
