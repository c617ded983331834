/// @file
/// The control layer: gives a QWidget subclass the component API the library's
/// controls are written against (bounds, invalidation, focus, font and colour,
/// cursor, hints, alignment) and routes Qt's events to overridable handlers
/// with the framework's key codes and shift states.
#pragma once

#include "paramcontrols_export.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/Components.h"
#include "platform/Graphics.h"

namespace paramcontrols {

// <windows.h> defines these as macros of the same values: an application that
// includes it before this header gets those.
#ifndef VK_RETURN
/// Virtual key codes.
enum : unsigned short {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
  VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
  VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F2 = 113, VK_F3 = 114,
  VK_F4 = 115, VK_F10 = 121, VK_F12 = 123,
};
#endif

/// Bits of TShiftState: modifier keys held, mouse buttons down, a double click.
enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
/// A set of TShiftStateFlag bits.
using TShiftState = unsigned;
/// The button of a mouse press or release.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

/// A mouse cursor: crDefault keeps the widget's own, the negative values are stock shapes.
using TCursor = int;
/// The stock cursors (QtCursor gives their Qt shapes).
enum : int { crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeAll = -22,
             crHandPoint = -21, crHourGlass = -11, crNo = -18 };

/// Where AlignChildren puts a control: against an edge of the parent, over the space left, or nowhere.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

/// A mouse button went down or up: which one, the shift state and the client position.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
/// The mouse moved: the shift state (buttons held included) and the client position.
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
/// A key went down or up, as a virtual key code; a key-down handler that sets Key to 0 stops its further handling.
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
/// A character was typed; setting Key to 0 stops its further handling.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Conversions between Qt and the framework's values.
/// The virtual key code of a Qt key (letters and digits as upper-case ASCII); 0 for keys without one.
PARAMCONTROLS_EXPORT unsigned short VirtualKeyFromQt(const QKeyEvent* e);
/// The shift state of Qt's keyboard modifiers and mouse buttons.
PARAMCONTROLS_EXPORT TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
/// The Qt shape of a stock cursor (an arrow for any other value).
PARAMCONTROLS_EXPORT Qt::CursorShape QtCursor(TCursor cursor);
/// The widget behind a window handle (the reverse of HandleOf).
PARAMCONTROLS_EXPORT QWidget* WidgetFromHandle(HWND handle);
/// Shows a hint whose top-left corner is exactly at the screen point (Qt's
/// tooltip adds an offset of its own); it stays inside the screen and hides
/// when the mouse leaves area (widget coordinates).
PARAMCONTROLS_EXPORT void ShowHintAt(const QPoint& screenPos, const QString& text, QWidget* widget, const QRect& area);
/// The window handle of a widget (nullptr for nullptr).
inline HWND HandleOf(QWidget* w) { return reinterpret_cast<HWND>(w); }
/// Lays out the visible children of parent that have an alignment: top, bottom,
/// left and right edges in that order (each in creation order), then the space left.
PARAMCONTROLS_EXPORT void AlignChildren(QWidget* parent);

/// What a control reports when its hint is about to show.
struct PARAMCONTROLS_EXPORT THintInfo {
  /// The text to show; empty shows none.
  std::string HintStr;
  TPoint HintPos;       ///< screen coordinates
  TRect CursorRect;     ///< the hint hides when the mouse leaves it (client coordinates)
  TPoint CursorPos;     ///< client coordinates
};

/// Bookkeeping shared by every control, whatever its Qt base.
class PARAMCONTROLS_EXPORT TControlState {
 public:
  /// The control's font.
  TFont font;
  /// Background colour filled before painting (clNone: not filled).
  TColor color = clBtnFace;
  /// The mouse cursor over the control.
  TCursor cursor = crDefault;
  /// The hint's text.
  std::string hint;
  /// Whether the hint shows.
  bool showHint = false;
  /// Whether Tab moves the focus to the control.
  bool tabStop = true;
  /// Placement in the parent.
  TAlign align = alNone;
  /// The left button went down on the control and is not up yet.
  bool mouseDown = false;
};

template <class QtBase>
/// The control API over a Qt widget class QtBase: bounds, focus, colour, font,
/// cursor, hints and alignment as properties, and Qt's events routed to
/// overridable handlers and On... events.
class PARAMCONTROLS_EXPORT TControlT : public QtBase, public TComponent {
 public:
  /// A control freed with AOwner, inside parent (a window when nullptr); it tracks the mouse.
  explicit TControlT(TComponent* AOwner = nullptr, QWidget* parent = nullptr) : QtBase(parent), TComponent(AOwner) {
    m_state.font.OnChange = [this](TObject*) { FontChanged(); };
    QWidget::setMouseTracking(true);
    FontChanged();
  }

  /// Left edge, in the parent's client coordinates.
  int Left() const { return QWidget::geometry().x(); }
  /// Top edge, in the parent's client coordinates.
  int Top() const { return QWidget::geometry().y(); }
  /// Outer width in pixels.
  int Width() const { return QWidget::width(); }
  /// Outer height in pixels.
  int Height() const { return QWidget::height(); }
  /// Moves the control horizontally; the size stays.
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  /// Moves the control vertically; the size stays.
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  /// Changes the width; the position stays.
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  /// Changes the height; the position stays.
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  /// Places and sizes the control at once (negative sizes become 0); an aligned control's parent is laid out again.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    QWidget::setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
    if (QWidget::parentWidget() && m_state.align != alNone) AlignChildren(QWidget::parentWidget());
  }
  /// The control in its own coordinates: (0, 0, Width, Height).
  TRect ClientRect() const { return TRect(0, 0, Width(), Height()); }
  /// The control in the parent's client coordinates.
  TRect BoundsRect() const { return TRect(Left(), Top(), Left() + Width(), Top() + Height()); }
  /// A client point in screen coordinates.
  TPoint ClientToScreen(TPoint p) const {
    const QPoint g = QWidget::mapToGlobal(QPoint(p.X, p.Y));
    return TPoint(g.x(), g.y());
  }
  /// A screen point in client coordinates.
  TPoint ScreenToClient(TPoint p) const {
    const QPoint l = QWidget::mapFromGlobal(QPoint(p.X, p.Y));
    return TPoint(l.x(), l.y());
  }

  /// Schedules a repaint of the whole control.
  void Invalidate() { QWidget::update(); }
  /// Schedules a repaint of r (client coordinates); the background is always painted again.
  void InvalidateRect(const TRect& r, bool /*erase*/ = true) { QWidget::update(QRect(r.Left, r.Top, r.Width(), r.Height())); }
  /// Repaints at once, without waiting for the event loop.
  void Repaint() { QWidget::repaint(); }

  /// The control's window handle.
  HWND Handle() { return HandleOf(this); }
  /// The parent widget, nullptr for a window.
  QWidget* Parent() const { return QWidget::parentWidget(); }
  /// Moves the control into another parent (keeping its window flags); a shown control stays shown.
  void SetParent(QWidget* parent) {
    if (parent == QWidget::parentWidget()) return;
    const bool shown = QWidget::isVisible() || !QWidget::isHidden();
    QWidget::setParent(parent, QWidget::windowFlags());
    if (shown && parent) QWidget::show();
  }

  /// Gives the control the keyboard focus.
  void SetFocus() { QWidget::setFocus(Qt::OtherFocusReason); }
  /// True while the control has the keyboard focus.
  bool Focused() const { return QWidget::hasFocus(); }
  /// True when the control is enabled and visible, so that it can take the focus.
  bool CanFocus() const { return QWidget::isEnabled() && QWidget::isVisible(); }
  /// Whether Tab moves the focus to the control (otherwise only a click does).
  bool TabStop() const { return m_state.tabStop; }
  /// Switches focus by Tab on or off.
  void SetTabStop(bool v) {
    m_state.tabStop = v;
    QWidget::setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
  }
  /// Whether the control takes input.
  bool Enabled() const { return QWidget::isEnabled(); }
  /// Enables or disables the control with its children.
  void SetEnabled(bool v) { QWidget::setEnabled(v); }
  /// Whether the control is set to show (it may sit in a hidden parent).
  bool Visible() const { return !QWidget::isHidden(); }
  /// Shows or hides the control.
  void SetVisible(bool v) { QWidget::setVisible(v); }
  /// Same as SetVisible(true).
  void Show() { QWidget::show(); }
  /// Same as SetVisible(false).
  void Hide() { QWidget::hide(); }

  /// The background filled before Paint (clNone: none); clBtnFace by default.
  TColor Color() const { return m_state.color; }
  /// Changes the background; ColorChanged runs and the control repaints.
  void SetColor(TColor c) {
    if (c == m_state.color) return;
    m_state.color = c;
    ColorChanged();
    Invalidate();
  }
  /// The control's font; a change made through it calls FontChanged.
  TFont* Font() { return &m_state.font; }
  /// Copies f into the control's font.
  void SetFont(const TFont& f) { m_state.font.Assign(f); }

  /// The mouse cursor over the control.
  TCursor Cursor() const { return m_state.cursor; }
  /// Changes the cursor; crDefault gives back the widget's own.
  void SetCursor(TCursor c) {
    if (c == m_state.cursor) return;
    m_state.cursor = c;
    if (c == crDefault) QWidget::unsetCursor();
    else QWidget::setCursor(QtCursor(c));
  }
  /// The text of the control's hint.
  const std::string& Hint() const { return m_state.hint; }
  /// Changes the hint's text.
  void SetHint(const std::string& h) { m_state.hint = h; }
  /// Whether the hint shows while the mouse rests on the control (off by default).
  bool ShowHint() const { return m_state.showHint; }
  /// Switches the hint on or off.
  void SetShowHint(bool v) { m_state.showHint = v; }
  /// Where AlignChildren places the control in its parent.
  TAlign Align() const { return m_state.align; }
  /// Changes the alignment and lays out the parent's aligned children again.
  void SetAlign(TAlign a) {
    m_state.align = a;
    QWidget::setProperty("paramAlign", a == alNone ? QVariant() : QVariant(static_cast<int>(a)));
    if (QWidget::parentWidget()) AlignChildren(QWidget::parentWidget());
  }

  /// The canvas of the paint in progress (nullptr outside Paint).
  TCanvas* Canvas() { return m_canvas; }

  /// A timer that calls Timer(id) every interval milliseconds until KillTimer(id).
  int SetTimer(int intervalMs) { return QObject::startTimer(intervalMs); }
  /// Stops the timer that SetTimer returned id for.
  void KillTimer(int id) { QObject::killTimer(id); }

  /// Raised by Click: the left button went down and up over the control.
  TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit, OnResize, OnMouseEnter, OnMouseLeave;
  /// @var OnDblClick
  /// @brief Raised by DblClick on a double click.
  /// @var OnEnter
  /// @brief Raised by DoEnter when the control gains the focus.
  /// @var OnExit
  /// @brief Raised by DoExit when the control loses the focus.
  /// @var OnResize
  /// @brief Raised by Resize when the control's size changed.
  /// @var OnMouseEnter
  /// @brief Raised by MouseEnter when the mouse comes over the control.
  /// @var OnMouseLeave
  /// @brief Raised by MouseLeave when the mouse leaves the control.

  /// Raised by MouseDown when a button goes down over the control.
  TMouseEvent OnMouseDown, OnMouseUp;
  /// @var OnMouseUp
  /// @brief Raised by MouseUp when a button is released.

  /// Raised by MouseMove, also while a button is held.
  TMouseMoveEvent OnMouseMove;
  /// Raised by KeyDown while the control has the focus.
  TKeyEvent OnKeyDown, OnKeyUp;
  /// @var OnKeyUp
  /// @brief Raised by KeyUp when a key is released.

  /// Raised by KeyPress for a typed character.
  TKeyPressEvent OnKeyPress;

 protected:
  // Overridable handlers, called from Qt's events.
  /// Draws the control on Canvas(), its background already filled.
  virtual void Paint() {}
  /// Return true to keep the base from filling the background with Color before Paint.
  virtual bool EraseBackground(TCanvas*) { return false; }
  /// A mouse button went down at client (X, Y); raises OnMouseDown.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  }
  /// The mouse moved to client (X, Y); raises OnMouseMove.
  virtual void MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
  }
  /// A mouse button was released at client (X, Y); raises OnMouseUp.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  }
  /// The mouse came over the control; raises OnMouseEnter.
  virtual void MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
  }
  /// The mouse left the control; raises OnMouseLeave.
  virtual void MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
  }
  /// The left button went down and up over the control; raises OnClick.
  virtual void Click() {
    if (OnClick) OnClick(this);
  }
  /// A double click; raises OnDblClick.
  virtual void DblClick() {
    if (OnDblClick) OnDblClick(this);
  }
  /// A key went down; raises OnKeyDown. Setting Key to 0 keeps the key from the Qt base class.
  virtual void KeyDown(unsigned short& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
  }
  /// A key was released; raises OnKeyUp.
  virtual void KeyUp(unsigned short& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
  }
  /// A character was typed; raises OnKeyPress. Setting Key to 0 keeps it from the Qt base class.
  virtual void KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
  }
  /// True makes Tab, arrows and Return reach KeyDown instead of moving the focus.
  virtual bool WantSpecialKey(unsigned short /*Key*/) { return false; }
  /// The control gained the focus; raises OnEnter.
  virtual void DoEnter() {
    if (OnEnter) OnEnter(this);
  }
  /// The control lost the focus; raises OnExit.
  virtual void DoExit() {
    if (OnExit) OnExit(this);
  }
  /// The window became active (true) or lost the activation (false).
  virtual void Activate(bool /*active*/) {}
  /// A context menu was asked for at client MousePos; return true to keep Qt's own from showing.
  virtual bool ContextMenu(TPoint /*MousePos*/) { return false; }
  /// The timer id from SetTimer fired.
  virtual void Timer(int /*id*/) {}
  /// The control's size changed; raises OnResize.
  virtual void Resize() {
    if (OnResize) OnResize(this);
  }
  /// Decide a hint: set info.HintStr (and its position); return false to show none.
  virtual bool HintShow(THintInfo& info) { return !info.HintStr.empty(); }
  /// The font changed: hands it to the widget and repaints.
  virtual void FontChanged() {
    QWidget::setFont(m_state.font.ToQFont());
    Invalidate();
  }
  /// The background colour changed (the control repaints after this).
  virtual void ColorChanged() {}

  // ---- Qt events
  /// With HasOwnPaint, fills the background and runs Paint on a canvas; otherwise Qt paints.
  void paintEvent(QPaintEvent* e) override {
    if (!HasOwnPaint()) {
      QtBase::paintEvent(e);
      return;
    }
    const TPaletteScope colours(QWidget::palette());
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Font()->Assign(m_state.font);
    canvas.Brush()->SetColor(m_state.color);
    TCanvas* saved = m_canvas;
    m_canvas = &canvas;
    if (!EraseBackground(&canvas) && m_state.color != clNone) canvas.FillRect(ClientRect());
    canvas.Brush()->SetColor(m_state.color);
    Paint();
    m_canvas = saved;
  }
  /// Controls that draw themselves answer true; editors over Qt widgets keep Qt's painting.
  virtual bool HasOwnPaint() const { return false; }

  /// Lets the Qt base handle the press, then calls MouseDown.
  void mousePressEvent(QMouseEvent* e) override {
    const TMouseButton b = ButtonOf(e->button());
    if (b == mbLeft) m_state.mouseDown = true;
    QPointer<QWidget> alive(this);
    QtBase::mousePressEvent(e);
    if (alive) MouseDown(b, ShiftFromQt(e->modifiers(), e->buttons()), e->position().toPoint().x(),
              e->position().toPoint().y());
    // Freed meanwhile (a menu or dialog of the press ran the application's
    // loop): an accepted event keeps Qt from passing it on through us.
    if (!alive) e->accept();
  }
  /// Lets the Qt base handle the move, then calls MouseMove.
  void mouseMoveEvent(QMouseEvent* e) override {
    QtBase::mouseMoveEvent(e);
    QPointer<QWidget> alive(this);
    MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), e->position().toPoint().x(), e->position().toPoint().y());
    // Freed by a handler: an accepted event keeps Qt from passing it on through us.
    if (!alive) e->accept();
  }
  /// After the Qt base, calls Click for a left click that ended over the control, then MouseUp.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QtBase::mouseReleaseEvent(e);
    const TMouseButton b = ButtonOf(e->button());
    const QPoint p = e->position().toPoint();
    const bool click = b == mbLeft && m_state.mouseDown && QWidget::rect().contains(p);
    if (b == mbLeft) m_state.mouseDown = false;
    QPointer<QWidget> alive(this);
    if (click) Click();
    if (alive) MouseUp(b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
    if (!alive) e->accept();
  }
  /// Lets the Qt base handle the double click, then calls DblClick.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Qt's own handler presses again; what that opens may free the control.
    QPointer<QWidget> alive(this);
    QtBase::mouseDoubleClickEvent(e);
    if (alive) DblClick();
    else e->accept();
  }
  /// Calls MouseEnter.
  void enterEvent(QEnterEvent* e) override {
    QtBase::enterEvent(e);
    MouseEnter();
  }
  /// Calls MouseLeave.
  void leaveEvent(QEvent* e) override {
    QtBase::leaveEvent(e);
    MouseLeave();
  }
  /// Calls KeyDown, then KeyPress for a typed character; the Qt base gets the key unless one set it to 0.
  void keyPressEvent(QKeyEvent* e) override {
    unsigned short key = VirtualKeyFromQt(e);
    // A key may open an editor, a menu or a dialog in whose loop the control is freed.
    QPointer<QWidget> alive(this);
    if (key) KeyDown(key, ShiftFromQt(e->modifiers()));
    if (!alive) return e->accept();
    if (key == 0 && VirtualKeyFromQt(e) != 0) {
      e->accept();
      return;
    }
    const QByteArray text = e->text().toUtf8();
    char ch = text.size() == 1 ? text[0] : 0;
    if (ch) {
      KeyPress(ch);
      if (!alive) return e->accept();
      if (ch == 0) {
        e->accept();
        return;
      }
    }
    QtBase::keyPressEvent(e);
  }
  /// Calls KeyUp, then the Qt base.
  void keyReleaseEvent(QKeyEvent* e) override {
    unsigned short key = VirtualKeyFromQt(e);
    if (key) KeyUp(key, ShiftFromQt(e->modifiers()));
    QtBase::keyReleaseEvent(e);
  }
  /// Calls DoEnter.
  void focusInEvent(QFocusEvent* e) override {
    QtBase::focusInEvent(e);
    DoEnter();
  }
  /// Calls DoExit.
  void focusOutEvent(QFocusEvent* e) override {
    QtBase::focusOutEvent(e);
    DoExit();
  }
  /// Calls Activate when the window gains or loses the activation; repaints
  /// when the layout direction changes (what is drawn mirrors with it).
  void changeEvent(QEvent* e) override {
    QtBase::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) Activate(QWidget::isActiveWindow());
    if (e->type() == QEvent::LayoutDirectionChange) QWidget::update();
  }
  /// Asks ContextMenu; Qt's context menu shows unless it returned true.
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (ContextMenu(TPoint(e->pos().x(), e->pos().y()))) {
      e->accept();
      return;
    }
    QtBase::contextMenuEvent(e);
  }
  /// Calls Timer with the id that fired.
  void timerEvent(QTimerEvent* e) override {
    Timer(e->timerId());
    QtBase::timerEvent(e);
  }
  /// Calls Resize after the Qt base.
  void resizeEvent(QResizeEvent* e) override {
    QtBase::resizeEvent(e);
    Resize();
  }
  /// Keeps Tab from moving the focus while WantSpecialKey(VK_TAB) is true.
  bool focusNextPrevChild(bool next) override {
    const unsigned short key = VK_TAB;
    if (WantSpecialKey(key)) return false;
    return QtBase::focusNextPrevChild(next);
  }
  /// Sends Tab, arrows and Return to the key handlers when WantSpecialKey asks, and shows hints through HintShow.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(e);
      const unsigned short key = VirtualKeyFromQt(ke);
      if ((key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
           key == VK_RETURN) && WantSpecialKey(key)) {
        keyPressEvent(ke);
        return true;
      }
    }
    if (e->type() == QEvent::ToolTip) {
      auto* he = static_cast<QHelpEvent*>(e);
      THintInfo info;
      info.HintStr = m_state.hint;
      info.CursorPos = TPoint(he->pos().x(), he->pos().y());
      info.HintPos = TPoint(he->globalPos().x(), he->globalPos().y() + 20);
      info.CursorRect = ClientRect();
      // The hint handler may free the control: then no hint shows for it, and
      // the event stays unaccepted (Qt's tool-tip timer asks an accepted
      // event's widget for its style). Qt itself still reads the widget after
      // a plain delete: a hint handler frees the control with deleteLater.
      QPointer<QWidget> alive(this);
      const bool show = m_state.showHint && HintShow(info);
      if (!alive) {
        QToolTip::hideText();
        e->ignore();
        return true;
      }
      if (show && !info.HintStr.empty()) {
        const TRect& r = info.CursorRect;
        ShowHintAt(QPoint(info.HintPos.X, info.HintPos.Y), QString::fromStdString(info.HintStr), this,
                   QRect(r.Left, r.Top, r.Width(), r.Height()));
      } else {
        QToolTip::hideText();
        e->ignore();
      }
      return true;
    }
    return QtBase::event(e);
  }

  /// The control's settings behind its properties.
  TControlState m_state;

 private:
  static TMouseButton ButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
  }
  TCanvas* m_canvas = nullptr;
};

/// A control that draws itself on a plain widget.
class PARAMCONTROLS_EXPORT TCustomControl : public TControlT<QWidget> {
 public:
  /// A control that takes the focus by click and by Tab.
  explicit TCustomControl(TComponent* AOwner = nullptr, QWidget* parent = nullptr);

 protected:
  bool HasOwnPaint() const override { return true; }
};

/// A control without the keyboard focus (pictures, shapes).
class PARAMCONTROLS_EXPORT TGraphicControl : public TCustomControl {
 public:
  /// A control that never takes the focus.
  explicit TGraphicControl(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TShiftStateFlag;
using enum paramcontrols::TShiftStateFlag;
using paramcontrols::TShiftState;
using paramcontrols::TMouseButton;
using enum paramcontrols::TMouseButton;
using paramcontrols::TCursor;
using paramcontrols::crDefault;
using paramcontrols::crNone;
using paramcontrols::crArrow;
using paramcontrols::crCross;
using paramcontrols::crIBeam;
using paramcontrols::crSizeAll;
using paramcontrols::crHandPoint;
using paramcontrols::crHourGlass;
using paramcontrols::crNo;
using paramcontrols::TAlign;
using enum paramcontrols::TAlign;
using paramcontrols::TMouseEvent;
using paramcontrols::TMouseMoveEvent;
using paramcontrols::TKeyEvent;
using paramcontrols::TKeyPressEvent;
using paramcontrols::THintInfo;
using paramcontrols::TControlState;
using paramcontrols::TControlT;
using paramcontrols::TCustomControl;
using paramcontrols::TGraphicControl;
