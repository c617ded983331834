// The text of the markup as Unicode's bidirectional algorithm sees it, its
// paragraphs and levels (ICU's ubidi), and the visual order of a line's pieces.

#include "markup/engine/Bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>

#include "markup/engine/Engine.h"
#include "markup/engine/Text.h"

namespace markup {

namespace {

constexpr char16_t kObject = 0xFFFC;     // a picture or a widget: a neutral
constexpr char16_t kTab = 0x0009;        // <IND>: a segment separator
constexpr char16_t kParagraph = 0x2029;  // a tag that ends the line

bool RunsRightToLeft(UChar32 c) {
  switch (u_charDirection(c)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
      return true;
    default:
      return false;
  }
}

void AppendCharacter(std::u16string& to, UChar32 c) {
  if (U_IS_BMP(c)) {
    to += static_cast<char16_t>(c);
  } else {
    to += static_cast<char16_t>(U16_LEAD(c));
    to += static_cast<char16_t>(U16_TRAIL(c));
  }
}

// Appends the characters of UTF-8 text to a UTF-16 string.
void AppendUtf8(std::u16string& to, std::string_view utf8) {
  const char* p = utf8.data();
  const int32_t n = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT_OR_FFFD(p, i, n, c);
    AppendCharacter(to, c);
  }
}

}  // namespace

bool BidiText::Needed(std::string_view s) {
  // A numeric reference may stand for any character.
  std::string character;
  for (size_t at = s.find("&#"); at != std::string_view::npos; at = s.find("&#", at + 2)) {
    size_t length = 0;
    if (ReadNumericReference(s.substr(at), length, character) && HasRightToLeft(character)) return true;
  }
  // Every other character stands in the markup as it is. Only characters led
  // by a few bytes can run right to left (U+0590 to U+08FF, the marks and
  // embeddings near U+2000, the presentation forms from U+FB1D and the
  // scripts beyond U+10000): ICU is asked about those alone. Blocks without
  // a byte from 0xD6 up are passed in one step each (the compiler vectorises
  // the test). Tags are read as text: that only asks more.
  const char* p = s.data();
  const int32_t n = static_cast<int32_t>(s.size());
  constexpr int32_t kBlock = 128;
  for (int32_t i = 0; i < n;) {
    const int32_t blockEnd = std::min(n, i + kBlock);
    if (blockEnd - i == kBlock) {
      unsigned char highest = 0;
      for (int32_t k = 0; k < kBlock; ++k) highest = std::max(highest, static_cast<unsigned char>(p[i + k]));
      if (highest < 0xD6) {
        i = blockEnd;
        continue;
      }
    }
    while (i < blockEnd) {
      if (i + 8 <= n) {
        uint64_t eight;
        std::memcpy(&eight, p + i, 8);
        if ((eight & 0x8080808080808080ull) == 0) {
          i += 8;  // ASCII
          continue;
        }
      }
      const unsigned char b = static_cast<unsigned char>(p[i]);
      if (b < 0xD6 || (b > 0xE0 && b != 0xE2 && b != 0xEF && b != 0xF0)) {
        ++i;
        continue;
      }
      UChar32 c;
      U8_NEXT_OR_FFFD(p, i, n, c);
      if (RunsRightToLeft(c)) return true;
    }
  }
  return false;
}

bool BidiText::HasRightToLeft(std::string_view utf8) {
  const char* p = utf8.data();
  const int32_t n = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT_OR_FFFD(p, i, n, c);
    const UCharDirection d = u_charDirection(c);
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
  }
  return false;
}

BidiText::BidiText(std::string_view s, bool rightToLeft) : m_index(s.size() + 1) {
  m_text.reserve(s.size());
  const size_t n = s.size();
  bool hidden = false;
  std::string entity;
  size_t i = 0;
  // The markup is read as the line layout reads it (LayoutLine): text up to
  // a "<", then the tag up to its ">".
  while (i < n) {
    const int32_t at = static_cast<int32_t>(m_text.size());
    size_t next;
    if (s[i] == '<') {
      if (n - i <= 2) break;  // a trailing "<" or "<x" is dropped
      const size_t gt = s.find('>', i);
      if (gt == std::string_view::npos) break;  // an unterminated tag swallows the rest
      switch (RoleOfTag(s.substr(i))) {
        case TagRole::HiddenOn: hidden = true; break;
        case TagRole::HiddenOff: hidden = false; break;
        case TagRole::Object: m_text += kObject; break;
        case TagRole::Indent: m_text += kTab; break;
        case TagRole::EndsLine: m_text += kParagraph; break;
        case TagRole::None: break;
      }
      next = gt + 1;
    } else {
      entity.clear();
      const size_t length = s[i] == '&' ? AppendRunEntity(s.substr(i), entity) : 0;
      if (length > 0) {
        if (!hidden) AppendUtf8(m_text, entity);
        next = i + length;
      } else {
        // One UTF-8 character (a broken one stands for U+FFFD).
        int32_t k = static_cast<int32_t>(i);
        UChar32 c;
        U8_NEXT_OR_FFFD(s.data(), k, static_cast<int32_t>(n), c);
        if (!hidden) AppendCharacter(m_text, c);
        next = static_cast<size_t>(k);
      }
    }
    std::fill(m_index.begin() + static_cast<ptrdiff_t>(i), m_index.begin() + static_cast<ptrdiff_t>(next), at);
    i = next;
  }
  std::fill(m_index.begin() + static_cast<ptrdiff_t>(i), m_index.end(), static_cast<int32_t>(m_text.size()));

  // Each paragraph goes to the algorithm on its own: ICU resolves brackets
  // in a later paragraph of one call by the direction of the first.
  const uint8_t base = rightToLeft ? 1 : 0;
  const int32_t length = static_cast<int32_t>(m_text.size());
  m_levels.assign(m_text.size(), base);
  m_para = ubidi_open();
  m_line = ubidi_open();
  for (int32_t start = 0; start <= length;) {
    int32_t end = start;
    while (end < length && m_text[static_cast<size_t>(end)] != kParagraph) ++end;
    BidiParagraph p{start, end, base, !rightToLeft};
    if (end > start && SetParagraph(p)) {
      p.level = ubidi_getParaLevel(m_para);
      UErrorCode error = U_ZERO_ERROR;
      const UBiDiLevel* levels = ubidi_getLevels(m_para, &error);
      if (levels && U_SUCCESS(error)) std::copy(levels, levels + (end - start), m_levels.begin() + start);
      p.plain = p.level == 0 && std::none_of(m_levels.begin() + start, m_levels.begin() + end,
                                             [](uint8_t level) { return level & 1; });
    }
    if (end < length) m_levels[static_cast<size_t>(end)] = p.level;  // its separator
    m_paragraphs.push_back(p);
    m_current = static_cast<int32_t>(m_paragraphs.size()) - 1;
    start = end + 1;
  }
}

BidiText::~BidiText() {
  if (m_line) ubidi_close(m_line);
  if (m_para) ubidi_close(m_para);
}

bool BidiText::SetParagraph(const BidiParagraph& p) {
  if (!m_para || !m_line) return false;
  UErrorCode error = U_ZERO_ERROR;
  ubidi_setPara(m_para, reinterpret_cast<const UChar*>(m_text.data()) + p.start, p.end - p.start,
                p.level & 1 ? 1 : UBIDI_DEFAULT_LTR, nullptr, &error);
  return U_SUCCESS(error);
}

uint8_t BidiText::Level(int32_t index) const {
  if (index >= 0 && index < static_cast<int32_t>(m_levels.size())) return m_levels[static_cast<size_t>(index)];
  return ParagraphAt(index).level;
}

const BidiParagraph& BidiText::ParagraphAt(int32_t index) const {
  // The last paragraph that starts at or before index.
  auto it = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), index,
                             [](int32_t i, const BidiParagraph& p) { return i < p.start; });
  return it == m_paragraphs.begin() ? m_paragraphs.front() : *std::prev(it);
}

bool BidiText::LineLevels(int32_t from, int32_t to, std::vector<uint8_t>& levels) {
  levels.clear();
  const BidiParagraph& p = ParagraphAt(from);
  if (from < p.start || to <= from || to > p.end) return false;
  const int32_t k = static_cast<int32_t>(&p - m_paragraphs.data());
  if (k != m_current) {
    if (!SetParagraph(p)) {
      m_current = -1;
      return false;
    }
    m_current = k;
  }
  UErrorCode error = U_ZERO_ERROR;
  ubidi_setLine(m_para, from - p.start, to - p.start, m_line, &error);
  const UBiDiLevel* line = U_SUCCESS(error) ? ubidi_getLevels(m_line, &error) : nullptr;
  if (!line || U_FAILURE(error)) return false;
  levels.assign(line, line + (to - from));
  return true;
}

void BidiText::VisualOrder(const std::vector<uint8_t>& levels, std::vector<int32_t>& order) {
  order.resize(levels.size());
  if (levels.empty()) return;
  ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
}

}  // namespace markup
