// Edit masks in the framework's syntax: "mask;save-literals;blank".
//   L l  letter, required / optional        A a  letter or digit
//   C c  any character                      0 9  digit, required / optional
//   #    digit or sign, optional            : /  time / date separator
//   \    the next character is a literal    _    a literal blank
//   > <  upper / lower case from here on    <>   case as typed
//   !    optional characters show as leading blanks
// Anything else is a literal.
#pragma once

#include <string>
#include <vector>

class TEditMask {
 public:
  enum Kind { Literal, Letter, LetterOrDigit, AnyChar, Digit, DigitOrSign };
  enum Case { AsTyped, Upper, Lower };
  struct Position {
    Kind kind = Literal;
    bool required = false;
    char literal = 0;
    Case casing = AsTyped;
  };

  TEditMask() = default;
  explicit TEditMask(const std::string& editMask);

  bool Empty() const { return m_positions.empty(); }
  const std::vector<Position>& Positions() const { return m_positions; }
  bool SaveLiterals() const { return m_saveLiterals; }
  char Blank() const { return m_blank; }
  bool LeadingBlanks() const { return m_leadingBlanks; }

  // Whether c may stand at input position index.
  bool Accepts(size_t index, char c) const;
  // The edit text with nothing typed: literals and blanks.
  std::string BlankText() const;
  // True when every required position of editText holds an accepted character.
  bool IsValid(const std::string& editText) const;
  // The text a masked edit reports: blanks as spaces, literals only when saved.
  std::string TextFromEditText(const std::string& editText) const;
  // Places text into the mask: literals in text are matched, other characters
  // fill the next input position that accepts them (case converted).
  std::string EditTextFromText(const std::string& text) const;
  // The equivalent QLineEdit input mask.
  std::string QtInputMask() const;

 private:
  std::vector<Position> m_positions;
  bool m_saveLiterals = true;
  char m_blank = '_';
  bool m_leadingBlanks = false;
};
