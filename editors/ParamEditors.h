/// @file
/// The in-place popup editors: top-level frameless windows that a parameter
/// control (the host) shows over a parameter. Each decides from the user's
/// keys and from losing the activation whether the value is committed
/// (OnUpdate) or dropped; closing hides the editor and gives the focus back to
/// the host; a commit by Return then calls OnReturn.
#pragma once

#include "paramcontrols_export.h"

#include <QPointer>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/StdCtrls.h"

/// An editor's commit: the href of the parameter it edits and the text to write.
using TParamUpdateEvent = std::function<void(TObject* Sender, const std::string& Param, const std::string& Text)>;

/// Base of the popup editors over the editor class Base: a frameless tool window that a host owns.
template <class Base>
class TPopupEditorT : public Base {
 public:
  /// A hidden editor owned by AOwner, made a window of host when given.
  explicit TPopupEditorT(TComponent* AOwner = nullptr, QWidget* host = nullptr) : Base(AOwner, nullptr) {
    QWidget::setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (host) SetParent(host);
  }

  /// Makes host the owner of the editor's window; the editor stays a window of its own,
  /// placed in screen coordinates.
  void SetParent(QWidget* host) {
    if (host) m_host = host;
    if (QWidget::parentWidget() != host) QWidget::setParent(host, Qt::Tool | Qt::FramelessWindowHint);
  }
  /// The control the editor belongs to and gives the focus back to.
  QWidget* Host() const { return m_host; }
  /// Shows the editor over a rectangle in screen coordinates and gives it the focus.
  void ShowAt(const TRect& screenRect) {
    Base::SetBounds(screenRect.Left, screenRect.Top, screenRect.Width(), screenRect.Height());
    QWidget::show();
    QWidget::raise();
    QWidget::activateWindow();
    QWidget::setFocus(Qt::OtherFocusReason);
  }

  /// The href of the parameter being edited.
  std::string Param;
  /// Raised with the text to write when the editor commits.
  TParamUpdateEvent OnUpdate;
  /// Raised after a commit by Return, for the host to go on to the next parameter.
  TNotifyEvent OnReturn;
  /// Called whenever the editor closes, whatever the reason.
  TNotifyEvent OnClose;
  /// Set by the host while it starts an edit in the shown editor (the start's
  /// handlers run, and a dialog of theirs may take the activation): the editor
  /// holds nothing of the user's yet, and losing the activation ends nothing.
  bool Starting = false;

  /// Raises now the commit that a loss of the activation left waiting (see
  /// CloseOnDeactivation), if any, and then OnClose; false when a handler
  /// freed the editor (with its host). A host calls it before it starts a new
  /// edit, so that the waiting commit still goes to the edit it belongs to.
  bool FlushCommit() {
    QPointer<QWidget> alive(this);
    while (alive && !m_pending.empty()) {
      const auto [param, text] = std::move(m_pending.front());
      m_pending.pop_front();
      if (OnUpdate) OnUpdate(this, param, text);
      if (alive && OnClose) OnClose(this);
    }
    return !alive.isNull();
  }
  /// True while a commit of a lost activation waits to be raised.
  bool CommitPending() const { return !m_pending.empty(); }
  /// Ends an edit still open as losing the activation would end it, and
  /// raises its commit (if any) at once: a host calls it before it starts
  /// another edit. False when a handler freed the editor (with its host).
  bool EndEdit() {
    if (QWidget::isVisible()) LoseActivation();
    return FlushCommit();
  }

 protected:
  /// Reports the text; false when the handler freed the editor (with its host).
  bool Commit(const std::string& text) {
    QPointer<QWidget> alive(this);
    if (OnUpdate) OnUpdate(this, Param, text);
    return !alive.isNull();
  }
  /// Closes the editor on losing the activation, committing text when commit
  /// is set. Qt is still delivering the activation change to this window and
  /// its children then, and a commit handler may free the host (and the
  /// editor) in a nested event loop: the editor hides and gives the focus back
  /// at once, but the commit of this edit's href and text (and OnClose after
  /// it) is raised once that delivery has returned, or earlier by FlushCommit.
  /// Nothing is raised once the editor is gone, and nothing ends while the
  /// host is Starting the edit.
  void CloseOnDeactivation(bool commit, const std::string& text) {
    if (Starting || m_closing) return;
    if (!commit) {
      CloseEditor();
      return;
    }
    // Hiding an editor that still has the activation (a host ending the edit)
    // deactivates it once more: that ends nothing further.
    QPointer<QWidget> alive(this);
    m_closing = true;
    QWidget::hide();
    if (m_host) m_host->setFocus(Qt::OtherFocusReason);
    if (!alive) return;
    m_closing = false;
    m_pending.emplace_back(Param, text);
    QMetaObject::invokeMethod(this, [this] { FlushCommit(); }, Qt::QueuedConnection);
  }
  /// Hides the editor and gives the focus back to the host; its window is
  /// activated again only when the editor had the activation.
  void CloseEditor() {
    const bool wasActive = QWidget::isActiveWindow();
    QWidget::hide();
    if (m_host) {
      if (wasActive) m_host->activateWindow();
      m_host->setFocus(Qt::OtherFocusReason);
    }
    if (OnClose) OnClose(this);
  }
  /// Raises OnReturn.
  void ReturnDone() {
    if (OnReturn) OnReturn(this);
  }
  /// The Return path: mark done, commit, close, then let the host advance.
  /// Done comes first: a dialog of the commit's handlers takes the
  /// activation, and that deactivation commits nothing more.
  void CommitByReturn(const std::string& text, bool& done) {
    done = true;
    if (!Commit(text)) return;
    CloseEditor();
    ReturnDone();
  }
  /// The Escape path: closed without a commit, also for the deactivation that follows.
  void CancelByEscape(bool& done) {
    done = true;
    CloseEditor();
  }
  /// True when e is the editor's window losing the activation.
  bool Deactivated(QEvent* e) const { return e->type() == QEvent::ActivationChange && !QWidget::isActiveWindow(); }
  /// What losing the activation does to the open editor: each editor's rule.
  virtual void LoseActivation() = 0;

 private:
  QPointer<QWidget> m_host;
  std::deque<std::pair<std::string, std::string>> m_pending;  // href and text of deactivation commits
  bool m_closing = false;  // CloseOnDeactivation is hiding the editor
};

/// The edit box and the spin edit: Return commits before the base class sees
/// the key (neither it nor its character goes on) and advances; Escape closes;
/// losing the activation commits, unless the editor's own context menu took it.
template <class Base>
class TPopupTextEditorT : public TPopupEditorT<Base> {
 public:
  using TPopupEditorT<Base>::TPopupEditorT;
  /// Set once the editor has committed or closed by a key; a later deactivation commits nothing.
  bool Done = false;
  /// Set while the editor's own context menu is open: losing the activation to it ends nothing.
  bool ContextMenuOpen = false;

 protected:
  /// Whether a deactivation closes the editor only while it is visible.
  virtual bool DeactivationNeedsVisible() const = 0;

  /// Return commits and advances (Base never sees it); Escape closes.
  void keyPressEvent(QKeyEvent* e) override {
    using namespace paramcontrols;  // the key codes may be <windows.h>'s macros
    const unsigned short key = VirtualKeyFromQt(e);
    if (key == VK_RETURN) {
      e->accept();
      this->CommitByReturn(this->Text(), Done);
      return;
    }
    if (key == VK_ESCAPE) this->CancelByEscape(Done);
    TPopupEditorT<Base>::keyPressEvent(e);
  }
  /// Losing the activation closes and commits (unless a key ended the edit).
  void changeEvent(QEvent* e) override {
    TPopupEditorT<Base>::changeEvent(e);
    if (this->Deactivated(e) && !ContextMenuOpen) LoseActivation();
  }
  /// Closes, committing unless a key ended the edit (the edit box only while it is visible).
  void LoseActivation() override {
    if (DeactivationNeedsVisible() && !this->isVisible()) return;
    this->CloseOnDeactivation(!Done, this->Text());
  }
};

/// The edit box of EDIT parameters.
class PARAMCONTROLS_EXPORT TPopupEdit : public TPopupTextEditorT<TEdit> {
 public:
  /// A hidden edit box owned by AOwner, a window of host.
  explicit TPopupEdit(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  /// The box widens to fit its text (it never narrows).
  bool AutoWidth = false;

 protected:
  /// Only a visible edit box commits on losing the activation.
  bool DeactivationNeedsVisible() const override { return true; }
  /// Shows the standard context menu; the edit stays open while it is up.
  void contextMenuEvent(QContextMenuEvent* e) override;
};

/// The spin edit of SPIN parameters.
class PARAMCONTROLS_EXPORT TPopupSpinEdit : public TPopupTextEditorT<TSpinEdit> {
 public:
  /// A hidden spin edit owned by AOwner, a window of host.
  explicit TPopupSpinEdit(TComponent* AOwner = nullptr, QWidget* host = nullptr);

 protected:
  /// The spin edit commits on losing the activation, even while hidden.
  bool DeactivationNeedsVisible() const override { return false; }
  /// Runs the spin box's context menu; the editor stays open while it is up.
  void contextMenuEvent(QContextMenuEvent* e) override;
};

/// The mask edit of MASK parameters: only a value that satisfies the mask is committed.
class PARAMCONTROLS_EXPORT TPopupMaskEdit : public TPopupEditorT<TMaskEdit> {
 public:
  /// A hidden mask edit owned by AOwner, a window of host.
  explicit TPopupMaskEdit(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  /// Set once the editor has committed or closed by a key; a later deactivation commits nothing.
  bool Done = false;

 protected:
  /// Return commits a valid value and advances (an invalid one keeps the editor open); Escape closes.
  void keyPressEvent(QKeyEvent* e) override;
  /// Losing the activation commits a valid value and closes.
  void changeEvent(QEvent* e) override;
  void LoseActivation() override;
};

/// The list of LIST parameters: a click or Return chooses an entry, anything else changes nothing.
class PARAMCONTROLS_EXPORT TPopupListBox : public TPopupEditorT<TListBox> {
 public:
  /// A hidden list owned by AOwner, a window of host.
  explicit TPopupListBox(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  /// Width to fit the widest entry (+10), plus a scroll bar when one is needed.
  void SizeDropDownWidth();

 protected:
  /// Return commits the selected entry and advances; Escape closes.
  void keyPressEvent(QKeyEvent* e) override;
  /// Losing the activation closes the list without a commit.
  void changeEvent(QEvent* e) override;
  void LoseActivation() override;
  /// A left click on an entry commits it and closes the list.
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Detach() { QWidget::setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint); }
  std::string Selected() const;
};

/// The date or time picker of DATE and TIME parameters.
class PARAMCONTROLS_EXPORT TPopupDatePicker : public TPopupEditorT<TDateTimePicker> {
 public:
  /// A hidden picker owned by AOwner, a window of host.
  explicit TPopupDatePicker(TComponent* AOwner = nullptr, QWidget* host = nullptr);
  /// Set once the editor has committed or closed by a key; a later deactivation commits nothing.
  bool Done = false;
  /// Applies a changed Kind.
  void ReInit() { ApplyKind(); }
  /// The value as committed: the short date, or the time in the locale's format.
  std::string ResultText() const;

 protected:
  /// Return commits and advances; Escape closes.
  void keyPressEvent(QKeyEvent* e) override;
  /// Losing the activation commits and closes, unless the picker's own calendar took it.
  void changeEvent(QEvent* e) override;
  void LoseActivation() override;
  /// The focus moving to another control of the window hides the picker.
  void focusOutEvent(QFocusEvent* e) override;
};
