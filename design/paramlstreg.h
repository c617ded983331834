/// @file
/// Installs TParamListBox on the "Korvel Param" palette page.
#pragma once

#include "paramcontrols_export.h"

/// The design-time registration of TParamListBox.
namespace paramlstreg {
/// Called by the designer when the package is installed: puts TParamListBox on the
/// palette and opens its Items in the list markup editor from the inspector and on a double-click.
PARAMCONTROLS_EXPORT void Register();
}  // namespace paramlstreg
