// The markup's text before layout: entities, the "<#" rule and line breaks.

#include "markup/engine/Text.h"

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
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
// the second ampersand start another entity, so the scan resumes on it. The
// text between the characters that matter is copied a stretch at a time.
std::string Normalise(std::string_view in) {
  std::string decoded;
  if (in.find('&') == std::string_view::npos) {
    decoded.assign(in);
  } else {
    std::string buf(in);
    decoded.reserve(buf.size());
    size_t i = 0;
    while (i < buf.size()) {
      const size_t amp = buf.find('&', i);
      if (amp == std::string::npos) {
        decoded.append(buf, i, std::string::npos);
        break;
      }
      decoded.append(buf, i, amp - i);
      i = amp;
      const std::string_view rest(buf.data() + i, buf.size() - i);
      const Entity* hit = nullptr;
      for (const Entity& e : kMarkupEntities)
        if (StartsWithCI(rest, e.upperName)) {
          hit = &e;
          break;
        }
      if (!hit) {
        decoded += '&';
        ++i;
      } else if (hit == &kMarkupEntities[0]) {
        const size_t len = std::strlen(hit->upperName);
        decoded += '&';
        buf[i + len - 1] = '&';  // the second ampersand, scanned again
        i += len - 1;
      } else {
        decoded += hit->text;
        i += std::strlen(hit->upperName);
      }
    }
  }

  // "<#": the first one loses its "<" and the first ">" after it.
  const size_t hashAt = decoded.find("<#");
  size_t gtAt = std::string::npos;
  if (hashAt != std::string::npos) gtAt = decoded.find('>', hashAt + 2);
  size_t cr = decoded.find('\r'), lf = decoded.find('\n');
  if (hashAt == std::string::npos && cr == std::string::npos && lf == std::string::npos) return decoded;

  std::string out;
  out.reserve(decoded.size() + 16);
  size_t i = 0;
  while (true) {
    if (cr != std::string::npos && cr < i) cr = decoded.find('\r', i);
    if (lf != std::string::npos && lf < i) lf = decoded.find('\n', i);
    size_t next = std::min(cr, lf);
    if (hashAt >= i) next = std::min(next, hashAt);
    if (gtAt >= i) next = std::min(next, gtAt);
    if (next == std::string::npos) {
      out.append(decoded, i, std::string::npos);
      break;
    }
    out.append(decoded, i, next - i);
    if (next == cr && next != hashAt && next != gtAt) out += "<BR>";
    i = next + 1;  // the "<" of "<#", its ">", a line feed or a carriage return
  }
  return out;
}

size_t AppendRunEntity(std::string_view at, std::string& out) {
  if (at.substr(0, 6) == "&nbsp;") {
    out += ' ';
    return 6;
  }
  if (at.substr(0, 4) == "&lt;" || at.substr(0, 4) == "&gt;") {
    out += at[1] == 'l' ? '<' : '>';
    return 4;
  }
  size_t length = 0;
  std::string character;
  if (!ReadNumericReference(at, length, character)) return 0;
  out += character == "&" ? "&&" : character;
  return length;
}

// "&nbsp;", "&lt;" and "&gt;" inside a text run (lower case only).
bool DecodeRunEntities(std::string_view run, std::string& out) {
  if (run.find('&') == std::string_view::npos) return false;
  out.clear();
  bool changed = false;
  for (size_t i = 0; i < run.size();) {
    if (run[i] == '&') {
      const size_t length = AppendRunEntity(run.substr(i), out);
      if (length > 0) {
        i += length;
        changed = true;
        continue;
      }
    }
    out += run[i++];
  }
  return changed;
}

namespace {

// Scripts whose text runs on without blanks between its words.
bool WrittenWithoutBlanks(char32_t c) {
  switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
      return true;
    default:
      // Fullwidth forms and CJK punctuation sit in the Common script.
      return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
  }
}

}  // namespace

size_t ScriptBreak(std::string_view run) {
  // A window of the run is enough to find its first opportunity; it ends on
  // a whole UTF-8 character.
  size_t window = std::min<size_t>(run.size(), 96);
  while (window < run.size() && (static_cast<unsigned char>(run[window]) & 0xC0) == 0x80) ++window;
  const QString text = QString::fromUtf8(run.data(), static_cast<qsizetype>(window));
  const QList<uint> codes = text.toUcs4();
  if (codes.size() < 2) return run.size();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  // The code point before each UTF-16 position, to test both sides of a boundary.
  qsizetype unit = 0;
  for (qsizetype i = 0; i + 1 < codes.size(); ++i) {
    unit += QChar::requiresSurrogates(codes[i]) ? 2 : 1;
    if (!WrittenWithoutBlanks(codes[i]) && !WrittenWithoutBlanks(codes[i + 1])) continue;
    finder.setPosition(unit);
    if (!finder.isAtBoundary() || !(finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)) continue;
    return static_cast<size_t>(text.left(unit).toUtf8().size());
  }
  return run.size();
}

bool ReadNumericReference(std::string_view at, size_t& length, std::string& utf8) {
  if (at.size() < 4 || at[0] != '&' || at[1] != '#') return false;
  const bool hex = at[2] == 'x' || at[2] == 'X';
  size_t i = hex ? 3 : 2;
  char32_t code = 0;
  const size_t first = i;
  // Eight digits reach past U+10FFFF in either base: more cannot be a character.
  for (; i < at.size() && i - first < 8; ++i) {
    const char c = at[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  if (i == first || i >= at.size() || at[i] != ';') return false;
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  utf8 = QString::fromUcs4(&code, 1).toStdString();
  length = i + 1;
  return true;
}

}  // namespace markup
