// The tree page: a settings tree with parameters of every type on three levels.
#include <QInputDialog>

#include "controls/paramtreeview.h"
#include "examples/gallery/Pages.h"

QWidget* MakeTreePage(TImageList* images, const GalleryLog& Log) {
  auto* tree = new TParamTreeview(nullptr, nullptr);
  tree->Font()->SetName("DejaVu Sans");
  tree->Font()->SetSize(10);
  tree->SetItemHeight(22);
  tree->SetHTMLImages(images);
  tree->SetParamHint(true);
  tree->SetAdvanceOnReturn(true);
  tree->SetShowSelection(true);
  tree->SetParamColor(RGB(0, 0x70, 0xC0));
  tree->SetHoverColor(RGB(0xFF, 0xF2, 0xB3));
  tree->SetHoverFontColor(RGB(0x80, 0x30, 0));
  TTreeNodes* n = tree->Items();
  TTreeNode* mail = n->Add(nullptr, "<IMG src=\"IDX:0\"> <b>Mail</b> for <a href=\"user\" class=\"EDIT\" hint=\"Account\">me</a>");
  TTreeNode* rule = n->AddChild(mail, "Rule: from <a href=\"from\" class=\"MASK\" props=\"0000;1;_\">1234</a>, "
                                      "<a href=\"quiet\" class=\"TOGGLE\" props=\"quietly|with a sound\">quietly</a>");
  n->AddChild(rule, "Move to <a href=\"folder\" class=\"DIR\">/tmp</a> and mark "
                    "<a href=\"mark\" class=\"MENU\" props=\"read|unread|flagged\">read</a>");
  n->AddChild(rule, "Keep <a href=\"days\" class=\"SPIN\">30</a> days, sort by "
                    "<a href=\"sort\" class=\"LIST\" props=\"date|sender|subject\">date</a>");
  n->AddChild(rule, "Copy <CONTROL TYPE=\"CHECK\" ID=\"copy\" VALUE=\"TRUE\"> and ask for a "
                    "<a href=\"key\" class=\"QUERY\">key</a>");
  TTreeNode* plan = n->Add(mail, "<IMG src=\"IDX:1\"> <b>Archive</b>");
  n->AddChild(plan, "On <a href=\"on\" class=\"DATE\">12/31/2026</a> at <a href=\"at\" class=\"TIME\">23:00:00</a>");
  n->AddChild(plan, "Colour <a href=\"colour\" class=\"CUSTOM\">blue</a>, <a href=\"help\">read the help</a>");
  tree->FullExpand();
  auto name = [](TTreeNode* node) { return node ? std::to_string(node->AbsoluteIndex()) : std::string("-"); };
  tree->OnParamEditStart = [Log, name](TObject*, TTreeNode* node, const std::string& h, std::string& v) {
    Log("tree " + name(node) + " edit start  " + h + " = " + v);
  };
  tree->OnParamEditDone = [Log, name](TObject*, TTreeNode* node, const std::string& h, std::string& v) {
    Log("tree " + name(node) + " edit done   " + h + " = " + v);
  };
  tree->OnParamChanged = [Log, name](TObject*, TTreeNode* node, const std::string& h, const std::string& o,
                                     const std::string& v) {
    Log("tree " + name(node) + " changed     " + h + ": " + o + " -> " + v);
  };
  tree->OnParamCustomEdit = [Log](TObject*, TTreeNode*, const std::string& h, const std::string& v,
                                  const std::string&, TRect) { Log("tree custom edit " + h + " = " + v); };
  tree->OnParamQuery = [](TObject* sender, TTreeNode*, const std::string& h, std::string& v) {
    bool ok = false;
    const QString text = QInputDialog::getText(static_cast<TParamTreeview*>(sender), "Value",
                                               "Enter " + QString::fromStdString(h) + ":", QLineEdit::Normal,
                                               QString::fromStdString(v), &ok);
    if (ok) v = text.toStdString();
  };
  return tree;
}
