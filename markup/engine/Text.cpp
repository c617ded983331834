// The markup's text before layout: entities, the "<#" rule and line breaks.

#include "markup/engine/Text.h"

#include <cstring>

#include "markup/MarkupText.h"

namespace markup {

struct Entity {
  const char* upperName;  // with '&' and ';'
  const char* text;
};
// Replaced in the whole markup; the UTF-8 of each character.
static const Entity kMarkupEntities[] = {
    {"&AMP;", "&&"},       {"&QUOT;", "\""},         {"&SECT;", "\xC2\xA7"}, {"&PERMIL;", "\xE2\x80\xB0"},
    {"&REG;", "\xC2\xAE"}, {"&COPY;", "\xC2\xA9"},   {"&PARA;", "\xC2\xB6"}, {"&TRADE;", "\xE2\x84\xA2"},
    {"&EURO;", "\xE2\x82\xAC"},
};

// Entities, the "<#" rule and line breaks. Replacing "&amp;" by "&&" can make
// the second ampersand start another entity, so the scan resumes on it.
std::string Normalise(std::string_view in) {
  std::string decoded;
  if (in.find('&') == std::string_view::npos) {
    decoded.assign(in);
  } else {
    std::string buf(in);
    decoded.reserve(buf.size());
    size_t i = 0;
    while (i < buf.size()) {
      if (buf[i] == '&') {
        const std::string_view rest(buf.data() + i, buf.size() - i);
        const Entity* hit = nullptr;
        for (const Entity& e : kMarkupEntities)
          if (StartsWithCI(rest, e.upperName)) {
            hit = &e;
            break;
          }
        if (hit) {
          const size_t len = std::strlen(hit->upperName);
          if (hit == &kMarkupEntities[0]) {
            decoded += '&';
            buf[i + len - 1] = '&';  // the second ampersand, scanned again
            i += len - 1;
          } else {
            decoded += hit->text;
            i += len;
          }
          continue;
        }
      }
      decoded += buf[i++];
    }
  }

  // "<#": the first one loses its "<" and the first ">" after it.
  size_t hashAt = decoded.find("<#");
  size_t gtAt = std::string::npos;
  if (hashAt != std::string::npos) gtAt = decoded.find('>', hashAt + 2);
  if (hashAt == std::string::npos && decoded.find('\n') == std::string::npos &&
      decoded.find('\r') == std::string::npos)
    return decoded;

  std::string out;
  out.reserve(decoded.size() + 16);
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char c = decoded[i];
    if (i == hashAt || i == gtAt || c == '\n') continue;
    if (c == '\r')
      out += "<BR>";
    else
      out += c;
  }
  return out;
}

// "&nbsp;", "&lt;" and "&gt;" inside a text run (lower case only).
bool DecodeRunEntities(std::string_view run, std::string& out) {
  if (run.find('&') == std::string_view::npos) return false;
  out.clear();
  bool changed = false;
  for (size_t i = 0; i < run.size();) {
    if (run[i] == '&') {
      const std::string_view rest = run.substr(i);
      if (rest.substr(0, 6) == "&nbsp;") { out += ' '; i += 6; changed = true; continue; }
      if (rest.substr(0, 4) == "&lt;") { out += '<'; i += 4; changed = true; continue; }
      if (rest.substr(0, 4) == "&gt;") { out += '>'; i += 4; changed = true; continue; }
    }
    out += run[i++];
  }
  return changed;
}

}  // namespace markup
