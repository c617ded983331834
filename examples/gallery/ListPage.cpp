// The list box page: rule sentences with parameters of every type.
#include <QInputDialog>

#include "controls/ParamListbox.h"
#include "examples/gallery/Pages.h"

namespace {

// Each string becomes one item. Between them they use the EDIT, DIR, SPIN, TOGGLE, DATE, TIME,
// LIST, MENU, MASK and QUERY classes, a check box control, a link with no class, blinking text,
// and right-to-left and CJK text.
const char* kListItems[] = {
    "<IMG src=\"IDX:0\"> When mail arrives from <a href=\"from\" class=\"EDIT\" hint=\"Sender\">anyone</a>, "
    "move it to <a href=\"folder\" class=\"DIR\">/tmp</a>.",
    "Check for new mail every <a href=\"every\" class=\"SPIN\">10</a> minutes, "
    "<a href=\"quiet\" class=\"TOGGLE\" props=\"quietly|with a sound\">quietly</a>.",
    "<IMG src=\"IDX:1\"> Archive on <a href=\"on\" class=\"DATE\">12/31/2026</a> at "
    "<a href=\"at\" class=\"TIME\">23:00:00</a>.",
    "<BLINK><B>New:</B></BLINK> sort by <a href=\"sort\" class=\"LIST\" props=\"date|sender|subject\">date</a> "
    "and show <a href=\"show\" class=\"MENU\" props=\"all|unread|flagged\">all</a> messages.",
    "Phone extension <a href=\"ext\" class=\"MASK\" props=\"0000;1;_\">1234</a>; key "
    "<a href=\"key\" class=\"QUERY\">not set</a>.",
    "Keep a copy <CONTROL TYPE=\"check\" ID=\"copy\" VALUE=\"TRUE\"> and <a href=\"help\">read the help</a>.",
    // Hebrew: move messages from everyone to the folder Archive.
    "\u05D4\u05E2\u05D1\u05E8 \u05D4\u05D5\u05D3\u05E2\u05D5\u05EA \u05DE<a href=\"heFrom\" class=\"EDIT\">"
    "\u05DB\u05D5\u05DC\u05DD</a> \u05DC\u05EA\u05D9\u05E7\u05D9\u05D9\u05D4 <a href=\"heFolder\" class=\"LIST\" "
    "props=\"\u05D3\u05D5\u05D0\u05E8 \u05E0\u05DB\u05E0\u05E1|\u05D0\u05E8\u05DB\u05D9\u05D5\u05DF\">"
    "\u05D0\u05E8\u05DB\u05D9\u05D5\u05DF</a>.",
    // Japanese: check for new mail every 10 minutes.
    "\u6BCE<a href=\"jaEvery\" class=\"SPIN\">10</a>\u5206\u3054\u3068\u306B\u65B0\u7740\u30E1\u30FC\u30EB\u3092"
    "\u78BA\u8A8D\u3057\u307E\u3059\u3002",
};

}  // namespace

// Here the list box is itself the page: it is made with no parent and handed to the caller, which
// takes it over.
QWidget* MakeListBoxPage(TImageList* images, const GalleryLog& Log) {
  auto* list = new TParamListBox(nullptr, nullptr);
  list->setAccessibleName("Mail rules");
  list->Font()->SetName("DejaVu Sans");
  list->Font()->SetSize(10);
  list->SetImages(images);
  list->SetMultiline(true);
  list->SetParamHint(true);
  list->SetAdvanceOnReturn(true);
  list->SetEnableBlink(true);
  list->SetParamColor(paramcontrols::RGB(0, 0x70, 0xC0));
  list->SetHoverColor(paramcontrols::RGB(0xFF, 0xF2, 0xB3));
  list->SetHoverFontColor(paramcontrols::RGB(0x80, 0x30, 0));
  // Items are added after the look and behaviour settings are made.
  for (const char* item : kListItems) list->Items()->Add(item);
  list->OnParamEditStart = [Log](TObject*, int i, const std::string& h, std::string& v) {
    Log("list " + std::to_string(i) + " edit start  " + h + " = " + v);
  };
  list->OnParamEditDone = [Log](TObject*, int i, const std::string& h, std::string& v) {
    Log("list " + std::to_string(i) + " edit done   " + h + " = " + v);
  };
  list->OnParamChanged = [Log](TObject*, int i, const std::string& h, const std::string& o, std::string& n) {
    Log("list " + std::to_string(i) + " changed     " + h + ": " + o + " -> " + n);
  };
  // Logs the control's id, its type and the value passed with it; the two leading ints are not
  // used.
  list->OnControlClick = [Log](TObject*, int, int, int i, const std::string& id, const std::string& type,
                                const std::string& v) {
    Log("list " + std::to_string(i) + " widget      " + id + " " + type + " was " + v);
  };
  // Asks for a QUERY parameter's value in a dialog owned by the list, prefilled with the current
  // value v. The sender is cast to the list box. Only OK writes the text back into v; Cancel
  // leaves v as it was.
  list->OnParamQuery = [Log](TObject* sender, int, const std::string& h, std::string& v) {
    bool ok = false;
    const QString text = QInputDialog::getText(static_cast<QWidget*>(static_cast<TParamListBox*>(sender)), "Value",
                                               "Enter " + QString::fromStdString(h) + ":", QLineEdit::Normal,
                                               QString::fromStdString(v), &ok);
    if (ok) v = text.toStdString();
  };
  return list;
}
