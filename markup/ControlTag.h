// The attributes of a <CONTROL> tag, shared by the engine and the string routines.
#pragma once

#include <string>
#include <string_view>

struct TControlTag {
  std::string Type;   // upper-cased
  std::string ID;
  std::string Width;  // as written
  std::string Value;  // "&lt;" and "&gt;" turned back into "<" and ">"
};

// Reads TYPE=, WIDTH=, ID= and VALUE= (first case-insensitive occurrence
// each) from the text of a tag after "<CONTROL".
TControlTag ParseControlTag(std::string_view tagText);
