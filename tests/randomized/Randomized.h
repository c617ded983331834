// Randomized event sequences against the markup controls: a seeded generator
// of steps (mouse, keys, focus, resizes, markup and item changes, look
// changes, and application handlers that change values, rewrite or delete
// items, clear or free the control, or run a nested event loop), one session
// engine that plays them as real Qt events and checks the invariants after
// every step, and one small adapter per control that knows how to build it,
// where its parameters lie and how to address its items.
//
// A run is reproducible from its steps alone: every step is four numbers, read
// relative to the state the control is in when it runs (a point as a fraction
// of the control, an item as an index modulo the item count), so that a step
// list with steps dropped still means something, which is what the shrinker
// relies on.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace paramcontrols {
class TStringList;
}
using paramcontrols::TStringList;

namespace randomized {

// ---------------------------------------------------------------------------
// Steps

enum class Op : std::uint8_t {
  Move,         // mouse move to a point
  Press,        // left button down
  Release,      // left button up
  Click,        // press and release
  DoubleClick,  // a double click
  RightClick,   // right button press and release
  Wheel,        // a wheel turn
  Key,          // one key (with a modifier) to whatever has the focus
  Type,         // a few characters typed
  Focus,        // focus or activation moves
  Resize,       // the control or its window takes a new size
  Rewrite,      // an item's markup (the label's text) replaced
  Structure,    // an item or node operation (add, insert, delete, move, sort, clear, expand, ...)
  Look,         // palette, font, enabled, shown
  Property,     // one of the control's properties
  Arm,          // the application's handler of an event will do something
  Hook,         // a handler whose presence changes the behaviour is set or removed
  Tooltip,      // the tooltip event at a point
  Wait,         // time passes (timers, deferred deletes)
  Count_
};

struct Step {
  Op op = Op::Wait;
  std::uint32_t a = 0, b = 0, c = 0;
  bool operator==(const Step&) const = default;
};

/// The steps of seed, count of them; the same on every machine.
std::vector<Step> Generate(std::uint64_t seed, int count);
/// Steps as one line of text ("click:1:2:3 key:4:0:1 ..."), and back.
std::string ToText(const std::vector<Step>& steps);
/// False (with the reason in error) for text that is no step list.
bool FromText(const std::string& text, std::vector<Step>& steps, std::string* error = nullptr);
/// A step in words, for the log of a failing run.
std::string Describe(const Step& s);

/// A small, portable generator (splitmix64): the same numbers everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next();
  /// 0 .. n-1 (n > 0).
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }

 private:
  std::uint64_t m_state;
};

/// Generated markup: words, wrapped lines, nested tags, pictures that fail to
/// load, embedded widgets and parameters of every class.
std::string Markup(Rng& rng, int parameters);

// ---------------------------------------------------------------------------
// Events and what the application's handlers do

enum class Ev : std::uint8_t {
  Click, Prepare, Popup, List, Select, Changed, Hint, Enter, Exit, EditStart, EditDone, Query, CustomEdit,
  ControlClick, ControlHint, Count_
};
const char* Name(Ev e);

enum class Action : std::uint8_t {
  ChangeValue,  // the value (or the entry list) the handler may change
  FlagOff,      // DoPopup / showhint / CanShow cleared
  Rewrite,      // the event's item gets new markup
  DeleteItem,   // the event's item (node) is deleted; the label's text cleared
  Clear,        // every item goes
  Write,        // the application writes the parameter itself (as CUSTOM asks)
  FreeNow,      // delete control
  FreeLater,    // control->deleteLater()
  NestedLoop,   // a short nested event loop
  Dialog,       // a modal dialog that closes itself
  Count_
};
const char* Name(Action a);

// ---------------------------------------------------------------------------
// Adapters

class Session;

/// An item of a control as the session sees it: a stable id and its markup.
struct Item {
  std::uint64_t id = 0;
  std::string markup;
  bool operator==(const Item&) const = default;
};

/// What a control's adapter supplies. Everything goes through the control's
/// public API and real events; the adapter keeps the ids of the items, which
/// follow them through the operations it performs.
class Adapter {
 public:
  virtual ~Adapter() = default;
  virtual const char* Name() const = 0;
  /// Makes the control in parent from generated markup (rng) and hooks its events to the session.
  virtual QWidget* Make(QWidget* parent, Rng& rng) = 0;
  /// The widget mouse events go to (the control, or its viewport).
  virtual QWidget* MouseTarget(QWidget* control) = 0;
  /// Rectangles of the parameters shown now, in MouseTarget coordinates.
  virtual std::vector<QRect> Targets(QWidget* control) = 0;
  /// Every item with its id, in order; the label is one item.
  virtual std::vector<Item> Snapshot(QWidget* control) = 0;
  /// Whether the control keeps its items sorted (a write may move its item).
  virtual bool SortsItems(QWidget*) { return false; }
  /// Sets the handlers: the session's recorder on every event, except those in
  /// unhooked (their presence changes what the control does).
  virtual void Hook(QWidget* control, const std::set<Ev>& unhooked) = 0;
  /// An item or node operation chosen by a; b and c pick the item and the markup.
  virtual void Structure(QWidget* control, std::uint32_t a, std::uint32_t b, std::uint32_t c) = 0;
  /// New markup for the item with that id (the label's text for the label).
  virtual void Rewrite(QWidget* control, std::uint64_t id, const std::string& markup) = 0;
  /// Deletes the item with that id (the label clears its text).
  virtual void DeleteItem(QWidget* control, std::uint64_t id) = 0;
  /// Removes every item.
  virtual void Clear(QWidget* control) = 0;
  /// The application's write of parameter href of item id.
  virtual void Write(QWidget* control, std::uint64_t id, const std::string& href, const std::string& value) = 0;
  /// One of the control's properties, chosen by a, set from b.
  virtual void Property(QWidget* control, std::uint32_t a, std::uint32_t b) = 0;
  /// The control's font.
  virtual void SetFont(QWidget* control, const std::string& face, int size) = 0;
  /// The id of an item as an event names it (an index or a node); 0 for none.
  std::uint64_t NewId() { return ++m_lastId; }

  Session* session = nullptr;

 private:
  std::uint64_t m_lastId = 0;
};

/// The adapters: "label", "listbox", "checklist", "treeview" and "delegate"
/// (the item delegate in a table over a sorting proxy).
std::vector<std::string> AdapterNames();
std::unique_ptr<Adapter> MakeAdapter(const std::string& name);

// ---------------------------------------------------------------------------
// The session

struct Failure {
  int step = -1;        // the step after which it was seen (-1: while building)
  std::string rule;     // the invariant's short name ("wrote-elsewhere", "done-without-start", ...)
  std::string what;     // what broke it
  std::string context;  // the recent events
};

/// Plays steps against one control of one adapter, in a window of its own,
/// checking after each step: the markup stays readable by the engine, nothing
/// changes that no event reported as written (so a cancelled edit changes
/// nothing and an edit of one item writes into no other), events come in the
/// order of the edit cycle, and a freed control raises nothing further. A
/// crash, a hang (a step that does not return within the watchdog's time) or
/// a sanitizer report ends the process.
class Session {
 public:
  Session(Adapter& adapter, std::uint64_t buildSeed);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// Runs the steps; the first broken invariant, or nothing.
  std::optional<Failure> Run(const std::vector<Step>& steps);

  /// Called by the adapters' handlers. value: the value a handler may change;
  /// flag: DoPopup, showhint or CanShow; list: the entries of MENU and LIST;
  /// oldValue/newValue: a change reported.
  void Raised(Ev e, std::uint64_t id, const std::string& href, std::string* value = nullptr, bool* flag = nullptr,
              TStringList* list = nullptr, const std::string* oldValue = nullptr,
              const std::string* newValue = nullptr);

  /// An adapter's operation gave item id new markup on purpose (or the user
  /// rewrote it whole, as a view's own cell editor does): it may change.
  void Touched(std::uint64_t id);
  /// An invariant (rule, see Failure) is broken: the run fails, unless the rule is tolerated.
  void Fail(const std::string& rule, const std::string& what);
  /// Rules whose breaking is counted but does not fail the run: faults already
  /// known (each has its DISABLED_ row in tests/test_randomized.cpp) that would
  /// otherwise hide everything behind them.
  void Tolerate(const std::set<std::string>& rules) { m_tolerated = rules; }
  /// How often each tolerated rule was broken.
  const std::map<std::string, int>& Tolerated() const { return m_toleratedCounts; }

  /// How many controls were built (the first, and one after each free).
  int Builds() const { return m_builds; }
  /// Events raised, by kind.
  const std::map<Ev, int>& Counts() const { return m_counts; }
  /// Seconds a single step may take before the watchdog ends the process.
  static void SetWatchdogSeconds(int seconds);

 private:
  struct Armed {
    Action action;
    bool persistent;
  };
  void Build();
  void RunStep(const Step& s);
  void Check();
  void DisturbCycles();
  void Perform(Action a, std::uint64_t id, const std::string& href, std::string* value, bool* flag,
               TStringList* list);
  void Resync();
  QWidget* KeyTarget();
  QPoint PointFor(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void AnswerNestedLoop();
  std::string ClassOf(std::uint64_t id, const std::string& href) const;

  Adapter& m_adapter;
  Rng m_rng;
  std::uint64_t m_seed;
  std::unique_ptr<QWidget> m_window, m_other;
  QPointer<QWidget> m_sibling;
  QPointer<QWidget> m_control;
  std::vector<Item> m_shadow;
  // The parameters (item id, href) and widgets (item id, "#" + id) that events
  // reported as written since the last check.
  std::set<std::pair<std::uint64_t, std::string>> m_written;
  std::set<std::uint64_t> m_touched;
  std::map<Ev, Armed> m_armed;
  std::set<Ev> m_unhooked;
  // Edit cycles open: item id and href with EditStart raised.
  std::set<std::pair<std::uint64_t, std::string>> m_started;
  // Every (item id, href) whose cycle ever started since the control was built.
  std::set<std::pair<std::uint64_t, std::string>> m_everStarted;
  std::vector<std::string> m_recent;
  std::map<Ev, int> m_counts;
  std::set<std::string> m_tolerated;
  std::map<std::string, int> m_toleratedCounts;
  std::optional<Failure> m_failure;
  Step m_current;
  int m_stepIndex = -1;
  int m_builds = 0;
  int m_ownLoops = 0;  // nested loops the handlers run themselves
  int m_answers = 0;   // nested loops answered in the current step
  bool m_freeing = false;
  bool m_freed = false;  // the control was freed in this step
  bool m_mouseDown = false;
  bool m_tearingDown = false;
  bool m_cycleDisturbed = false;  // the session changed items while a cycle was open
  std::optional<std::string> m_prepared;  // the href of the prepare raised last, until its edit start
  int m_inStep = 0;               // handler actions in the current step
  std::unique_ptr<QObject> m_guard;
};

/// Drops steps while failing(steps) stays true; the shortest list found.
std::vector<Step> Shrink(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& failing,
                         const std::function<void(const std::vector<Step>&)>& progress = nullptr);

/// Runs the given steps (with the build seed) against the adapter named,
/// tolerating the rules given; the failure, if any.
std::optional<Failure> RunSteps(const std::string& adapter, std::uint64_t buildSeed, const std::vector<Step>& steps,
                                const std::set<std::string>& tolerated = {});

}  // namespace randomized
