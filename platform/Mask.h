/// @file
/// Edit masks in the framework's syntax: "mask;save-literals;blank".
/// @verbatim
///   L l  letter, required / optional        A a  letter or digit
///   C c  any character                      0 9  digit, required / optional
///   #    digit or sign, optional            : /  time / date separator
///   \    the next character is a literal    _    a literal blank
///   > <  upper / lower case from here on    <>   case as typed
///   !    optional characters show as leading blanks
/// @endverbatim
/// Anything else is a literal.
#pragma once

#include "paramcontrols_export.h"

#include <string>
#include <vector>

namespace paramcontrols {

/// A parsed edit mask: one position per character of the edit text, the save-literals flag and the blank character.
class PARAMCONTROLS_EXPORT TEditMask {
 public:
  /// What a position accepts; a Literal position holds a fixed character.
  enum Kind { Literal, Letter, LetterOrDigit, AnyChar, Digit, DigitOrSign };
  /// Case conversion of the letters typed at a position.
  enum Case { AsTyped, Upper, Lower };
  /// One character position of the mask.
  struct Position {
    /// What the position accepts.
    Kind kind = Literal;
    /// Whether the position must be filled.
    bool required = false;
    /// The fixed character of a Literal position.
    char literal = 0;
    /// Case conversion of letters typed here.
    Case casing = AsTyped;
  };

  /// No mask: any text is taken as it is.
  TEditMask() = default;
  /// Parses a mask in the syntax above; ":" and "/" become the separators of FormatSettings.
  explicit TEditMask(const std::string& editMask);

  /// True without positions: there is no mask.
  bool Empty() const { return m_positions.empty(); }
  /// The positions, in order.
  const std::vector<Position>& Positions() const { return m_positions; }
  /// Whether the text keeps the literals (the second field; any value but "0" keeps them, as does leaving it out).
  bool SaveLiterals() const { return m_saveLiterals; }
  /// The character shown in empty positions (the third field, "_" by default).
  char Blank() const { return m_blank; }
  /// Whether the mask contains "!".
  bool LeadingBlanks() const { return m_leadingBlanks; }

  /// Whether c may stand at input position index.
  bool Accepts(size_t index, char c) const;
  /// The edit text with nothing typed: literals and blanks.
  std::string BlankText() const;
  /// True when every required position of editText holds an accepted character.
  bool IsValid(const std::string& editText) const;
  /// The text a masked edit reports: blanks as spaces, literals only when saved.
  std::string TextFromEditText(const std::string& editText) const;
  /// Places text into the mask: literals in text are matched, other characters
  /// fill the next input position that accepts them (case converted).
  std::string EditTextFromText(const std::string& text) const;
  /// The equivalent QLineEdit input mask.
  std::string QtInputMask() const;

 private:
  std::vector<Position> m_positions;
  bool m_saveLiterals = true;
  char m_blank = '_';
  bool m_leadingBlanks = false;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TEditMask;
