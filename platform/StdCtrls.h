/// @file
/// Framework edit controls over Qt's: a line edit, a masked edit, a spin box,
/// a list box and a date/time picker.
#pragma once

#include "paramcontrols_export.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <string>

#include "platform/Controls.h"
#include "platform/Mask.h"
#include "platform/SysUtils.h"

namespace paramcontrols {

/// A one-line text edit over QLineEdit.
class PARAMCONTROLS_EXPORT TEdit : public TControlT<QLineEdit> {
 public:
  /// An empty edit freed with AOwner, inside parent.
  explicit TEdit(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// The text.
  std::string Text() const { return QLineEdit::text().toStdString(); }
  /// Replaces the text; OnChange follows when it differs.
  void SetText(const std::string& text) { QLineEdit::setText(QString::fromStdString(text)); }
  /// Selects all of the text.
  void SelectAll() { QLineEdit::selectAll(); }
  /// The narrowest width at which the edit shows text whole, frame and margins included.
  int WidthToShow(const std::string& text) const;
  /// Raised by Change whenever the text changes, typed or set.
  TNotifyEvent OnChange;

 protected:
  /// The text changed; raises OnChange.
  virtual void Change() {
    if (OnChange) OnChange(this);
  }
};

/// The text of a masked edit does not fill its mask.
class PARAMCONTROLS_EXPORT EDBEditError : public Exception { using Exception::Exception; };

/// A line edit that takes its input through an edit mask (see platform/Mask.h).
class PARAMCONTROLS_EXPORT TMaskEdit : public TEdit {
 public:
  /// An edit without a mask, freed with AOwner, inside parent.
  explicit TMaskEdit(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// The mask as set, in the framework's syntax; empty for none.
  const std::string& EditMask() const { return m_maskText; }
  /// Changes the mask; the current text is placed into the new one.
  void SetEditMask(const std::string& mask);
  /// True while a mask is set.
  bool IsMasked() const { return !m_mask.Empty(); }
  /// The parsed mask.
  const TEditMask& Mask() const { return m_mask; }
  /// The text as shown: literals, typed characters and blanks.
  std::string EditText() const;
  /// Places text into the mask (see TEditMask::EditTextFromText); without a mask, sets it as it is.
  void SetEditText(const std::string& text);
  /// Without a mask the plain text; with one, blanks as spaces and literals
  /// only when the mask saves them.
  std::string Text() const;
  /// Same as SetEditText.
  void SetText(const std::string& text);
  /// True without a mask or when every required position holds an accepted character.
  bool Validate() const { return !IsMasked() || m_mask.IsValid(EditText()); }
  /// Raises EDBEditError "Invalid input value" when a required position is blank.
  void ValidateEdit() const;

 private:
  std::string m_maskText;
  TEditMask m_mask;
};

/// A spin box without bounds that steps by one.
class PARAMCONTROLS_EXPORT TSpinEdit : public TControlT<QSpinBox> {
 public:
  /// A spin box at 0, freed with AOwner, inside parent.
  explicit TSpinEdit(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// The number shown.
  int Value() const { return QSpinBox::value(); }
  /// Changes the number.
  void SetValue(int v) { QSpinBox::setValue(v); }
  /// The number as shown.
  std::string Text() const { return QSpinBox::text().toStdString(); }
  /// Sets the number from text (0 when it is no number).
  void SetText(const std::string& text);
  /// The narrowest width at which the spin box shows text whole beside its buttons.
  int WidthToShow(const std::string& text) const;
};

/// A plain list box over QListWidget: single selection, entries from a string list.
class PARAMCONTROLS_EXPORT TListBox : public TControlT<QListWidget> {
 public:
  /// An empty list box freed with AOwner, inside parent.
  explicit TListBox(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// The entries; changing the list changes what the box shows.
  TStringList* Items() { return &m_items; }
  /// The selected entry (-1: none); the focus rectangle alone does not select.
  int ItemIndex() const;
  /// Selects entry index; an index out of range clears the selection.
  void SetItemIndex(int index);
  /// Whether the frame is sunken 3D (the default) rather than a flat box.
  bool Ctl3D() const { return m_ctl3d; }
  /// Switches between the sunken and the flat frame.
  void SetCtl3D(bool v);
  /// Width of text in the list's font.
  int TextWidth(const std::string& text) const;
  /// The vertical scroll range; (0, 0) while no scrolling is needed.
  void GetScrollRange(int& minPos, int& maxPos) const;
  /// Width of a vertical scroll bar in the widget's style.
  int ScrollBarWidth() const;

 private:
  void SyncItems();
  TStringList m_items;
  bool m_ctl3d = true;
};

/// Whether a date/time picker edits a date or a time of day.
enum TDateTimeKind { dtkDate, dtkTime };

/// A date or time edit over QDateTimeEdit in the formats of FormatSettings; a date picker has a calendar drop-down.
class PARAMCONTROLS_EXPORT TDateTimePicker : public TControlT<QDateTimeEdit> {
 public:
  /// A date picker freed with AOwner, inside parent.
  explicit TDateTimePicker(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// Date or time.
  TDateTimeKind Kind() const { return m_kind; }
  /// Switches between date and time; the value stays.
  void SetKind(TDateTimeKind kind);
  /// The whole value, date and time.
  TDateTime DateTime() const { return FromQDateTime(QDateTimeEdit::dateTime()); }
  /// Changes the whole value.
  void SetDateTime(TDateTime value) { QDateTimeEdit::setDateTime(ToQDateTime(value)); }
  /// The date part, at midnight.
  TDateTime Date() const;
  /// Changes the date; the time stays.
  void SetDate(TDateTime value);
  /// The time part to the second, as a fraction of a day.
  TDateTime Time() const;
  /// Changes the time (to the second); the date stays.
  void SetTime(TDateTime value);
  /// True while the calendar drop-down is open.
  bool DroppedDown() const;
  /// Opens the calendar drop-down of a date picker.
  void DropDown();

 protected:
  /// Applies the kind: the format shown and the calendar button.
  void ApplyKind();

 private:
  TDateTimeKind m_kind = dtkDate;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TEdit;
using paramcontrols::EDBEditError;
using paramcontrols::TMaskEdit;
using paramcontrols::TSpinEdit;
using paramcontrols::TListBox;
using paramcontrols::TDateTimeKind;
using enum paramcontrols::TDateTimeKind;
using paramcontrols::TDateTimePicker;
