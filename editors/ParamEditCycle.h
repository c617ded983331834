/// @file
/// The parameter edit cycle shared by every parameter control: from the
/// activation of a parameter to its new value written back into the markup.
/// A host (the label, a list item, a tree node) supplies its markup, the
/// parameter's rectangle, its properties and its events through
/// TParamCycleHost; the cycle owns the popup editors and the menu.
///
/// The host owns the cycle. Whatever follows a nested event loop (the menu,
/// the folder browser) or a host event (whose handler may open a dialog, in
/// whose loop the host may be freed) first checks that the cycle still lives,
/// and otherwise does nothing.
#pragma once

#include "paramcontrols_export.h"

#include <array>
#include <cstdint>
#include <vector>
#include <memory>
#include <string>
#include <utility>

#include "editors/ParamEditors.h"
#include "platform/Menus.h"

/// One item of a control: the label's only one (0), a list's index, a tree's node.
using TParamItem = std::intptr_t;
/// No item (the control's current one where a target is wanted).
inline constexpr TParamItem kNoParamItem = -1;
/// An item that was deleted while something still pointed at it.
inline constexpr TParamItem kParamItemGone = -2;

/// The events the controls raise, one kind each; TParamEvent carries their arguments.
enum class TParamEventKind {
  Click, Prepare, EditStart, EditDone, Query, Popup, List, Select, Changed, CustomEdit,
  Enter, Exit, Hint, ControlClick, ControlHint
};

/// One event of a control and its arguments; a control's dispatcher (ParamDispatch.h)
/// hands them to the handler of its own signature and writes back what the handler may change.
struct PARAMCONTROLS_EXPORT TParamEvent {
  /// An event of kind k with default arguments.
  explicit TParamEvent(TParamEventKind k) : kind(k) {}
  TParamEventKind kind;  ///< which event
  TParamItem item = kNoParamItem;  ///< the item the parameter or widget lies in
  std::string href;                ///< the parameter; for a hint the text shown
  std::string value;               ///< the value (in and out); a Changed event's new value; a hint's text
  std::string oldValue;            ///< a Changed event's old value
  TStringList* values = nullptr;   ///< a Popup or List event's entries
  bool flag = true;                ///< DoPopup, showhint or CanShow (in and out)
  std::string props;               ///< a CustomEdit event's props
  TRect rect;                      ///< a CustomEdit event's editor rectangle (screen coordinates)
  TPoint point;                    ///< a ControlClick event's point
  std::string controlId;    ///< a ControlClick or ControlHint event's widget (its value in `value`)
  std::string controlType;  ///< that widget's TYPE
  bool probe = false;  ///< only ask whether the control has a handler for the event; call none
};

/// A parameter of a control: its item and its href.
struct PARAMCONTROLS_EXPORT TParamAddress {
  TParamItem item = kNoParamItem;  ///< the item
  std::string href;                ///< the parameter's href
};

/// The options of a parameter control that its interaction and edit cycle read (its published properties).
struct PARAMCONTROLS_EXPORT TParamOptions {
  std::string emptyParam = "?";  ///< EmptyParam
  bool editAutoSize = false;     ///< EditAutoSize
  bool paramListSorted = false;  ///< ParamListSorted
  bool advanceOnReturn = false;  ///< AdvanceOnReturn
  bool hover = true;             ///< Hover
  bool paramHint = false;        ///< ParamHint
  int lineSpacing = 0;           ///< LineSpacing
};

/// The options every parameter control publishes alike, over its TParamOptions.
class PARAMCONTROLS_EXPORT TParamEditOptions {
 public:
  /// After Return commits an editor, the editor of the next parameter opens (default false).
  bool AdvanceOnReturn() const { return m_options.advanceOnReturn; }
  /// Sets AdvanceOnReturn.
  void SetAdvanceOnReturn(bool v) { m_options.advanceOnReturn = v; }
  /// The EDIT box widens as the user types (default false).
  bool EditAutoSize() const { return m_options.editAutoSize; }
  /// Sets EditAutoSize.
  void SetEditAutoSize(bool v) { m_options.editAutoSize = v; }
  /// Stored for a value edited to empty; opens as an empty editor (default "?").
  const std::string& EmptyParam() const { return m_options.emptyParam; }
  /// Sets EmptyParam.
  void SetEmptyParam(const std::string& v) { m_options.emptyParam = v; }
  /// The entries of MENU and LIST parameters are sorted (default false).
  bool ParamListSorted() const { return m_options.paramListSorted; }
  /// Sets ParamListSorted.
  void SetParamListSorted(bool v) { m_options.paramListSorted = v; }

 protected:
  /// The options' values, read by the control's interaction and edit cycle.
  TParamOptions m_options;
};

/// How a control's edits go where the controls differ.
struct PARAMCONTROLS_EXPORT TParamCycleRules {
  bool clickEveryClass = false;     ///< the click event for parameters of every class (else only plain links)
  bool clickFollowsToggle = false;  ///< a TOGGLE's click comes after its flip with the new value and no edit start
  bool clickWritesItself = false;   ///< the click gets the stored value; a changed one raises changed and is written
  /// What an editor's commit raises: the write alone; select, changed, the write; select, the write, changed.
  enum Commit { Write, SelectChangedWrite, SelectWriteChanged };
  Commit commit = Write;  ///< what an editor's commit raises around its write
  bool changedTakesNewValue = false;  ///< a changed handler may change what is written
  bool storedValues = false;          ///< events carry values as stored; a MENU choice is written as it stands
  bool changedBeforeWrite = false;    ///< a MENU choice raises changed before its write
  bool folderCommits = false;         ///< a chosen folder is written as an editor's commit
  bool editorsOverParam = false;      ///< every editor opens over its parameter, narrowed at the right edge
  bool editorsFollowLineSpacing = false;  ///< editors move down by LineSpacing
};

/// What a control gives the edit cycle: addressing, its options and rules, and its events.
class PARAMCONTROLS_EXPORT TParamCycleHost {
 public:
  virtual ~TParamCycleHost() = default;
  /// The control the editors belong to and are placed against.
  virtual QWidget* HostWidget() = 0;
  /// The control's options.
  virtual const TParamOptions& HostOptions() = 0;
  /// The control's rules.
  virtual const TParamCycleRules& HostRules() = 0;
  /// The item an edit that addresses none works in (the selected one); kNoParamItem when none.
  virtual TParamItem HostCurrentItem() = 0;
  /// The markup of item; false when the item no longer exists.
  virtual bool HostMarkup(TParamItem item, std::string& markup) = 0;
  /// Writes the markup of item back: the value of href changed. False when the item's owner refused the write.
  virtual bool HostWriteMarkup(TParamItem item, const std::string& markup, const std::string& href) = 0;
  /// The rectangle of a parameter, in widget coordinates.
  virtual TRect HostParamRect(const TParamAddress& a) = 0;
  /// The parameter after a, over every item, wrapping round; the control moves its selection
  /// there. An empty href when there is none.
  virtual TParamAddress HostNextParam(const TParamAddress& a) = 0;
  /// Marks an edit as running (the control shows no hover or hint meanwhile) or ended.
  virtual void HostSetEditing(bool editing) = 0;
  /// The index of the focused parameter; -1 when none.
  virtual int HostFocusIndex() = 0;
  /// The keyboard focus goes to a (and the hover highlight goes).
  virtual void HostFocusOn(const TParamAddress& a) = 0;
  /// Raises an event of the control; false when it has no handler.
  virtual bool HostRaise(TParamEvent& e) = 0;
};

/// Edits a host's parameters: opens the editor of a parameter's class and writes the new value back.
class PARAMCONTROLS_EXPORT TParamEditCycle {
 public:
  /// Creates the editors and the menu as components of owner and windows of the host.
  TParamEditCycle(TParamCycleHost* host, TComponent* owner);
  ~TParamEditCycle();
  TParamEditCycle(const TParamEditCycle&) = delete;
  TParamEditCycle& operator=(const TParamEditCycle&) = delete;

  /// Starts editing parameter a, whose rectangle (widget coordinates) is rect.
  void StartParamEdit(const TParamAddress& a, const TRect& rect);
  /// Ends the edits still open: an editor still open ends as losing the
  /// activation would end it, and the commits that editors closed by a loss of
  /// the activation still hold (they come once Qt's delivery of the activation
  /// change has returned) are raised. One edit runs at a time: a host calls it
  /// before it addresses a new edit. False when the host was freed meanwhile.
  bool FlushCommits();
  /// Turns a stored value into what an editor shows and raises the edit-start event.
  /// False when the host was freed meanwhile.
  bool PrepareParam(const std::string& href, std::string& value);
  /// Every editor's commit: raises the edit-done event and writes value; false when the host was freed meanwhile.
  bool ControlUpdate(TObject* Sender, const std::string& href, std::string value);
  /// The write of a commit into href of the edited item, with the events the
  /// host's rules raise around it. False when the host was freed meanwhile.
  bool CommitParam(const std::string& href, const std::string& value);
  /// After a commit by Return: starts editing the next parameter when the host asks for it (AdvanceOnReturn).
  void AdvanceEdit(TObject* Sender);
  /// Writes the MENU entry chosen (Sender: its menu item), raising the select and changed events.
  void HandlePopup(TObject* Sender);
  /// Opens the folder browser of DIR parameter a, starting at value, and writes the folder chosen.
  void StartParamDir(const TParamAddress& a, const std::string& value, const TRect& rect);
  /// The item of the current or last edit (kParamItemGone once deleted): a
  /// host whose items move keeps it pointing at its item.
  TParamItem& EditedItem() { return m_item; }
  /// Every item the cycle points at (the edit's and each open editor's): a
  /// host whose items move keeps them pointing at theirs.
  std::vector<TParamItem*> ItemRefs();
  /// The item the edit's writes and events go to: the edited one while it
  /// exists (none once deleted), else the host's current one.
  TParamItem Target();

  /// The edit box of EDIT parameters.
  TPopupEdit* Edit() const { return m_edit; }
  /// The spin edit of SPIN parameters.
  TPopupSpinEdit* SpinEdit() const { return m_spin; }
  /// The mask edit of MASK parameters.
  TPopupMaskEdit* MaskEdit() const { return m_mask; }
  /// The list of LIST parameters.
  TPopupListBox* ListBox() const { return m_list; }
  /// The date and time picker of DATE and TIME parameters.
  TPopupDatePicker* DatePicker() const { return m_date; }
  /// The menu of MENU parameters.
  TPopupMenu* Menu() const { return m_menu; }
  /// The folder the folder browser last opened at.
  const std::string& DirInitial() const { return m_dirInitial; }
  /// Where the folder browser was last anchored (client coordinates).
  TPoint DirAnchor() const { return m_dirAnchor; }

 private:
  template <class E>
  void Connect(E* editor, const std::string& href);
  // Widens an editor that is too narrow to show text whole.
  template <class E>
  void WidenToShow(E* editor, const std::string& text);
  // MENU and LIST: the stored value and the entries (sorted when asked), given
  // to the host's popup or list event; false when the handler cancels.
  bool PrepareChoice(const std::string& href, const std::string& props, bool menu, std::string& raw,
                     TStringList& list);
  // The edit start of href (PrepareParam; with start false only the value
  // decoded) and, when click, the host's click event right after it: value
  // is what an editor then opens with. A click whose new value was committed
  // has ended the cycle: with ended given it is set (nothing goes on), else
  // the editor goes on in a cycle of its own. False when the host was freed meanwhile.
  bool BeginEdit(const std::string& href, std::string& value, bool click, bool start = true, bool* ended = nullptr);
  // BeginEdit for a popup editor shown over the parameter meanwhile.
  template <class E>
  bool Begin(E* editor, const std::string& href, std::string& value, bool click);
  // The click event; value is what the cycle commits. False when the host was freed meanwhile.
  bool Click(const std::string& href, std::string& value);
  // A stored value as an editor shows it: the empty-parameter text as empty, entities decoded.
  std::string Decoded(std::string value);
  TPoint ScreenPoint(int x, int y);
  // Where cls's editor opens from the standard placement (widget coordinates):
  // the top-left in screen coordinates and the width.
  std::pair<TPoint, int> Placed(const std::string& cls, const TRect& rect, TPoint at, int width, int minWidth);
  // Moves the standard placement over the parameter where the host's rules say so.
  void Place(const std::string& cls, const TRect& rect, TPoint& at, int& width, int minWidth);
  // The edited item's markup and href's value in it; false when there is none.
  bool Markup(std::string& markup);
  bool RawValue(const std::string& href, std::string& value);
  // href's value in item, as stored or decoded.
  std::string ValueOf(TParamItem item, const std::string& href, bool stored);
  // Writes value (entity-encoded when encode) into href of item.
  // False when nothing was written.
  bool Write(TParamItem item, const std::string& href, const std::string& value, bool encode);
  // An event of kind about href with value, for the edited item.
  TParamEvent Event(TParamEventKind kind, const std::string& href, const std::string& value);
  // Raises e; false when the host was freed meanwhile.
  bool Raise(TParamEvent& e);
  // Whether the host has a handler for events of kind.
  bool Has(TParamEventKind kind);

  TParamCycleHost* m_host;
  TPopupEdit* m_edit;
  TPopupSpinEdit* m_spin;
  TPopupMaskEdit* m_mask;
  TPopupListBox* m_list;
  TPopupDatePicker* m_date;
  TPopupMenu* m_menu;
  // The menu when no owner frees it (the editors go with the host's widget).
  std::unique_ptr<TPopupMenu> m_ownMenu;
  TParamItem m_item = kNoParamItem;
  // The item each editor was opened for (edit, spin, mask, list, date): its commit goes there.
  std::array<TParamItem, 5> m_editorItems{kNoParamItem, kNoParamItem, kNoParamItem, kNoParamItem, kNoParamItem};
  std::string m_menuParam;
  std::string m_dirInitial;
  TPoint m_dirAnchor;
  TLifetime m_life;
};
