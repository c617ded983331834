// The application object of the fuzz targets that paint or load pictures.
#pragma once

#include <QCoreApplication>
#include <QtGlobal>

// Creates the one application of a fuzz process (App: QGuiApplication or
// QApplication), on the offscreen platform unless another is asked for.
//
// It is made on the heap and never destroyed. An application destroyed at
// exit (a function's static, say) goes after the Qt caches that were created
// while it ran - the pattern brush of a focus rectangle is one - and its clean
// up then reads them freed: every run would end in a false crash. Left alive,
// it is gone with the process, after everything it could clean up.
template <class App>
void FuzzApplication(int* argc, char*** argv) {
  if (QCoreApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int count = *argc;  // the application keeps a reference to it
  static App* app = new App(count, *argv);
  (void)app;
}
