# Installs the Debian packages given when any is missing (needs root).
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# What building, testing and the demo need: Qt Widgets, Designer's development
# files (the widget plugin), lupdate and lrelease (the library's translations),
# the SVG image plugin, Doxygen, ICU's development files (the bidirectional
# algorithm) and the test fonts;
# pkgconf, dpkg-deb and dpkg-shlibdeps (dpkg-dev) for the tests that build
# consumers of the installed library and its Debian package.
PARAM_PACKAGES=(qt6-base-dev qt6-base-private-dev qt6-qpa-plugins qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6svg6 qt6-svg-dev fonts-dejavu-core fonts-wqy-microhei cmake g++ ninja-build libgtest-dev doxygen pkgconf dpkg-dev libicu-dev)
