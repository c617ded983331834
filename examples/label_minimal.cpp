// A parameter label on its own: a sentence whose values the user edits in
// place; every value written back is printed.
#include <QApplication>
#include <cstdio>

#include "controls/ParamLabel.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  paramcontrols::LoadFormatSettings();  // DATE and TIME values in the user's locale formats

  TParamLabel label;  // a QWidget: show it alone, or give it a parent and put it in a layout
  label.SetBounds(0, 0, 440, 60);
  label.SetTabStop(true);   // the arrow keys, F2, Return and space reach the parameters
  label.SetParamHint(true);  // a parameter's hint attribute as its tooltip
  label.SetHTML("Remind me <a href=\"when\" class=\"MENU\" props=\"daily|weekly|monthly\">daily</a> at "
                "<a href=\"time\" class=\"TIME\" hint=\"Time of day\">09:00:00</a> to back up "
                "<a href=\"what\" class=\"EDIT\">my documents</a>.");

  // Editors commit through OnParamEditDone; a menu choice reports OnParamChanged.
  label.OnParamEditDone = [](TObject*, const std::string& href, std::string& value) {
    std::printf("%s = %s\n", href.c_str(), value.c_str());
  };
  label.OnParamChanged = [](TObject*, const std::string& href, const std::string&, const std::string& value) {
    std::printf("%s = %s\n", href.c_str(), value.c_str());
  };

  paramcontrols::Application->SetMainForm(&label);  // the folder browser of DIR parameters belongs to it
  label.show();
  return app.exec();
}
