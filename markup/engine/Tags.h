// The tags the engine acts on, as one table: for each tag the letters that
// pick its opening and its closing form, their handlers and their flags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "markup/engine/Engine.h"

namespace markup {

// What a tag's handler is given.
struct TagCall {
  Engine& e;
  std::string_view rest;  // from the tag's "<" to the end of the text the line may take
  std::string_view text;  // from the tag's "<" up to its ">" (excluded)
  const TRect& r;         // the line
  Pass pass;
  bool Drawing() const { return pass == Pass::Draw; }
  // The tag's text from its n-th character on (the attributes after the name).
  std::string_view After(size_t n) const { return text.substr(std::min(n, text.size())); }
};
using TagHandler = void (*)(const TagCall&);

enum TagFlag : unsigned {
  kEndsLine = 1,   // the line ends at the tag
  kPaintOnly = 2,  // only the drawing pass applies it: it changes nothing that is measured
};

// One form of a tag (opening or closing): the letters after "<" (or "</"),
// upper case, where "^x" stands for any letter but x; the handler; the flags.
// Of the forms whose letters match, the one with most letters wins.
struct TagForm {
  const char* letters = nullptr;  // null: the tag has no such form
  TagHandler handler = nullptr;
  unsigned flags = 0;
};

struct TagRule {
  const char* name;  // as the markup reference lists it
  TagForm open, close;
};

// The table, in the order of the names.
const std::vector<TagRule>& TagTable();

}  // namespace markup
