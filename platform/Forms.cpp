/*
 * Backs the global Application and Screen objects with Qt and installs the library's translator.
 * Desktop figures come from the primary screen's available geometry, or 1024×768 at the origin
 * when there is no screen. The main form is the one set, or else a visible ordinary top-level
 * window.
 */
#include "platform/Forms.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QTranslator>

namespace paramcontrols {

namespace {
TApplication applicationObject;
TScreen screenObject;

QRect Desktop() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

QWidget* TApplication::MainForm() const {
  if (m_mainForm) return m_mainForm;
  // Skips popups, tool tips and windows whose flags share a bit with Qt::Tool other than
  // Qt::Window; the first remaining visible window wins.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !(w->windowFlags() & (Qt::Tool & ~Qt::Window)) && w->windowType() != Qt::Popup &&
        w->windowType() != Qt::ToolTip)
      return w;
  return nullptr;
}

QWidget* TApplication::ActiveWindow() const { return QApplication::activeWindow(); }

void TApplication::CancelHint() { QToolTip::hideText(); }

bool TApplication::HintShowing() const { return QToolTip::isVisible(); }

void TApplication::ProcessMessages() { QApplication::processEvents(); }

int TScreen::DesktopLeft() const { return Desktop().left(); }
int TScreen::DesktopTop() const { return Desktop().top(); }
int TScreen::DesktopWidth() const { return Desktop().width(); }
int TScreen::DesktopHeight() const { return Desktop().height(); }
TRect TScreen::DesktopRect() const {
  const QRect r = Desktop();
  // TRect takes edges: a 1920×1040 area at (0,0) becomes (0, 0, 1920, 1040), with right and bottom
  // one past the last pixel.
  return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
QWidget* TScreen::ActiveForm() const { return QApplication::activeWindow(); }
int TScreen::PixelsPerInch() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int>(s->logicalDotsPerInchY()) : 96;
}

bool ParamInstallTranslator(const QLocale& locale) {
  // The one this function installed, owned by the application object.
  static QPointer<QTranslator> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // The previous translator goes before loading, so a failed load leaves none installed; the
  // QPointer is null if the translator was already deleted elsewhere.
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed.data();
  }
  auto* translator = new QTranslator(app);
  if (!translator->load(locale, QStringLiteral("paramcontrols"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace paramcontrols
