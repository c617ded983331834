// Arbitrary bytes through every parameter string routine. The input is split
// at the first two 0x01 bytes into markup, an id and a value.
#include <cstdint>
#include <string>

#include "markup/ParHTML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const size_t a = in.find('\x01');
  const size_t b = a == std::string::npos ? std::string::npos : in.find('\x01', a + 1);
  std::string markup = in.substr(0, a);
  const std::string id = a == std::string::npos ? "x" : in.substr(a + 1, b == std::string::npos ? b : b - a - 1);
  const std::string value = b == std::string::npos ? "v" : in.substr(b + 1);

  std::string v, cls, val, props, hint;
  GetHREFValue(markup, id, v);
  std::string copy = markup;
  if (SetHREFValue(copy, id, value)) {
    std::string back;
    GetHREFValue(copy, id, back);
  }
  ExtractParamInfo(markup, id, cls, val, props, hint);
  TStringList list;
  PropToList(markup, &list);
  GetControlValue(markup, id, v);
  copy = markup;
  SetControlValue(copy, id, value);
  if (InvHTMLPrep(HTMLPrep(markup)) != markup) __builtin_trap();
  HTMLStrip(markup);
  const std::string lit = HiLight(markup, id, "HI", (size & 1) != 0);
  UnHiLight(lit, "hi");
  return 0;
}
