// The four parameter controls side by side: each class of parameter edited in
// each control through real mouse and key events, with the events every
// control raises, in order, as rows of data. Where the controls differ they
// do so on purpose, and each row shows how. Then what every control must do
// alike: survive a handler that frees it in any of its events, ask for a
// declined hint once, and report the hovered value as it documents it.
#include <QApplication>
#include <QDir>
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

using namespace paramcontrols;

namespace {

using namespace param_hosts;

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
    // The closure running this goes with the control. Qt reads the widget it
    // sent a tool-tip event to once the handler returns: a hint handler frees
    // it later, as the controls' documentation says.
    if (freeOn == e && e == Event::Hint) control->deleteLater();
    else if (freeOn == e) delete control.data();
  }

  // A point of the window beside the control.
  QPoint Away() const { return QPoint(window.width() - 4, window.height() - 4); }
  QPoint Param(const std::string& href) { return Middle(host->paramRect(control, href)); }
  QPoint Widget(const std::string& id) { return Middle(host->widgetRect(control, id)); }
  void ParamHintOn() {
    if (auto* label = dynamic_cast<TParamLabel*>(control.data())) label->SetParamHint(true);
    if (auto* list = dynamic_cast<TParamListBase*>(control.data())) list->SetParamHint(true);
    if (auto* tree = dynamic_cast<TParamTreeview*>(control.data())) tree->SetParamHint(true);
  }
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

// The events of each control when a person edits one class of parameter
// (ParamClassCases, in the same order): label, list box, check list, tree view.
struct ClassRow {
  std::string name;
  std::array<std::vector<std::string>, 4> events;
};

const char* const kClassNames[] = {"Link", "EDIT", "SPIN",   "MASK",  "DATE",  "TIME",  "LIST",
                                   "MENU", "DIR",  "TOGGLE", "CHECK", "QUERY", "CUSTOM"};

std::vector<ClassRow> ClassRows(const std::string& tmp) {
  const std::string chosen = tmp + "/chosen";
  return {
      // The label and the check list click plain links only, the list box and the tree every class.
      {"Link",
       {{{"start p=v", "click p=v"},
         {"prepare p=v", "start p=v", "click p=v"},
         {"prepare p=v", "start p=v", "click p=v"},
         {"prepare p=v", "start p=v", "click p=v"}}}},
      // Every commit: the label writes; the list box raises changed (decoded) before its write,
      // and its click sees the value as stored; the check list raises changed after the write; the
      // tree too, with values as stored.
      {"EDIT",
       {{{"start p=a & b", "done p=x < y", "write x &lt; y"},
         {"prepare p=a & b", "start p=a & b", "click p=a &amp; b", "done p=x < y", "select p=x &lt; y",
          "changed p=a & b->x < y", "write x &lt; y"},
         {"prepare p=a & b", "start p=a & b", "done p=x < y", "select p=x &lt; y", "write x &lt; y",
          "changed p=a & b->x < y"},
         {"prepare p=a & b", "start p=a & b", "click p=a & b", "done p=x < y", "select p=x &lt; y", "write x &lt; y",
          "changed p=a &amp; b->x &lt; y"}}}},
      {"SPIN",
       {{{"start p=30", "done p=31", "write 31"},
         {"prepare p=30", "start p=30", "click p=30", "done p=31", "select p=31", "changed p=30->31", "write 31"},
         {"prepare p=30", "start p=30", "done p=31", "select p=31", "write 31", "changed p=30->31"},
         {"prepare p=30", "start p=30", "click p=30", "done p=31", "select p=31", "write 31", "changed p=30->31"}}}},
      {"MASK",
       {{{"start p=123-456", "done p=999-456", "write 999-456"},
         {"prepare p=123-456", "start p=123-456", "click p=123-456", "done p=999-456", "select p=999-456",
          "changed p=123-456->999-456", "write 999-456"},
         {"prepare p=123-456", "start p=123-456", "done p=999-456", "select p=999-456", "write 999-456",
          "changed p=123-456->999-456"},
         {"prepare p=123-456", "start p=123-456", "click p=123-456", "done p=999-456", "select p=999-456",
          "write 999-456", "changed p=123-456->999-456"}}}},
      {"DATE",
       {{{"start p=5/20/2026", "done p=6/20/2026", "write 6/20/2026"},
         {"prepare p=5/20/2026", "start p=5/20/2026", "click p=5/20/2026", "done p=6/20/2026", "select p=6/20/2026",
          "changed p=5/20/2026->6/20/2026", "write 6/20/2026"},
         {"prepare p=5/20/2026", "start p=5/20/2026", "done p=6/20/2026", "select p=6/20/2026", "write 6/20/2026",
          "changed p=5/20/2026->6/20/2026"},
         {"prepare p=5/20/2026", "start p=5/20/2026", "click p=5/20/2026", "done p=6/20/2026", "select p=6/20/2026",
          "write 6/20/2026", "changed p=5/20/2026->6/20/2026"}}}},
      {"TIME",
       {{{"start p=10:30:00", "done p=11:30:00", "write 11:30:00"},
         {"prepare p=10:30:00", "start p=10:30:00", "click p=10:30:00", "done p=11:30:00", "select p=11:30:00",
          "changed p=10:30:00->11:30:00", "write 11:30:00"},
         {"prepare p=10:30:00", "start p=10:30:00", "done p=11:30:00", "select p=11:30:00", "write 11:30:00",
          "changed p=10:30:00->11:30:00"},
         {"prepare p=10:30:00", "start p=10:30:00", "click p=10:30:00", "done p=11:30:00", "select p=11:30:00",
          "write 11:30:00", "changed p=10:30:00->11:30:00"}}}},
      {"LIST",
       {{{"list p", "start p=red", "done p=green", "write green"},
         {"list p", "prepare p=red", "start p=red", "click p=red", "done p=green", "select p=green",
          "changed p=red->green", "write green"},
         {"list p", "prepare p=red", "start p=red", "done p=green", "select p=green", "write green",
          "changed p=red->green"},
         {"list p", "prepare p=red", "start p=red", "click p=red", "done p=green", "select p=green", "write green",
          "changed p=red->green"}}}},
      // No edit done: the entry is selected as listed and written encoded, by the tree as it stands.
      {"MENU",
       {{{"popup p", "start p=b", "select p=c&d", "write c&amp;d", "changed p=b->c&d"},
         {"popup p", "prepare p=b", "start p=b", "click p=b", "select p=c&d", "changed p=b->c&d", "write c&amp;d"},
         {"popup p", "prepare p=b", "start p=b", "select p=c&d", "write c&amp;d", "changed p=b->c&d"},
         {"popup p", "prepare p=b", "start p=b", "click p=b", "select p=c&d", "write c&d", "changed p=b->c&d"}}}},
      // Changed comes before the write; the tree then commits the folder as an edit (changed once more).
      {"DIR",
       {{{"start p=" + tmp, "changed p=" + tmp + "->" + chosen, "write " + chosen},
         {"prepare p=" + tmp, "start p=" + tmp, "click p=" + tmp, "changed p=" + tmp + "->" + chosen,
          "write " + chosen},
         {"prepare p=" + tmp, "start p=" + tmp, "changed p=" + tmp + "->" + chosen, "write " + chosen},
         {"prepare p=" + tmp, "start p=" + tmp, "click p=" + tmp, "changed p=" + tmp + "->" + chosen,
          "select p=" + chosen, "write " + chosen, "changed p=" + tmp + "->" + chosen}}}},
      // Flips on the press, no edit start; the list box and the tree click after the flip.
      {"TOGGLE",
       {{{"done p=off", "write off"},
         {"done p=off", "select p=off", "changed p=on->off", "write off", "click p=off"},
         {"done p=off", "select p=off", "write off", "changed p=on->off"},
         {"done p=off", "select p=off", "write off", "changed p=on->off", "click p=off"}}}},
      // Toggles, then the click with the value it had.
      {"CHECK",
       {{{"write FALSE", "control c CHECK TRUE"},
         {"write FALSE", "control c CHECK TRUE"},
         {"write FALSE", "control c CHECK TRUE"},
         {"write FALSE", "control c CHECK TRUE"}}}},
      // The application answers in its query handler; the answer is committed as an edit.
      {"QUERY",
       {{{"start p=q", "query p=q", "done p=answer", "write answer"},
         {"prepare p=q", "start p=q", "click p=q", "query p=q", "done p=answer", "select p=answer",
          "changed p=q->answer", "write answer"},
         {"prepare p=q", "start p=q", "query p=q", "done p=answer", "select p=answer", "write answer",
          "changed p=q->answer"},
         {"prepare p=q", "start p=q", "click p=q", "query p=q", "done p=answer", "select p=answer", "write answer",
          "changed p=q->answer"}}}},
      // The application edits the value itself and writes it with the control's own call (no event).
      {"CUSTOM",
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
  const ParamClassCase r = ParamClassCases(tmp)[static_cast<size_t>(k)];
  const ClassRow row = ClassRows(tmp)[static_cast<size_t>(k)];
  ASSERT_EQ(r.name, kClassNames[k]);
  ASSERT_EQ(row.name, kClassNames[k]);
  Open(Hosts()[static_cast<size_t>(h)], "Set " + r.markup + " now", kEditEvents);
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
  EXPECT_EQ(events, row.events[static_cast<size_t>(h)]);
  // The other items are as they were, and the edited one kept what surrounds its parameter.
  const std::vector<std::string> after = host->items(control);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (static_cast<int>(i) == host->item) continue;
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

// ------------------------------------------------------- freed by a handler

// Every control, freed by the application's handler of each of its events (a
// form that closes, say): nothing of the control is touched afterwards, so
// nothing is written and nothing more is raised. Run under the sanitizers, a
// use of the freed control fails the test.
const char* const kFreeMarkup =
    "Go <a href=\"e\" class=\"EDIT\">x</a> <a href=\"m\" class=\"MENU\" props=\"a|b\">a</a> or "
    "<a href=\"l\">the link</a> <CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\"> now";

struct FreeCase {
  const char* name;
  Event event;
  const char* at;  // the parameter (or widget) the person works on
};

const FreeCase kFreeCases[] = {
    {"Enter", Event::Enter, "e"},         {"Exit", Event::Exit, "e"},          {"ControlClick", Event::ControlClick, "c"},
    {"Click", Event::Click, "l"},         {"EditStart", Event::EditStart, "e"}, {"Hint", Event::Hint, "e"},
    {"EditDone", Event::EditDone, "e"},   {"Select", Event::Select, "m"},      {"Changed", Event::Changed, "m"},
};

std::vector<Event> AllEvents() {
  std::vector<Event> all = kEditEvents;
  all.insert(all.end(), {Event::Enter, Event::Exit, Event::Hint});
  return all;
}

// host, event, and whether every other event has its handler too (else the freeing one alone)
using FreeParam = std::tuple<int, int, bool>;
using FreedByItsHandler = Conformance<FreeParam>;

TEST_P(FreedByItsHandler, NothingOfItIsTouchedAfterwards) {
  const auto [h, k, all] = GetParam();
  const FreeCase& c = kFreeCases[k];
  freeOn = c.event;
  Open(Hosts()[static_cast<size_t>(h)], kFreeMarkup, all ? AllEvents() : std::vector<Event>{c.event});
  if (c.event == Event::Hint) ParamHintOn();
  const QPoint at = c.event == Event::ControlClick ? Widget(c.at) : Param(c.at);
  ASSERT_GT(at.x(), 0);
  // A press may free the control: the release goes only to one that lives.
  // (QTest keeps the button down until a release: the window gets it then.)
  const auto click = [this](const QPoint& p) {
    QTest::mousePress(target, Qt::LeftButton, {}, p);
    if (target)
      QTest::mouseRelease(target, Qt::LeftButton, {}, p);
    else
      QTest::mouseRelease(&window, Qt::LeftButton, {}, Away());
  };

  QTest::mouseMove(&window, Away());  // away first: the next move is one
  switch (c.event) {
    case Event::Enter:
      QTest::mouseMove(target, at);
      break;
    case Event::Exit:
      QTest::mouseMove(target, at);
      if (target) QTest::mouseMove(target, QPoint(at.x(), target->height() - 4));  // below the text
      break;
    case Event::Hint:
      // Qt asks for the tool tip once the mouse has rested on the parameter.
      QTest::mouseMove(target, at);
      for (int i = 0; i < 100 && control; ++i) QTest::qWait(20);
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
  Settle();
  EXPECT_TRUE(control.isNull()) << "the handler freed it";
  // The freeing event was raised once, and it was the last.
  const std::string name = NameOf(c.event);
  int raised = 0;
  for (const std::string& e : events) raised += e.rfind(name + " ", 0) == 0;
  EXPECT_EQ(raised, 1) << testing::PrintToString(events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().rfind(name + " ", 0), 0u) << "nothing raised after it: " << testing::PrintToString(events);
}

INSTANTIATE_TEST_SUITE_P(Conformance, FreedByItsHandler,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 9), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<FreeParam>& info) {
                           return HostName(std::get<0>(info.param)) + "_" + kFreeCases[std::get<1>(info.param)].name +
                                  (std::get<2>(info.param) ? "_AmongAll" : "_Alone");
                         });

// ------------------------------------------------------------------- hover

// The mouse over the parameters of one item: onto p, onto q beside it, off
// both within the item, back onto p, and out of the control from there.
// Rows: label, list box, check list, tree view.
// Moving from one parameter straight to another raises no exit; the tree
// raises one enter per node, with the value as stored, as the check list
// does for both; the lists' exit on leaving the control names no item.
const std::array<std::vector<std::string>, 4> kHoverRows = {{
    {"enter p=a & b", "enter q=c", "exit q=c", "enter p=a & b", "exit p=a & b"},
    {"enter p=a & b", "enter q=c", "exit q=c", "enter p=a & b", "exit p=a & b @-1"},
    {"enter p=a &amp; b", "enter q=c", "exit q=c", "enter p=a &amp; b", "exit p=a &amp; b @-1"},
    {"enter p=a &amp; b", "exit q=c", "enter p=a &amp; b", "exit p=a & b"},
}};

using HostParam = int;
using Hover = Conformance<HostParam>;

TEST_P(Hover, EnterAndExitInOrder) {
  const int h = GetParam();
  Open(Hosts()[static_cast<size_t>(h)],
       "Go <a href=\"p\" class=\"EDIT\">a &amp; b</a> <a href=\"q\" class=\"EDIT\">c</a> now",
       {Event::Enter, Event::Exit});
  const TRect p = host->paramRect(control, "p");
  const QPoint onP = Middle(p), onQ = Param("q");
  // Left of p, on the item's text "Go".
  const QPoint off(p.Left - 6, onP.y());
  QTest::mouseMove(&window, Away());
  for (const QPoint& at : {onP, onQ, off, onP}) {
    QTest::mouseMove(target, at);
    Settle();
  }
  QTest::mouseMove(&window, Away());
  Settle();
  EXPECT_EQ(events, kHoverRows[static_cast<size_t>(h)]);
}

INSTANTIATE_TEST_SUITE_P(Conformance, Hover, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<HostParam>& info) { return HostName(info.param); });

// A hint that the application's handler declines is asked for once each time
// the mouse comes to rest on the parameter, and none shows.
using DeclinedHint = Conformance<HostParam>;

TEST_P(DeclinedHint, AskedOncePerHover) {
  Open(Hosts()[static_cast<size_t>(GetParam())], "Go <a href=\"p\" class=\"EDIT\">there</a> now", {Event::Hint});
  ParamHintOn();
  declineHints = true;
  const QPoint at = Param("p");
  for (int hover = 1; hover <= 2; ++hover) {
    SCOPED_TRACE(hover);
    QTest::mouseMove(&window, Away());
    QTest::qWait(50);
    QTest::mouseMove(target, at);
    // Rest there until Qt has asked (after its tool-tip delay), and a while longer.
    for (int i = 0; i < 100 && events.size() < static_cast<size_t>(hover); ++i) QTest::qWait(20);
    QTest::qWait(100);
    EXPECT_EQ(events, std::vector<std::string>(static_cast<size_t>(hover), "hint p"));
    EXPECT_FALSE(QToolTip::isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Conformance, DeclinedHint, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<HostParam>& info) { return HostName(info.param); });

// ------------------------------------------------------------- tree sideways

// The tree scrolled sideways (one line per node) keeps its scroll when a
// parameter is clicked, and the editor opens over that parameter as it then
// lies; at scroll 0 the point would lie on another parameter.
TEST_F(ConformanceBase, TreeScrolledSidewaysKeepsItsScrollOnAParameterClick) {
  const Host& tree = Hosts()[3];
  const std::string filler(120, 'w');
  Open(tree,
       "<a href=\"a\" class=\"EDIT\">first</a> " + filler + " <a href=\"p\" class=\"EDIT\">second</a> " + filler,
       {});
  TParamTreeview* view = Tree(control);
  view->SetWordWrap(false);
  QCoreApplication::processEvents();
  const TRect atZero = host->paramRect(control, "p");
  QScrollBar* bar = view->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(std::min(bar->maximum(), atZero.Left - 100));
  QCoreApplication::processEvents();
  const int scroll = view->HorzScrollPos();
  ASSERT_GT(scroll, 0);
  const TRect before = host->paramRect(control, "p");
  EXPECT_EQ(before.Left, atZero.Left - scroll);
  QTest::mouseClick(target, Qt::LeftButton, {}, Middle(before));
  QCoreApplication::processEvents();
  EXPECT_EQ(view->HorzScrollPos(), scroll);
  TPopupEdit* edit = view->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Param, "p");
  // The editor's top-left lies on the parameter: at most 2 px right of its
  // left end, between 2 px above its top and its bottom.
  const TRect a = host->paramRect(control, "p");
  EXPECT_EQ(a, before);
  const QPoint topLeft = target->mapFromGlobal(edit->geometry().topLeft());
  EXPECT_GE(topLeft.x(), a.Left);
  EXPECT_LE(topLeft.x(), a.Left + 2);
  EXPECT_GE(topLeft.y(), a.Top - 2);
  EXPECT_LE(topLeft.y(), a.Bottom + 1);
  PressKey(Qt::Key_Escape);
}

}  // namespace
