// Installs TParamTreeview on the "Korvel Param" palette page.
#pragma once

namespace paramtreeviewreg {
// Called by the designer when the package is installed.
void Register();
}  // namespace paramtreeviewreg
