// The markup's text before layout: entities, the "<#" rule and line breaks.
#pragma once

#include <string>
#include <string_view>

namespace markup {

// The markup as the layout reads it: the whole-markup entities replaced, the
// first "<#" shown as text, line feeds dropped and carriage returns made <BR>.
std::string Normalise(std::string_view in);

// Replaces the entities of a text run into out: "&nbsp;", "&lt;" and "&gt;"
// (lower case only) and numeric character references (an ampersand as "&&",
// as the runs draw it); false, with out untouched, when the run has none.
bool DecodeRunEntities(std::string_view run, std::string& out);

// The entity of a text run that starts at (as DecodeRunEntities replaces
// them): appends its text to out and returns its length; 0 when none starts there.
size_t AppendRunEntity(std::string_view at, std::string& out);

// A numeric character reference at the start of at ("&#8364;", "&#x20AC;"):
// true with its length and the UTF-8 of its character; false for anything
// else, a missing ';', no digits, a surrogate, zero or a value past U+10FFFF.
bool ReadNumericReference(std::string_view at, size_t& length, std::string& utf8);

// Where a run cut at blanks may also end: the length of its first part, up
// to the first line break opportunity (Unicode's line breaking rules, through
// Qt) beside a character of a script written without blanks (Han, kana,
// Hangul, Thai, ...); the whole run when it has none. Latin words keep
// breaking only at blanks.
size_t ScriptBreak(std::string_view run);

}  // namespace markup
