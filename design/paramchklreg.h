/// @file
/// Installs TParamCheckList on the "Korvel Param" palette page.
#pragma once

#include "paramcontrols_export.h"

/// The design-time registration of TParamCheckList.
namespace paramchklreg {
/// Called by the designer when the package is installed: puts TParamCheckList on the
/// palette and opens its Items in the list markup editor from the inspector and on a double-click.
PARAMCONTROLS_EXPORT void Register();
}  // namespace paramchklreg
