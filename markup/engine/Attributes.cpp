// Numbers, attribute values and colours as the tags read them.

#include "markup/engine/Attributes.h"

#include "markup/ParHTML.h"

#include <algorithm>
#include <cstdint>

#include "markup/MarkupText.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

using namespace paramcontrols;

namespace markup {

// Reads digits until the first non-digit, so a sign gives 0. Each step is capped at limit, which
// keeps n from overflowing: "1234567" with limit 100000 gives 100000.
int ReadNumber(std::string_view v, int limit) {
  long long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = std::min<long long>(n * 10 + (c - '0'), limit);
  }
  return static_cast<int>(n);
}

// Accepts one leading sign, then digits only. An empty text, a lone sign or any other character
// gives false and leaves out unchanged. The cap applies before the sign, so "-999999" gives
// -100000.
bool ReadWholeNumber(std::string_view v, int& out, int limit) {
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  if (i == v.size()) return false;
  long long n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
    n = std::min<long long>(n * 10 + (v[i] - '0'), limit);
  }
  out = static_cast<int>(neg ? -n : n);
  return true;
}

// A name with no double quote after it still counts as found, with an empty value. A missing
// closing quote takes the rest of the tag.
bool Attribute(std::string_view tag, std::string_view upperName, std::string& value, bool upper) {
  const size_t p = FindCI(tag, upperName);
  if (p == std::string_view::npos) return false;
  value.clear();
  const size_t q1 = tag.find('"', p + upperName.size());
  if (q1 == std::string_view::npos) return true;
  const size_t q2 = tag.find('"', q1 + 1);
  const std::string_view v = tag.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1);
  value.reserve(v.size());
  for (char c : v) value += upper ? Up(c) : c;
  return true;
}

// With no closing quote, the value runs to the end of the tag.
std::string FirstQuoted(std::string_view tag) {
  const size_t q1 = tag.find('"');
  if (q1 == std::string_view::npos) return {};
  const size_t q2 = tag.find('"', q1 + 1);
  return std::string(tag.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1));
}

struct NamedColour {
  const char* name;
  std::uint32_t value;
};
static const NamedColour kNamedColours[] = {
    {"clred", 0x0000FF},          {"clblack", 0x000000},          {"clblue", 0xFF0000},
    {"clgreen", 0x008000},        {"claqua", 0xFFFF00},           {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},      {"clwhite", 0xFFFFFF},          {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},       {"clgray", 0x808080},           {"clolive", 0x008080},
    {"clnavy", 0x800000},         {"clpurple", 0x800080},         {"clteal", 0x808000},
    {"clmaroon", 0x000080},       {"clbackground", 0xFF000001},   {"clactivecaption", 0xFF000002},
    {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004},    {"clwindow", 0xFF000005},
    {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007},    {"clwindowtext", 0xFF000008},
    {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
    {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D},  {"clhighlighttext", 0xFF00000E},
    {"clbtnface", 0xFF00000F},    {"clbtnshadow", 0xFF000010},    {"clgraytext", 0xFF000011},
    {"clbtntext", 0xFF000012},    {"clinactivecaptiontext", 0xFF000013}, {"clbtnhighlight", 0xFF000014},
    {"cl3ddkshadow", 0xFF000015}, {"cl3dlight", 0xFF000016},      {"clinfotext", 0xFF000017},
    {"clinfobk", 0xFF000018},
};

// Only upper-case hexadecimal digits are read; any other character counts as 0.
static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// A pair that runs past the end of the text reads as 0, so "#FF" gives red 255 and green and blue
// 0.
static int HexPair(std::string_view v, size_t at) {
  if (at + 2 > v.size()) return 0;
  return HexDigit(v[at]) * 16 + HexDigit(v[at + 1]);
}

// Reads the pairs after the "#": "#102030" gives RGB(16, 32, 48).
TColor NumericColour(std::string_view v) { return RGB(HexPair(v, 1), HexPair(v, 3), HexPair(v, 5)); }

// Scans the table in order and returns the first name equal to v, ignoring letter case.
TColor NamedColourValue(std::string_view v) {
  for (const NamedColour& nc : kNamedColours)
    if (SameText(v, nc.name)) return TColorFromUInt(nc.value);
  return clBlack;
}

// The quote search starts at the letter itself. The whole quoted text must be a number: `x="12"`
// gives 12, `x="12px"` gives false.
bool QuotedNumberAfter(std::string_view tag, std::string_view upperLetter, int& out) {
  const size_t at = FindCI(tag, upperLetter);
  if (at == std::string_view::npos) return false;
  const size_t q1 = tag.find('"', at);
  if (q1 == std::string_view::npos) return false;
  const size_t q2 = tag.find('"', q1 + 1);
  return ReadWholeNumber(tag.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1),
                         out);
}

}  // namespace markup

// A leading "#" selects the hexadecimal form. Anything else, the empty string included, goes to
// the name lookup.
TColor HTMLColor(const std::string& Value) {
  if (!Value.empty() && Value[0] == '#') return markup::NumericColour(Value);
  return markup::NamedColourValue(Value);
}
