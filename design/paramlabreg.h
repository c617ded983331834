/// @file
/// Installs TParamLabel on the "Korvel Param" palette page.
#pragma once

#include "paramcontrols_export.h"

/// The design-time registration of TParamLabel.
namespace paramlabreg {
/// Called by the designer when the package is installed: puts TParamLabel on the
/// palette and opens its HTMLText in the markup editor from the inspector and on a double-click.
PARAMCONTROLS_EXPORT void Register();
}  // namespace paramlabreg
