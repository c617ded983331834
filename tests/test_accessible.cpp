/*
 * Tests the accessibility interfaces of the parameter controls: the label, list box, check list
 * and tree view, and a TParamItemDelegate painting a column of Qt's table, list and tree views.
 * Each test starts from the fixture's shown window holding a TParamLabel whose HTML links are its
 * parameters, with every accessibility update copied into the fixture's vector through the global
 * pointer and the platform's accessibility switched on. Tests query interfaces through QAccessible
 * and check roles, names, values, states and screen rectangles. Some press a parameter's action,
 * type into the editor that opens and look for the announcing event among those recorded.
 * DelegateView builds the model, view and delegate that the delegate tests share.
 */
#include <QAccessible>
#include <QPalette>
#include <QApplication>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include "controls/ParamLabel.h"
#include "controls/ParamItemDelegate.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "platform/Forms.h"

namespace {

// Events that reach assistive technology, as (type, name of the object).
std::vector<std::pair<QAccessible::Event, QString>>* g_events = nullptr;

// Qt calls this for each accessibility update once it is installed as the update handler; between
// tests the pointer is null and the update is dropped.
void RecordUpdate(QAccessibleEvent* e) {
  if (!g_events) return;
  // An event may carry no interface; it is then recorded with an empty string.
  QAccessibleInterface* iface = e->accessibleInterface();
  // A change of value is told by the value, anything else by the object's name.
  const QAccessible::Text text = e->type() == QAccessible::ValueChanged ? QAccessible::Value : QAccessible::Name;
  g_events->push_back({e->type(), iface ? iface->text(text) : QString()});
}

// The window is a member, so it lives exactly as long as one test; the label is a child of it but
// is deleted in TearDown, before the window goes.
class Accessible : public ::testing::Test {
 protected:
  // As a screen reader connecting does.
  static void SetActive(bool active) {
    // The `if` skips the call when the platform integration offers no accessibility object.
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
      a->setActive(active);
  }
  // Host for every control in a test; lists, trees and delegate views are parented to it as well.
  QWidget window;
  TParamLabel* label = nullptr;
  // Filled by RecordUpdate while a test runs; tests clear it just before the action whose events
  // they check, so earlier updates are not mistaken for the announcement.
  std::vector<std::pair<QAccessible::Event, QString>> events;

  void SetUp() override {
    window.setGeometry(100, 100, 640, 200);
    label = new TParamLabel(nullptr, &window);
    label->SetBounds(10, 10, 600, 60);
    label->SetTabStop(true);
    label->Font()->SetName("DejaVu Sans");
    label->Font()->SetSize(10);
    // Three parameters: an EDIT with a hint, a DIR with none, and a link with no class; `&amp;`
    // must come out as "&" in the names the tests read.
    label->SetHTML("Move mail from <a href=\"from\" class=\"EDIT\" hint=\"Who sends it\">anyone &amp; all</a> to "
                   "<a href=\"dir\" class=\"DIR\">/tmp</a>, <a href=\"help\">help</a>.");
    // Shown and made the active window so that focus and typed keys reach the label and its
    // editors; processEvents lets the show take effect before geometry is asked for.
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    // The pointer is set before the handler is installed, so the very first update already has
    // somewhere to go; activation comes last, and any events it causes are cleared by the tests
    // that look at events.
    g_events = &events;
    QAccessible::installUpdateHandler(RecordUpdate);
    SetActive(true);
  }
  void TearDown() override {
    // The handler is removed and the pointer cleared before the label is deleted, so the updates
    // its deletion causes are not recorded.
    QAccessible::installUpdateHandler(nullptr);
    SetActive(false);
    g_events = nullptr;
    delete label;
  }
};

}  // namespace

// The hint names the first parameter; the second has none and is named by the words before it,
// which include the first parameter's shown text: "Move mail from anyone & all to". The DIR
// parameter reads as a Button and the classless link as a Link, and a parameter with no hint has
// an empty description.
TEST_F(Accessible, ALabelIsItsTextWithItsParametersAsChildren) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::StaticText);
  EXPECT_EQ(iface->text(QAccessible::Name), "Move mail from anyone & all to /tmp, help.");
  ASSERT_EQ(iface->childCount(), 3);
  struct {
    const char* name;
    QAccessible::Role role;
    const char* description;
  } rows[] = {{"Who sends it", QAccessible::EditableText, "Who sends it"},
              {"Move mail from anyone & all to", QAccessible::Button, ""},
              {"help", QAccessible::Link, ""}};
  // The label's own rectangle in screen coordinates, the coordinates QAccessibleInterface::rect
  // reports, so each child's rect can be checked to lie inside it.
  const QRect control(label->mapToGlobal(QPoint(0, 0)), label->size());
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* child = iface->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), rows[i].name);
    EXPECT_EQ(child->role(), rows[i].role) << i;
    EXPECT_EQ(child->text(QAccessible::Description), rows[i].description);
    EXPECT_EQ(child->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(child), i);
    const QRect r = child->rect();
    EXPECT_TRUE(control.contains(r)) << i << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                                     << " in " << control.x() << "," << control.y() << " " << control.width() << "x"
                                     << control.height();
    // childAt also takes screen coordinates: the centre of each child's rectangle must find that
    // child again.
    EXPECT_EQ(iface->childAt(r.center().x(), r.center().y()), child);
  }
  // Left to right, as the sentence reads.
  EXPECT_LT(iface->child(0)->rect().left(), iface->child(1)->rect().left());
}

// The press opens the EDIT parameter's edit box, which takes the focus. Ctrl+A selects the shown
// "anyone & all" so the typing replaces it, and Return commits. The committed value must land in
// parameter "from" and be announced by a ValueChanged event, which RecordUpdate records by its
// value.
TEST_F(Accessible, PressingAParameterEditsItAndTheCommitIsAnnounced) {
  QAccessibleInterface* param = QAccessible::queryAccessibleInterface(label)->child(0);
  ASSERT_NE(param->actionInterface(), nullptr);
  EXPECT_EQ(param->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  param->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, label) << "the edit box opened";
  // Cleared only after the editor is open, so just the events of the edit and the commit are
  // searched.
  events.clear();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "nobody");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(label->GetParam("from"), "nobody");
  const auto changed = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == QAccessible::ValueChanged; });
  ASSERT_NE(changed, events.end());
  EXPECT_EQ(changed->second, "nobody");
}

// Focus starts on parameter 0; each Right moves it by one, to 1 and then 2, and each move must
// announce a Focus event named by the newly focused parameter. Afterwards only child 2 reports
// focused.
TEST_F(Accessible, KeyboardFocusMovesAreAnnounced) {
  label->setFocus();
  QCoreApplication::processEvents();
  label->SetFocusParam(0);
  events.clear();
  QTest::keyClick(label, Qt::Key_Right);
  QTest::keyClick(label, Qt::Key_Right);
  std::vector<QString> focused;
  for (const auto& [type, name] : events)
    if (type == QAccessible::Focus) focused.push_back(name);
  EXPECT_EQ(focused, (std::vector<QString>{"Move mail from anyone & all to", "help"}));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
  EXPECT_TRUE(iface->child(2)->state().focused);
  EXPECT_FALSE(iface->child(0)->state().focused);
}

// Item 0 is plain text with no parameter children; item 1 has two. SetItemIndex(1) makes item 1
// the selected one. The item's name is its text without markup, and the EDIT parameter is named
// and described by its hint while its value is the shown text.
TEST_F(Accessible, AListShowsItsItemsWithTheirParameters) {
  auto* list = new TParamListBox(nullptr, &window);
  list->SetBounds(10, 80, 600, 110);
  list->Font()->SetName("DejaVu Sans");
  list->Font()->SetSize(10);
  list->Items()->Add("plain text");
  list->Items()->Add("Move mail from <a href=\"from\" class=\"EDIT\" hint=\"Sender\">anyone</a> to "
                     "<a href=\"to\" class=\"LIST\" props=\"Archive|Trash\">Archive</a>");
  list->SetItemIndex(1);
  QCoreApplication::processEvents();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::List);
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* item = iface->child(1);
  EXPECT_EQ(item->role(), QAccessible::ListItem);
  EXPECT_EQ(item->text(QAccessible::Name), "Move mail from anyone to Archive");
  EXPECT_TRUE(item->state().selected);
  EXPECT_FALSE(iface->child(0)->state().selected);
  EXPECT_EQ(iface->child(0)->childCount(), 0);
  ASSERT_EQ(item->childCount(), 2);
  QAccessibleInterface* from = item->child(0);
  EXPECT_EQ(from->parent(), item);
  EXPECT_EQ(from->text(QAccessible::Name), "Sender");
  EXPECT_EQ(from->text(QAccessible::Value), "anyone");
  EXPECT_EQ(from->text(QAccessible::Description), "Sender");
  EXPECT_EQ(item->child(1)->text(QAccessible::Value), "Archive");
  EXPECT_TRUE(item->rect().contains(from->rect()));
  // The parameters lie inside their item and run left to right, like the sentence.
  EXPECT_LT(from->rect().right(), item->child(1)->rect().left());

  // Pressed, edited, committed: the new value is announced.
  from->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  events.clear();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Bob");
  QTest::keyClick(editor, Qt::Key_Return);
  // The commit must reach the list's stored item, read back by item index and parameter name.
  EXPECT_EQ(list->GetItemParam(1, "from"), "Bob");
  const auto changed = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == QAccessible::ValueChanged; });
  ASSERT_NE(changed, events.end());
  EXPECT_EQ(changed->second, "Bob");

  // A point finds its item; items removed rebuild the children.
  const QRect second = iface->child(1)->rect();
  EXPECT_EQ(iface->childAt(second.center().x(), second.center().y()), iface->child(1));
  events.clear();
  // Deleting item 0 must announce ObjectReorder and rebuild the children: the former item 1
  // becomes child 0 and reads the committed "Bob".
  list->Items()->Delete(0);
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const auto& e) { return e.first == QAccessible::ObjectReorder; }));
  ASSERT_EQ(iface->childCount(), 1);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "Move mail from Bob to Archive");
  EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
  delete list;
}

// A dark palette set on the control is the one its system colours follow.
TEST_F(Accessible, ALabelPaintsWithItsOwnPalette) {
  // System colours, which the control must resolve through its own palette rather than the
  // application's.
  label->SetColor(clBtnFace);
  label->Font()->SetColor(clWindowText);
  QPalette dark = label->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(g, QPalette::Button, QColor(30, 30, 30));
    dark.setColor(g, QPalette::Window, QColor(30, 30, 30));
    dark.setColor(g, QPalette::Text, QColor(230, 230, 230));
    dark.setColor(g, QPalette::WindowText, QColor(230, 230, 230));
  }
  label->setPalette(dark);
  // Checks the control is not already inside a paint event before render() draws it.
  EXPECT_FALSE(label->testAttribute(Qt::WA_WState_InPaintEvent));
  QImage img(label->size(), QImage::Format_RGB32);
  // Filled red so any pixel the control leaves unpainted stays red and fails the background check.
  img.fill(Qt::red);
  label->render(&img);
  // Three pixels in from the bottom-right corner lies clear of the text, so it shows the palette's
  // dark background.
  EXPECT_EQ(QColor(img.pixel(label->width() - 3, label->height() - 3)), QColor(30, 30, 30)) << "the background";
  int light = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < 100; ++x) light += qGray(img.pixel(x, y)) > 180;
  EXPECT_GT(light, 20) << "light text";
}

// Item 0, made a comment, has no check box; the checked state of item 1 is reported, that of item
// 2 is not. Item 1's parameter is named by the words before it, "first", and its value is "one".
TEST_F(Accessible, CheckListItemsTellTheirCheckState) {
  auto* list = new TParamCheckList(nullptr, &window);
  list->SetBounds(10, 80, 300, 110);
  list->Items()->Add("Group");
  list->Items()->Add("first <a href=\"a\" class=\"EDIT\">one</a>");
  list->Items()->Add("second");
  list->SetComment(0, true);
  list->SetChecked(1, true);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
  ASSERT_EQ(iface->childCount(), 3);
  EXPECT_FALSE(iface->child(0)->state().checkable) << "a comment has no check box";
  EXPECT_TRUE(iface->child(1)->state().checkable);
  EXPECT_TRUE(iface->child(1)->state().checked);
  EXPECT_FALSE(iface->child(2)->state().checked);
  EXPECT_EQ(iface->child(1)->child(0)->text(QAccessible::Value), "one");
  EXPECT_EQ(iface->child(1)->child(0)->text(QAccessible::Name), "first");
  delete list;
}

// Only an expanded node shows children, so the root is expanded before the interfaces are queried.
TEST_F(Accessible, ATreeShowsItsNodesWithTheirParameters) {
  auto* tree = new TParamTreeview(nullptr, &window);
  tree->setGeometry(10, 80, 300, 110);
  TTreeNode* root = tree->Items()->Add(nullptr, "Mail");
  TTreeNode* rule = tree->Items()->AddChild(root, "move to <a href=\"to\" class=\"EDIT\" hint=\"Folder\">Archive</a>");
  root->SetExpanded(true);
  QCoreApplication::processEvents();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tree);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Tree);
  ASSERT_EQ(iface->childCount(), 1) << "the top-level node";
  ASSERT_EQ(iface->child(0)->childCount(), 1) << "the expanded node shows its child";
  QAccessibleInterface* node = iface->child(0)->child(0);
  // Asking twice returns the same interface object.
  EXPECT_EQ(node, iface->child(0)->child(0));
  (void)rule;
  EXPECT_EQ(node->role(), QAccessible::TreeItem);
  EXPECT_EQ(node->text(QAccessible::Name), "move to Archive");
  ASSERT_EQ(node->childCount(), 1);
  QAccessibleInterface* param = node->child(0);
  EXPECT_EQ(param->text(QAccessible::Value), "Archive");
  EXPECT_EQ(param->text(QAccessible::Description), "Folder");
  EXPECT_TRUE(node->rect().contains(param->rect().center()));

  // Pressed, edited, committed: the new value is announced.
  param->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // As in the label, the press opens an editor that takes the focus; Ctrl+A, typing and Return
  // replace the value and commit it.
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, tree);
  events.clear();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Trash");
  QTest::keyClick(editor, Qt::Key_Return);
  // The committed value is read back from the node itself by parameter name.
  EXPECT_EQ(tree->GetNodeParameter(rule, "to"), "Trash");
  const auto changed = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == QAccessible::ValueChanged; });
  ASSERT_NE(changed, events.end());
  EXPECT_EQ(changed->second, "Trash");
  delete tree;
}

// Each class of parameter is announced as the widget a reader knows for it,
// named by what it sets: its hint, else the words before it in the sentence.
TEST_F(Accessible, ParametersTellTheirKindAndWhatTheySet) {
  const std::string everyClass =
      "Send <a href=\"n\" class=\"SPIN\">3</a> copies. Format <a href=\"f\" class=\"LIST\" props=\"A4|Letter\">A4</a>. "
      "Ring <a href=\"r\" class=\"TOGGLE\" props=\"loud|quiet\">loud</a>; "
      "<a href=\"m\" class=\"MENU\" props=\"x|y\" hint=\"Mode\">x</a>; "
      "Save in <a href=\"d\" class=\"DIR\">/tmp</a>, ask <a href=\"q\" class=\"QUERY\">who</a>; "
      "on <a href=\"day\" class=\"DATE\">12/14/2026</a> and <a href=\"web\">the site</a>.";
  label->SetHTML(everyClass);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
  struct Row {
    const char* name;
    QAccessible::Role role;
    const char* value;
    bool editable, hasPopup, checkable, checked;
  } rows[] = {
      {"Send", QAccessible::SpinBox, "3", true, false, false, false},
      {"Format", QAccessible::ComboBox, "A4", false, true, false, false},
      {"Ring", QAccessible::CheckBox, "loud", false, false, true, true},
      {"Mode", QAccessible::ComboBox, "x", false, true, false, false},
      {"Save in", QAccessible::Button, "/tmp", false, false, false, false},
      {"Save in /tmp, ask", QAccessible::Button, "who", false, false, false, false},
      {"on", QAccessible::EditableText, "12/14/2026", true, false, false, false},
      {"the site", QAccessible::Link, "the site", false, false, false, false},
  };
  ASSERT_EQ(iface->childCount(), int(std::size(rows)));
  for (int i = 0; i < iface->childCount(); ++i) {
    const Row& r = rows[i];
    QAccessibleInterface* c = iface->child(i);
    SCOPED_TRACE(r.name);
    // SCOPED_TRACE tags any failure with the row's name.
    EXPECT_EQ(c->text(QAccessible::Name), r.name);
    EXPECT_EQ(c->role(), r.role);
    EXPECT_EQ(c->text(QAccessible::Value), r.value);
    const QAccessible::State st = c->state();
    EXPECT_EQ(bool(st.editable), r.editable);
    EXPECT_EQ(bool(st.hasPopup), r.hasPopup);
    EXPECT_EQ(bool(st.checkable), r.checkable);
    EXPECT_EQ(bool(st.checked), r.checked);
  }
  // A long sentence names its parameter by its last eight words.
  label->SetHTML("When a message from a sender you have never written to arrives, mark it "
                 "<a href=\"x\" class=\"EDIT\">junk</a>");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->child(0)->text(QAccessible::Name),
            "you have never written to arrives, mark it");
  // The label's interface taken before the two SetHTML calls is used again here; its child 2 is
  // the TOGGLE.
  label->SetHTML(everyClass);
  // The toggle flipped by its press: its state follows.
  iface->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(iface->child(2)->state().checked);
  EXPECT_EQ(iface->child(2)->text(QAccessible::Value), "quiet");
}

// Embedded check boxes are children with their state; a check list's grayed
// box is mixed and a disabled item is disabled.
TEST_F(Accessible, EmbeddedWidgetsGrayedAndDisabledItems) {
  // The check box with ID "keep" comes before the SPIN in the text but is child 1: the parameter
  // comes first, then the embedded check boxes in text order. VALUE "TRUE" makes one checked,
  // "false" the other unchecked. Each is named by the words before it.
  label->SetHTML("Keep <CONTROL TYPE=\"check\" ID=\"keep\" VALUE=\"TRUE\"> copies, "
                 "<a href=\"n\" class=\"SPIN\">2</a> of them; notify <CONTROL TYPE=\"check\" ID=\"tell\" VALUE=\"false\">");
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
  ASSERT_EQ(iface->childCount(), 3) << "the parameter and two check boxes";
  QAccessibleInterface* keep = iface->child(1);
  QAccessibleInterface* tell = iface->child(2);
  EXPECT_EQ(keep->role(), QAccessible::CheckBox);
  EXPECT_EQ(keep->text(QAccessible::Name), "Keep");
  EXPECT_TRUE(keep->state().checkable);
  EXPECT_TRUE(keep->state().checked);
  EXPECT_EQ(tell->text(QAccessible::Name), "notify");
  EXPECT_FALSE(tell->state().checked);
  EXPECT_EQ(iface->indexOfChild(tell), 2);
  EXPECT_EQ(tell->parent(), iface);

  auto* list = new TParamCheckList(nullptr, &window);
  list->SetBounds(10, 80, 300, 110);
  // Grayed state is allowed first, so SetState(1, cbGrayed) gives item 1 a mixed check state that
  // is not reported as checked.
  list->SetAllowGrayed(true);
  list->Items()->Add("one <CONTROL TYPE=\"check\" ID=\"c\" VALUE=\"true\">");
  list->Items()->Add("two");
  list->Items()->Add("three");
  list->SetState(1, cbGrayed);
  // Item 2 disabled must report disabled; item 1 must not.
  list->SetItemEnabled(2, false);
  QAccessibleInterface* l = QAccessible::queryAccessibleInterface(list);
  ASSERT_EQ(l->childCount(), 3);
  EXPECT_TRUE(l->child(1)->state().checkStateMixed);
  EXPECT_FALSE(l->child(1)->state().checked);
  EXPECT_FALSE(l->child(0)->state().checkStateMixed);
  EXPECT_TRUE(l->child(2)->state().disabled);
  EXPECT_FALSE(l->child(1)->state().disabled);
  // The check box embedded in item 0 is a child of the item's interface, not of the list's.
  ASSERT_EQ(l->child(0)->childCount(), 1);
  EXPECT_EQ(l->child(0)->child(0)->role(), QAccessible::CheckBox);
  EXPECT_TRUE(l->child(0)->child(0)->state().checked);
  EXPECT_EQ(l->child(0)->child(0)->parent(), l->child(0));
  delete list;
}

// The tree as a hierarchy: top-level nodes below the tree, children below
// their node, only those an expanded node shows.
TEST_F(Accessible, ATreeIsAHierarchyOfShownNodes) {
  // Mail has the rule as a child, the rule has its own child, and News has none, so the tree has
  // nodes at three depths plus a leaf at top level.
  auto* tree = new TParamTreeview(nullptr, &window);
  tree->setGeometry(10, 80, 300, 110);
  TTreeNode* mail = tree->Items()->Add(nullptr, "Mail");
  TTreeNode* rule = tree->Items()->AddChild(mail, "move <a href=\"n\" class=\"SPIN\">2</a> days old");
  tree->Items()->AddChild(rule, "then <a href=\"to\" class=\"EDIT\">Archive</a>");
  tree->Items()->Add(nullptr, "News");
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tree);
  const auto names = [](QAccessibleInterface* parent) {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i) out << parent->child(i)->text(QAccessible::Name);
    return out;
  };
  EXPECT_EQ(names(iface), (QStringList{"Mail", "News"}));
  QAccessibleInterface* m = iface->child(0);
  // A collapsed node with children reports expandable and collapsed; News, with no children, is
  // not expandable.
  EXPECT_TRUE(m->state().expandable);
  EXPECT_TRUE(m->state().collapsed);
  EXPECT_EQ(m->childCount(), 0) << "a collapsed node shows no children";
  EXPECT_FALSE(iface->child(1)->state().expandable);

  events.clear();
  // Expanding must announce StateChanged, and the interface already held for Mail must now report
  // expanded and show its child.
  mail->SetExpanded(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const auto& e) { return e.first == QAccessible::StateChanged; }));
  EXPECT_TRUE(m->state().expanded);
  ASSERT_EQ(m->childCount(), 1);
  QAccessibleInterface* r = m->child(0);
  EXPECT_EQ(r->text(QAccessible::Name), "move 2 days old");
  EXPECT_EQ(r->parent(), m);
  EXPECT_EQ(m->indexOfChild(r), 0);
  // The rule is collapsed: its only child is its SPIN parameter, named by the word before it.
  EXPECT_EQ(names(r), (QStringList{"move"})) << "its parameter; its own child stays hidden";
  rule->SetExpanded(true);
  QCoreApplication::processEvents();
  // Expanded, the rule shows its parameter first and its child node after it.
  ASSERT_EQ(r->childCount(), 2) << "its parameter, then its child";
  QAccessibleInterface* then = r->child(1);
  EXPECT_EQ(then->role(), QAccessible::TreeItem);
  EXPECT_EQ(r->indexOfChild(then), 1);
  EXPECT_EQ(then->parent()->parent(), m);
  EXPECT_EQ(then->child(0)->text(QAccessible::Value), "Archive");

  // A node added: the children are built anew.
  events.clear();
  // A new top-level node must announce ObjectReorder; the top-level names follow in the order
  // added.
  tree->Items()->Add(nullptr, "Drafts");
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const auto& e) { return e.first == QAccessible::ObjectReorder; }));
  EXPECT_EQ(names(iface), (QStringList{"Mail", "News", "Drafts"}));
  delete tree;
}

namespace {

// A rule with two parameters: who it is from (an edit box) and where it moves the mail (a list).
QString Rule(const char* who) {
  // Two parameters: "from", an EDIT hinted "Sender" showing `who`, and "to", a LIST of Archive or
  // Trash.
  return QString("Move mail from <a href=\"from\" class=\"EDIT\" hint=\"Sender\">%1</a> to "
                 "<a href=\"to\" class=\"LIST\" props=\"Archive|Trash\">Archive</a>")
      .arg(who);
}

// A view in the test's window over a model of named rules (column 0 the
// name, column 1 the rule), optionally through a sorting proxy; a
// TParamItemDelegate paints the rules.
struct DelegateView {
  // The rows are stored out of name order (b, a, c), so sorting the proxy by column 0 reorders
  // them; row 1 holds "bob". `paint` false leaves the view without the delegate until Paint() is
  // called. The list view shows column 1, the rules.
  DelegateView(QAbstractItemView* v, QWidget* window, bool proxied = false, bool paint = true) : view(v) {
    model.setHorizontalHeaderLabels({"Name", "Rule"});
    const char* rows[][2] = {{"b-second", "ann"}, {"a-first", "bob"}, {"c-third", "cy"}};
    for (const auto& row : rows) model.appendRow({new QStandardItem(row[0]), new QStandardItem(Rule(row[1]))});
    view->setParent(window);
    QFont f("DejaVu Sans");
    f.setPointSize(10);
    view->setFont(f);
    view->setGeometry(10, 10, 620, 180);
    if (proxied) proxy.setSourceModel(&model);
    // The cast gives both branches of the conditional the same pointer type.
    view->setModel(proxied ? static_cast<QAbstractItemModel*>(&proxy) : &model);
    if (auto* list = qobject_cast<QListView*>(view)) list->setModelColumn(1);
    if (auto* table = qobject_cast<QTableView*>(view)) table->setColumnWidth(1, 420);
    if (auto* tree = qobject_cast<QTreeView*>(view)) tree->setColumnWidth(0, 120);
    view->show();
    if (paint) Paint();
    QCoreApplication::processEvents();
  }
  void Paint() {
    // The delegate is created with the view as its QObject parent, so it is deleted with the view.
    delegate = new TParamItemDelegate(view);
    view->setItemDelegateForColumn(1, delegate);
  }
  // The view is deleted in the destructor body, before the model and proxy members it shows are
  // destroyed.
  ~DelegateView() { delete view; }
  QAccessibleInterface* Interface() const { return QAccessible::queryAccessibleInterface(view); }
  // The interface of the cell at row and column, as the table interface gives it.
  QAccessibleInterface* Cell(int row, int column = 1) const {
    // A view interface with no table interface gives no cell: null.
    QAccessibleTableInterface* table = Interface()->tableInterface();
    return table ? table->cellAt(row, column) : nullptr;
  }
  QModelIndex Index(int row, int column = 1) const { return view->model()->index(row, column); }

  QStandardItemModel model;
  QSortFilterProxyModel proxy;
  QAbstractItemView* view;
  TParamItemDelegate* delegate = nullptr;
};

}  // namespace

// Each kind of view keeps the role Qt gives it; the cells the delegate paints
// read as their text and have the rule's parameters as children, the others
// are Qt's plain cells.
TEST_F(Accessible, ADelegatesViewKeepsItsKindAndItsCellsShowTheirParameters) {
  // Each kind builds its own DelegateView, which is destroyed, view included, at the end of its
  // loop turn.
  struct {
    const char* name;
    std::function<QAbstractItemView*()> make;
    QAccessible::Role role, cellRole;
  } kinds[] = {
      {"table", [] { return new QTableView; }, QAccessible::Table, QAccessible::Cell},
      {"list", [] { return new QListView; }, QAccessible::List, QAccessible::ListItem},
      {"tree", [] { return new QTreeView; }, QAccessible::Tree, QAccessible::TreeItem},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    DelegateView t(kind.make(), &window);
    QAccessibleInterface* iface = t.Interface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), kind.role);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 3);
    EXPECT_EQ(iface->tableInterface()->columnCount(), 2);

    QAccessibleInterface* cell = t.Cell(1);
    ASSERT_NE(cell, nullptr);
    // Asking for the same cell twice must return the same interface object.
    EXPECT_EQ(cell, t.Cell(1)) << "made once";
    EXPECT_EQ(cell->role(), kind.cellRole);
    EXPECT_EQ(cell->text(QAccessible::Name), "Move mail from bob to Archive");
    EXPECT_EQ(cell->parent(), iface);
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
    const int at = iface->indexOfChild(cell);
    ASSERT_GE(at, 0);
    EXPECT_EQ(iface->child(at), cell);
    const QRect place = cell->rect();
    EXPECT_EQ(iface->childAt(place.center().x(), place.center().y()), cell);

    // The cell's parameters: "from" named by its hint; "to" has none and is named by the words
    // before it, including the value "bob". They are children of the cell only: the view's
    // indexOfChild finds neither.
    ASSERT_EQ(cell->childCount(), 2);
    struct {
      const char* name;
      const char* value;
      QAccessible::Role role;
      const char* description;
    } params[] = {{"Sender", "bob", QAccessible::EditableText, "Sender"},
                  {"Move mail from bob to", "Archive", QAccessible::ComboBox, ""}};
    for (int i = 0; i < 2; ++i) {
      QAccessibleInterface* param = cell->child(i);
      ASSERT_NE(param, nullptr);
      EXPECT_EQ(param->text(QAccessible::Name), params[i].name);
      EXPECT_EQ(param->text(QAccessible::Value), params[i].value);
      EXPECT_EQ(param->role(), params[i].role);
      EXPECT_EQ(param->text(QAccessible::Description), params[i].description);
      EXPECT_EQ(param->parent(), cell);
      EXPECT_EQ(cell->indexOfChild(param), i);
      EXPECT_TRUE(place.contains(param->rect())) << i;
      EXPECT_EQ(cell->childAt(param->rect().center().x(), param->rect().center().y()), param);
      EXPECT_EQ(iface->indexOfChild(param), -1) << "not the view's own child";
    }
    // Inside the cell the parameters run left to right, like the sentence.
    EXPECT_LT(cell->child(0)->rect().right(), cell->child(1)->rect().left());

    // The name column is Qt's plain cell (a list shows the rules only).
    if (kind.role != QAccessible::List) {
      QAccessibleInterface* name = t.Cell(1, 0);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->text(QAccessible::Name), "a-first");
      EXPECT_EQ(name->childCount(), 0);
    }
  }
}

// Pressed, a cell's parameter opens its editor as a click does; the commit
// is announced, and so are moves of the keyboard between the parameters.
TEST_F(Accessible, ADelegatesParametersArePressedAndAnnounced) {
  // The press on parameter 0 of row 1 must make row 1 current and open the delegate's editor, as a
  // click would.
  DelegateView t(new QTableView, &window);
  QAccessibleInterface* from = t.Cell(1)->child(0);
  ASSERT_NE(from->actionInterface(), nullptr);
  EXPECT_EQ(from->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  from->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  EXPECT_EQ(t.view->currentIndex(), t.Index(1));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(t.delegate->Editing()) << "the edit box opened";
  events.clear();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "dan");
  QTest::keyClick(editor, Qt::Key_Return);
  // The commit reaches the model; the same cell's parameter, asked again, reads the new value.
  EXPECT_EQ(t.delegate->GetParam(t.Index(1), "from"), "dan");
  const auto changed = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == QAccessible::ValueChanged; });
  ASSERT_NE(changed, events.end());
  EXPECT_EQ(changed->second, "dan");
  EXPECT_EQ(t.Cell(1)->child(0)->text(QAccessible::Value), "dan");

  // With the view focused, the delegate's focus starts on parameter 0 of the current row; Right
  // moves it to parameter 1 and announces that parameter's name. Only the current row's parameter
  // reports focused, not the same parameter of row 0.
  t.view->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(t.delegate->FocusParam(), 0);
  events.clear();
  QTest::keyClick(t.view, Qt::Key_Right);
  std::vector<QString> focused;
  for (const auto& [type, name] : events)
    if (type == QAccessible::Focus) focused.push_back(name);
  EXPECT_EQ(focused, std::vector<QString>{"Move mail from dan to"});
  EXPECT_TRUE(t.Cell(1)->child(1)->state().focused);
  EXPECT_FALSE(t.Cell(1)->child(0)->state().focused);
  EXPECT_FALSE(t.Cell(0)->child(1)->state().focused);
}

// Sorted through a proxy, rows removed, the model reset: no interface stays
// that asks for a cell that is not there. One made before is gone, or reads
// the rule it was made for; one of a removed rule is gone or invalid.
TEST_F(Accessible, ADelegatesCellsFollowSortingAndRemovedRows) {
  // The view goes through the proxy (third argument), so sorting and source-row removals change
  // what each view row shows.
  DelegateView t(new QTableView, &window, true);
  // Held keeps unique ids rather than pointers: QAccessible::accessibleInterface(id) gives null
  // once an interface is deleted, where a pointer kept would dangle.
  struct Held {
    QAccessible::Id cell, param;
    QString from;
  };
  std::vector<Held> held;
  for (int row = 0; row < 3; ++row) {
    QAccessibleInterface* cell = t.Cell(row);
    ASSERT_EQ(cell->childCount(), 2);
    held.push_back({QAccessible::uniqueId(cell), QAccessible::uniqueId(cell->child(0)),
                    cell->child(0)->text(QAccessible::Value)});
  }
  ASSERT_EQ(held[1].from, "bob");
  // `rows` is the expected "from" of each shown row, top to bottom. Each interface still alive
  // must, if its rule was removed, be invalid with no children; a surviving parameter must still
  // read the value it had when taken.
  const auto check = [&](const std::vector<QString>& rows, const QStringList& removed) {
    QAccessibleInterface* iface = t.Interface();
    ASSERT_EQ(iface->tableInterface()->rowCount(), int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
      QAccessibleInterface* cell = t.Cell(row);
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(cell->childCount(), 2) << row;
      EXPECT_EQ(cell->child(0)->text(QAccessible::Value), rows[row]);
      EXPECT_EQ(iface->child(iface->indexOfChild(cell)), cell);
    }
    for (const Held& h : held) {
      for (QAccessible::Id id : {h.cell, h.param}) {
        QAccessibleInterface* old = QAccessible::accessibleInterface(id);
        if (!old) continue;
        if (removed.contains(h.from)) {
          EXPECT_FALSE(old->isValid()) << h.from.toStdString();
          EXPECT_EQ(old->childCount(), 0);
        } else if (id == h.param) {
          EXPECT_EQ(old->text(QAccessible::Value), h.from);
        }
      }
    }
  };
  // Ascending by name: a-first (bob), b-second (ann), c-third (cy).
  t.proxy.sort(0);
  check({"bob", "ann", "cy"}, {});
  // Source row 1 is a-first, since the source keeps the b, a, c order it was filled in.
  t.model.removeRow(1);  // bob's rule
  check({"ann", "cy"}, {"bob"});
  // Descending: c-third (cy), then b-second (ann).
  t.proxy.sort(0, Qt::DescendingOrder);
  check({"cy", "ann"}, {"bob"});
  // clear() removes every row, so all three held rules count as removed.
  t.model.clear();
  check({}, {"ann", "bob", "cy"});
}

// The delegate gone before its view: the cells are Qt's plain ones again.
TEST_F(Accessible, ADelegatesViewOutlivesItsDelegate) {
  DelegateView t(new QTableView, &window);
  QAccessibleInterface* param = t.Cell(2)->child(1);
  ASSERT_NE(param, nullptr);
  const QAccessible::Id id = QAccessible::uniqueId(param);
  // The column's delegate is unset before the delegate is deleted; the parameter interface taken
  // earlier must then be gone.
  t.view->setItemDelegateForColumn(1, nullptr);
  delete t.delegate;
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  QAccessibleInterface* cell = t.Cell(2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->childCount(), 0);
  // Qt's plain cell has no children and reads the model's text as stored, markup and all.
  EXPECT_EQ(cell->text(QAccessible::Name), Rule("cy")) << "Qt's cell reads the model's text";
  EXPECT_EQ(t.Interface()->role(), QAccessible::Table);
}

// Qt made its interface for the view before the delegate came (a view shows
// with no screen reader listening): the delegate's cells still get their parameters.
TEST_F(Accessible, ADelegateSetOnAShownViewShowsItsParameters) {
  // Accessibility off while the view is built and shown without the delegate; the first interface
  // and the cell are then Qt's plain ones with no children.
  SetActive(false);
  DelegateView t(new QTableView, &window, false, false);
  QAccessibleInterface* plain = t.Interface();
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(t.Cell(1)->childCount(), 0);
  // The delegate is set on the already shown view before accessibility comes back; cell 1 must
  // then have its two parameters while the view keeps the Table role.
  t.Paint();
  SetActive(true);
  EXPECT_EQ(t.Interface()->role(), QAccessible::Table);
  ASSERT_NE(t.Cell(1), nullptr);
  EXPECT_EQ(t.Cell(1)->childCount(), 2);
}
