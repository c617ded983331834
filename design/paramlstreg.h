// Installs TParamListBox on the "Korvel Param" palette page.
#pragma once

namespace paramlstreg {
// Called by the designer when the package is installed.
void Register();
}  // namespace paramlstreg
