// A list box of markup items: each item a sentence with parameters the user
// edits in place; every change is printed with its item.
#include <QApplication>
#include <cstdio>

#include "controls/ParamListbox.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  paramcontrols::LoadFormatSettings();  // DATE and TIME values in the user's locale formats

  TParamListBox list;  // a QWidget, like the label
  list.SetBounds(0, 0, 460, 160);
  list.SetMultiline(true);  // wrap long items; each item is as high as its text
  list.SetParamHint(true);
  list.Items()->Add("Check for mail every <a href=\"every\" class=\"SPIN\">10</a> minutes.");
  list.Items()->Add("Sort by <a href=\"sort\" class=\"LIST\" props=\"date|sender|subject\">date</a>, "
                    "<a href=\"order\" class=\"TOGGLE\" props=\"newest first|oldest first\">newest first</a>.");
  list.Items()->Add("<B>New:</B> archive on <a href=\"on\" class=\"DATE\" hint=\"Day of the archive\">"
                    "12/31/2026</a>.");

  // Every change of a value, whatever its class, comes here before it is written.
  list.OnParamChanged = [](TObject*, int item, const std::string& href, const std::string& oldvalue,
                           std::string& newvalue) {
    std::printf("item %d: %s %s -> %s\n", item, href.c_str(), oldvalue.c_str(), newvalue.c_str());
  };

  paramcontrols::Application->SetMainForm(&list);
  list.show();
  return app.exec();
}
