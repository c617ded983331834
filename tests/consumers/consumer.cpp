// A program that uses the installed library as an application does: a label
// with a parameter in its markup, shown, and the parameter's value printed.
#include <QApplication>
#include <cstdio>

#include "controls/ParamLabel.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TParamLabel label;
  label.SetHTML("Remind me <a href=\"when\" class=\"MENU\" props=\"daily|weekly\">weekly</a>.");
  label.show();
  QApplication::processEvents();
  const std::string when = label.GetParam("when");
  std::printf("when=%s\n", when.c_str());
  return when == "weekly" ? 0 : 1;
}
