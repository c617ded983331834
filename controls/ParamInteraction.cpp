/*
 * Carries the mouse, keyboard, hint and edit-start handling shared by the parameter controls: each
 * control hands in a TParamItemHost, and one TParamInteraction per control keeps the hover,
 * entered, pressed and keyboard-focus state over the host's items. The per-kind differences come
 * from a policy table read by ParamPolicyOf, so the handlers branch on policy flags rather than on
 * the control's type. Events reach the application through the host's Raise, and after each one
 * the code checks m_life, because a handler may destroy the control. CycleHost lets
 * TParamEditCycle read and write item markup and move the focus through this core.
 */
#include "controls/ParamInteraction.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>

#include "controls/ParamAccessible.h"
#include "platform/Forms.h"

using namespace paramcontrols;

// ------------------------------------------------------------------ policies

namespace {

// How the controls differ, one row per difference: label, list box, check list, tree view, item delegate.
struct PolicyRow {
  // The TParamPolicy flag this row sets, as a pointer to member, so MakePolicies can fill every
  // kind from one loop.
  bool TParamPolicy::*field;
  // The flag's value per control kind, indexed in the column order of the table below.
  std::array<bool, 5> of;
};

// The columns must follow the numeric order of TParamControlKind, because ParamPolicyOf indexes
// the built array with the kind cast to size_t.
constexpr PolicyRow kPolicyRows[] = {
    //                                         label  list   check  tree   cell
    {&TParamPolicy::clickEveryClass,           {false, true,  false, true,  true}},
    {&TParamPolicy::clickFollowsToggle,        {false, true,  true,  true,  true}},
    {&TParamPolicy::clickWritesItself,         {false, true,  false, false, false}},
    {&TParamPolicy::changedTakesNewValue,      {false, true,  false, false, false}},
    {&TParamPolicy::storedValues,              {false, false, false, true,  false}},
    {&TParamPolicy::changedBeforeWrite,        {false, true,  false, false, false}},
    {&TParamPolicy::folderCommits,             {false, false, false, true,  true}},
    {&TParamPolicy::editorsOverParam,          {false, false, false, true,  true}},
    {&TParamPolicy::editorsFollowLineSpacing,  {true,  true,  false, false, false}},
    {&TParamPolicy::ownPressOnParam,           {true,  false, false, true,  false}},
    {&TParamPolicy::focusOnParamPress,         {false, true,  true,  false, true}},
    {&TParamPolicy::editOnAnyButton,           {true,  false, true,  false, false}},
    {&TParamPolicy::selectOnParamPress,        {false, true,  true,  false, true}},
    {&TParamPolicy::handOnlyOverDefault,       {true,  false, false, false, false}},
    {&TParamPolicy::enterOncePerItem,          {false, false, false, true,  false}},
    {&TParamPolicy::enterValueStored,          {false, false, true,  true,  false}},
    {&TParamPolicy::exitValueStored,           {false, false, true,  false, false}},
    {&TParamPolicy::exitItemUnderMouse,        {false, true,  true,  false, false}},
    {&TParamPolicy::controlHints,              {false, true,  false, false, false}},
    {&TParamPolicy::arrowsUpDown,              {true,  false, false, false, false}},
    {&TParamPolicy::arrowsWrap,                {true,  true,  true,  false, false}},
    {&TParamPolicy::arrowsNeedTabStop,         {true,  false, false, false, false}},
    {&TParamPolicy::spaceEdits,                {true,  false, false, false, true}},
    {&TParamPolicy::f2Edits,                   {true,  true,  true,  false, true}},
};

// What an editor's commit raises around its write.
constexpr std::array<TParamCycleRules::Commit, 5> kCommits{
    TParamCycleRules::Write,                // label: the write alone
    TParamCycleRules::SelectChangedWrite,   // list box: select, changed (may change the value), the write
    TParamCycleRules::SelectWriteChanged,   // check list: select, the write, changed
    TParamCycleRules::SelectWriteChanged,   // tree view: select, the write, changed (values as stored)
    TParamCycleRules::SelectWriteChanged};  // item delegate: select, the write (the model may refuse it), changed

// Builds the five policies once; any TParamPolicy flag without a row here keeps the false it gets
// from the value-initialised array.
std::array<TParamPolicy, 5> MakePolicies() {
  std::array<TParamPolicy, 5> p{};
  constexpr const char* names[] = {"label", "list box", "check list", "tree view", "item delegate"};
  for (size_t i = 0; i < p.size(); ++i) {
    p[i].name = names[i];
    p[i].commit = kCommits[i];
    // Assigns through the member pointer. For example, row clickWritesItself sets true only for
    // p[1], the list box.
    for (const PolicyRow& row : kPolicyRows) p[i].*row.field = row.of[i];
  }
  return p;
}

// Only the quoted hrefs count here, and they come back upper-cased by ParamRefsOf.
std::vector<std::string> QuotedHrefs(const std::string& markup) { return ParamRefsOf(markup).names; }

// Returns the 0-based index of the first name that SameText matches, or -1 when none matches or
// names is empty.
int PositionOf(const std::vector<std::string>& names, const std::string& href) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], href)) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Scans the upper-cased markup, so both the HREF= match and the names it returns are upper case.
TParamRefs paramcontrols::ParamRefsOf(const std::string& markup) {
  static constexpr std::string_view kHref = "HREF=", kQuoted = "HREF=\"";
  const std::string upper = UpperCase(markup);
  TParamRefs refs;
  std::vector<size_t> at, quotedAt;
  // Each search resumes just past the previous HREF= match, so every match counts once.
  for (size_t p = upper.find(kHref); p != std::string::npos; p = upper.find(kHref, p + kHref.size())) {
    at.push_back(p);
    // An unquoted HREF= adds to count but gets no name.
    if (upper.compare(p, kQuoted.size(), kQuoted) != 0) continue;
    const size_t start = p + kQuoted.size(), end = upper.find('"', start);
    quotedAt.push_back(p);
    // The name runs to the next double quote, or to the end of the markup when that quote is
    // missing.
    refs.names.push_back(upper.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  // count includes unquoted hrefs, so it can exceed names.size().
  refs.count = static_cast<int>(at.size());
  size_t q = 0;
  // Pairs each HREF= with the first quoted one at or after it. Example: an unquoted href followed
  // by href="B" gives count 2, names {B} and listNames {B, B}. Trailing unquoted hrefs add
  // nothing.
  for (const size_t p : at) {
    while (q < quotedAt.size() && quotedAt[q] < p) ++q;
    if (q == quotedAt.size()) break;
    refs.listNames.push_back(refs.names[q]);
  }
  return refs;
}

int TParamRefs::IndexOf(const std::string& href) const { return PositionOf(names, href); }

const TParamPolicy& ParamPolicyOf(TParamControlKind kind) {
  // Built on first use, thread-safe under C++11 static initialisation; the result is a reference
  // that stays valid for the life of the program.
  static const std::array<TParamPolicy, 5> policies = MakePolicies();
  return policies[static_cast<size_t>(kind)];
}

// --------------------------------------------------------- the cycle's host

// The edit cycle's view of a control: its items' markup, its options and
// rules, its selection for the next-parameter walk, and its events.
class TParamInteraction::CycleHost : public TParamCycleHost {
 public:
  // Keeps both the core and its item host; the core owns this object, so neither pointer outlives
  // it.
  explicit CycleHost(TParamInteraction* core) : m_core(core), m_host(core->m_host.get()) {}

  QWidget* HostWidget() override { return m_host->Widget(); }
  const TParamOptions& HostOptions() override { return m_core->m_options; }
  const TParamCycleRules& HostRules() override { return m_core->m_policy; }
  TParamItem HostCurrentItem() override { return m_host->CurrentItem(); }
  bool HostMarkup(TParamItem item, std::string& markup) override {
    // Both kNoParamItem and kParamItemGone, and any item the host no longer has, answer false,
    // which leaves markup untouched.
    if (item == kNoParamItem || item == kParamItemGone || !m_host->ItemExists(item)) return false;
    markup = m_host->ItemMarkup(item);
    return true;
  }
  // Writes go through the core so that a successful write is also reported to assistive
  // technology.
  bool HostWriteMarkup(TParamItem item, const std::string& markup, const std::string& href) override {
    return m_core->WriteMarkup(item, markup, href);
  }
  // The href is turned into its position in the item, the core lays out that anchor, and the host
  // maps the rectangle into widget coordinates. An unknown href gives position -1 and so an empty
  // rectangle.
  TRect HostParamRect(const TParamAddress& a) override {
    return m_host->ToWidget(m_core->ParamRect(a.item, m_core->PositionIn(a.item, a.href)));
  }
  TParamAddress HostNextParam(const TParamAddress& a) override;
  void HostSetEditing(bool editing) override {
    m_core->m_editing = editing;
    // The hover follows the mouse again, wherever it went meanwhile.
    if (!editing) QTimer::singleShot(0, m_host->Widget(), [core = m_core] { core->FollowMouse(); });
  }
  int HostFocusIndex() override { return m_core->m_focus; }
  // Clearing the hover index means the focused parameter is not also drawn as hovered.
  void HostFocusOn(const TParamAddress& a) override {
    m_core->m_hoverIndex = -1;
    m_core->m_focus = m_core->PositionIn(a.item, a.href);
  }
  bool HostRaise(TParamEvent& e) override { return m_host->Raise(e); }

 private:
  TParamInteraction* m_core;
  TParamItemHost* m_host;
};

TParamAddress TParamInteraction::CycleHost::HostNextParam(const TParamAddress& a) {
  // The parameter after the focused one, over every item in order, wrapping round.
  TParamInteraction* core = m_core;
  // The walk starts after the focused parameter of the item the address names; an empty or
  // vanished item yields an empty address.
  const TParamItem start = a.item;
  if (start == kNoParamItem || !m_host->ItemExists(start)) return {};
  TParamItem item = start;
  // m_focus of -1 makes n 0, so the walk begins at the item's first parameter.
  int n = core->m_focus + 1;
  bool wrapped = false;
  std::vector<std::string> names = QuotedHrefs(m_host->ItemMarkup(item));
  // Skips items without enough quoted hrefs. Example: with focus 1 in an item of two parameters, n
  // becomes 2, so the walk moves to the next item and takes its parameter 0.
  while (n >= static_cast<int>(names.size())) {
    item = m_host->NextItem(item);
    if (item == kNoParamItem) {
      if (wrapped) return {};
      wrapped = true;
      // Passing kNoParamItem to NextItem restarts the walk at the first item; a second end of
      // items means no item had a parameter.
      item = m_host->NextItem(kNoParamItem);
      if (item == kNoParamItem) return {};
    }
    // Back at the start item after wrapping, with the previous item holding no parameters: the
    // round is complete, and the size check below returns an empty address.
    if (wrapped && item == start && n == 0) break;
    names = QuotedHrefs(m_host->ItemMarkup(item));
    n = 0;
  }
  if (n >= static_cast<int>(names.size())) return {};
  TParamAddress next{item, names[static_cast<size_t>(n)]};
  // The selection below may run application handlers, so the control's lifetime is watched across
  // it.
  const auto alive = core->m_life.Watch();
  m_host->SelectItem(item, false);
  if (alive.expired()) return {};  // a selection handler freed the control
  core->m_focus = n;
  return next;
}

// ------------------------------------------------------------------- core

TParamInteraction::TParamInteraction(std::unique_ptr<TParamItemHost> host, TParamControlKind kind,
                                     TParamOptions& options, TComponent* owner)
    : m_host(std::move(host)), m_policy(ParamPolicyOf(kind)), m_options(options) {
  // The cycle host must exist before the cycle, which keeps its pointer; member order then
  // destroys the cycle before its host.
  m_cycleHost = std::make_unique<CycleHost>(this);
  m_cycle = std::make_unique<TParamEditCycle>(m_cycleHost.get(), owner);
}

TParamInteraction::~TParamInteraction() = default;

// The result tells whether the control survived its handlers, not whether a handler was set.
bool TParamInteraction::Raise(TParamEvent& e) {
  const auto alive = m_life.Watch();
  m_host->Raise(e);
  return !alive.expired();
}

// Gives -1 for a missing or gone item and for an href absent from the item's quoted hrefs.
int TParamInteraction::PositionIn(TParamItem item, const std::string& href) {
  if (item == kNoParamItem || item == kParamItemGone || !m_host->ItemExists(item)) return -1;
  return PositionOf(QuotedHrefs(m_host->ItemMarkup(item)), href);
}

// Only kNoParamItem is screened here; callers check that the item still exists. With stored false,
// the entity-encoded markup value is decoded with InvHTMLPrep.
std::string TParamInteraction::ValueOf(TParamItem item, const std::string& href, bool stored) {
  std::string value;
  if (item == kNoParamItem || !GetHREFValue(m_host->ItemMarkup(item), href, value)) return std::string();
  return stored ? value : InvHTMLPrep(value);
}

// Nothing is written when SetHREFValue cannot find href; encode passes the value through HTMLPrep
// first.
void TParamInteraction::WriteParam(TParamItem item, const std::string& href, const std::string& value, bool encode) {
  if (item == kNoParamItem || !m_host->ItemExists(item)) return;
  std::string markup = m_host->ItemMarkup(item);
  if (SetHREFValue(markup, href, encode ? HTMLPrep(value) : value)) WriteMarkup(item, markup, href);
}

bool TParamInteraction::WriteMarkup(TParamItem item, const std::string& markup, const std::string& href) {
  const auto alive = m_life.Watch();
  // The access index and widget are read before the write, because the write may move or remove
  // the item or free the control.
  const int access = m_host->AccessIndex(item);
  QWidget* widget = m_host->Widget();
  if (!m_host->WriteItemMarkup(item, markup)) return false;
  // The write's own result is returned even when the control died, and only then is the
  // accessibility notice skipped.
  if (!alive.expired()) ParamAccessibleValueChanged(widget, access, href);
  return true;
}

// Called when the host removes an item; every stored item reference that points at it is
// rewritten.
void TParamInteraction::ItemGone(TParamItem item) {
  const std::vector<TParamItem*> edits = m_cycle->ItemRefs();
  for (TParamItem* ref : ItemRefs())
    if (*ref == item)
      *ref = std::find(edits.begin(), edits.end(), ref) != edits.end() ? kParamItemGone : kNoParamItem;
  // A cleared hover item would otherwise leave a stale hover index to paint.
  if (m_hoverItem == kNoParamItem) m_hoverIndex = -1;
}

TParamHit TParamInteraction::HitAt(const TPoint& p) {
  TParamHit h;
  h.item = m_host->ItemAt(p);
  if (h.item == kNoParamItem || !m_host->ItemExists(h.item)) {
    h.item = kNoParamItem;
    return h;
  }
  // An anchor request of 0 asks only for what lies under p, and the anchor count is cached for the
  // arrow keys.
  const THTMLLayoutResult l = m_host->LayoutItem(h.item, p, 0);
  h.anchorCount = m_anchorCount = l.AnchorCount;
  h.anchorIndex = l.RectAnchorIndex;
  h.anchorRect = l.RectAnchorIndex >= 0 ? l.AnchorRect : TRect();
  // Hosts that report one rectangle per anchor still get a one-element list.
  if (l.RectAnchorIndex >= 0) h.anchorRects = l.AnchorRects.empty() ? std::vector<TRect>{l.AnchorRect} : l.AnchorRects;
  h.controlId = l.ControlID;
  h.controlType = l.ControlType;
  h.controlValue = l.ControlValue;
  h.controlRect = l.ControlRect;
  if (l.Hit) h.href = l.HitAnchor.value_or(std::string());
  // An anchor named "ctrl" belongs to an embedded widget and is not treated as a parameter.
  if (h.href == "ctrl") h.href.clear();  // a widget, not a parameter
  if (h.href.empty()) h.anchorIndex = -1;
  return h;
}

// n is the 0-based parameter position; an empty rectangle means no such anchor or item.
TRect TParamInteraction::ParamRect(TParamItem item, int n) {
  if (item == kNoParamItem || n < 0 || !m_host->ItemExists(item)) return TRect();
  // The layout takes anchors 1-based, and the point (-1, -1) keeps any hit test from taking part.
  const THTMLLayoutResult l = m_host->LayoutItem(item, TPoint(-1, -1), n + 1);
  return l.RectAnchorIndex >= 0 ? l.AnchorRect : TRect();
}

// ------------------------------------------------------------------- mouse

TParamEvent TParamInteraction::LeaveEntered(TParamItem underMouse) {
  // The state is cleared before any event is built, so a handler that moves the mouse starts from
  // nothing entered.
  const std::string left = m_entered;
  const TParamItem leftItem = m_enteredItem;
  m_entered.clear();
  m_enteredItem = kNoParamItem;
  // The cursor is restored only while it is still the hand this code set; if nothing was saved, or
  // the policy hands only over the default, it falls back to crDefault.
  if (m_host->Cursor() == crHandPoint)
    m_host->SetCursor(m_policy.handOnlyOverDefault || !m_cursorSaved ? crDefault : m_savedCursor);
  // The old hover area is repainted while the hover index still names it, then the hover is
  // cleared.
  RepaintHover();
  m_hoverIndex = -1;
  m_hoverItem = kNoParamItem;
  Application->CancelHint();
  TParamEvent e(TParamEventKind::Exit);
  // Some kinds report the item now under the mouse, others the item that was left.
  e.item = m_policy.exitItemUnderMouse ? underMouse : leftItem;
  e.href = left;
  // A left item that no longer exists yields an empty value.
  e.value = ValueOf(leftItem != kNoParamItem && m_host->ItemExists(leftItem) ? leftItem : kNoParamItem, left,
                    m_policy.exitValueStored);
  return e;
}

// The event is built and raised in one step; the result is false when a handler freed the control.
bool TParamInteraction::Exit(TParamItem underMouse) {
  TParamEvent e = LeaveEntered(underMouse);
  return Raise(e);
}

bool TParamInteraction::MouseMove(const TPoint& p) {
  // While an editor is open the hover freezes; HostSetEditing calls FollowMouse once the editor
  // closes.
  if (m_editing) return true;
  const TParamHit hit = HitAt(p);
  // A pending hint is dropped as soon as the mouse reaches a different parameter or leaves one.
  if (hit.href != m_hintHref) Application->CancelHint();
  m_hintHref = hit.href;
  // The embedded widget under the mouse is drawn hot.
  if (hit.controlId.empty()) {
    // The widget that was hot is redrawn plain once the mouse is off every widget.
    if (!m_hotId.empty()) m_host->Repaint(m_hotRect);
    m_hotId.clear();
  } else if (hit.controlId != m_hotId) {
    m_host->Repaint(hit.controlRect);
    m_hotId = hit.controlId;
    m_hotRect = hit.controlRect;
  }
  if (hit.href.empty()) {
    // Off every parameter: the one left ends, when the hand cursor shows it was ours.
    if (m_entered.empty() || m_host->Cursor() != crHandPoint) {
      if (m_hoverIndex != -1) RepaintHover();
      m_hoverIndex = -1;
      return true;
    }
    // The hand cursor shows an Enter was raised, so the matching Exit is raised now.
    return Exit(hit.item);
  }
  // The hover is redrawn when the item, the anchor rectangle or a cleared index changes; the old
  // area is painted before the fields change and the new one after.
  if (hit.item != m_hoverItem || hit.anchorRect != m_hoverRect || m_hoverIndex == -1) {
    RepaintHover();
    m_hoverItem = hit.item;
    m_hoverIndex = hit.anchorIndex;
    m_hoverRect = hit.anchorRect;
    m_hoverRects = hit.anchorRects;
    RepaintHover();
  }
  // The cursor in place is saved before the hand replaces it. With handOnlyOverDefault only
  // crDefault is replaced, otherwise any cursor that is not already the hand.
  if (m_policy.handOnlyOverDefault ? m_host->Cursor() == crDefault : m_host->Cursor() != crHandPoint) {
    m_savedCursor = m_host->Cursor();
    m_cursorSaved = true;
    m_host->SetCursor(crHandPoint);
  }
  // With enterOncePerItem (the tree view), moving from one parameter to another in the same node
  // raises no Enter; the other kinds raise one on every href change.
  const bool entering = m_entered.empty() || (m_policy.enterOncePerItem
                                                  ? hit.item != m_enteredItem
                                                  : hit.item != m_enteredItem || !SameText(hit.href, m_entered));
  // The entered href is updated even without an Enter, so a later Exit names the parameter the
  // mouse was last over.
  m_entered = hit.href;
  m_enteredItem = hit.item;
  if (!entering) return true;
  Application->CancelHint();
  TParamEvent e{TParamEventKind::Enter};
  e.item = hit.item;
  e.href = hit.href;
  e.value = ValueOf(hit.item, hit.href, m_policy.enterValueStored);
  return Raise(e);
}

bool TParamInteraction::MouseLeave(bool later) {
  if (m_hoverIndex != -1) RepaintHover();
  m_hoverIndex = -1;
  m_hintHref.clear();
  if (!m_hotId.empty()) m_host->Repaint(m_hotRect);
  m_hotId.clear();
  if (m_entered.empty()) {
    m_hoverItem = kNoParamItem;
    return true;
  }
  QWidget* widget = m_host->Widget();
  // The deferred Exit is built now and clears the state at once; only its raising waits.
  if (later || m_editing || (widget && !widget->isVisible())) {
    // The leave that Qt's hide or an opening editor (a parameter's menu)
    // sends: Qt goes on with the widget or the editor after it, so the exit
    // comes once that is done, when a handler may free the control.
    QTimer::singleShot(0, widget, [this, alive = m_life.Watch(), e = LeaveEntered(kNoParamItem)]() mutable {
      // Raised on the host directly, because the lifetime check is already done through alive.
      if (!alive.expired()) m_host->Raise(e);
    });
    return true;
  }
  return Exit(kNoParamItem);
}

// Replays the pointer's current position as a move or a leave after editing ends.
void TParamInteraction::FollowMouse() {
  if (m_editing) return;
  if (m_host->MouseInside())
    MouseMove(m_host->MousePos());
  else
    MouseLeave();
}

void TParamInteraction::FocusLost() {
  // Puts back the cursor saved before the hand when focus leaves; skipped when the hand only ever
  // replaced crDefault.
  if (m_cursorSaved && !m_policy.handOnlyOverDefault && m_host->Cursor() != m_savedCursor)
    m_host->SetCursor(m_savedCursor);
}

bool TParamInteraction::MouseDown(TMouseButton button, const TPoint& p, const std::function<void()>& ownPress) {
  TParamHit hit = HitAt(p);
  const auto alive = m_life.Watch();
  // When the press is not on a parameter, or the kind handles its own press there, the control's
  // own handling runs first.
  if (hit.href.empty() || m_policy.ownPressOnParam) {
    ownPress();  // selection, focus, the application's OnMouseDown
    if (alive.expired()) return false;
    // The item layout may have changed under that handling, so the hit is taken again.
    hit = HitAt(p);
  }
  m_mouseDown = true;
  // A left press on an embedded widget is drawn pressed and remembered, so MouseUp can act as a
  // button.
  if (button == mbLeft && !hit.controlId.empty()) {
    m_host->Repaint(hit.controlRect);
    m_pressedRect = hit.controlRect;
    m_pressedItem = hit.item;
    m_pressedId = hit.controlId;
  } else {
    m_pressedRect = TRect(-1, -1, -1, -1);
    m_pressedItem = kNoParamItem;
    m_pressedId.clear();
  }
  // The right and middle buttons start an edit only for kinds with editOnAnyButton.
  if (hit.href.empty() || (button != mbLeft && !m_policy.editOnAnyButton)) return true;
  // Handlers below may change the items: the press stays with its item.
  m_downItem = hit.item;
  QWidget* w = m_host->Widget();
  // Focus comes before the selection and the edit, and each may run handlers that free the
  // control.
  if (m_policy.focusOnParamPress && !w->hasFocus()) {
    w->setFocus(Qt::MouseFocusReason);  // OnEnter may run a dialog
    if (alive.expired()) return false;
  }
  // The selection may reorder items; m_downItem is followed through ItemGone meanwhile.
  if (m_policy.selectOnParamPress && m_downItem != kNoParamItem) {
    m_host->SelectItem(m_downItem, true);
    if (alive.expired()) return false;
  }
  if (m_downItem == kNoParamItem) return true;
  StartParamEdit(m_downItem, hit.href, hit.anchorRect);
  return !alive.expired();
}

bool TParamInteraction::MouseUp(TMouseButton, const TPoint& p) {
  m_mouseDown = false;
  // The pressed state is copied and cleared before any handler runs, so a nested press starts
  // clean.
  const TRect pressedRect = m_pressedRect;
  const std::string pressedId = m_pressedId;
  const TParamItem pressedItem = m_pressedItem;
  m_pressedRect = TRect(-1, -1, -1, -1);
  m_pressedId.clear();
  m_pressedItem = kNoParamItem;
  if (pressedRect.Left != -1) m_host->Repaint(pressedRect);
  const TParamHit hit = HitAt(p);
  // As a button: only a release over the widget that took the press, in the
  // same item (rows may have moved under the pointer meanwhile).
  if (hit.controlId.empty() || hit.controlId != pressedId || hit.item != pressedItem) return true;
  TParamItem item = hit.item;
  // A check widget flips its value on release: "TRUE" becomes "FALSE", and any other value becomes
  // "TRUE".
  if (UpperCase(hit.controlType) == "CHECK") {
    std::string markup = m_host->ItemMarkup(item);
    if (SetControlValue(markup, hit.controlId, UpperCase(hit.controlValue) == "TRUE" ? "FALSE" : "TRUE")) {
      const auto alive = m_life.Watch();
      // The item is followed through its write: a sorted list may move it.
      m_pressedItem = item;
      // m_pressedItem is one of the followed references for the duration of this write, so item
      // picks up where a sorted list moved it.
      const bool written = m_host->WriteItemMarkup(item, markup);
      if (alive.expired()) return false;
      item = m_pressedItem;
      m_pressedItem = kNoParamItem;
      if (!written) return true;  // refused: the widget keeps its value and was not clicked
    }
  }
  TParamEvent e{TParamEventKind::ControlClick};
  e.item = item;
  e.point = p;
  e.controlId = hit.controlId;
  e.controlType = hit.controlType;
  e.value = hit.controlValue;
  return Raise(e);
}

// ------------------------------------------------------------------- keys

void TParamInteraction::KeyDownBefore(unsigned short& Key) {
  // Left and Right follow the screen: in a right-to-left widget the
  // parameter before in reading order lies to the right.
  const QWidget* widget = m_host->Widget();
  // Example: in a right-to-left widget, VK_RIGHT steps back to the parameter before in reading
  // order.
  const bool mirrored = widget && widget->layoutDirection() == Qt::RightToLeft;
  const unsigned short toBack = mirrored ? VK_RIGHT : VK_LEFT, toForward = mirrored ? VK_LEFT : VK_RIGHT;
  const bool back = Key == toBack || (m_policy.arrowsUpDown && Key == VK_UP);
  const bool forward = Key == toForward || (m_policy.arrowsUpDown && Key == VK_DOWN);
  if (!back && !forward) return;
  if (m_policy.arrowsNeedTabStop && !m_host->TabStop()) return;
  const TParamItem item = m_host->CurrentItem();
  if (item == kNoParamItem || !m_host->ItemExists(item)) return;
  // The count comes from the layout's anchors rather than the quoted hrefs, and is cached as HitAt
  // does.
  const int count = m_host->LayoutItem(item, TPoint(-1, -1), 0).AnchorCount;
  m_anchorCount = count;
  // An item with fewer than two parameters leaves the key to the control.
  if (count < 2) return;
  int n = m_focus;
  // Stepping back clamps a focus left past the end. Example: with focus 5 and count 3, n becomes
  // 2. From 0 or -1 it wraps to count - 1, or stays put without arrowsWrap.
  if (back)
    n = n > 0 ? std::min(n, count) - 1 : m_policy.arrowsWrap ? count - 1 : n;
  else
    n = n < count - 1 ? n + 1 : m_policy.arrowsWrap ? 0 : n;
  // With no move the key is not consumed, so the control's own arrow handling runs.
  if (n == m_focus) return;
  m_focus = n;
  // Zeroing the key tells the caller it was used here.
  Key = 0;
  m_host->Repaint(m_host->ItemRect(item));
  // Assistive technology learns of the move through the item's access index and the new position.
  ParamAccessibleFocusMoved(m_host->Widget(), m_host->AccessIndex(item), m_focus);
}

bool TParamInteraction::KeyDownAfter(unsigned short Key) {
  // Returns true when the key started an edit.
  return m_policy.f2Edits && Key == VK_F2 && EditFocused();
}

bool TParamInteraction::KeyPress(char Key) {
  return (Key == '\r' || (m_policy.spaceEdits && Key == ' ')) && EditFocused();
}

bool TParamInteraction::EditFocused() {
  if (m_focus == -1) return false;
  const TParamItem item = m_host->CurrentItem();
  if (item == kNoParamItem) return false;
  std::vector<std::string> names = QuotedHrefs(m_host->ItemMarkup(item));
  if (names.empty()) return false;
  // A focus past the end, for instance after the markup shrank, wraps to the first parameter.
  if (m_focus >= static_cast<int>(names.size())) m_focus = 0;
  EditParam(item, names[static_cast<size_t>(m_focus)]);
  return true;
}

// ------------------------------------------------------------------- hints

bool TParamInteraction::HintShow(THintInfo& info, const std::function<bool()>& base) {
  // base is the control's own hint handling, used when parameter hints are off or an editor is
  // open.
  if (!m_options.paramHint || m_editing) return base();
  const TParamHit hit = HitAt(info.CursorPos);
  std::string text;
  if (!hit.href.empty()) {
    std::string value, cls, props, hint;
    ExtractParamInfo(m_host->ItemMarkup(hit.item), hit.href, cls, value, props, hint);
    // A parameter without a hint shows its href.
    text = hint.empty() ? hit.href : hint;
  }
  const TPoint screen = m_host->ClientToScreen(info.CursorPos);
  if (!hit.controlId.empty() && m_policy.controlHints) {
    TParamEvent e{TParamEventKind::ControlHint};
    e.item = hit.item;
    e.controlId = hit.controlId;
    // The hint sits 10 pixels right of and 10 above the cursor in screen coordinates.
    info.HintPos = TPoint(screen.X + 10, screen.Y - 10);
    if (!Raise(e)) return false;  // nothing to show for a control that is gone
    info.HintStr = e.value;
    info.CursorRect = hit.controlRect;
    // The handler's flag decides whether the hint is shown.
    return e.flag;
  }
  if (text.empty()) return base();
  info.HintPos = TPoint(screen.X + 10, screen.Y - 10);
  TParamEvent e{TParamEventKind::Hint};
  e.item = hit.item;
  e.href = text;
  e.value = text;
  if (!Raise(e)) return false;
  info.HintStr = e.value;
  info.CursorRect = hit.anchorRect;
  // The application's Hint handler gets the text as both href and value and may replace the value.
  return e.flag;
}

// ---------------------------------------------------------------- editing

void TParamInteraction::StartParamEdit(TParamItem item, const std::string& href, const TRect& rect) {
  // Refused while another start runs (from its handlers): every write of
  // that edit goes into its own item.
  if (href.empty() || m_inStart || item == kNoParamItem || !m_host->ItemExists(item)) return;
  const auto alive = m_life.Watch();
  // The edit before this one still writes into its own item; its handlers
  // may move this one, which is followed meanwhile.
  const TParamItem before = m_downItem = item;
  // Pending commits of the previous edit are written first; their handlers may remove or move the
  // item, which is followed through m_downItem.
  if (!m_cycle->FlushCommits() || alive.expired()) return;
  item = m_downItem;
  m_downItem = kNoParamItem;
  if (item == kNoParamItem || !m_host->ItemExists(item)) return;
  // A moved item has its parameter's rectangle laid out again rather than using the one the caller
  // measured.
  TRect r = item == before ? rect : ParamRect(item, PositionIn(item, href));
  // An anchor starting beyond the widget's width is replaced by the whole item's rectangle.
  if (r.Left > m_host->Widget()->width()) r = m_host->ItemRect(item);
  const std::string markup = m_host->ItemMarkup(item);
  // Keyboard focus follows the parameter being edited, so arrows and F2 continue from it.
  m_focus = PositionOf(QuotedHrefs(markup), href);
  std::string value, cls, props, hint;
  ExtractParamInfo(markup, href, cls, value, props, hint);
  m_inStart = true;
  m_cycle->StartParamEdit(TParamAddress{item, href}, m_host->ToWidget(r));
  if (alive.expired()) return;
  // Cleared only when the control survived, since the flag lives in it.
  m_inStart = false;
  // A toggle changes its text at once, so the hover is dropped and the whole widget repainted.
  if (UpperCase(cls) == "TOGGLE") {
    // The text under the mouse has changed: the hover is found again by the next move.
    ResetHover();
    m_host->Widget()->update();
  }
}

void TParamInteraction::EditParam(TParamItem item, const std::string& href) {
  if (item == kNoParamItem || !m_host->ItemExists(item) || m_inStart) return;
  const int n = PositionOf(QuotedHrefs(m_host->ItemMarkup(item)), href);
  if (n >= 0) m_focus = n;
  // When the href is not found, m_focus keeps its earlier value and the rectangle comes from that
  // position.
  StartParamEdit(item, href, ParamRect(item, m_focus));
}

void TParamInteraction::StartParamDir(TParamItem item, const std::string& href, const std::string& value,
                                      const TRect& rect) {
  if (item == kNoParamItem || m_inStart || !m_host->ItemExists(item)) return;
  const auto alive = m_life.Watch();
  // Flushing may remove the item, so its existence is checked again before the directory editor
  // starts.
  if (!m_cycle->FlushCommits() || alive.expired() || !m_host->ItemExists(item)) return;
  m_cycle->StartParamDir(TParamAddress{item, href}, value, m_host->ToWidget(rect));
}

void TParamInteraction::ResetHover() {
  // A zero rectangle and index -1 make the next MouseMove treat whatever it hits as a new hover.
  m_hoverRect = TRect(0, 0, 0, 0);
  m_hoverRects.clear();
  m_hoverItem = kNoParamItem;
  m_hoverIndex = -1;
}
