// The four parameter controls side by side: each class of parameter edited in
// each control through real mouse and key events, with the events every
// control raises, in order, as rows of data. Where the controls differ they
// do so on purpose, and each row shows how. Then what every control must do
// alike: survive a handler that frees it in any of its events, ask for a
// declined hint once, and report the hovered value as it documents it.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <array>
#include <gtest/gtest.h>

#include "ParamHosts.h"
#include "platform/Forms.h"

namespace {

using namespace param_hosts;

void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

// Every event a control raises when a parameter is edited.
const std::vector<Event> kEditEvents = {Event::ControlClick, Event::Click,  Event::Prepare, Event::EditStart,
                                        Event::EditDone,     Event::Select, Event::Changed, Event::Popup,
                                        Event::List,         Event::Query,  Event::CustomEdit};

const char* NameOf(Event e) {
  switch (e) {
    case Event::Enter: return "enter";
    case Event::Exit: return "exit";
    case Event::ControlClick: return "control";
    case Event::Click: return "click";
    case Event::Prepare: return "prepare";
    case Event::EditStart: return "start";
    case Event::Hint: return "hint";
    case Event::EditDone: return "done";
    case Event::Select: return "select";
    case Event::Changed: return "changed";
    case Event::Popup: return "popup";
    case Event::List: return "list";
    case Event::Query: return "query";
    case Event::CustomEdit: return "custom";
  }
  return "?";
}

// A control in a shown, active window, its events written down as
//   "name href=value" ("changed href old->new", "control id type value",
//   "popup href", "hint text"),
// with " @n" added where an event names another item than the one the test
// works in. Where the value watched in the markup has changed since the event
// before, "write value" comes first: so a row shows whether an event comes
// before or after the write.
class ConformanceBase : public ::testing::Test {
 protected:
  QWidget window;
  QPointer<QWidget> control;
  QPointer<QWidget> target;
  const Host* host = nullptr;
  std::vector<std::string> events;
  std::function<std::string()> watched;  // the value whose writes are noted
  std::string lastWatched;
  std::optional<Event> freeOn;  // the event whose handler frees the control
  bool declineHints = false;

  void SetUp() override { LoadFormatSettings(QLocale::c()); }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete control.data();
  }

  void Open(const Host& h, const std::string& markup, const std::vector<Event>& armed) {
    host = &h;
    window.setGeometry(100, 100, 520, 200);
    control = h.make(&window, markup);
    control->setGeometry(10, 10, 500, 150);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    target = h.target(control);
    ArmAny(control, armed, [this](Event e, Args& a) { Record(e, a); });
  }
  // Watches parameter (or widget) name in the item.
  void Watch(const std::string& name, bool widget) {
    watched = [this, name, widget] {
      std::string v;
      if (!control) return lastWatched;
      if (widget)
        GetControlValue(host->markup(control), name, v);
      else
        GetHREFValue(host->markup(control), name, v);
      return v;
    };
    lastWatched = watched();
  }
  void NoteWrite() {
    if (!watched) return;
    const std::string now = watched();
    if (now != lastWatched) events.push_back("write " + now);
    lastWatched = now;
  }

  void Record(Event e, Args& a) {
    NoteWrite();
    std::string s = NameOf(e);
    const std::vector<std::string>& t = a.text;
    if (e == Event::ControlClick) {
      for (const std::string& x : t) s += " " + x;
    } else if (!t.empty()) {
      s += " " + t[0];
      if (t.size() > 1 && e != Event::Hint) s += "=" + t[1];
      if (t.size() > 2 && e == Event::Changed) s += "->" + t[2];
    }
    if (a.item && *a.item != host->item) s += " @" + std::to_string(*a.item);
    events.push_back(s);
    // The application's part.
    if (e == Event::Query && a.value) *a.value = "answer";
    if (e == Event::CustomEdit) host->setParam(control, "p", "red");
    if (e == Event::Hint && a.flag && declineHints) *a.flag = false;
    if (freeOn == e) delete control.data();  // the closure running this goes with it
  }

  QPoint Param(const std::string& href) { return Middle(host->paramRect(control, href)); }
  QPoint Widget(const std::string& id) { return Middle(host->widgetRect(control, id)); }
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

template <class P>
class Conformance : public ConformanceBase, public ::testing::WithParamInterface<P> {};

std::string HostName(int i) {
  std::string s = Hosts()[static_cast<size_t>(i)].name;
  for (char& c : s)
    if (c == ' ') c = '_';
  return s;
}

// ------------------------------------------------------------ every class

// One class of parameter as a person edits it: the markup (parameter p, or
// widget c), what is done before the click (a menu or dialog answered from
// within its own loop), the editor that opens and what is typed into it; and
// the events of each control: label, list box, check list, tree view.
struct ClassCase {
  std::string name;
  std::string markup;
  std::function<void(TParamEditCycle*)> arm;
  std::function<QWidget*(TParamEditCycle*)> editor;
  std::function<void(TParamEditCycle*)> answer;
  std::array<std::vector<std::string>, 4> events;
};

const char* const kClassNames[] = {"Link", "EDIT", "SPIN",   "MASK",  "DATE",  "TIME",  "LIST",
                                   "MENU", "DIR",  "TOGGLE", "CHECK", "QUERY", "CUSTOM"};

std::vector<ClassCase> ClassCases(const std::string& tmp) {
  const auto typed = [](const char* text) {
    return [text](TParamEditCycle*) {
      Type(text);
      Key(Qt::Key_Return);
    };
  };
  const auto keys = [](std::vector<Qt::Key> ks) {
    return [ks](TParamEditCycle*) {
      for (const Qt::Key k : ks) Key(k);
    };
  };
  const std::string chosen = tmp + "/chosen";
  // Rows: label, list box, check list, tree view.
  return {
      // The label and the check list click plain links only, the list box and the tree every class.
      {"Link", "<a href=\"p\">v</a>", nullptr, nullptr, nullptr,
       {{{"start p=v", "click p=v"},
         {"prepare p=v", "start p=v", "click p=v"},
         {"prepare p=v", "start p=v", "click p=v"},
         {"prepare p=v", "start p=v", "click p=v"}}}},
      // Every commit: the label writes; the list box raises changed (decoded) before its write,
      // its click sees the value as stored; the check list raises changed after the write; the
      // tree too, with values as stored.
      {"EDIT", "<a href=\"p\" class=\"EDIT\">a &amp; b</a>", nullptr, [](TParamEditCycle* c) { return c->Edit(); },
       typed("x < y"),
       {{{"start p=a & b", "done p=x < y", "write x &lt; y"},
         {"prepare p=a & b", "start p=a & b", "click p=a &amp; b", "done p=x < y", "select p=x &lt; y",
          "changed p=a & b->x < y", "write x &lt; y"},
         {"prepare p=a & b", "start p=a & b", "done p=x < y", "select p=x &lt; y", "write x &lt; y",
          "changed p=a & b->x < y"},
         {"prepare p=a & b", "start p=a & b", "click p=a & b", "done p=x < y", "select p=x &lt; y", "write x &lt; y",
          "changed p=a &amp; b->x &lt; y"}}}},
      {"SPIN", "<a href=\"p\" class=\"SPIN\">30</a>", nullptr, [](TParamEditCycle* c) { return c->SpinEdit(); },
       keys({Qt::Key_Up, Qt::Key_Return}),
       {{{"start p=30", "done p=31", "write 31"},
         {"prepare p=30", "start p=30", "click p=30", "done p=31", "select p=31", "changed p=30->31", "write 31"},
         {"prepare p=30", "start p=30", "done p=31", "select p=31", "write 31", "changed p=30->31"},
         {"prepare p=30", "start p=30", "click p=30", "done p=31", "select p=31", "write 31", "changed p=30->31"}}}},
      {"MASK", "<a href=\"p\" class=\"MASK\" props=\"000-000;1;_\">123-456</a>", nullptr,
       [](TParamEditCycle* c) { return c->MaskEdit(); },
       [](TParamEditCycle* c) {
         c->MaskEdit()->setCursorPosition(0);
         Type("999");
         Key(Qt::Key_Return);
       },
       {{{"start p=123-456", "done p=999-456", "write 999-456"},
         {"prepare p=123-456", "start p=123-456", "click p=123-456", "done p=999-456", "select p=999-456",
          "changed p=123-456->999-456", "write 999-456"},
         {"prepare p=123-456", "start p=123-456", "done p=999-456", "select p=999-456", "write 999-456",
          "changed p=123-456->999-456"},
         {"prepare p=123-456", "start p=123-456", "click p=123-456", "done p=999-456", "select p=999-456",
          "write 999-456", "changed p=123-456->999-456"}}}},
      {"DATE", "<a href=\"p\" class=\"DATE\">5/20/2026</a>", nullptr,
       [](TParamEditCycle* c) { return c->DatePicker(); }, keys({Qt::Key_Up, Qt::Key_Return}),
       {{{"start p=5/20/2026", "done p=6/20/2026", "write 6/20/2026"},
         {"prepare p=5/20/2026", "start p=5/20/2026", "click p=5/20/2026", "done p=6/20/2026", "select p=6/20/2026",
          "changed p=5/20/2026->6/20/2026", "write 6/20/2026"},
         {"prepare p=5/20/2026", "start p=5/20/2026", "done p=6/20/2026", "select p=6/20/2026", "write 6/20/2026",
          "changed p=5/20/2026->6/20/2026"},
         {"prepare p=5/20/2026", "start p=5/20/2026", "click p=5/20/2026", "done p=6/20/2026", "select p=6/20/2026",
          "write 6/20/2026", "changed p=5/20/2026->6/20/2026"}}}},
      {"TIME", "<a href=\"p\" class=\"TIME\">10:30:00</a>", nullptr,
       [](TParamEditCycle* c) { return c->DatePicker(); }, keys({Qt::Key_Up, Qt::Key_Return}),
       {{{"start p=10:30:00", "done p=11:30:00", "write 11:30:00"},
         {"prepare p=10:30:00", "start p=10:30:00", "click p=10:30:00", "done p=11:30:00", "select p=11:30:00",
          "changed p=10:30:00->11:30:00", "write 11:30:00"},
         {"prepare p=10:30:00", "start p=10:30:00", "done p=11:30:00", "select p=11:30:00", "write 11:30:00",
          "changed p=10:30:00->11:30:00"},
         {"prepare p=10:30:00", "start p=10:30:00", "click p=10:30:00", "done p=11:30:00", "select p=11:30:00",
          "write 11:30:00", "changed p=10:30:00->11:30:00"}}}},
      {"LIST", "<a href=\"p\" class=\"LIST\" props=\"red|green|blue\">red</a>", nullptr,
       [](TParamEditCycle* c) { return c->ListBox(); }, keys({Qt::Key_Down, Qt::Key_Return}),
       {{{"list p", "start p=red", "done p=green", "write green"},
         {"list p", "prepare p=red", "start p=red", "click p=red", "done p=green", "select p=green",
          "changed p=red->green", "write green"},
         {"list p", "prepare p=red", "start p=red", "done p=green", "select p=green", "write green",
          "changed p=red->green"},
         {"list p", "prepare p=red", "start p=red", "click p=red", "done p=green", "select p=green", "write green",
          "changed p=red->green"}}}},
      // The third entry, from within the menu's own loop. No edit done; the entry is selected as
      // listed and written encoded, by the tree as it stands.
      {"MENU", "<a href=\"p\" class=\"MENU\" props=\"b|a|c&amp;d\">b</a>",
       [](TParamEditCycle* c) {
         QTimer::singleShot(0, [c] {
           QMenu* menu = c->Menu()->Shown();
           ASSERT_NE(menu, nullptr);
           for (int i = 0; i < 3; ++i) QTest::keyClick(menu, Qt::Key_Down);
           QTest::keyClick(menu, Qt::Key_Return);
         });
       },
       nullptr, nullptr,
       {{{"popup p", "start p=b", "select p=c&d", "write c&amp;d", "changed p=b->c&d"},
         {"popup p", "prepare p=b", "start p=b", "click p=b", "select p=c&d", "changed p=b->c&d", "write c&amp;d"},
         {"popup p", "prepare p=b", "start p=b", "select p=c&d", "write c&amp;d", "changed p=b->c&d"},
         {"popup p", "prepare p=b", "start p=b", "click p=b", "select p=c&d", "write c&d", "changed p=b->c&d"}}}},
      // The folder browser: a subfolder of the start folder named in its name box. Changed comes
      // before the write; the tree then commits the folder as an edit (changed once more).
      {"DIR", "<a href=\"p\" class=\"DIR\">" + tmp + "</a>",
       [tmp](TParamEditCycle*) {
         QTimer::singleShot(0, [tmp] {
           auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
           ASSERT_NE(dialog, nullptr);
           auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
           ASSERT_NE(name, nullptr);
           dialog->setDirectory(QString::fromStdString(tmp));
           name->selectAll();
           QTest::keyClicks(name, "chosen");
           static_cast<QDialog*>(dialog)->accept();
         });
       },
       nullptr, nullptr,
       {{{"start p=" + tmp, "changed p=" + tmp + "->" + chosen, "write " + chosen},
         {"prepare p=" + tmp, "start p=" + tmp, "click p=" + tmp, "changed p=" + tmp + "->" + chosen,
          "write " + chosen},
         {"prepare p=" + tmp, "start p=" + tmp, "changed p=" + tmp + "->" + chosen, "write " + chosen},
         {"prepare p=" + tmp, "start p=" + tmp, "click p=" + tmp, "changed p=" + tmp + "->" + chosen,
          "select p=" + chosen, "write " + chosen, "changed p=" + tmp + "->" + chosen}}}},
      // Flips on the press, no edit start; the list box and the tree click after the flip.
      {"TOGGLE", "<a href=\"p\" class=\"TOGGLE\" props=\"on|off\">on</a>", nullptr, nullptr, nullptr,
       {{{"done p=off", "write off"},
         {"done p=off", "select p=off", "changed p=on->off", "write off", "click p=off"},
         {"done p=off", "select p=off", "write off", "changed p=on->off"},
         {"done p=off", "select p=off", "write off", "changed p=on->off", "click p=off"}}}},
      // Toggles, then the click with the value it had.
      {"CHECK", "<CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\">", nullptr, nullptr, nullptr,
       {{{"write FALSE", "control c CHECK TRUE"},
         {"write FALSE", "control c CHECK TRUE"},
         {"write FALSE", "control c CHECK TRUE"},
         {"write FALSE", "control c CHECK TRUE"}}}},
      // The application answers in its query handler; the answer is committed as an edit.
      {"QUERY", "<a href=\"p\" class=\"QUERY\">q</a>", nullptr, nullptr, nullptr,
       {{{"start p=q", "query p=q", "done p=answer", "write answer"},
         {"prepare p=q", "start p=q", "click p=q", "query p=q", "done p=answer", "select p=answer",
          "changed p=q->answer", "write answer"},
         {"prepare p=q", "start p=q", "query p=q", "done p=answer", "select p=answer", "write answer",
          "changed p=q->answer"},
         {"prepare p=q", "start p=q", "click p=q", "query p=q", "done p=answer", "select p=answer", "write answer",
          "changed p=q->answer"}}}},
      // The application edits the value itself and writes it with the control's own call (no event).
      {"CUSTOM", "<a href=\"p\" class=\"CUSTOM\">blue</a>", nullptr, nullptr, nullptr,
       {{{"start p=blue", "custom p=blue", "write red"},
         {"prepare p=blue", "start p=blue", "click p=blue", "custom p=blue", "write red"},
         {"prepare p=blue", "start p=blue", "custom p=blue", "write red"},
         {"prepare p=blue", "start p=blue", "click p=blue", "custom p=blue", "write red"}}}},
  };
}

using ClassParam = std::tuple<int, int>;  // host, class
using EveryClass = Conformance<ClassParam>;

TEST_P(EveryClass, EditedEndToEnd) {
  const auto [h, k] = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("chosen"));
  const std::string tmp = dir.path().toStdString();
  const std::vector<ClassCase> cases = ClassCases(tmp);
  const ClassCase& r = cases[static_cast<size_t>(k)];
  ASSERT_EQ(r.name, kClassNames[k]);
  const Host& hostRow = Hosts()[static_cast<size_t>(h)];
  const std::string text = "Set " + r.markup + " now";
  Open(hostRow, text, kEditEvents);
  const std::vector<std::string> before = host->items(control);
  const bool widget = r.markup.rfind("<CONTROL", 0) == 0;
  Watch(widget ? "c" : "p", widget);
  TParamEditCycle* cycle = host->cycle(control);

  const QPoint at = widget ? Widget("c") : Param("p");
  ASSERT_GT(at.x(), 0);
  if (r.arm) r.arm(cycle);
  QTest::mouseClick(target, Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  if (r.editor) {
    QWidget* e = r.editor(cycle);
    ASSERT_TRUE(e->isVisible());
  }
  if (r.answer) r.answer(cycle);
  Settle();
  NoteWrite();
  EXPECT_FALSE(host->editing(control));
  EXPECT_EQ(events, r.events[static_cast<size_t>(h)]);
  // The other items are as they were, and the edited one kept what surrounds its parameter.
  const std::vector<std::string> after = host->items(control);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (static_cast<int>(i) == (h == 0 ? 0 : 1)) continue;
    EXPECT_EQ(after[i], before[i]);
  }
  const std::string edited = host->markup(control);
  EXPECT_EQ(edited.substr(0, 4), "Set ");
  EXPECT_EQ(edited.substr(edited.size() - 4), " now");
}

INSTANTIATE_TEST_SUITE_P(Conformance, EveryClass,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 13)),
                         [](const ::testing::TestParamInfo<ClassParam>& info) {
                           return HostName(std::get<0>(info.param)) + "_" + kClassNames[std::get<1>(info.param)];
                         });

}  // namespace
