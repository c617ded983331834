/// @file
/// Installs TParamLabel on the "Korvel Param" palette page.
#pragma once

/// The design-time registration of TParamLabel.
namespace paramlabreg {
/// Called by the designer when the package is installed: puts TParamLabel on the
/// palette and opens its HTMLText in the markup editor from the inspector and on a double-click.
void Register();
}  // namespace paramlabreg
