/*
 * Converts Qt key codes, modifiers and cursor shapes into the framework's values, turns window
 * handles back into widgets, shows hints at an exact screen point and lays out aligned children.
 * It also sets the focus policy of the two control bases.
 */
#include "platform/Controls.h"

#include <QApplication>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <vector>

namespace paramcontrols {

unsigned short VirtualKeyFromQt(const QKeyEvent* e) {
  const int k = e->key();
  // Qt's letter, digit and function-key codes are contiguous, so an offset maps them: Qt::Key_F3
  // gives VK_F1 + 2 = 114.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<unsigned short>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<unsigned short>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<unsigned short>(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    // Shift+Tab arrives as Backtab; it still maps to VK_TAB, and the Shift bit shows in the shift
    // state.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // 0 means no virtual key, so keyPressEvent calls no KeyDown for it.
    default: return 0;
  }
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

Qt::CursorShape QtCursor(TCursor cursor) {
  switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// A handle is the widget pointer itself, reinterpreted.
QWidget* WidgetFromHandle(HWND handle) { return reinterpret_cast<QWidget*>(handle); }

void ShowHintAt(const QPoint& screenPos, const QString& text, QWidget* widget, const QRect& area) {
  QToolTip::showText(screenPos, text, widget, area);
  // When Qt shows no tip, there is no label to move.
  if (!QToolTip::isVisible()) return;
  // Qt places its tip label beside the point; put it where we were asked.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Qt's tooltip label is picked out among the top-level widgets by its object name.
    if (w->objectName() != QLatin1String("qtooltip_label") || !w->isVisible()) continue;
    QPoint p = screenPos;
    if (const QScreen* screen = QGuiApplication::screenAt(screenPos)) {
      const QRect avail = screen->availableGeometry();
      // Keeps the tip on the available screen; std::max keeps the range valid for a tip wider than
      // the screen. With a screen 1920 wide, a tip 300 wide and x = 1800, x becomes 1620.
      p.setX(std::clamp(p.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - w->width())));
      p.setY(std::clamp(p.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - w->height())));
    }
    w->move(p);
  }
}

void AlignChildren(QWidget* parent) {
  if (!parent) return;
  // Top, bottom, left and right edges are taken in that order, the client area last.
  QRect free = parent->contentsRect();
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || w->isHidden()) continue;
      const QVariant v = w->property("paramAlign");
      // Children with alNone carry an invalid property and are skipped.
      if (!v.isValid() || static_cast<TAlign>(v.toInt()) != pass) continue;
      switch (pass) {
        // A top child spans the free width; the free area then starts below it, so a 30-pixel
        // child at top 0 moves the free top to 30.
        case alTop: w->setGeometry(free.left(), free.top(), free.width(), w->height()); free.setTop(free.top() + w->height()); break;
        // QRect's bottom is inclusive, hence the + 1.
        case alBottom: w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height()); free.setBottom(free.bottom() - w->height()); break;
        case alLeft: w->setGeometry(free.left(), free.top(), w->width(), free.height()); free.setLeft(free.left() + w->width()); break;
        case alRight: w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), free.height()); free.setRight(free.right() - w->width()); break;
        // Each client child is given all of the remaining area.
        case alClient: w->setGeometry(free); break;
        case alNone: break;
      }
    }
  }
}

TCustomControl::TCustomControl(TComponent* AOwner, QWidget* parent) : TControlT<QWidget>(AOwner, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

TGraphicControl::TGraphicControl(TComponent* AOwner, QWidget* parent) : TCustomControl(AOwner, parent) {
  // Overrides the StrongFocus that TCustomControl's constructor has just set.
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace paramcontrols
