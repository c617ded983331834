/// @file
/// What the four parameter controls share, written once: hover and the hand
/// cursor, the hot and pressed embedded widgets and the CHECK toggle, the
/// enter and exit events, parameter hints, the keyboard's focused parameter,
/// and the control's side of the edit cycle (its events, its writes, the item
/// an edit writes into). A control supplies only addressing through
/// TParamItemHost: which item lies under a point, its markup, where that
/// markup is laid out, writing it back and selecting it. Where the controls
/// differ, one TParamPolicy value says how; the table of them is in
/// ParamInteraction.cpp.
///
/// This header is the controls' plumbing, not part of their API: an
/// application includes the control headers.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"

/// One item of a control: the label's only one (0), a list's index, a tree's node.
using TParamItem = std::intptr_t;
/// No item (the control's current one where a target is wanted).
inline constexpr TParamItem kNoParamItem = -1;
/// An item that was deleted while something still pointed at it.
inline constexpr TParamItem kParamItemGone = -2;

/// The parameter references of one markup, found in one scan: every "HREF="
/// counts, quoted or not; names are the quoted ones', upper-cased.
struct TParamRefs {
  int count = 0;                   ///< every "HREF=", quoted or not
  std::vector<std::string> names;  ///< the quoted hrefs, in order
  /// The names as a list's references read: reference k is named by the first
  /// quoted one at or after it, as long as one is left.
  std::vector<std::string> listNames;
  /// The position of href (ignoring case) among names, or -1.
  int IndexOf(const std::string& href) const;
};
/// The references of markup.
TParamRefs ParamRefsOf(const std::string& markup);

/// What lies under a point of a control: an item, a parameter of it and an embedded widget.
struct TParamHit {
  TParamItem item = kNoParamItem;  ///< the item under the point
  std::string href;                ///< the parameter under the point; '' when none
  int anchorIndex = -1;            ///< its 1-based number in the item; -1 when none
  int anchorCount = 0;             ///< the parameters of the item
  TRect anchorRect;                ///< its rectangle (client coordinates)
  std::string controlId, controlType, controlValue;  ///< the embedded widget under the point; id '' when none
  TRect controlRect;                                  ///< the widget's rectangle
};

/// The events the controls raise, one kind each; TParamEvent carries their arguments.
enum class TParamEventKind {
  Click, Prepare, EditStart, EditDone, Query, Popup, List, Select, Changed, CustomEdit,
  Enter, Exit, Hint, ControlClick, ControlHint
};

/// One event of a control and its arguments; a control's dispatcher (ParamDispatch.h)
/// hands them to the handler of its own signature and writes back what the handler may change.
struct TParamEvent {
  explicit TParamEvent(TParamEventKind k) : kind(k) {}
  TParamEventKind kind;
  TParamItem item = kNoParamItem;  ///< the item the parameter or widget lies in
  std::string href;                ///< the parameter; for a hint the text shown
  std::string value;               ///< the value (in and out); a Changed event's new value; a hint's text
  std::string oldValue;            ///< a Changed event's old value
  TStringList* values = nullptr;   ///< a Popup or List event's entries
  bool flag = true;                ///< DoPopup, showhint or CanShow (in and out)
  std::string props;               ///< a CustomEdit event's props
  TRect rect;                      ///< a CustomEdit event's editor rectangle (screen coordinates)
  TPoint point;                    ///< a ControlClick event's point
  std::string controlId, controlType;  ///< a ControlClick or ControlHint event's widget (value in `value`)
  bool probe = false;  ///< only ask whether the control has a handler for the event; call none
};

/// How one control differs from the others; one value per control, in one table.
struct TParamPolicy {
  const char* name;
  // ---- the edit cycle
  bool clickEveryClass;       ///< OnParamClick for parameters of every class (else only plain links)
  bool clickFollowsToggle;    ///< a TOGGLE's click comes after its flip with the new value and no edit start
  bool clickWritesItself;     ///< the click gets the stored value; a changed one raises OnParamChanged and is written
  enum Commit { Write, SelectChangedWrite, SelectWriteChanged };
  Commit commit;              ///< what an editor's commit raises around its write
  bool changedTakesNewValue;  ///< an OnParamChanged handler may change what is written
  bool storedValues;          ///< events carry values as stored (entity-encoded); a MENU choice is written as it stands
  bool changedBeforeWrite;    ///< a MENU choice raises OnParamChanged before its write
  bool folderCommits;         ///< a chosen folder is written as an editor's commit
  bool editorsOverParam;      ///< every editor opens over its parameter, narrowed at the right edge
  bool editorsFollowLineSpacing;  ///< editors move down by LineSpacing
  // ---- mouse
  bool ownPressOnParam;       ///< the control's own press handling (selection) runs on a parameter too
  bool focusOnParamPress;     ///< a press on a parameter gives the control the focus
  bool editOnAnyButton;       ///< any mouse button on a parameter edits it (else the left one)
  bool selectOnParamPress;    ///< a press on a parameter selects its item
  bool handOnlyOverDefault;   ///< the hand cursor replaces only the default one (else any, given back after)
  bool enterOncePerItem;      ///< moving between parameters of one item raises no second OnParamEnter
  bool enterValueStored;      ///< OnParamEnter carries the value as stored (else decoded)
  bool exitValueStored;       ///< OnParamExit carries the value as stored (else decoded)
  bool exitItemUnderMouse;    ///< OnParamExit carries the item under the mouse (else the one left)
  bool controlHints;          ///< embedded widgets raise OnControlHint
  // ---- keys
  bool arrowsUpDown;          ///< Up and Down move the focused parameter too (else only Left and Right)
  bool arrowsWrap;            ///< the focused parameter wraps round at either end
  bool arrowsNeedTabStop;     ///< the arrows move the focused parameter only with TabStop
  bool spaceEdits;            ///< space opens the focused parameter's editor as Return does
  bool f2Edits;               ///< F2 opens the focused parameter's editor
};

/// Which control a policy is for.
enum class TParamControlKind { Label, ListBox, CheckList, TreeView };
/// The policy of a kind of control.
const TParamPolicy& ParamPolicyOf(TParamControlKind kind);

/// What a control gives the interaction core: addressing, and its widget's few services.
class TParamItemHost {
 public:
  virtual ~TParamItemHost() = default;
  // ---- addressing
  /// The item under a client point; kNoParamItem when none.
  virtual TParamItem ItemAt(const TPoint& p) = 0;
  /// Whether item still exists.
  virtual bool ItemExists(TParamItem item) = 0;
  /// The item's markup.
  virtual std::string ItemMarkup(TParamItem item) = 0;
  /// Writes the item's markup back.
  virtual void WriteItemMarkup(TParamItem item, const std::string& markup) = 0;
  /// Lays the item's markup out where it is drawn and hit-tests p; rectAnchor
  /// (1-based, 0: none) asks for that anchor's rectangle.
  virtual THTMLLayoutResult LayoutItem(TParamItem item, const TPoint& p, int rectAnchor) = 0;
  /// The item's rectangle, repainted when its focused parameter moves.
  virtual TRect ItemRect(TParamItem item) = 0;
  /// The item the keyboard works in (the selected one); kNoParamItem when none.
  virtual TParamItem CurrentItem() = 0;
  /// Makes item the current one; a press selects it without scrolling.
  virtual void SelectItem(TParamItem item, bool byPress) = 0;
  /// The item after item in reading order; the first one after kNoParamItem; kNoParamItem after the last.
  virtual TParamItem NextItem(TParamItem item) = 0;
  /// The item's number for assistive technology (-1 for the label's only one).
  virtual int AccessIndex(TParamItem item) = 0;
  /// Raises one of the control's events through its dispatcher; false when it has no handler.
  virtual bool Raise(TParamEvent& e) = 0;
  // ---- the widget
  /// The control's widget; editors belong to it and are placed against it.
  virtual QWidget* Widget() = 0;
  /// Client (hit-test) coordinates to the widget's own.
  virtual TRect ToWidget(const TRect& r) { return r; }
  /// Client coordinates to the screen.
  virtual TPoint ClientToScreen(const TPoint& p) = 0;
  /// The mouse's client position now.
  virtual TPoint MousePos() = 0;
  /// Whether the mouse is over the client area now.
  virtual bool MouseInside() = 0;
  /// Repaints a client rectangle.
  virtual void Repaint(const TRect& r) = 0;
  /// The control's cursor.
  virtual TCursor Cursor() = 0;
  /// Sets the control's cursor.
  virtual void SetCursor(TCursor c) = 0;
  /// The control's TabStop.
  virtual bool TabStop() = 0;
};

/// The shared interaction of a parameter control: the control forwards its
/// mouse, key and hint events here, the core asks the host for addressing.
/// Every event it raises may free the control: the core checks that the
/// control lives after each one and otherwise does nothing more.
class TParamInteraction {
 public:
  /// A core for host's control, of policy kind, reading the control's options; editors are components of owner.
  TParamInteraction(std::unique_ptr<TParamItemHost> host, TParamControlKind kind, TParamOptions& options,
                    TComponent* owner);
  ~TParamInteraction();
  TParamInteraction(const TParamInteraction&) = delete;
  TParamInteraction& operator=(const TParamInteraction&) = delete;

  /// The control's policy.
  const TParamPolicy& Policy() const { return m_policy; }
  /// The edit cycle.
  TParamEditCycle* Cycle() const { return m_cycle.get(); }

  // ---- hit test
  /// What lies under a client point.
  TParamHit HitAt(const TPoint& p);
  /// The rectangle of parameter n (0-based) of item.
  TRect ParamRect(TParamItem item, int n);

  // ---- events the control forwards; each returns false when the control was freed meanwhile
  /// A press: ownPress runs the control's own handling (selection, focus) where the policy wants it.
  bool MouseDown(TMouseButton button, const TPoint& p, const std::function<void()>& ownPress);
  /// A release: an embedded widget pressed and released over toggles (CHECK) and raises OnControlClick.
  bool MouseUp(TMouseButton button, const TPoint& p);
  /// A move: hover, hand cursor, hot widget, enter and exit.
  bool MouseMove(const TPoint& p);
  /// The mouse left the control.
  bool MouseLeave();
  /// Arrows move the focused parameter, before the control's own handling; Key 0 when taken.
  void KeyDownBefore(unsigned short& Key);
  /// F2 after the control's own handling.
  bool KeyDownAfter(unsigned short Key);
  /// Return (and space where the policy says) opens the focused parameter's editor; true when it did.
  bool KeyPress(char Key);
  /// A hint request (ParamHint on): fills info; false shows none. base is the control's own answer.
  bool HintShow(THintInfo& info, const std::function<bool()>& base);
  /// After an edit: the hover follows the mouse where it went meanwhile.
  void FollowMouse();
  /// The control lost the focus: the cursor the hand replaced comes back.
  void FocusLost();

  // ---- editing
  /// Opens the editor of href in item over rect (client coordinates). Refused
  /// while another start runs from its handlers.
  void StartParamEdit(TParamItem item, const std::string& href, const TRect& rect);
  /// Edits href of the current item over its rectangle, as a click would.
  void EditParam(TParamItem item, const std::string& href);
  /// Writes value, entity-encoded, into href of item (no event).
  void WriteParam(TParamItem item, const std::string& href, const std::string& value, bool encode = true);
  /// An editor's commit of value into href of the edit's item, with the events the policy raises around the write.
  void CommitParam(const std::string& href, const std::string& value);
  /// Opens the folder browser of DIR parameter href of item, starting at value, below rect.
  void StartParamDir(TParamItem item, const std::string& href, const std::string& value, const TRect& rect);
  /// Forgets the hovered parameter (until the next mouse move).
  void ResetHover();
  /// The item the writes of the edit cycle go to: the edited one while it
  /// exists (kNoParamItem once deleted), else the current one.
  TParamItem Target();

  // ---- state
  bool Editing() const { return m_editing; }
  int FocusParam() const { return m_focus; }
  void SetFocusParam(int n) { m_focus = n; }
  TParamItem HoverItem() const { return m_hoverItem; }
  void SetHoverItem(TParamItem item) { m_hoverItem = item; }
  int HoverIndex() const { return m_hoverIndex; }
  void SetHoverIndex(int n) { m_hoverIndex = n; }
  const std::string& HoverHref() const { return m_entered; }
  TRect HoverRect() const { return m_hoverRect; }
  int AnchorCount() const { return m_anchorCount; }
  bool MouseIsDown() const { return m_mouseDown; }
  /// The item of the current or last edit (kParamItemGone once deleted, kNoParamItem before any).
  TParamItem EditedItem() const { return m_edit; }
  /// Every item the core points at, for a host whose items move to keep them pointing at theirs.
  std::vector<TParamItem*> ItemRefs() { return {&m_edit, &m_pressedItem, &m_hoverItem, &m_enteredItem, &m_downItem}; }
  /// The host's item was deleted: nothing points at it any more.
  void ItemGone(TParamItem item);

 private:
  class CycleHost;
  friend class CycleHost;
  // Raises e; false when the control was freed meanwhile.
  bool Raise(TParamEvent& e);
  // Hover ends: OnParamExit for the parameter left (with item), the cursor back.
  bool Exit(TParamItem item);
  // Opens the editor of the current item's focused parameter; false when there is none.
  bool EditFocused();
  void RepaintHover() {
    if (m_options.hover) m_host->Repaint(m_hoverRect);
  }
  std::string ValueOf(TParamItem item, const std::string& href, bool stored);

  std::unique_ptr<TParamItemHost> m_host;
  const TParamPolicy& m_policy;
  TParamOptions& m_options;
  std::unique_ptr<CycleHost> m_cycleHost;
  std::unique_ptr<TParamEditCycle> m_cycle;
  TLifetime m_life;

  int m_focus = 0;
  int m_anchorCount = -1;
  bool m_editing = false, m_mouseDown = false, m_inStart = false;
  TParamItem m_edit = kNoParamItem;
  TParamItem m_downItem = kNoParamItem;  // the item of a press while its handlers run
  // hover
  TParamItem m_hoverItem = kNoParamItem;
  int m_hoverIndex = -1;
  TRect m_hoverRect;
  TParamItem m_enteredItem = kNoParamItem;
  std::string m_entered;
  std::string m_hintHref;
  TCursor m_savedCursor = crDefault;
  bool m_cursorSaved = false;
  // embedded widgets
  std::string m_hotId;
  TRect m_hotRect;
  TParamItem m_pressedItem = kNoParamItem;
  std::string m_pressedId;
  TRect m_pressedRect{-1, -1, -1, -1};
};
