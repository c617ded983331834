// The markup's text before layout: entities, the "<#" rule and line breaks.
#pragma once

#include <string>
#include <string_view>

namespace markup {

// The markup as the layout reads it: the whole-markup entities replaced, the
// first "<#" shown as text, line feeds dropped and carriage returns made <BR>.
std::string Normalise(std::string_view in);

// Replaces "&nbsp;", "&lt;" and "&gt;" (lower case only) of a text run into
// out; false, with out untouched, when the run has none.
bool DecodeRunEntities(std::string_view run, std::string& out);

}  // namespace markup
