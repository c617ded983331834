#include <QAccessible>
#include <QPalette>
#include <QApplication>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "platform/Forms.h"

namespace {

// Events that reach assistive technology, as (type, name of the object).
std::vector<std::pair<QAccessible::Event, QString>>* g_events = nullptr;

void RecordUpdate(QAccessibleEvent* e) {
  if (!g_events) return;
  QAccessibleInterface* iface = e->accessibleInterface();
  g_events->push_back({e->type(), iface ? iface->text(QAccessible::Name) : QString()});
}

class Accessible : public ::testing::Test {
 protected:
  // As a screen reader connecting does.
  static void SetActive(bool active) {
    if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
      a->setActive(active);
  }
  QWidget window;
  TParamLabel* label = nullptr;
  std::vector<std::pair<QAccessible::Event, QString>> events;

  void SetUp() override {
    window.setGeometry(100, 100, 640, 200);
    label = new TParamLabel(nullptr, &window);
    label->SetBounds(10, 10, 600, 60);
    label->SetTabStop(true);
    label->Font()->SetName("DejaVu Sans");
    label->Font()->SetSize(10);
    label->SetHTML("Move mail from <a href=\"from\" class=\"EDIT\" hint=\"Who sends it\">anyone &amp; all</a> to "
                   "<a href=\"dir\" class=\"DIR\">/tmp</a>, <a href=\"help\">help</a>.");
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    g_events = &events;
    QAccessible::installUpdateHandler(RecordUpdate);
    SetActive(true);
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(nullptr);
    SetActive(false);
    g_events = nullptr;
    delete label;
  }
};

}  // namespace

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
  } rows[] = {{"anyone & all", QAccessible::EditableText, "Who sends it"},
              {"/tmp", QAccessible::EditableText, ""},
              {"help", QAccessible::Link, ""}};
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
    EXPECT_EQ(iface->childAt(r.center().x(), r.center().y()), child);
  }
  // Left to right, as the sentence reads.
  EXPECT_LT(iface->child(0)->rect().left(), iface->child(1)->rect().left());
}

TEST_F(Accessible, PressingAParameterEditsItAndTheCommitIsAnnounced) {
  QAccessibleInterface* param = QAccessible::queryAccessibleInterface(label)->child(0);
  ASSERT_NE(param->actionInterface(), nullptr);
  EXPECT_EQ(param->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  param->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, label) << "the edit box opened";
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
  EXPECT_EQ(focused, (std::vector<QString>{"/tmp", "help"}));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
  EXPECT_TRUE(iface->child(2)->state().focused);
  EXPECT_FALSE(iface->child(0)->state().focused);
}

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
  EXPECT_EQ(from->text(QAccessible::Name), "anyone");
  EXPECT_EQ(from->text(QAccessible::Description), "Sender");
  EXPECT_EQ(item->child(1)->text(QAccessible::Value), "Archive");
  EXPECT_TRUE(item->rect().contains(from->rect()));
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
  EXPECT_EQ(list->GetItemParam(1, "from"), "Bob");
  const auto changed = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == QAccessible::ValueChanged; });
  ASSERT_NE(changed, events.end());
  EXPECT_EQ(changed->second, "Bob");

  // A point finds its item; items removed rebuild the children.
  const QRect second = iface->child(1)->rect();
  EXPECT_EQ(iface->childAt(second.center().x(), second.center().y()), iface->child(1));
  events.clear();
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
  EXPECT_FALSE(label->testAttribute(Qt::WA_WState_InPaintEvent));
  QImage img(label->size(), QImage::Format_RGB32);
  img.fill(Qt::red);
  label->render(&img);
  EXPECT_EQ(QColor(img.pixel(label->width() - 3, label->height() - 3)), QColor(30, 30, 30)) << "the background";
  int light = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < 100; ++x) light += qGray(img.pixel(x, y)) > 180;
  EXPECT_GT(light, 20) << "light text";
}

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
  EXPECT_EQ(iface->child(1)->child(0)->text(QAccessible::Name), "one");
  delete list;
}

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
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* node = iface->child(rule->AbsoluteIndex());
  EXPECT_EQ(node->role(), QAccessible::TreeItem);
  EXPECT_EQ(node->text(QAccessible::Name), "move to Archive");
  ASSERT_EQ(node->childCount(), 1);
  QAccessibleInterface* param = node->child(0);
  EXPECT_EQ(param->text(QAccessible::Value), "Archive");
  EXPECT_EQ(param->text(QAccessible::Description), "Folder");
  EXPECT_TRUE(node->rect().contains(param->rect().center()));

  // Pressed, edited, committed: the new value is announced.
  param->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, tree);
  events.clear();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Trash");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(tree->GetNodeParameter(rule, "to"), "Trash");
  const auto changed = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == QAccessible::ValueChanged; });
  ASSERT_NE(changed, events.end());
  EXPECT_EQ(changed->second, "Trash");
  delete tree;
}
