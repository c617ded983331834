# The Debian package, built by `cmake --build build --target package` (or
# `cpack -G DEB` in the build folder): one package with the runtime libraries,
# the headers with the CMake and pkg-config files, and the Qt Designer plugin
# (in Qt's plugin folder under /usr, where Designer looks for it).
set(PARAM_PACKAGE_CONTACT "ParamControls maintainers <paramcontrols@localhost>" CACHE STRING
  "The maintainer written into the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paramcontrols)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PARAM_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Qt 6 Widgets controls whose text is a markup with editable parameters")
set(CPACK_PACKAGE_DESCRIPTION
  "A label, a list box, a check list and a tree view whose items are a small HTML-like markup; \
a value inside a sentence is underlined and edited in place. With the C++ headers, the CMake \
and pkg-config files and the Qt Designer plugin of the four controls.")
# Debian's own prefix, which is also Qt's: the Designer plugin lands in the
# folder Designer searches.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
# The run-time dependencies (Qt's and ICU's libraries) are read from the
# binaries; code built against the headers also needs Qt's development files,
# and pkg-config asks for ICU's (paramcontrols.pc names it a private requirement).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-base-dev, libicu-dev")
include(CPack)
