// Framework edit controls over Qt's: a line edit, a masked edit, a spin box,
// a list box and a date/time picker.
#pragma once

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <string>

#include "platform/Controls.h"
#include "platform/Mask.h"
#include "platform/SysUtils.h"

class TEdit : public TControlT<QLineEdit> {
 public:
  explicit TEdit(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  std::string Text() const { return QLineEdit::text().toStdString(); }
  void SetText(const std::string& text) { QLineEdit::setText(QString::fromStdString(text)); }
  void SelectAll() { QLineEdit::selectAll(); }
  TNotifyEvent OnChange;

 protected:
  virtual void Change() {
    if (OnChange) OnChange(this);
  }
};

class EDBEditError : public Exception { using Exception::Exception; };

// A line edit that takes its input through an edit mask (see platform/Mask.h).
class TMaskEdit : public TEdit {
 public:
  explicit TMaskEdit(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  const std::string& EditMask() const { return m_maskText; }
  void SetEditMask(const std::string& mask);
  bool IsMasked() const { return !m_mask.Empty(); }
  const TEditMask& Mask() const { return m_mask; }
  // The text as shown: literals, typed characters and blanks.
  std::string EditText() const;
  void SetEditText(const std::string& text);
  // Without a mask the plain text; with one, blanks as spaces and literals
  // only when the mask saves them.
  std::string Text() const;
  void SetText(const std::string& text);
  bool Validate() const { return !IsMasked() || m_mask.IsValid(EditText()); }
  // Raises EDBEditError "Invalid input value" when a required position is blank.
  void ValidateEdit() const;

 private:
  std::string m_maskText;
  TEditMask m_mask;
};

// A spin box without bounds that steps by one.
class TSpinEdit : public TControlT<QSpinBox> {
 public:
  explicit TSpinEdit(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  int Value() const { return QSpinBox::value(); }
  void SetValue(int v) { QSpinBox::setValue(v); }
  std::string Text() const { return QSpinBox::text().toStdString(); }
  void SetText(const std::string& text);
};

class TListBox : public TControlT<QListWidget> {
 public:
  explicit TListBox(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  // The entries; changing the list changes what the box shows.
  TStringList* Items() { return &m_items; }
  // The selected entry (-1: none); the focus rectangle alone does not select.
  int ItemIndex() const;
  void SetItemIndex(int index);
  bool Ctl3D() const { return m_ctl3d; }
  void SetCtl3D(bool v);
  // Width of text in the list's font.
  int TextWidth(const std::string& text) const;
  // The vertical scroll range; (0, 0) while no scrolling is needed.
  void GetScrollRange(int& minPos, int& maxPos) const;
  int ScrollBarWidth() const;

 private:
  void SyncItems();
  TStringList m_items;
  bool m_ctl3d = true;
};

enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TControlT<QDateTimeEdit> {
 public:
  explicit TDateTimePicker(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  TDateTimeKind Kind() const { return m_kind; }
  void SetKind(TDateTimeKind kind);
  TDateTime DateTime() const { return FromQDateTime(QDateTimeEdit::dateTime()); }
  void SetDateTime(TDateTime value) { QDateTimeEdit::setDateTime(ToQDateTime(value)); }
  TDateTime Date() const;
  void SetDate(TDateTime value);
  TDateTime Time() const;
  void SetTime(TDateTime value);
  // True while the calendar drop-down is open.
  bool DroppedDown() const;
  // Opens the calendar drop-down of a date picker.
  void DropDown();

 protected:
  // Applies the kind: the format shown and the calendar button.
  void ApplyKind();

 private:
  TDateTimeKind m_kind = dtkDate;
};
