#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include "controls/ParamLabel.h"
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
