// Reading a tag's text: numbers, attribute values and colours.
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

namespace markup {

// Leading decimal digits, saturated at limit; 0 when there are none.
int ReadNumber(std::string_view v, int limit = 100000);

// A whole (optionally signed) number, saturated at limit; false when v is not one.
bool ReadWholeNumber(std::string_view v, int& out, int limit = 100000);

// Value of the first occurrence of an attribute: the text between the first
// double quote after the name and the next one, upper-cased unless asked not
// to. False, with value untouched, when the name does not occur.
bool Attribute(std::string_view tag, std::string_view upperName, std::string& value, bool upper = true);

// The first double-quoted value of a tag, as written.
std::string FirstQuoted(std::string_view tag);

// The number written in the first double quotes after the first letter
// upperLetter of the tag text (`<IND x="n">`, `<R a="n">`); false when none.
bool QuotedNumberAfter(std::string_view tag, std::string_view upperLetter, int& out);

// "#RRGGBB" (upper-case hexadecimal digits) as a colour.
TColor NumericColour(std::string_view v);

// A colour name ("clRed", any letter case); black when unknown.
TColor NamedColourValue(std::string_view v);

}  // namespace markup
