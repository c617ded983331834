/*
 * Qt popup editors for parameter values: an edit box that widens as text grows, a spin edit, a
 * mask edit, a list box and a date and time picker. Each one handles its own keys, activation
 * changes and focus. Return commits the shown text through CommitByReturn or Commit, and Escape
 * cancels. A loss of window activation closes the editor. The Done, Starting and ContextMenuOpen
 * flags and DroppedDown() decide whether a close still writes, or whether a context menu or
 * calendar taking the activation leaves the edit open.
 */
#include "editors/ParamEditors.h"

#include <QFontMetrics>
#include <QMenu>

using namespace paramcontrols;

// ------------------------------------------------------- TPopupEdit, TPopupSpinEdit

TPopupEdit::TPopupEdit(TComponent* AOwner, QWidget* host) : TPopupTextEditorT<TEdit>(AOwner, host) {
  // The box only ever widens, keeping 16 pixels of margin: text 100 pixels wide in a 110-pixel box
  // gives a width of 116, while text 90 pixels wide changes nothing.
  QObject::connect(this, &QLineEdit::textChanged, [this](const QString& text) {
    if (!AutoWidth) return;
    const int w = QFontMetrics(font()).horizontalAdvance(text);
    if (w + 16 > width()) SetWidth(w + 16);
  });
}

void TPopupEdit::contextMenuEvent(QContextMenuEvent* e) {
  // Open until the menu closes, so that the menu taking the activation does not close the edit.
  QMenu* menu = createStandardContextMenu();
  // The menu frees itself once closed, and aboutToHide clears the flag, so the flag holds exactly
  // as long as the menu is shown.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  ContextMenuOpen = true;
  QObject::connect(menu, &QMenu::aboutToHide, this, [this] { ContextMenuOpen = false; });
  menu->popup(e->globalPos());
  e->accept();
}

// ------------------------------------------------------------- TPopupSpinEdit

TPopupSpinEdit::TPopupSpinEdit(TComponent* AOwner, QWidget* host) : TPopupTextEditorT<TSpinEdit>(AOwner, host) {}

void TPopupSpinEdit::contextMenuEvent(QContextMenuEvent* e) {
  ContextMenuOpen = true;
  // The base handler runs the menu in a loop of its own, in which the editor may be freed, so the
  // flag is only cleared if the editor still lives.
  QPointer<QWidget> alive(this);
  TPopupTextEditorT<TSpinEdit>::contextMenuEvent(e);  // runs the menu to its end
  if (alive) ContextMenuOpen = false;
}

// ------------------------------------------------------------- TPopupMaskEdit

TPopupMaskEdit::TPopupMaskEdit(TComponent* AOwner, QWidget* host) : TPopupEditorT<TMaskEdit>(AOwner, host) {}

void TPopupMaskEdit::keyPressEvent(QKeyEvent* e) {
  const unsigned short key = VirtualKeyFromQt(e);
  TPopupEditorT<TMaskEdit>::keyPressEvent(e);
  if (key == VK_RETURN) {
    e->accept();
    if (Validate()) CommitByReturn(Text(), Done);  // else it stays open, nothing written, no message
  } else if (key == VK_ESCAPE) {
    CancelByEscape(Done);
  }
}

void TPopupMaskEdit::changeEvent(QEvent* e) {
  TPopupEditorT<TMaskEdit>::changeEvent(e);
  if (Deactivated(e)) LoseActivation();
}

// Passes true only for an edit not yet done, still shown and whose masked text validates;
// otherwise the close carries no accepted value.
void TPopupMaskEdit::LoseActivation() { CloseOnDeactivation(!Done && isVisible() && Validate(), Text()); }

// -------------------------------------------------------------- TPopupListBox

TPopupListBox::TPopupListBox(TComponent* AOwner, QWidget* host) : TPopupEditorT<TListBox>(AOwner, host) {}

std::string TPopupListBox::Selected() const {
  const int i = ItemIndex();
  return i >= 0 && i < count() ? item(i)->text().toStdString() : std::string();
}

void TPopupListBox::SizeDropDownWidth() {
  int minPos = 0, maxPos = 0;
  GetScrollRange(minPos, maxPos);
  // Room for the scroll bar is added only when the list has a scroll range. Each entry gets 10
  // pixels of margin, so a widest entry of 80 pixels with a 17-pixel bar gives 107.
  const int bar = (minPos != 0 || maxPos != 0) ? ScrollBarWidth() : 0;
  int widest = 0;
  for (int i = 0; i < Items()->Count(); ++i) widest = std::max(widest, TextWidth(Items()->Strings(i)) + 10);
  SetWidth(widest + bar);
}

void TPopupListBox::keyPressEvent(QKeyEvent* e) {
  const unsigned short key = VirtualKeyFromQt(e);
  TPopupEditorT<TListBox>::keyPressEvent(e);  // arrows move the selection first
  if (key == VK_RETURN) {
    e->accept();
    const bool selected = ItemIndex() >= 0;
    // With nothing selected, Return closes without a commit; a commit that returns false leaves
    // the list open.
    if (selected && !Commit(Selected())) return;
    CloseEditor();
    Detach();
    ReturnDone();
  } else if (key == VK_ESCAPE) {
    CloseEditor();
  }
}

void TPopupListBox::changeEvent(QEvent* e) {
  // A deactivation is consumed here and never reaches the base handler.
  if (Deactivated(e)) {
    LoseActivation();
    return;
  }
  TPopupEditorT<TListBox>::changeEvent(e);
}

void TPopupListBox::LoseActivation() {
  if (isVisible() && !Starting) CloseEditor();  // a click elsewhere changes nothing
}

void TPopupListBox::mouseReleaseEvent(QMouseEvent* e) {
  TPopupEditorT<TListBox>::mouseReleaseEvent(e);
  // Only a left-button release inside the viewport counts as a choice, so releases on the scroll
  // bar choose nothing.
  if (e->button() != Qt::LeftButton || !viewport()->rect().contains(e->position().toPoint())) return;
  // The entry and whether one is selected are read before the list closes and detaches; the commit
  // follows after.
  const std::string chosen = Selected();
  const bool selected = ItemIndex() >= 0;
  CloseEditor();
  Detach();
  if (selected) Commit(chosen);
}

// ----------------------------------------------------------- TPopupDatePicker

TPopupDatePicker::TPopupDatePicker(TComponent* AOwner, QWidget* host) : TPopupEditorT<TDateTimePicker>(AOwner, host) {}

std::string TPopupDatePicker::ResultText() const {
  // The picker's kind chooses between date text and time text.
  return Kind() == dtkDate ? DateToStr(Date()) : TimeToStr(Time());
}

void TPopupDatePicker::keyPressEvent(QKeyEvent* e) {
  const unsigned short key = VirtualKeyFromQt(e);
  TPopupEditorT<TDateTimePicker>::keyPressEvent(e);
  if (key == VK_RETURN) {
    e->accept();
    CommitByReturn(ResultText(), Done);
  } else if (key == VK_ESCAPE) {
    CancelByEscape(Done);
  }
}

void TPopupDatePicker::changeEvent(QEvent* e) {
  TPopupEditorT<TDateTimePicker>::changeEvent(e);
  // The calendar drop-down taking the activation does not end the edit.
  if (Deactivated(e) && !DroppedDown()) LoseActivation();
}

void TPopupDatePicker::LoseActivation() {
  // The picker's text is passed even when Done is set, but the flag is then false.
  if (isVisible()) CloseOnDeactivation(!Done, ResultText());
}

void TPopupDatePicker::focusOutEvent(QFocusEvent* e) {
  TPopupEditorT<TDateTimePicker>::focusOutEvent(e);
  // Focus moving to another control hides the picker; its own calendar and a
  // change of window do not.
  if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason && !DroppedDown() &&
      isVisible() && isActiveWindow())
    hide();
}
