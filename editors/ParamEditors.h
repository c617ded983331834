// The in-place popup editors: top-level frameless windows that a parameter
// control (the host) shows over a parameter. Each decides from the user's
// keys and from losing the activation whether the value is committed
// (OnUpdate) or dropped; closing hides the editor and gives the focus back to
// the host; a commit by Return then calls OnReturn.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "platform/StdCtrls.h"

using TParamUpdateEvent = std::function<void(TObject* Sender, const std::string& Param, const std::string& Text)>;

template <class Base>
class TPopupEditorT : public Base {
 public:
  explicit TPopupEditorT(TComponent* AOwner = nullptr, QWidget* host = nullptr) : Base(AOwner, nullptr) {
    QWidget::setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (host) SetParent(host);
  }

  // The host owns the editor's window; the editor stays a window of its own,
  // placed in screen coordinates.
  void SetParent(QWidget* host) {
    if (host) m_host = host;
    if (QWidget::parentWidget() != host) QWidget::setParent(host, Qt::Tool | Qt::FramelessWindowHint);
  }
  QWidget* Host() const { return m_host; }
  // Shows the editor over a rectangle in screen coordinates and gives it the focus.
  void ShowAt(const TRect& screenRect) {
    Base::SetBounds(screenRect.Left, screenRect.Top, screenRect.Width(), screenRect.Height());
    QWidget::show();
    QWidget::raise();
    QWidget::activateWindow();
    QWidget::setFocus(Qt::OtherFocusReason);
  }

  std::string Param;
  TParamUpdateEvent OnUpdate;
  TNotifyEvent OnReturn;
  // Called whenever the editor closes, whatever the reason.
  TNotifyEvent OnClose;

 protected:
  // Reports the text; false when the handler freed the editor (with its host).
  bool Commit(const std::string& text) {
    QPointer<QWidget> alive(this);
    if (OnUpdate) OnUpdate(this, Param, text);
    return !alive.isNull();
  }
  // Hides the editor and gives the focus back to the host; its window is
  // activated again only when the editor had the activation.
  void CloseEditor() {
    const bool wasActive = QWidget::isActiveWindow();
    QWidget::hide();
    if (m_host) {
      if (wasActive) m_host->activateWindow();
      m_host->setFocus(Qt::OtherFocusReason);
    }
    if (OnClose) OnClose(this);
  }
  void ReturnDone() {
    if (OnReturn) OnReturn(this);
  }
  // The Return path: commit, mark done, close, then let the host advance.
  void CommitByReturn(const std::string& text, bool& done) {
    if (!Commit(text)) return;
    done = true;
    CloseEditor();
    ReturnDone();
  }
  // The Escape path: closed without a commit, also for the deactivation that follows.
  void CancelByEscape(bool& done) {
    done = true;
    CloseEditor();
  }
  bool Deactivated(QEvent* e) const { return e->type() == QEvent::ActivationChange && !QWidget::isActiveWindow(); }

 private:
  QPointer<QWidget> m_host;
};

// The edit box and the spin edit: Return commits before the base class sees
// the key (neither it nor its character goes on) and advances; Escape closes;
// losing the activation commits, unless the editor's own context menu took it.
template <class Base>
class TPopupTextEditorT : public TPopupEditorT<Base> {
 public:
  using TPopupEditorT<Base>::TPopupEditorT;
  bool Done = false;
  bool ContextMenuOpen = false;

 protected:
  // Whether a deactivation closes the editor only while it is visible.
  virtual bool DeactivationNeedsVisible() const = 0;

  void keyPressEvent(QKeyEvent* e) override {
    const unsigned short key = VirtualKeyFromQt(e);
    if (key == VK_RETURN) {
      e->accept();
      this->CommitByReturn(this->Text(), Done);
      return;
    }
    if (key == VK_ESCAPE) this->CancelByEscape(Done);
    TPopupEditorT<Base>::keyPressEvent(e);
  }
  void changeEvent(QEvent* e) override {
    TPopupEditorT<Base>::changeEvent(e);
    if (!this->Deactivated(e) || ContextMenuOpen) return;
    if (DeactivationNeedsVisible() && !this->isVisible()) return;
    if (!Done && !this->Commit(this->Text())) return;
    this->CloseEditor();
  }
};

class TPopupEdit : public TPopupTextEditorT<TEdit> {
 public:
  explicit TPopupEdit(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  // The box widens to fit its text (it never narrows).
  bool AutoWidth = false;

 protected:
  bool DeactivationNeedsVisible() const override { return true; }
  void contextMenuEvent(QContextMenuEvent* e) override;
};

class TPopupSpinEdit : public TPopupTextEditorT<TSpinEdit> {
 public:
  explicit TPopupSpinEdit(TComponent* AOwner = nullptr, QWidget* host = nullptr);

 protected:
  bool DeactivationNeedsVisible() const override { return false; }
  void contextMenuEvent(QContextMenuEvent* e) override;
};

class TPopupMaskEdit : public TPopupEditorT<TMaskEdit> {
 public:
  explicit TPopupMaskEdit(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  bool Done = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
};

class TPopupListBox : public TPopupEditorT<TListBox> {
 public:
  explicit TPopupListBox(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  // Width to fit the widest entry (+10), plus a scroll bar when one is needed.
  void SizeDropDownWidth();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Detach() { QWidget::setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint); }
  std::string Selected() const;
};

class TPopupDatePicker : public TPopupEditorT<TDateTimePicker> {
 public:
  explicit TPopupDatePicker(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  bool Done = false;
  // Applies a changed Kind.
  void ReInit() { ApplyKind(); }
  // The value as committed: the short date, or the time in the locale's format.
  std::string ResultText() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};
