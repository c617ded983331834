/// @file
/// Installs TParamTreeview on the "Korvel Param" palette page.
#pragma once

#include "paramcontrols_export.h"

/// The design-time registration of TParamTreeview.
namespace paramtreeviewreg {
/// Called by the designer when the package is installed: puts TParamTreeview on the
/// palette and opens its Items in the tree markup editor from the inspector and on a double-click.
PARAMCONTROLS_EXPORT void Register();
}  // namespace paramtreeviewreg
