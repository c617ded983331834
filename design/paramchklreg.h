// Installs TParamCheckList on the "Korvel Param" palette page.
#pragma once

namespace paramchklreg {
// Called by the designer when the package is installed.
void Register();
}  // namespace paramchklreg
