/// @file
/// The application and the screen: the main window, hints, the desktop.
#pragma once

#include "paramcontrols_export.h"

#include <QLocale>
#include <QWidget>
#include <string>

#include "platform/Controls.h"

namespace paramcontrols {

/// The running application as the controls see it: its main window, active window and hint.
class PARAMCONTROLS_EXPORT TApplication {
 public:
  /// The main window: the one set, else the first visible top-level window.
  QWidget* MainForm() const;
  /// Makes form the main window (nullptr: back to the first visible top-level window).
  void SetMainForm(QWidget* form) { m_mainForm = form; }
  /// The window handle of MainForm.
  HWND MainFormHandle() const { return HandleOf(MainForm()); }
  /// The window with the keyboard focus, nullptr when the application is not active.
  QWidget* ActiveWindow() const;
  /// Hides a hint that is showing.
  void CancelHint();
  /// True while a hint is on screen.
  bool HintShowing() const;
  /// Handles the pending events, then returns.
  void ProcessMessages();

 private:
  QWidget* m_mainForm = nullptr;
};

/// The screen the application runs on.
class PARAMCONTROLS_EXPORT TScreen {
 public:
  /// Left edge of the desktop: the available area of the primary screen.
  int DesktopLeft() const;
  /// Top edge of the desktop.
  int DesktopTop() const;
  /// Width of the desktop.
  int DesktopWidth() const;
  /// Height of the desktop.
  int DesktopHeight() const;
  /// The desktop as a rectangle, in screen coordinates.
  TRect DesktopRect() const;
  /// The active window, nullptr when the application is not active.
  QWidget* ActiveForm() const;
  /// Logical pixels per inch of the primary screen (96 without one).
  int PixelsPerInch() const;
};

/// The application object.
PARAMCONTROLS_EXPORT extern TApplication* Application;
/// The screen object.
PARAMCONTROLS_EXPORT extern TScreen* Screen;

/// Installs the library's translation of its own user interface (the editor
/// dialogs' buttons, captions and hints, the folder browser's title) for
/// locale, as Qt loads one: QTranslator::load(locale, "paramcontrols", "_",
/// ":/i18n") from the translations built into the library, then
/// QCoreApplication::installTranslator. A translation installed by an earlier
/// call is removed first. Dialogs take their texts when they are created, so
/// call it before opening them. False, with none installed, where the library
/// has no translation for locale (English, the source language, needs none;
/// QLocale::c() removes the one installed). Needs a QCoreApplication.
PARAMCONTROLS_EXPORT bool ParamInstallTranslator(const QLocale& locale = QLocale());

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TApplication;
using paramcontrols::TScreen;
