/*
 * Parses a mask string once into one Position per edit-text character, recording the case
 * conversion in force at each, plus the save-literals flag and the blank character. The other
 * methods only read that state: Accepts checks one character against a position, BlankText and
 * EditTextFromText build edit text, IsValid and TextFromEditText read it back, and QtInputMask
 * rewrites the positions in QLineEdit syntax.
 */
#include "platform/Mask.h"

#include <cctype>
#include <cstring>

#include "platform/SysUtils.h"

namespace paramcontrols {

TEditMask::TEditMask(const std::string& editMask) {
  // Split off the save-literals flag and the blank character at unescaped ";".
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < editMask.size(); ++i) {
    const char c = editMask[i];
    // A backslash keeps its pair together only inside the mask field, so an escaped ";" does not
    // split there; in the later fields a backslash is an ordinary character. Example: "0\;0;1;*"
    // gives the fields "0\;0", "1" and "*".
    if (c == '\\' && i + 1 < editMask.size() && fields.size() == 1) {
      fields.back() += c;
      fields.back() += editMask[++i];
    } else if (c == ';' && fields.size() < 3) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // Only the first character counts: "0" clears the flag, while an empty field keeps the default
  // of true.
  if (fields.size() > 1 && !fields[1].empty()) m_saveLiterals = fields[1][0] != '0';
  if (fields.size() > 2 && !fields[2].empty()) m_blank = fields[2][0];

  const std::string& m = fields[0];
  Case casing = AsTyped;
  for (size_t i = 0; i < m.size(); ++i) {
    const char c = m[i];
    Position p;
    p.casing = casing;
    switch (c) {
      // These directives create no position; continue skips the push_back below.
      case '!': m_leadingBlanks = true; continue;
      case '>': casing = Upper; continue;
      case '<':
        // "<>" returns to the typed case and consumes both characters.
        if (i + 1 < m.size() && m[i + 1] == '>') {
          casing = AsTyped;
          ++i;
        } else {
          casing = Lower;
        }
        continue;
      case '\\':
        // A trailing backslash is dropped without making a position.
        if (i + 1 >= m.size()) continue;
        p.literal = m[++i];
        break;
      case 'L': p.kind = Letter; p.required = true; break;
      case 'l': p.kind = Letter; break;
      case 'A': p.kind = LetterOrDigit; p.required = true; break;
      case 'a': p.kind = LetterOrDigit; break;
      case 'C': p.kind = AnyChar; p.required = true; break;
      case 'c': p.kind = AnyChar; break;
      case '0': p.kind = Digit; p.required = true; break;
      case '9': p.kind = Digit; break;
      case '#': p.kind = DigitOrSign; break;
      case ':': p.literal = FormatSettings.TimeSeparator; break;
      case '/': p.literal = FormatSettings.DateSeparator; break;
      case '_': p.literal = ' '; break;
      default: p.literal = c; break;
    }
    m_positions.push_back(p);
  }
}

bool TEditMask::Accepts(size_t index, char c) const {
  if (index >= m_positions.size()) return false;
  const auto uc = static_cast<unsigned char>(c);
  switch (m_positions[index].kind) {
    case Literal: return c == m_positions[index].literal;
    // Bytes from 0x80 up are taken as letters, so non-ASCII bytes pass one byte at a time.
    case Letter: return std::isalpha(uc) || uc >= 0x80;
    case LetterOrDigit: return std::isalnum(uc) || uc >= 0x80;
    case AnyChar: return uc >= 0x20;
    case Digit: return std::isdigit(uc);
    case DigitOrSign: return std::isdigit(uc) || c == '+' || c == '-';
  }
  return false;
}

std::string TEditMask::BlankText() const {
  std::string s;
  for (const Position& p : m_positions) s += p.kind == Literal ? p.literal : m_blank;
  return s;
}

bool TEditMask::IsValid(const std::string& editText) const {
  for (size_t i = 0; i < m_positions.size(); ++i) {
    const Position& p = m_positions[i];
    if (p.kind == Literal) continue;
    // A space counts as empty just as the blank character does.
    const bool filled = i < editText.size() && editText[i] != m_blank && editText[i] != ' ';
    if (p.required && !filled) return false;
    if (filled && !Accepts(i, editText[i])) return false;
  }
  return true;
}

std::string TEditMask::TextFromEditText(const std::string& editText) const {
  std::string s;
  for (size_t i = 0; i < m_positions.size(); ++i) {
    const char c = i < editText.size() ? editText[i] : m_blank;
    if (m_positions[i].kind == Literal) {
      if (m_saveLiterals) s += m_positions[i].literal;
    } else {
      // Example with mask "(99)" and edit text "(1_)": saving literals gives "(1 )", not saving
      // gives "1 ".
      s += c == m_blank ? ' ' : c;
    }
  }
  return s;
}

std::string TEditMask::EditTextFromText(const std::string& text) const {
  std::string out = BlankText();
  size_t t = 0;
  for (size_t i = 0; i < m_positions.size() && t < text.size(); ++i) {
    const Position& p = m_positions[i];
    if (p.kind == Literal) {
      // An unmatched literal consumes nothing, so text without literals, such as "12", still fills
      // "(99)" as "(12)".
      if (text[t] == p.literal) ++t;
      continue;
    }
    // Skip characters that fit nowhere here (a literal of another mask, a blank).
    while (t < text.size() && !Accepts(i, text[t]) && text[t] != ' ' && text[t] != m_blank) ++t;
    if (t >= text.size()) break;
    char c = text[t++];
    // A space or blank in text leaves this position blank but still moves on to the next one.
    if (c == ' ' || c == m_blank) continue;
    if (p.casing == Upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (p.casing == Lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out[i] = c;
  }
  return out;
}

std::string TEditMask::QtInputMask() const {
  std::string q;
  Case casing = AsTyped;
  for (const Position& p : m_positions) {
    if (p.casing != casing) {
      // Qt's "!" switches case conversion off, matching AsTyped.
      q += p.casing == Upper ? '>' : p.casing == Lower ? '<' : '!';
      casing = p.casing;
    }
    switch (p.kind) {
      case Literal:
        // Literals that are Qt mask metacharacters are escaped so that Qt keeps them literal.
        if (std::strchr("AaNnXx90Dd#HhBb><!;[]{}\\", p.literal)) q += '\\';
        q += p.literal;
        break;
      case Letter: q += p.required ? 'A' : 'a'; break;
      case LetterOrDigit: q += p.required ? 'N' : 'n'; break;
      case AnyChar: q += p.required ? 'X' : 'x'; break;
      // Qt uses "9" for a required digit and "0" for an optional one, the reverse of this syntax.
      case Digit: q += p.required ? '9' : '0'; break;
      case DigitOrSign: q += '#'; break;
    }
  }
  // With no positions the result stays empty, so no blank character is appended.
  if (!q.empty()) {
    q += ';';
    q += m_blank;
  }
  return q;
}

}  // namespace paramcontrols
