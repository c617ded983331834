// The session engine: plays steps as real Qt events against one control and
// checks the invariants after each.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "markup/ParHTML.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "tests/randomized/Randomized.h"

using namespace paramcontrols;

namespace randomized {

namespace {

// ---------------------------------------------------------------------------
// The watchdog: a step that has not returned after the time allowed ends the
// process with the run's steps, so that a hang is found like a crash.

std::atomic<int> g_watchdogSeconds{60};
// Set to the steady-clock time when a step begins and back to 0 once its posted events are
// processed, so the watchdog measures the step together with the event processing that follows it.
std::atomic<long long> g_stepStarted{0};  // milliseconds; 0: no step running
std::atomic<int> g_stepIndex{-1};
// Guards g_runText, which Run writes on the main thread and the watchdog thread reads just before
// it aborts.
std::mutex g_runMutex;
std::string g_runText;  // what to print when it fires

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// std::call_once starts a single detached watchdog thread per process, however many sessions are
// built; it polls every 500 ms, so an abort can come up to half a second after the limit.
void StartWatchdog() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::thread([] {
      while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long long started = g_stepStarted.load();
        // A limit changed by SetWatchdogSeconds applies from the next poll on, even to a step
        // already running.
        if (started != 0 && NowMs() - started > 1000ll * g_watchdogSeconds.load()) {
          std::lock_guard<std::mutex> lock(g_runMutex);
          std::fprintf(stderr, "\nRandomized: step %d did not return within %d s (a hang).\n%s\n", g_stepIndex.load(),
                       g_watchdogSeconds.load(), g_runText.c_str());
          std::fflush(stderr);
          std::abort();
        }
      }
    }).detach();
  });
}

// PARAM_RANDOM_VERBOSE set: every step, event and handler action goes to stderr.
bool Verbose() {
  static const bool verbose = qEnvironmentVariableIsSet("PARAM_RANDOM_VERBOSE");
  return verbose;
}

// Seeds a throwaway Rng from both inputs and returns its first value, so equal pairs always give
// equal results and a step's numbers replay exactly.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  Rng r(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull));
  return r.Next();
}

// Shows \x01, the marker that Masked writes over reported writes, as <*> so masked places are
// visible in failure text.
std::string Quote(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '\n') q += "\\n";
    else if (c == '\r') q += "\\r";
    else if (c == '\x01') q += "<*>";
    else q += c;
  }
  return q + "\"";
}

// Return, Escape, F2, Space and Down appear twice, so they are drawn about twice as often as the
// other keys.
const Qt::Key kKeys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,
                         Qt::Key_Down,   Qt::Key_Return,  Qt::Key_Enter,  Qt::Key_Escape, Qt::Key_Space,
                         Qt::Key_F2,     Qt::Key_PageUp,  Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                         Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_A,   Qt::Key_Z,      Qt::Key_5,
                         Qt::Key_Return, Qt::Key_Escape,  Qt::Key_F2,     Qt::Key_Space,  Qt::Key_Down};
const char* const kTyped[] = {"x", "12", "a&b", "<t>", "\"q\"", "07", "Zürich", "-3", "abc def", "9"};
const char* const kValues[] = {"", "x", "a&b", "<t>", "\"q\"", "?", "€", "12", "on", "/tmp", "red",
                               "a very long value that will not fit on one line of the control at all"};

// Six of the eight residues give no modifier; for example s.c = 23 gives 23 / 7 = 3, and 3 % 8 = 3
// is NoModifier.
Qt::KeyboardModifiers Modifiers(std::uint32_t c) {
  switch (c % 8) {
    case 0: return Qt::ShiftModifier;
    case 1: return Qt::ControlModifier;
    default: return Qt::NoModifier;
  }
}

std::string Upper(std::string s) { return UpperCase(s); }

// Types text as a keyboard does: ASCII by its keys, other characters as key
// events that carry only their text (as an input method gives them).
void TypeText(QPointer<QWidget> to, const QString& text) {
  // The QPointer is checked before each character because a key handler may delete the target
  // partway through the text.
  for (const QChar c : text) {
    if (!to) return;
    if (c.unicode() < 128) {
      QTest::keyClick(to, c.toLatin1());
      continue;
    }
    // A key code of 0 with only the text set makes the event carry the character alone, with no
    // key behind it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(to, &press);
    if (!to) return;
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(to, &release);
  }
}

}  // namespace

void Session::SetWatchdogSeconds(int seconds) { g_watchdogSeconds = seconds; }

// The constructor sets the adapter's back pointer to this session, so the adapter can report to
// the session during Make and Hook.
Session::Session(Adapter& adapter, std::uint64_t buildSeed) : m_adapter(adapter), m_rng(buildSeed), m_seed(buildSeed) {
  StartWatchdog();
  m_adapter.session = this;
  m_window = std::make_unique<QWidget>();
  m_window->setObjectName(QStringLiteral("randomizedWindow"));
  m_window->setGeometry(40, 40, 660, 420);
  // The line edit sits at x 540, to the right of the control's 10..530 range, so clicking it takes
  // focus away from the control without touching it.
  auto* sibling = new QLineEdit(m_window.get());
  sibling->setGeometry(540, 10, 110, 24);
  m_sibling = sibling;
  // A separate top-level window that the Focus step can make active, so the control's window loses
  // activation.
  m_other = std::make_unique<QWidget>();
  m_other->setGeometry(760, 40, 200, 120);
  m_other->show();
  m_window->show();
  // Timers also fire inside nested event loops, so every 10 ms AnswerNestedLoop can close a menu
  // or modal window that the control opened and is waiting on.
  auto* guard = new QTimer;
  guard->setInterval(10);
  QObject::connect(guard, &QTimer::timeout, [this] { AnswerNestedLoop(); });
  guard->start();
  m_guard.reset(guard);
}

Session::~Session() {
  // Stops the watchdog from counting teardown as a hung step.
  g_stepStarted = 0;
  // The answer timer goes first so it cannot act on widgets that are being destroyed;
  // m_tearingDown then makes Raised ignore the events the destruction raises.
  m_guard.reset();
  m_tearingDown = true;
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    // Stops the loop when a popup refuses to close, so the loop cannot spin forever.
    if (QApplication::activePopupWidget() == popup) break;
  }
  delete m_control.data();
  // Deferred deletes are flushed after the control and again after the windows, so objects queued
  // by either are gone before the adapter's back pointer is cleared.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_window.reset();
  m_other.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_adapter.session = nullptr;
}

// Build resets all cycle tracking along with the control, because a new control starts with no
// open edit cycles and no reported writes; the shadow starts as the fresh control's snapshot.
void Session::Build() {
  m_control = m_adapter.Make(m_window.get(), m_rng);
  m_control->setGeometry(10, 10, 520, 400);
  m_control->show();
  m_window->activateWindow();
  QApplication::setActiveWindow(m_window.get());
  m_control->setFocus();
  // The current set of unhooked events is applied again, so a rebuilt control keeps the handler
  // choices made by earlier Hook steps.
  m_adapter.Hook(m_control, m_unhooked);
  m_shadow = m_adapter.Snapshot(m_control);
  m_touched.clear();
  m_written.clear();
  m_started.clear();
  m_everStarted.clear();
  m_cycleDisturbed = false;
  m_prepared.reset();
  m_mouseDown = false;
  ++m_builds;
}

std::optional<Failure> Session::Run(const std::vector<Step>& steps) {
  {
    // The text is written before any step runs, so a hang in the first step still prints the
    // control, the seed and the whole step list.
    std::lock_guard<std::mutex> lock(g_runMutex);
    g_runText = std::string("control ") + m_adapter.Name() + ", seed " + std::to_string(m_seed) +
                "\nsteps: " + ToText(steps);
  }
  m_failure.reset();
  m_stepIndex = -1;
  Build();
  // The loop stops at the first failure, and m_failure then holds that step's index.
  for (size_t i = 0; i < steps.size() && !m_failure; ++i) {
    m_stepIndex = static_cast<int>(i);
    m_current = steps[i];
    m_answers = 0;
    m_inStep = 0;
    m_freed = false;
    // An earlier step's handler may have freed the control, directly or through deleteLater; the
    // next step then runs against a new control.
    if (!m_control) Build();
    g_stepIndex = static_cast<int>(i);
    if (Verbose()) std::fprintf(stderr, "step %zu: %s\n", i, Describe(steps[i]).c_str());
    g_stepStarted = NowMs();
    RunStep(steps[i]);
    // Back in the application's main loop: deferred deletes run, the screen updates.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    g_stepStarted = 0;
    if (!m_failure) Check();
  }
  g_stepStarted = 0;
  return m_failure;
}

// Three cases picked by a: when a % 7 == 0 the point is 3 px outside the left or right edge;
// otherwise, when a % 3 != 0 and the adapter lists targets, it is near the centre of one target,
// moved by -2..2 in x and -1..1 in y; otherwise it is a point inside the widget. Example: a = 9, b
// = 500, width 520 gives x = 500 * 520 / 1000 = 260.
QPoint Session::PointFor(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  QWidget* target = m_adapter.MouseTarget(m_control);
  // Clamping to at least 1 keeps the scaled points defined after a Resize step shrinks the control
  // to 0 px.
  const int w = std::max(1, target->width()), h = std::max(1, target->height());
  if (a % 7 == 0) return QPoint(a % 2 ? w + 3 : -3, static_cast<int>(c % 1000) * h / 1000);  // just outside
  if (a % 3 != 0) {
    const std::vector<QRect> rects = m_adapter.Targets(m_control);
    if (!rects.empty()) {
      const QRect r = rects[b % rects.size()];
      return r.center() + QPoint(static_cast<int>(c % 5) - 2, static_cast<int>(c / 5 % 3) - 1);
    }
  }
  return QPoint(static_cast<int>(b % 1000) * w / 1000, static_cast<int>(c % 1000) * h / 1000);
}

QWidget* Session::KeyTarget() {
  // A popup such as a menu takes the keys first, then whatever has application focus, so keys
  // reach the widget a user's keyboard would reach.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return m_control ? m_adapter.MouseTarget(m_control) : m_window.get();
}

void Session::RunStep(const Step& s) {
  // Held as a QPointer because a press may delete the control, and the checks before each release
  // rely on it becoming null.
  QPointer<QWidget> target = m_adapter.MouseTarget(m_control);
  const Qt::KeyboardModifiers mods = Modifiers(s.c / 7);
  switch (s.op) {
    case Op::Move:
      QTest::mouseMove(target, PointFor(s.a, s.b, s.c));
      break;
    case Op::Press:
      QTest::mousePress(target, Qt::LeftButton, mods, PointFor(s.a, s.b, s.c));
      m_mouseDown = true;
      break;
    case Op::Release:
      // A release with no press before it is sent as a move instead, so the control never receives
      // an unpaired left-button release.
      if (!m_mouseDown) {
        QTest::mouseMove(target, PointFor(s.a, s.b, s.c));
        break;
      }
      m_mouseDown = false;
      QTest::mouseRelease(target, Qt::LeftButton, mods, PointFor(s.a, s.b, s.c));
      break;
    case Op::Click: {
      const QPoint p = PointFor(s.a, s.b, s.c);
      // A click or double-click ends any press still open from an earlier Press step.
      m_mouseDown = false;
      QTest::mousePress(target, Qt::LeftButton, mods, p);
      if (target) QTest::mouseRelease(target, Qt::LeftButton, mods, p);
      break;
    }
    case Op::DoubleClick:
      m_mouseDown = false;
      QTest::mouseDClick(target, Qt::LeftButton, mods, PointFor(s.a, s.b, s.c));
      break;
    case Op::RightClick: {
      const QPoint p = PointFor(s.a, s.b, s.c);
      QTest::mousePress(target, Qt::RightButton, mods, p);
      if (target) QTest::mouseRelease(target, Qt::RightButton, mods, p);
      break;
    }
    case Op::Wheel: {
      const QPoint p = PointFor(s.a, s.b, s.c);
      // The wheel turns one notch, up when b is odd and down when b is even.
      QWheelEvent wheel(p, target->mapToGlobal(p), QPoint(), QPoint(0, s.b % 2 ? 120 : -120), Qt::NoButton, mods,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
      break;
    }
    case Op::Key:
      // Modifiers are added only when b % 5 == 0, so most keys are sent unmodified.
      QTest::keyClick(KeyTarget(), kKeys[s.a % std::size(kKeys)], s.b % 5 == 0 ? mods : Qt::NoModifier);
      break;
    case Op::Type:
      TypeText(KeyTarget(), QString::fromUtf8(kTyped[s.a % std::size(kTyped)]));
      break;
    case Op::Focus:
      switch (s.a % 6) {
        case 0: m_control->setFocus(); break;
        case 1:  // a click elsewhere in the window
          m_sibling->setFocus();
          QTest::mouseClick(m_sibling, Qt::LeftButton);
          break;
        case 2:  // another window becomes active
          m_other->activateWindow();
          QApplication::setActiveWindow(m_other.get());
          break;
        case 3:
          m_window->activateWindow();
          QApplication::setActiveWindow(m_window.get());
          break;
        case 4: m_control->clearFocus(); break;
        default: QTest::keyClick(KeyTarget(), Qt::Key_Tab); break;
      }
      break;
    case Op::Resize:
      switch (s.a % 3) {
        case 0: m_control->setGeometry(10, 10, 20 + static_cast<int>(s.b % 600), 8 + static_cast<int>(s.c % 400)); break;
        // Sizes of 0..5 px test layout when the control is nearly or fully empty.
        case 1: m_control->setGeometry(10, 10, static_cast<int>(s.b % 6), static_cast<int>(s.c % 6)); break;
        default: m_window->resize(200 + static_cast<int>(s.b % 600), 150 + static_cast<int>(s.c % 400)); break;
      }
      break;
    case Op::Rewrite: {
      const std::vector<Item> items = m_adapter.Snapshot(m_control);
      if (items.empty()) break;
      // The markup's generator is seeded from c alone, so the same step always writes the same
      // markup.
      Rng rng(Mix(s.c, 0x5157));
      m_adapter.Rewrite(m_control, items[s.b % items.size()].id, Markup(rng, 1 + static_cast<int>(s.a % 4)));
      // Resync takes the new markup only for items the adapter marked through Touched; other items
      // keep the shadow's markup.
      Resync();
      break;
    }
    case Op::Structure:
      m_adapter.Structure(m_control, s.a, s.b, s.c);
      // A structural change can remove items under an open edit cycle, so the cycle rules are
      // relaxed until the next cycle begins.
      DisturbCycles();
      if (m_control) Resync();
      break;
    case Op::Look: {
      switch (s.a % 5) {
        case 0: {
          QPalette p = m_control->palette();
          // Only the low 24 bits are kept, giving an RGB colour; the text or highlight colour is
          // set to its complement so the two always contrast.
          const QRgb rgb = static_cast<QRgb>(Mix(s.b, s.c) & 0xFFFFFF);
          p.setColor(s.c % 2 ? QPalette::Base : QPalette::Window, QColor::fromRgb(rgb));
          p.setColor(s.c % 3 ? QPalette::Text : QPalette::Highlight, QColor::fromRgb(~rgb & 0xFFFFFF));
          m_control->setPalette(p);
          break;
        }
        case 1: {
          static const char* const faces[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
          m_adapter.SetFont(m_control, faces[s.b % 3], 5 + static_cast<int>(s.c % 20));
          break;
        }
        // One b value in three disables or hides the control, and the other two enable or show it
        // again.
        case 2: m_control->setEnabled(s.b % 3 != 0); break;
        case 3: m_control->setVisible(s.b % 3 != 0); break;
        default: {
          QPalette p = m_window->palette();
          p.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(Mix(s.c, 7) & 0xFFFFFF)));
          m_window->setPalette(p);
          break;
        }
      }
      break;
    }
    case Op::Property:
      m_adapter.Property(m_control, s.a, s.b);
      if (m_control) Resync();
      break;
    case Op::Arm: {
      const auto e = static_cast<Ev>(s.a % static_cast<std::uint32_t>(Ev::Count_));
      const auto a = static_cast<Action>(s.b % static_cast<std::uint32_t>(Action::Count_));
      // A handler is armed for one event type; when c % 4 == 0 it stays armed, otherwise it fires
      // once.
      m_armed[e] = Armed{a, s.c % 4 == 0};
      break;
    }
    case Op::Hook: {
      static const Ev hookable[] = {Ev::Click, Ev::Query, Ev::CustomEdit, Ev::Popup, Ev::List, Ev::Hint};
      const Ev e = hookable[s.a % std::size(hookable)];
      // An odd b removes the session's handler for that event and an even b installs it again.
      if (s.b % 2) m_unhooked.insert(e);
      else m_unhooked.erase(e);
      m_adapter.Hook(m_control, m_unhooked);
      break;
    }
    case Op::Tooltip: {
      const QPoint p = PointFor(s.a, s.b, s.c);
      QHelpEvent help(QEvent::ToolTip, p, target->mapToGlobal(p));
      QApplication::sendEvent(target, &help);
      break;
    }
    case Op::Wait:
      // Waits 0, 10, 20 or 30 ms with events processed, so timers in the control and the answer
      // timer get to run.
      QTest::qWait(static_cast<int>(s.b % 4) * 10);
      break;
    case Op::Count_:
      break;
  }
}

// ---------------------------------------------------------------------------
// Events

std::string Session::ClassOf(std::uint64_t id, const std::string& href) const {
  // Looks in the shadow rather than the live control, so the class is the one the item had before
  // the current step's writes; returns an empty string when the item or parameter is not found.
  for (const Item& item : m_shadow)
    if (item.id == id) {
      std::string cls, value, props, hint;
      if (ExtractParamInfo(item.markup, href, cls, value, props, hint)) return cls;
    }
  return std::string();
}

void Session::Raised(Ev e, std::uint64_t id, const std::string& href, std::string* value, bool* flag,
                     TStringList* list, const std::string* oldValue, const std::string* newValue) {
  // Events raised while the session destroys its widgets are not counted or checked.
  if (m_tearingDown) return;
  ++m_counts[e];
  std::string line = std::string(Name(e)) + "(item " + std::to_string(id) + ", " + Quote(href);
  if (value) line += ", " + Quote(*value);
  if (oldValue && newValue) line += ", " + Quote(*oldValue) + " -> " + Quote(*newValue);
  line += ")";
  if (Verbose()) std::fprintf(stderr, "    %s\n", line.c_str());
  // Only the last 24 lines are kept; Fail copies them into the failure as context.
  m_recent.push_back(line);
  if (m_recent.size() > 24) m_recent.erase(m_recent.begin());
  // After a failure, events are still recorded but neither checked nor answered by armed handlers.
  if (m_failure) return;

  // m_freeing covers events raised while the control is being deleted, and m_freed covers later
  // ones in the same step.
  if (m_freeing || m_freed) {
    Fail("raised-after-free", std::string(Name(e)) + " raised by a control the application freed");
    return;
  }
  // The href is upper-cased because the generated markup names one parameter as both p3 and P3.
  const auto key = std::make_pair(id, Upper(href));
  // A write is expected only into a parameter whose cycle started in that
  // item (a TOGGLE flips without one), or after the session itself changed
  // the items under an open cycle.
  const auto expectWrite = [&] {
    // A TOGGLE can write without any cycle, so its writes are expected without an EditStart.
    if (m_everStarted.count(key) || m_cycleDisturbed || ClassOf(id, href) == "TOGGLE") m_written.insert(key);
  };
  switch (e) {
    case Ev::Prepare:
      // A cycle starts with its prepare where the control has one: what the
      // prepare's handler does to the items disturbs that cycle.
      if (m_started.empty()) m_cycleDisturbed = false;
      // Remembers which parameter was prepared, so the EditStart that follows can tell that its
      // own cycle has already begun.
      m_prepared = key.second;
      break;
    case Ev::EditStart:
      // Disturbance is reset only when no cycle is open and no prepare for this href came before,
      // because a prepare already reset it and what its handler did must still count as disturbing
      // the cycle.
      if (m_started.empty() && m_prepared != key.second) m_cycleDisturbed = false;
      m_prepared.reset();
      m_started.insert(key);
      m_everStarted.insert(key);
      break;
    case Ev::EditDone:
      if (!m_started.count(key) && !m_cycleDisturbed && ClassOf(id, href) != "TOGGLE")
        Fail("done-without-start", "EditDone of " + href + " in item " + std::to_string(id) + " without its EditStart (not a TOGGLE)");
      m_started.erase(key);
      expectWrite();
      break;
    case Ev::Query:
    case Ev::CustomEdit:
      if (!m_started.count(key) && !m_cycleDisturbed)
        Fail("before-start", std::string(Name(e)) + " of " + href + " before its EditStart");
      break;
    case Ev::Select:
    case Ev::Click:
      expectWrite();
      break;
    case Ev::Changed:
      if (oldValue && newValue && *oldValue == *newValue && ClassOf(id, href) != "DIR" && !m_cycleDisturbed)
        Fail("changed-same", "Changed of " + href + " with the same value " + Quote(*oldValue));
      expectWrite();
      break;
    case Ev::ControlClick:
      // The '#' prefix marks an embedded widget id rather than an href; Masked reads that prefix.
      m_written.insert({id, "#" + href});
      break;
    case Ev::Enter:
    case Ev::Exit:
      // Hover events follow no cycle: moving from one parameter straight onto
      // another raises no Exit between, and the tree raises Enter only for a
      // new node.
      break;
    default:
      break;
  }
  if (m_failure) return;

  const auto armed = m_armed.find(e);
  if (armed == m_armed.end()) return;
  const Armed what = armed->second;
  // A one-shot handler is removed before it runs, so an event re-raised inside its own action does
  // not run it again.
  if (!what.persistent) m_armed.erase(armed);
  Perform(what.action, id, href, value, flag, list);
}

void Session::Perform(Action a, std::uint64_t id, const std::string& href, std::string* value, bool* flag,
                      TStringList* list) {
  // Mixing in a per-step counter gives each handler run in one step its own pick while keeping
  // replays identical; for ChangeValue, an odd pick clears the list and an even one adds an item.
  const std::uint64_t pick = Mix(m_current.c + 1000u * m_current.b, static_cast<std::uint64_t>(++m_inStep));
  m_recent.push_back(std::string("  handler: ") + Name(a));
  if (Verbose()) std::fprintf(stderr, "      handler: %s\n", Name(a));
  // The action is still logged when the control is already gone, but nothing is done.
  if (!m_control) return;
  switch (a) {
    case Action::ChangeValue:
      if (value) *value = kValues[pick % std::size(kValues)];
      if (list) {
        if (pick % 2) list->Clear();
        else list->Add("zz&y");
      }
      break;
    case Action::FlagOff:
      if (flag) *flag = false;
      break;
    case Action::Rewrite: {
      Rng rng(pick);
      m_adapter.Rewrite(m_control, id, Markup(rng, 1 + static_cast<int>(pick % 3)));
      DisturbCycles();
      Resync();
      break;
    }
    case Action::DeleteItem:
      m_adapter.DeleteItem(m_control, id);
      DisturbCycles();
      Resync();
      break;
    case Action::Clear:
      m_adapter.Clear(m_control);
      DisturbCycles();
      Resync();
      break;
    case Action::Write:
      m_adapter.Write(m_control, id, href, kValues[pick % std::size(kValues)]);
      Resync();
      break;
    case Action::FreeNow:
      // Events raised during the deletion itself fail with raised-after-free, because m_freeing is
      // set around the delete.
      m_freeing = true;
      delete m_control.data();
      m_freeing = false;
      m_freed = true;
      // With no control left, the shadow is emptied so Check does not compare against a control
      // that no longer exists.
      m_shadow.clear();
      break;
    case Action::FreeLater:
      // The deletion runs in Run's flush of deferred deletes after the step, and the next step
      // then rebuilds the control.
      m_control->deleteLater();
      break;
    case Action::NestedLoop: {
      // m_ownLoops counts the loops the session opens itself, so AnswerNestedLoop ignores them.
      ++m_ownLoops;
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
      --m_ownLoops;
      break;
    }
    case Action::Dialog: {
      ++m_ownLoops;
      // Showing the dialog may run handlers that open dialogs of their own
      // (the mouse leaves the control): the one that closes this dialog
      // starts once it shows, and the loop runs only while it does.
      QDialog dialog(m_window.get());
      // The object name lets AnswerNestedLoop leave this dialog alone, since its own timer closes
      // it.
      dialog.setObjectName(QStringLiteral("randomizedDialog"));
      dialog.setModal(true);
      QEventLoop loop;
      QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
      dialog.show();
      QTimer::singleShot(10, &dialog, &QDialog::accept);
      // When a handler run by show() has already hidden the dialog, no finished signal would come,
      // so the loop is skipped.
      if (dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
      --m_ownLoops;
      break;
    }
    case Action::Count_:
      break;
  }
  // Any action, not only FreeNow, may have freed the control, for example through a handler run by
  // DeleteItem or Clear.
  if (!m_control) {
    m_freed = true;
    m_shadow.clear();
  }
}

// A person answers what a nested loop shows (a menu, the folder browser):
// Return, Escape, arrows or a click outside, as the step that opened it says.
void Session::AnswerNestedLoop() {
  // Each loop the session opened adds one level and one count in m_ownLoops, so only a level above
  // that count means the control is waiting in a loop of its own.
  if (QThread::currentThread()->loopLevel() <= m_ownLoops) return;
  QWidget* w = QApplication::activePopupWidget();
  if (!w) w = QApplication::activeModalWidget();
  if (Verbose())
    std::fprintf(stderr, "nested loop level %d in step %d: %s\n", QThread::currentThread()->loopLevel(),
                 m_stepIndex, w ? w->metaObject()->className() : "nothing to answer");
  // Nothing is done when no popup or modal window is showing, or when it is the session's own
  // dialog.
  if (!w || w->objectName() == QLatin1String("randomizedDialog")) return;
  // The choice comes from the current step and the number of answers so far, so a replay answers
  // the same way each time.
  const std::uint64_t d = Mix(m_current.c + 7u * m_current.a, static_cast<std::uint64_t>(m_answers));
  // After six answers in one step the window is closed directly instead of answered.
  if (++m_answers > 6) {  // it would not go: as a person closes a window
    w->close();
    return;
  }
  // The answer runs from a timer of its own: it may open another nested loop
  // (a message box over the folder browser), which this timer then answers.
  QPointer<QWidget> target(w);
  // Parenting the single-shot timer to w drops the answer when w is deleted first; the QPointer
  // covers deletion between the check and the keys.
  QTimer::singleShot(0, w, [target, d] {
    if (!target) return;
    QWidget* focus = target->focusWidget() ? target->focusWidget() : target.data();
    if (qobject_cast<QMenu*>(target)) {
      // Example: d = 37 gives 37 % 5 = 2, the default case, and 37 / 5 % 4 = 3, so three Down
      // presses and then Return.
      switch (d % 5) {
        case 0: QTest::keyClick(target, Qt::Key_Escape); break;
        case 1: QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(-20, -20)); break;
        default:
          for (std::uint64_t i = 0; i < d / 5 % 4 && target; ++i) QTest::keyClick(target, Qt::Key_Down);
          if (target) QTest::keyClick(target, Qt::Key_Return);
          break;
      }
      return;
    }
    // Widgets that are not menus get Escape when d % 3 == 0 and Return otherwise, sent to their
    // focused child if they have one.
    QTest::keyClick(focus, d % 3 == 0 ? Qt::Key_Escape : Qt::Key_Return);
  });
}

// ---------------------------------------------------------------------------
// Invariants

void Session::Fail(const std::string& rule, const std::string& what) {
  // Only the first failure is kept; tolerated rules are counted instead of failing the run.
  if (m_failure) return;
  if (m_tolerated.count(rule)) {
    ++m_toleratedCounts[rule];
    return;
  }
  Failure f;
  f.step = m_stepIndex;
  f.rule = rule;
  f.what = what;
  for (const std::string& line : m_recent) f.context += "    " + line + "\n";
  m_failure = f;
}

void Session::DisturbCycles() {
  m_cycleDisturbed = true;
}

// The shadow follows what the session did itself: items that appeared are
// taken as they are, items that went are dropped, items the session rewrote
// take their new markup; every other item keeps the markup the shadow had,
// so that a write the control made meanwhile is still seen by Check.
void Session::Resync() {
  if (!m_control) return;
  // Markup is looked up by id, so items that moved are matched correctly and new items, which are
  // not in the map, keep their live markup.
  std::map<std::uint64_t, std::string> before;
  for (const Item& item : m_shadow) before[item.id] = item.markup;
  std::vector<Item> now = m_adapter.Snapshot(m_control);
  for (Item& item : now) {
    const auto it = before.find(item.id);
    if (it != before.end() && !m_touched.count(item.id)) item.markup = it->second;
  }
  m_shadow = std::move(now);
  // Touched marks are used up here, so a later Check compares those items against the markup taken
  // now.
  m_touched.clear();
}

void Session::Touched(std::uint64_t id) { m_touched.insert(id); }

namespace {

// The markup with the written parameters and widgets of item id blanked out.
std::string Masked(std::string markup, std::uint64_t id, const std::set<std::pair<std::uint64_t, std::string>>& written) {
  // The old and new markup are masked the same way, so only changes outside the reported
  // parameters and widgets make them differ.
  for (const auto& [item, key] : written) {
    if (item != id) continue;
    if (!key.empty() && key[0] == '#') SetControlValue(markup, key.substr(1), "\x01");
    else SetHREFValue(markup, key, "\x01");
  }
  return markup;
}

// The engine lays the markup out, and finds every parameter named in it.
std::string Unreadable(const std::string& markup) {
  // The 8x8 bitmap only supplies a canvas for measuring; the layout is 300 by 200.
  TBitmap bitmap(8, 8);
  THTMLLayout layout(bitmap.Canvas(), markup, TRect(0, 0, 300, 200));
  const THTMLLayoutResult r = layout.Measure();
  const std::string upper = UpperCase(markup);
  // Only the generated names P0 to P7 are checked; the search runs on the upper-cased markup, so a
  // lowercase href is found too.
  for (int n = 0; n < 8; ++n) {
    const std::string href = "P" + std::to_string(n);
    if (upper.find("HREF=\"" + href + "\"") == std::string::npos) continue;
    std::string value, cls, props, hint;
    if (!GetHREFValue(markup, href, value)) return "GetHREFValue finds no " + href;
    if (!ExtractParamInfo(markup, href, cls, value, props, hint)) return "ExtractParamInfo finds no " + href;
  }
  if (r.AnchorCount < 0) return "a negative anchor count";
  // An empty result means the markup passed every check.
  return std::string();
}

}  // namespace

void Session::Check() {
  // With the control gone there is nothing to compare, and the writes reported for it no longer
  // apply.
  if (!m_control) {
    m_shadow.clear();
    m_written.clear();
    return;
  }
  const std::vector<Item> now = m_adapter.Snapshot(m_control);
  if (m_failure) return;
  // When an id is missing from the shadow, reordered is shorter, the shadow is left as it was, and
  // the order check below fails.
  if (m_adapter.SortsItems(m_control) && now.size() == m_shadow.size()) {
    // A sorted control moves an item that a write sorts elsewhere: its items
    // keep no order of their own, and are compared by id.
    std::map<std::uint64_t, Item> byId;
    for (const Item& item : m_shadow) byId[item.id] = item;
    std::vector<Item> reordered;
    for (const Item& item : now)
      if (const auto it = byId.find(item.id); it != byId.end()) reordered.push_back(it->second);
    if (reordered.size() == m_shadow.size()) m_shadow = std::move(reordered);
  }
  if (now.size() != m_shadow.size()) {
    Fail("item-count", "the control has " + std::to_string(now.size()) + " items where " + std::to_string(m_shadow.size()) +
         " are expected");
    return;
  }
  for (size_t i = 0; i < now.size(); ++i) {
    const Item& was = m_shadow[i];
    const Item& is = now[i];
    if (was.id != is.id) {
      Fail("item-order", "item " + std::to_string(i) + " is another item than expected");
      return;
    }
    // An item touched since the last resync (a view's own editor rewrote a
    // cell whole) takes its new markup.
    if (was.markup != is.markup && !m_touched.count(is.id) && Masked(was.markup, was.id, m_written) != Masked(is.markup, is.id, m_written)) {
      std::string reported;
      for (const auto& [item, key] : m_written) reported += " (item " + std::to_string(item) + ", " + key + ")";
      Fail("wrote-elsewhere", "item " + std::to_string(i) + " (id " + std::to_string(is.id) +
           ") changed beyond the writes its events reported:" + (reported.empty() ? " none" : reported) +
           "\n  was " + Quote(was.markup) + "\n  is  " + Quote(is.markup));
      return;
    }
    const std::string why = Unreadable(is.markup);
    if (!why.empty()) {
      Fail("unreadable", "item " + std::to_string(i) + " is no longer readable: " + why + ": " + Quote(is.markup));
      return;
    }
  }
  // A passing check makes the live state the new expectation, and the writes reported during this
  // step are used up.
  m_shadow = now;
  m_written.clear();
  m_touched.clear();
}

// ---------------------------------------------------------------------------

std::optional<Failure> RunSteps(const std::string& adapterName, std::uint64_t buildSeed,
                                const std::vector<Step>& steps, const std::set<std::string>& tolerated) {
  std::unique_ptr<Adapter> adapter = MakeAdapter(adapterName);
  // Step -1 marks a failure that happened before any step ran.
  if (!adapter) return Failure{-1, "setup", "no control named " + adapterName, {}};
  Session session(*adapter, buildSeed);
  session.Tolerate(tolerated);
  return session.Run(steps);
}

}  // namespace randomized
