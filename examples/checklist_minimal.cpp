// A check list of settings: comment items head the groups, every other item
// has a check box and parameters edited in place; each check and each change
// of a value is printed with its item.
#include <QApplication>
#include <cstdio>

#include "controls/paramchklist.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  paramcontrols::LoadFormatSettings();  // DATE and TIME values in the user's locale formats

  TParamCheckList list;  // a QWidget, like the list box
  list.SetBounds(0, 0, 460, 150);
  list.SetItemHeight(22);  // every item is this high: room for one line of text
  list.SetParamHint(true);
  const int incoming = list.Items()->Add("<B>Incoming mail</B>");
  list.SetComment(incoming, true);  // a heading: no check box
  const int every = list.Items()->Add("Check for mail every <a href=\"every\" class=\"SPIN\">10</a> minutes");
  list.SetChecked(every, true);
  const int sound = list.Items()->Add(
      "Play <a href=\"sound\" class=\"LIST\" props=\"a chime|a bell|nothing\">a chime</a> when mail arrives");
  list.SetIndent(sound, 1);  // under the item above: its check box one column further right
  list.SetComment(list.Items()->Add("<B>Outgoing mail</B>"), true);
  list.Items()->Add("Send <a href=\"format\" class=\"TOGGLE\" props=\"plain text|formatted text\">plain text</a>");

  // A click in a check box or a space: the item is selected by then.
  list.OnCheckClick = [&list](TObject*) {
    const int i = list.ItemIndex();
    std::printf("item %d %s, %d checked\n", i, list.GetChecked(i) ? "checked" : "not checked",
                list.GetSelectCount());
  };
  // Raised once the new value is written into the item.
  list.OnParamChanged = [](TObject*, int item, const std::string& href, const std::string& oldvalue,
                           const std::string& newvalue) {
    std::printf("item %d: %s %s -> %s\n", item, href.c_str(), oldvalue.c_str(), newvalue.c_str());
  };

  paramcontrols::Application->SetMainForm(&list);  // the folder browser of DIR parameters belongs to it
  list.show();
  return app.exec();
}
