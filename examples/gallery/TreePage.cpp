// The tree page: a settings tree with parameters of every class on three
// levels, pictures and a check widget; every event goes to the log.
#include <QColorDialog>
#include <QInputDialog>
#include <QPointer>

#include "controls/paramtreeview.h"
#include "examples/gallery/Pages.h"

// Builds a parameter tree, fills it with nodes and routes every handler to Log with a "tree N"
// prefix that names the node by AbsoluteIndex. The caller receives the tree as a plain QWidget.
QWidget* MakeTreePage(TImageList* images, const GalleryLog& Log) {
  auto* tree = new TParamTreeview(nullptr, nullptr);
  tree->Font()->SetName("DejaVu Sans");
  tree->Font()->SetSize(10);
  tree->SetItemHeight(22);
  // The IDX: picture sources in the node markup below draw on this list.
  tree->SetHTMLImages(images);
  tree->SetParamHint(true);
  tree->SetAdvanceOnReturn(true);
  tree->SetShowSelection(true);
  tree->SetParamColor(paramcontrols::RGB(0, 0x70, 0xC0));
  tree->SetHoverColor(paramcontrols::RGB(0xFF, 0xF2, 0xB3));
  tree->SetHoverFontColor(paramcontrols::RGB(0x80, 0x30, 0));
  // Add(x, ...) places a node on x's level (nullptr means the top level), while AddChild(x, ...)
  // places it beneath x.
  TTreeNodes* n = tree->Items();
  // Level 0
  TTreeNode* mail = n->Add(nullptr, "<IMG src=\"IDX:0\"> <b>Mail</b> for <a href=\"user\" class=\"EDIT\" "
                                    "hint=\"Account\">me</a>, checked <a href=\"check\" class=\"MENU\" "
                                    "props=\"every minute|hourly|by hand\">hourly</a>");
  // Level 1
  TTreeNode* rule = n->AddChild(mail, "Rule: from <a href=\"from\" class=\"MASK\" props=\"0000;1;_\" "
                                      "hint=\"Four digits\">1234</a>, <a href=\"quiet\" class=\"TOGGLE\" "
                                      "props=\"quietly|with a sound\">quietly</a>");
  // Level 2
  n->AddChild(rule, "Move to <a href=\"folder\" class=\"DIR\" hint=\"Click to choose a folder\">/tmp</a> and mark "
                    "<a href=\"mark\" class=\"MENU\" props=\"read|unread|flagged\">read</a>");
  n->AddChild(rule, "Keep <a href=\"days\" class=\"SPIN\">30</a> days, sort by "
                    "<a href=\"sort\" class=\"LIST\" props=\"date|sender|subject\">date</a>");
  // GALLERY_RESOURCES is joined to the neighbouring literals by string-literal concatenation, so
  // it must expand to a string literal. The embedded CHECK control is a widget, not a parameter,
  // and its clicks are logged through OnControlClick.
  n->AddChild(rule, "Copy <CONTROL TYPE=\"CHECK\" ID=\"copy\" VALUE=\"TRUE\"> and ask for a <IMG src=\"FILE://" GALLERY_RESOURCES
                    "/key.svg\"> <a href=\"key\" class=\"QUERY\" hint=\"Asks for the key\">key</a>");
  // Level 0 again, with its children on level 1
  TTreeNode* plan = n->Add(mail, "<IMG src=\"IDX:1\"> <b>Archive</b> <a href=\"every\" class=\"LIST\" "
                                 "props=\"weekly|monthly|never\">monthly</a>");
  n->AddChild(plan, "On <a href=\"on\" class=\"DATE\">12/31/2026</a> at <a href=\"at\" class=\"TIME\">23:00:00</a>");
  n->AddChild(plan, "Colour <a href=\"colour\" class=\"CUSTOM\" hint=\"Opens a colour dialog\">#1E90FF</a>, "
                    "<a href=\"help\">read the help</a>");
  // Hebrew and Japanese: a reminder before the meeting, a message to the team at nine.
  TTreeNode* world = n->Add(mail, "<b>\u05E2\u05D1\u05E8\u05D9\u05EA \u00B7 \u65E5\u672C\u8A9E</b>");
  n->AddChild(world, "\u05EA\u05D6\u05DB\u05D5\u05E8\u05EA <a href=\"heRemind\" class=\"SPIN\">5</a> "
                     "\u05D3\u05E7\u05D5\u05EA \u05DC\u05E4\u05E0\u05D9 <a href=\"heWhat\" class=\"EDIT\">"
                     "\u05D4\u05E4\u05D2\u05D9\u05E9\u05D4</a>");
  n->AddChild(world, "<a href=\"jaAt\" class=\"TIME\">09:00:00</a>\u306B<a href=\"jaWho\" class=\"EDIT\">"
                     "\u30C1\u30FC\u30E0</a>\u3078\u9001\u4FE1");
  // This is called once every node exists, so the tree opens with all levels showing.
  tree->FullExpand();

  // A null node logs as "tree -"; any other node logs its AbsoluteIndex, so a node at index 4
  // gives "tree 4".
  auto name = [](TTreeNode* node) { return "tree " + (node ? std::to_string(node->AbsoluteIndex()) : std::string("-")); };
  // The start and done handlers receive the value by reference but only read it, so the value
  // passes through unchanged.
  tree->OnParamEditStart = [Log, name](TObject*, TTreeNode* node, const std::string& h, std::string& v) {
    Log(name(node) + " edit start  " + h + " = " + v);
  };
  tree->OnParamEditDone = [Log, name](TObject*, TTreeNode* node, const std::string& h, std::string& v) {
    Log(name(node) + " edit done   " + h + " = " + v);
  };
  tree->OnParamSelect = [Log, name](TObject*, TTreeNode* node, const std::string& h, const std::string& v) {
    Log(name(node) + " select      " + h + " = " + v);
  };
  tree->OnParamChanged = [Log, name](TObject*, TTreeNode* node, const std::string& h, const std::string& o,
                                     const std::string& v) {
    Log(name(node) + " changed     " + h + ": " + o + " -> " + v);
  };
  // The tree raises the click for parameters of every class, right after the edit start.
  tree->OnParamClick = [Log, name](TObject*, TTreeNode* node, const std::string& h, std::string& v) {
    Log(name(node) + " click       " + h + " (" + v + ")");
  };
  tree->OnParamEnter = [Log, name](TObject*, TTreeNode* node, const std::string& h, const std::string& v) {
    Log(name(node) + " enter       " + h + " (" + v + ")");
  };
  tree->OnParamExit = [Log, name](TObject*, TTreeNode* node, const std::string& h, const std::string&) {
    Log(name(node) + " exit        " + h);
  };
  // values is the entry list handed to the handler; only its count is logged, and the bool is left
  // as it arrived.
  tree->OnParamPopup = [Log, name](TObject*, TTreeNode* node, const std::string& h, TStringList* values, bool&) {
    Log(name(node) + " menu        " + h + " with " + std::to_string(values->Count()) + " entries");
  };
  tree->OnParamList = [Log, name](TObject*, TTreeNode* node, const std::string& h, TStringList* values, bool&) {
    Log(name(node) + " list        " + h + " with " + std::to_string(values->Count()) + " entries");
  };
  // The hint text and the flag are left as they arrived; only the href is logged.
  tree->OnParamHint = [Log, name](TObject*, TTreeNode* node, const std::string& h, std::string&, bool&) {
    Log(name(node) + " hint        " + h);
  };
  tree->OnControlClick = [Log, name](TObject*, int, int, TTreeNode* node, const std::string& id,
                                     const std::string& type, const std::string& v) {
    Log(name(node) + " widget      " + id + " " + type + " was " + v);
  };
  // Asks for a value in a modal dialog parented to the tree. The dialog's nested event loop can
  // destroy the tree, and the QPointer detects that.
  tree->OnParamQuery = [Log, name](TObject* sender, TTreeNode* node, const std::string& h, std::string& v) {
    auto* self = static_cast<TParamTreeview*>(sender);
    const QPointer<QWidget> alive(self);
    const std::string who = name(node);  // the node may be gone once the dialog closes
    bool ok = false;
    const QString text = QInputDialog::getText(self, "Value", "Enter " + QString::fromStdString(h) + ":",
                                               QLineEdit::Normal, QString::fromStdString(v), &ok);
    // If the tree is gone, the handler returns without writing v or logging anything.
    if (!alive) return;
    // Cancel leaves v as it was; OK replaces it with the typed text, even when that text is empty.
    if (ok) v = text.toStdString();
    Log(who + " query       " + h + (ok ? " answered" : " cancelled"));
  };
  // A colour dialog of our own, written back into the node being edited.
  tree->OnParamCustomEdit = [Log, name](TObject* sender, TTreeNode*, const std::string& h, const std::string& v,
                                        const std::string&, TRect) {
    // The node argument is ignored; after the modal dialog closes, the handler asks the tree again
    // which node is being edited.
    auto* self = static_cast<TParamTreeview*>(sender);
    const QPointer<QWidget> alive(self);
    const QColor chosen = QColorDialog::getColor(QColor(QString::fromStdString(v)), self, "Signature colour");
    // The tree, or the node, may have gone while the dialog was open.
    if (!alive) return;
    TTreeNode* node = self->EditedNode();
    // QColor::name() gives lower-case "#rrggbb", and upper-casing keeps stored values in the
    // "#1E90FF" form. Pure red is written as "#FF0000" while the log shows "#ff0000". Cancel
    // yields an invalid colour, and nothing is written.
    if (chosen.isValid() && node) self->SetNodeParameter(node, h, chosen.name().toUpper().toStdString());
    // If EditedNode returned null, name still works and logs "tree -".
    Log(name(node) + " custom edit " + h + (chosen.isValid() ? " -> " + chosen.name().toStdString() : " cancelled"));
  };
  return tree;
}
