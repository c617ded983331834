// The application and the screen: the main window, hints, the desktop.
#pragma once

#include <QWidget>
#include <string>

#include "platform/Controls.h"

class TApplication {
 public:
  // The main window: the one set, else the first visible top-level window.
  QWidget* MainForm() const;
  void SetMainForm(QWidget* form) { m_mainForm = form; }
  HWND MainFormHandle() const { return HandleOf(MainForm()); }
  QWidget* ActiveWindow() const;
  // Hides a hint that is showing.
  void CancelHint();
  bool HintShowing() const;
  void ProcessMessages();

 private:
  QWidget* m_mainForm = nullptr;
};

class TScreen {
 public:
  // The desktop: the available area of the primary screen.
  int DesktopLeft() const;
  int DesktopTop() const;
  int DesktopWidth() const;
  int DesktopHeight() const;
  TRect DesktopRect() const;
  QWidget* ActiveForm() const;
  int PixelsPerInch() const;
};

extern TApplication* Application;
extern TScreen* Screen;
