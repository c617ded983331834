// Every control, freed by the application's handler of each of its events
// (a form that closes, say): nothing of the control is touched afterwards,
// nothing is written and nothing more is raised. Run under the sanitizers,
// a use of the freed control fails the test.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "platform/Forms.h"

namespace {

const char* const kMarkup =
    "Go <a href=\"e\" class=\"EDIT\">x</a> <a href=\"m\" class=\"MENU\" props=\"a|b\">a</a> or "
    "<a href=\"l\">the link</a> now";

enum class Event { Enter, Exit, Click, EditStart, EditDone, Select, Changed };

struct EventCase {
  const char* name;
  Event event;
  const char* href;  // the parameter the person works on
};

// How a test reaches a control: where its text takes the mouse, and where
// parameter href of its one item lies there.
struct Host {
  const char* name;
  std::function<QWidget*(QWidget* parent)> make;
  std::function<QWidget*(QWidget* control)> target;
  std::function<QPoint(QWidget* control, const std::string& href)> param;
};

QPoint Middle(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

template <class C>
C* Fonted(C* c) {
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetSize(10);
  return c;
}

template <class L>
QWidget* MakeList(QWidget* parent) {
  auto* list = Fonted(new L(nullptr, parent));
  list->Items()->Add(kMarkup);
  return list;
}

QPoint ListParam(QWidget* w, const std::string& href) {
  auto* list = static_cast<TParamListBase*>(w);
  return Middle(list->ItemParamRect(0, list->GetParamItemIndex(0, href)));
}

const Host kHosts[] = {
    {"label",
     [](QWidget* parent) {
       auto* label = Fonted(new TParamLabel(nullptr, parent));
       label->SetHTML(kMarkup);
       return static_cast<QWidget*>(label);
     },
     [](QWidget* c) { return c; },
     [](QWidget* c, const std::string& href) { return Middle(static_cast<TParamLabel*>(c)->GetParamRect(href)); }},
    {"list box", MakeList<TParamListBox>, [](QWidget* c) { return static_cast<TParamListBase*>(c)->viewport(); },
     ListParam},
    {"check list", MakeList<TParamCheckList>, [](QWidget* c) { return static_cast<TParamListBase*>(c)->viewport(); },
     ListParam},
    {"tree",
     [](QWidget* parent) {
       auto* tree = Fonted(new TParamTreeview(nullptr, parent));
       tree->Items()->Add(nullptr, kMarkup);
       return static_cast<QWidget*>(tree);
     },
     [](QWidget* c) { return static_cast<TParamTreeview*>(c)->viewport(); },
     [](QWidget* c, const std::string& href) {
       auto* tree = static_cast<TParamTreeview*>(c);
       TTreeNode* node = tree->Items()->Item(0);
       const int selected = node->Selected(), focus = tree->FocusIndex();
       node->SetSelected(true);
       tree->SetFocusIndex(tree->GetParamNodeIndex(node, href));
       const QPoint at = Middle(tree->GetParamRect(href));
       tree->SetFocusIndex(focus);
       if (!selected) tree->SetSelected(nullptr);
       return at;
     }},
};

const EventCase kEvents[] = {
    {"enter", Event::Enter, "e"},        {"exit", Event::Exit, "e"},
    {"click", Event::Click, "l"},        {"edit start", Event::EditStart, "e"},
    {"edit done", Event::EditDone, "e"}, {"select", Event::Select, "m"},
    {"changed", Event::Changed, "m"},
};

// Sets the handler of event e on control c; every handler, whatever its
// arguments, calls free.
template <class C>
void Arm(C* c, Event e, const std::function<void()>& free) {
  const auto handler = [free](auto&&...) { free(); };
  switch (e) {
    case Event::Enter: c->OnParamEnter = handler; break;
    case Event::Exit: c->OnParamExit = handler; break;
    case Event::Click: c->OnParamClick = handler; break;
    case Event::EditStart: c->OnParamEditStart = handler; break;
    case Event::EditDone: c->OnParamEditDone = handler; break;
    case Event::Select: c->OnParamSelect = handler; break;
    case Event::Changed: c->OnParamChanged = handler; break;
  }
}

void ArmAny(QWidget* c, Event e, const std::function<void()>& free) {
  if (auto* label = dynamic_cast<TParamLabel*>(c)) return Arm(label, e, free);
  if (auto* list = dynamic_cast<TParamListBase*>(c)) return Arm(list, e, free);
  if (auto* tree = dynamic_cast<TParamTreeview*>(c)) return Arm(tree, e, free);
}

}  // namespace

TEST(FreedByItsHandler, EveryControlInEveryEvent) {
  LoadFormatSettings(QLocale::c());
  for (const Host& host : kHosts) {
    for (const EventCase& ev : kEvents) {
      SCOPED_TRACE(testing::Message() << host.name << ", " << ev.name);
      QWidget window;
      window.setGeometry(100, 100, 520, 200);
      QPointer<QWidget> control = host.make(&window);
      control->setGeometry(10, 10, 500, 150);
      window.show();
      window.activateWindow();
      QApplication::setActiveWindow(&window);
      QCoreApplication::processEvents();
      QPointer<QWidget> target = host.target(control);
      // A press may free the control: the release goes only to one that lives.
      const auto click = [&target](const QPoint& p) {
        QTest::mousePress(target, Qt::LeftButton, {}, p);
        if (target) QTest::mouseRelease(target, Qt::LeftButton, {}, p);
      };
      const QPoint at = host.param(control, ev.href);
      ASSERT_GT(at.x(), 0);
      int raised = 0;
      // The handler frees the control; the closure holding this lambda goes with it.
      ArmAny(control, ev.event, [&raised, &control] {
        ++raised;
        delete control.data();
      });

      QTest::mouseMove(&window, QPoint(515, 190));  // away first: the next move is one
      switch (ev.event) {
        case Event::Enter:
          QTest::mouseMove(target, at);
          break;
        case Event::Exit:
          QTest::mouseMove(target, at);
          if (target) QTest::mouseMove(target, QPoint(at.x(), 140));
          break;
        case Event::Select:
        case Event::Changed:
          // The menu answered as a person does: the other entry, Return.
          QTimer::singleShot(30, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
              QTest::keyClick(menu, Qt::Key_Down);
              QTest::keyClick(menu, Qt::Key_Down);
              QTest::keyClick(menu, Qt::Key_Return);
            }
          });
          click(at);
          break;
        case Event::EditDone:
          click(at);
          QCoreApplication::processEvents();
          if (control && QApplication::focusWidget()) {
            QTest::keyClicks(QApplication::focusWidget(), "y");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          }
          break;
        default:
          click(at);
          break;
      }
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      EXPECT_EQ(raised, 1) << "raised once, then nothing more";
      EXPECT_TRUE(control.isNull()) << "the handler freed it";
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      delete control.data();
    }
  }
}
