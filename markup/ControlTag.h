/// @file
/// The attributes of a `<CONTROL>` tag, shared by the engine and the string routines.
#pragma once

#include "paramcontrols_export.h"

#include <string>
#include <string_view>

/// The attributes of an embedded widget's tag, as ParseControlTag reads them.
struct PARAMCONTROLS_EXPORT TControlTag {
  std::string Type;  ///< The TYPE attribute, upper case.
  std::string ID;  ///< The ID attribute, as written.
  std::string Width;  ///< The WIDTH attribute, as written.
  std::string Value;  ///< The VALUE attribute, its escaped angle brackets turned back into < and >.
};

/// Reads TYPE=, WIDTH=, ID= and VALUE= (first case-insensitive occurrence
/// each) from the text of a tag after `<CONTROL`.
PARAMCONTROLS_EXPORT TControlTag ParseControlTag(std::string_view tagText);
