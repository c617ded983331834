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

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"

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
namespace paramcontrols {
/// The references of markup (exported for the library's own tests).
PARAMCONTROLS_EXPORT TParamRefs ParamRefsOf(const std::string& markup);
}  // namespace paramcontrols
using paramcontrols::ParamRefsOf;

/// What lies under a point of a control: an item, a parameter of it and an embedded widget.
struct TParamHit {
  TParamItem item = kNoParamItem;  ///< the item under the point
  std::string href;                ///< the parameter under the point; '' when none
  int anchorIndex = -1;            ///< its 1-based number in the item; -1 when none
  int anchorCount = 0;             ///< the parameters of the item
  TRect anchorRect;                ///< its rectangle (client coordinates)
  /// Every piece of it where text of both directions splits it, anchorRect first.
  std::vector<TRect> anchorRects;
  std::string controlId;     ///< the embedded widget under the point; '' when none
  std::string controlType;   ///< its TYPE
  std::string controlValue;  ///< its VALUE
  TRect controlRect;                                  ///< the widget's rectangle
};

/// How one control differs from the others; one value per control, in one
/// table. The edit cycle's part is its TParamCycleRules.
struct TParamPolicy : TParamCycleRules {
  const char* name = "";  ///< the control's kind, for messages
  // ---- mouse
  bool ownPressOnParam = false;      ///< the control's own press handling (selection) runs on a parameter too
  bool focusOnParamPress = false;    ///< a press on a parameter gives the control the focus
  bool editOnAnyButton = false;      ///< any mouse button on a parameter edits it (else the left one)
  bool selectOnParamPress = false;   ///< a press on a parameter selects its item
  bool handOnlyOverDefault = false;  ///< the hand cursor replaces only the default one (else any, given back after)
  bool enterOncePerItem = false;     ///< moving between parameters of one item raises no second OnParamEnter
  bool enterValueStored = false;     ///< OnParamEnter carries the value as stored (else decoded)
  bool exitValueStored = false;      ///< OnParamExit carries the value as stored (else decoded)
  bool exitItemUnderMouse = false;   ///< OnParamExit carries the item under the mouse (else the one left)
  bool controlHints = false;         ///< embedded widgets raise OnControlHint
  // ---- keys
  bool arrowsUpDown = false;       ///< Up and Down move the focused parameter too (else only Left and Right)
  bool arrowsWrap = false;         ///< the focused parameter wraps round at either end
  bool arrowsNeedTabStop = false;  ///< the arrows move the focused parameter only with TabStop
  bool spaceEdits = false;         ///< space opens the focused parameter's editor as Return does
  bool f2Edits = false;            ///< F2 opens the focused parameter's editor
};

/// Which control a policy is for.
enum class TParamControlKind { Label, ListBox, CheckList, TreeView, ItemDelegate };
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
  /// Writes the item's markup back; false when the item's owner refused it (nothing changed).
  virtual bool WriteItemMarkup(TParamItem item, const std::string& markup) = 0;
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

/// The widget services of a host for one of the library's controls: the
/// control repaints, takes the cursor and maps to the screen itself; its
/// mouse area is the widget its mouse events come from (the control, or its viewport).
template <class Control>
class TParamControlHost : public TParamItemHost {
 public:
  /// Services of control, whose mouse events come from mouseArea.
  TParamControlHost(Control* control, QWidget* mouseArea) : m_control(control), m_mouseArea(mouseArea) {}
  QWidget* Widget() override { return m_control; }
  // The mouse area (a viewport) lies inside the frame, and right of the scroll bar in a right-to-left control.
  TRect ToWidget(const TRect& r) override {
    if (m_mouseArea == m_control) return r;
    const QPoint o = m_mouseArea->pos();
    return TRect(r.Left + o.x(), r.Top + o.y(), r.Right + o.x(), r.Bottom + o.y());
  }
  TPoint ClientToScreen(const TPoint& p) override { return m_control->ClientToScreen(p); }
  TPoint MousePos() override {
    const QPoint p = m_mouseArea->mapFromGlobal(QCursor::pos());
    return TPoint(p.x(), p.y());
  }
  bool MouseInside() override {
    return m_mouseArea->isVisible() && m_mouseArea->rect().contains(m_mouseArea->mapFromGlobal(QCursor::pos()));
  }
  void Repaint(const TRect& r) override { m_control->InvalidateRect(r, true); }
  TCursor Cursor() override { return m_control->Cursor(); }
  void SetCursor(TCursor c) override { m_control->SetCursor(c); }
  bool TabStop() override { return m_control->TabStop(); }

 protected:
  Control* m_control;    ///< the control
  QWidget* m_mouseArea;  ///< where its mouse events come from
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
  /// The mouse left the control. later: Qt has more of this leave to deliver
  /// (to the widgets around the one that got it), so the exit comes once it is done.
  bool MouseLeave(bool later = false);
  /// Arrows move the focused parameter, before the control's own handling; Key 0 when taken.
  /// Left and Right go the way they point: in a right-to-left widget Right
  /// moves to the parameter before in reading order.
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
  /// Writes item's markup, in which href's value changed, back (no event but assistive technology's).
  bool WriteMarkup(TParamItem item, const std::string& markup, const std::string& href);
  /// Writes value, entity-encoded, into href of item (no event).
  void WriteParam(TParamItem item, const std::string& href, const std::string& value, bool encode = true);
  /// Opens the folder browser of DIR parameter href of item, starting at value, below rect.
  void StartParamDir(TParamItem item, const std::string& href, const std::string& value, const TRect& rect);
  /// Forgets the hovered parameter (until the next mouse move).
  void ResetHover();

  // ---- state
  /// An editor or menu of a parameter is open.
  bool Editing() const { return m_editing; }
  /// The focused parameter's position in the current item; -1 when none.
  int FocusParam() const { return m_focus; }
  /// Moves the focused parameter (no repaint).
  void SetFocusParam(int n) { m_focus = n; }
  /// The item whose parameter is under the mouse; kNoParamItem when none.
  TParamItem HoverItem() const { return m_hoverItem; }
  /// Sets the hovered item (kNoParamItem: found again by the next move).
  void SetHoverItem(TParamItem item) { m_hoverItem = item; }
  /// The 1-based number of the hovered parameter in HoverItem; -1 when none.
  int HoverIndex() const { return m_hoverIndex; }
  /// Sets the hovered parameter's number (-1: none).
  void SetHoverIndex(int n) { m_hoverIndex = n; }
  /// The href of the parameter the mouse entered last; '' when it left it.
  const std::string& HoverHref() const { return m_entered; }
  /// The hovered parameter's rectangle.
  TRect HoverRect() const { return m_hoverRect; }
  /// The parameters the last hit test found in its item (-1 before any).
  int AnchorCount() const { return m_anchorCount; }
  /// A mouse button is down (the pressed widget is drawn so).
  bool MouseIsDown() const { return m_mouseDown; }
  /// The item of the current or last edit (kParamItemGone once deleted, kNoParamItem before any).
  TParamItem EditedItem() const { return m_cycle->EditedItem(); }
  /// Every item the core points at, for a host whose items move to keep them pointing at theirs.
  std::vector<TParamItem*> ItemRefs() {
    std::vector<TParamItem*> refs = m_cycle->ItemRefs();
    refs.insert(refs.end(), {&m_pressedItem, &m_hoverItem, &m_enteredItem, &m_downItem});
    return refs;
  }
  /// The host's item was deleted: nothing points at it any more.
  void ItemGone(TParamItem item);

 private:
  class CycleHost;
  friend class CycleHost;
  // Raises e; false when the control was freed meanwhile.
  bool Raise(TParamEvent& e);
  // Hover ends: the cursor back, the highlight gone; the exit event for the parameter left.
  TParamEvent LeaveEntered(TParamItem underMouse);
  // Hover ends and OnParamExit is raised; false when the control was freed meanwhile.
  bool Exit(TParamItem underMouse);
  // Opens the editor of the current item's focused parameter; false when there is none.
  bool EditFocused();
  // Repaints every piece of the hovered parameter.
  void RepaintHover() {
    if (!m_options.hover) return;
    m_host->Repaint(m_hoverRect);
    for (size_t i = 1; i < m_hoverRects.size(); ++i) m_host->Repaint(m_hoverRects[i]);
  }
  std::string ValueOf(TParamItem item, const std::string& href, bool stored);
  // The position of href among item's parameters, or -1.
  int PositionIn(TParamItem item, const std::string& href);

  std::unique_ptr<TParamItemHost> m_host;
  const TParamPolicy& m_policy;
  TParamOptions& m_options;
  std::unique_ptr<CycleHost> m_cycleHost;
  std::unique_ptr<TParamEditCycle> m_cycle;
  TLifetime m_life;

  int m_focus = 0;
  int m_anchorCount = -1;
  bool m_editing = false, m_mouseDown = false, m_inStart = false;
  TParamItem m_downItem = kNoParamItem;  // the item of a press while its handlers run
  // hover
  TParamItem m_hoverItem = kNoParamItem;
  int m_hoverIndex = -1;
  TRect m_hoverRect;
  std::vector<TRect> m_hoverRects;  // every piece of it, m_hoverRect first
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
