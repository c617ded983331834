// The control layer: gives a QWidget subclass the component API the library's
// controls are written against (bounds, invalidation, focus, font and colour,
// cursor, hints, alignment) and routes Qt's events to overridable handlers
// with the framework's key codes and shift states.
#pragma once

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

// Virtual key codes.
enum : unsigned short {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
  VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
  VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F2 = 113, VK_F3 = 114,
  VK_F4 = 115, VK_F10 = 121, VK_F12 = 123,
};

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TCursor = int;
enum : int { crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeAll = -22,
             crHandPoint = -21, crHourGlass = -11, crNo = -18 };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Conversions between Qt and the framework's values.
unsigned short VirtualKeyFromQt(const QKeyEvent* e);
TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
Qt::CursorShape QtCursor(TCursor cursor);
QWidget* WidgetFromHandle(HWND handle);
// Shows a hint whose top-left corner is exactly at the screen point (Qt's
// tooltip adds an offset of its own); it stays inside the screen and hides
// when the mouse leaves area (widget coordinates).
void ShowHintAt(const QPoint& screenPos, const QString& text, QWidget* widget, const QRect& area);
inline HWND HandleOf(QWidget* w) { return reinterpret_cast<HWND>(w); }
// Lays out the children of parent that have an alignment, in creation order.
void AlignChildren(QWidget* parent);

// What a control reports when its hint is about to show.
struct THintInfo {
  std::string HintStr;
  TPoint HintPos;       // screen coordinates
  TRect CursorRect;     // the hint hides when the mouse leaves it (client coordinates)
  TPoint CursorPos;     // client coordinates
};

// Bookkeeping shared by every control, whatever its Qt base.
class TControlState {
 public:
  TFont font;
  TColor color = clBtnFace;
  TCursor cursor = crDefault;
  std::string hint;
  bool showHint = false;
  bool tabStop = true;
  TAlign align = alNone;
  bool mouseDown = false;
};

template <class QtBase>
class TControlT : public QtBase, public TComponent {
 public:
  explicit TControlT(TComponent* AOwner = nullptr, QWidget* parent = nullptr) : QtBase(parent), TComponent(AOwner) {
    m_state.font.OnChange = [this](TObject*) { FontChanged(); };
    QWidget::setMouseTracking(true);
    FontChanged();
  }

  // Bounds, in the parent's client coordinates.
  int Left() const { return QWidget::geometry().x(); }
  int Top() const { return QWidget::geometry().y(); }
  int Width() const { return QWidget::width(); }
  int Height() const { return QWidget::height(); }
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    QWidget::setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
    if (QWidget::parentWidget() && m_state.align != alNone) AlignChildren(QWidget::parentWidget());
  }
  TRect ClientRect() const { return TRect(0, 0, Width(), Height()); }
  TRect BoundsRect() const { return TRect(Left(), Top(), Left() + Width(), Top() + Height()); }
  TPoint ClientToScreen(TPoint p) const {
    const QPoint g = QWidget::mapToGlobal(QPoint(p.X, p.Y));
    return TPoint(g.x(), g.y());
  }
  TPoint ScreenToClient(TPoint p) const {
    const QPoint l = QWidget::mapFromGlobal(QPoint(p.X, p.Y));
    return TPoint(l.x(), l.y());
  }

  void Invalidate() { QWidget::update(); }
  void InvalidateRect(const TRect& r, bool /*erase*/ = true) { QWidget::update(QRect(r.Left, r.Top, r.Width(), r.Height())); }
  void Repaint() { QWidget::repaint(); }

  HWND Handle() { return HandleOf(this); }
  QWidget* Parent() const { return QWidget::parentWidget(); }
  void SetParent(QWidget* parent) {
    if (parent == QWidget::parentWidget()) return;
    const bool shown = QWidget::isVisible() || !QWidget::isHidden();
    QWidget::setParent(parent, QWidget::windowFlags());
    if (shown && parent) QWidget::show();
  }

  void SetFocus() { QWidget::setFocus(Qt::OtherFocusReason); }
  bool Focused() const { return QWidget::hasFocus(); }
  bool CanFocus() const { return QWidget::isEnabled() && QWidget::isVisible(); }
  bool TabStop() const { return m_state.tabStop; }
  void SetTabStop(bool v) {
    m_state.tabStop = v;
    QWidget::setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
  }
  bool Enabled() const { return QWidget::isEnabled(); }
  void SetEnabled(bool v) { QWidget::setEnabled(v); }
  bool Visible() const { return !QWidget::isHidden(); }
  void SetVisible(bool v) { QWidget::setVisible(v); }
  void Show() { QWidget::show(); }
  void Hide() { QWidget::hide(); }

  TColor Color() const { return m_state.color; }
  void SetColor(TColor c) {
    if (c == m_state.color) return;
    m_state.color = c;
    ColorChanged();
    Invalidate();
  }
  TFont* Font() { return &m_state.font; }
  void SetFont(const TFont& f) { m_state.font.Assign(f); }

  TCursor Cursor() const { return m_state.cursor; }
  void SetCursor(TCursor c) {
    if (c == m_state.cursor) return;
    m_state.cursor = c;
    if (c == crDefault) QWidget::unsetCursor();
    else QWidget::setCursor(QtCursor(c));
  }
  const std::string& Hint() const { return m_state.hint; }
  void SetHint(const std::string& h) { m_state.hint = h; }
  bool ShowHint() const { return m_state.showHint; }
  void SetShowHint(bool v) { m_state.showHint = v; }
  TAlign Align() const { return m_state.align; }
  void SetAlign(TAlign a) {
    m_state.align = a;
    QWidget::setProperty("paramAlign", a == alNone ? QVariant() : QVariant(static_cast<int>(a)));
    if (QWidget::parentWidget()) AlignChildren(QWidget::parentWidget());
  }

  // The canvas of the paint in progress (nullptr outside Paint).
  TCanvas* Canvas() { return m_canvas; }

  // A timer that calls Timer(id) every interval milliseconds until KillTimer(id).
  int SetTimer(int intervalMs) { return QObject::startTimer(intervalMs); }
  void KillTimer(int id) { QObject::killTimer(id); }

  TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit, OnResize, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  // Overridable handlers, called from Qt's events.
  virtual void Paint() {}
  virtual bool EraseBackground(TCanvas*) { return false; }
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  }
  virtual void MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
  }
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  }
  virtual void MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
  }
  virtual void MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
  }
  virtual void Click() {
    if (OnClick) OnClick(this);
  }
  virtual void DblClick() {
    if (OnDblClick) OnDblClick(this);
  }
  // Key = 0 keeps the key from the Qt base class.
  virtual void KeyDown(unsigned short& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
  }
  virtual void KeyUp(unsigned short& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
  }
  // Key = 0 keeps the character from the Qt base class.
  virtual void KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
  }
  // True makes Tab, arrows and Return reach KeyDown instead of moving the focus.
  virtual bool WantSpecialKey(unsigned short /*Key*/) { return false; }
  virtual void DoEnter() {
    if (OnEnter) OnEnter(this);
  }
  virtual void DoExit() {
    if (OnExit) OnExit(this);
  }
  // The window became active (true) or lost the activation (false).
  virtual void Activate(bool /*active*/) {}
  // Return true to keep Qt's context menu from showing.
  virtual bool ContextMenu(TPoint /*MousePos*/) { return false; }
  virtual void Timer(int /*id*/) {}
  virtual void Resize() {
    if (OnResize) OnResize(this);
  }
  // Decide a hint: set info.HintStr (and its position); return false to show none.
  virtual bool HintShow(THintInfo& info) { return !info.HintStr.empty(); }
  virtual void FontChanged() {
    QWidget::setFont(m_state.font.ToQFont());
    Invalidate();
  }
  virtual void ColorChanged() {}

  // ---- Qt events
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
  // Controls that draw themselves answer true; editors over Qt widgets keep Qt's painting.
  virtual bool HasOwnPaint() const { return false; }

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
  void mouseMoveEvent(QMouseEvent* e) override {
    QtBase::mouseMoveEvent(e);
    MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QtBase::mouseReleaseEvent(e);
    const TMouseButton b = ButtonOf(e->button());
    const QPoint p = e->position().toPoint();
    const bool click = b == mbLeft && m_state.mouseDown && QWidget::rect().contains(p);
    if (b == mbLeft) m_state.mouseDown = false;
    QPointer<QWidget> alive(this);
    if (click) Click();
    if (alive) MouseUp(b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QtBase::mouseDoubleClickEvent(e);
    DblClick();
  }
  void enterEvent(QEnterEvent* e) override {
    QtBase::enterEvent(e);
    MouseEnter();
  }
  void leaveEvent(QEvent* e) override {
    QtBase::leaveEvent(e);
    MouseLeave();
  }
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
  void keyReleaseEvent(QKeyEvent* e) override {
    unsigned short key = VirtualKeyFromQt(e);
    if (key) KeyUp(key, ShiftFromQt(e->modifiers()));
    QtBase::keyReleaseEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QtBase::focusInEvent(e);
    DoEnter();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QtBase::focusOutEvent(e);
    DoExit();
  }
  void changeEvent(QEvent* e) override {
    QtBase::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) Activate(QWidget::isActiveWindow());
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (ContextMenu(TPoint(e->pos().x(), e->pos().y()))) {
      e->accept();
      return;
    }
    QtBase::contextMenuEvent(e);
  }
  void timerEvent(QTimerEvent* e) override {
    Timer(e->timerId());
    QtBase::timerEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QtBase::resizeEvent(e);
    Resize();
  }
  bool focusNextPrevChild(bool next) override {
    const unsigned short key = VK_TAB;
    if (WantSpecialKey(key)) return false;
    return QtBase::focusNextPrevChild(next);
  }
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
      if (m_state.showHint && HintShow(info) && !info.HintStr.empty()) {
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

  TControlState m_state;

 private:
  static TMouseButton ButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
  }
  TCanvas* m_canvas = nullptr;
};

// A control that draws itself on a plain widget.
class TCustomControl : public TControlT<QWidget> {
 public:
  explicit TCustomControl(TComponent* AOwner = nullptr, QWidget* parent = nullptr);

 protected:
  bool HasOwnPaint() const override { return true; }
};

// A control without the keyboard focus (pictures, shapes).
class TGraphicControl : public TCustomControl {
 public:
  explicit TGraphicControl(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
};
