// A tree of settings whose every node is markup: the user expands, selects
// and edits the values in place; every change is printed with its node.
#include <QApplication>
#include <cstdio>

#include "controls/paramtreeview.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  paramcontrols::LoadFormatSettings();  // DATE and TIME values in the user's locale formats

  TParamTreeview tree;  // a QWidget (a QTreeView underneath)
  tree.SetBounds(0, 0, 460, 160);
  tree.SetItemHeight(22);  // every row is this high; one line of text is centred in it
  tree.SetParamHint(true);
  tree.SetAdvanceOnReturn(true);  // Return in an editor goes on to the next parameter of the tree
  TTreeNodes* nodes = tree.Items();
  TTreeNode* mail = nodes->Add(nullptr, "<b>Mail</b> for <a href=\"user\" class=\"EDIT\">me</a>");
  TTreeNode* rule = nodes->AddChild(mail, "Mail from <a href=\"from\" class=\"EDIT\" hint=\"Sender\">anyone</a>");
  nodes->AddChild(rule, "Move it to <a href=\"folder\" class=\"MENU\" props=\"Inbox|Junk|Archive\">Junk</a>");
  nodes->AddChild(rule, "Keep it <a href=\"days\" class=\"SPIN\">30</a> days");
  tree.FullExpand();

  // Raised once the new value is written into the node, entity-encoded as stored.
  tree.OnParamChanged = [](TObject*, TTreeNode* node, const std::string& href, const std::string& oldvalue,
                           const std::string& newvalue) {
    std::printf("node %d: %s %s -> %s\n", node->AbsoluteIndex(), href.c_str(), oldvalue.c_str(), newvalue.c_str());
  };

  paramcontrols::Application->SetMainForm(&tree);  // the folder browser of DIR parameters belongs to it
  tree.show();
  return app.exec();
}
