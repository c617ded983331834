// Installs TParamLabel on the "Korvel Param" palette page.
#pragma once

namespace paramlabreg {
// Called by the designer when the package is installed.
void Register();
}  // namespace paramlabreg
