// The direction of the markup's text. Unicode's bidirectional algorithm, as
// ICU implements it, gives every character of a paragraph its embedding
// level; the line layout cuts its runs where the level changes and places the
// pieces of each line in the visual order that their levels give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UBiDi;

namespace markup {

// A paragraph of the text: from the start of the markup, or from a tag that
// ends a line (<BR>, <HR>, </P>, a line break of the markup), to the next one.
struct BidiParagraph {
  int32_t start = 0, end = 0;  // its characters in the text, its separator excluded
  uint8_t level = 0;           // its base level: odd when it runs right to left
  bool plain = true;           // left to right with nothing to reorder: laid out as it comes
};

class BidiText {
 public:
  // The longest markup it reads (its text is indexed by 32-bit numbers);
  // longer markup is laid out left to right.
  static constexpr size_t kLongest = size_t{1} << 30;

  // Whether the text of the normalised markup s holds anything that runs
  // right to left: a letter of a right-to-left script, an Arabic number, a
  // right-to-left mark, embedding, override or isolate. The tags are skipped.
  static bool Needed(std::string_view s);

  // The text of the normalised markup s as the layout reads it: the runs with
  // their entities replaced, hidden text left out, an object replacement
  // character for each picture or widget, a tab for each <IND>, a paragraph
  // separator for each tag that ends a line. With rightToLeft every paragraph
  // runs right to left; else each takes the direction of its first strong
  // character, left to right when it has none.
  BidiText(std::string_view s, bool rightToLeft);
  ~BidiText();
  BidiText(const BidiText&) = delete;
  BidiText& operator=(const BidiText&) = delete;

  // Index in the text of the character at markup position pos (of every byte
  // of it, of every byte of an entity); for a tag or hidden text, the index of
  // the character that follows.
  int32_t Index(size_t pos) const { return m_index[pos]; }
  // The level of the character at index in its paragraph.
  uint8_t Level(int32_t index) const;
  // The paragraph that holds the character at index.
  const BidiParagraph& ParagraphAt(int32_t index) const;
  // The levels of the characters [from, to) of one paragraph laid out as one
  // line: blanks at its end go back to the paragraph's level. False (and
  // levels empty) when the range is empty or not within one paragraph.
  bool LineLevels(int32_t from, int32_t to, std::vector<uint8_t>& levels);
  // The visual order of items of the given levels from left to right:
  // order[i] is the logical index of the item shown i-th.
  static void VisualOrder(const std::vector<uint8_t>& levels, std::vector<int32_t>& order);
  // Whether a piece of text holds a strong right-to-left character (it then
  // reads right to left when shaped on its own).
  static bool HasRightToLeft(std::string_view utf8);

 private:
  // Gives paragraph p (its level: 0 when it takes its first strong
  // character's direction, 1 right to left) to m_para; false when refused.
  bool SetParagraph(const BidiParagraph& p);

  std::u16string m_text;
  std::vector<int32_t> m_index;  // per markup byte, and one for the end
  std::vector<uint8_t> m_levels;  // per character of the text
  std::vector<BidiParagraph> m_paragraphs;
  UBiDi* m_para = nullptr;  // the paragraph m_current
  UBiDi* m_line = nullptr;
  int32_t m_current = -1;
};

}  // namespace markup
