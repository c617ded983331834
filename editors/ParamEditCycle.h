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

#include <memory>
#include <string>
#include <utility>

#include "editors/ParamEditors.h"
#include "platform/Menus.h"

/// The options of a parameter control that its interaction and edit cycle read (its published properties).
struct TParamOptions {
  std::string emptyParam = "?";  ///< EmptyParam
  bool editAutoSize = false;     ///< EditAutoSize
  bool paramListSorted = false;  ///< ParamListSorted
  bool advanceOnReturn = false;  ///< AdvanceOnReturn
  bool hover = true;             ///< Hover
  bool paramHint = false;        ///< ParamHint
  int lineSpacing = 0;           ///< LineSpacing
};

/// What a control gives the edit cycle: its markup's parameters, its state, its properties and its events.
class TParamCycleHost {
 public:
  virtual ~TParamCycleHost() = default;
  /// The control the editors belong to and are placed against.
  virtual QWidget* HostWidget() = 0;

  /// The value, class, props and hint of href in the markup being edited; false when it has none.
  virtual bool HostParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                             std::string& hint) = 0;
  /// The value of href as stored (entity-encoded); false when the markup has none.
  virtual bool HostRawValue(const std::string& href, std::string& value) = 0;
  /// The value of href as the control's GetParam returns it.
  virtual std::string HostGetParam(const std::string& href) = 0;
  /// A plain write of the value into the markup being edited.
  virtual void HostSetParam(const std::string& href, const std::string& value) = 0;
  /// The write of an editor's commit; a host may raise its own events around it.
  virtual void HostCommitParam(const std::string& href, const std::string& value) { HostSetParam(href, value); }
  /// True when a chosen menu entry raises the changed event before it is written (else after).
  virtual bool HostChangedBeforeWrite() { return false; }
  /// True when a chosen folder is written as an editor's commit (HostCommitParam), not plainly.
  virtual bool HostFolderCommits() { return false; }
  /// Where the editor of class cls opens for the anchor at rect (host widget
  /// coordinates): at and width come in as the standard placement (the editor's
  /// top-left and width, the menu's point, the list's or the custom editor's
  /// top-left, the folder dialog's anchor); minWidth is the narrowest the editor
  /// shows its value in. The default keeps the standard placement.
  virtual void HostPlaceEditor(const std::string& /*cls*/, const TRect& /*rect*/, TPoint& /*at*/, int& /*width*/,
                               int /*minWidth*/) {}
  /// The rectangle of href's anchor, in host widget coordinates.
  virtual TRect HostParamRect(const std::string& href) = 0;
  /// The position of href as the focus index counts parameters.
  virtual int HostParamIndex(const std::string& href) = 0;
  /// The parameter after the focused one, wrapping to the first; the host
  /// moves its addressing (the selected item or node) to it. '' when none.
  virtual std::string HostNextParam() = 0;

  // Host state.
  /// Marks an edit as running (the host shows no hover or hint meanwhile) or ended.
  virtual void HostSetEditing(bool editing) = 0;
  /// The index of the focused parameter; -1 when none.
  virtual int HostFocusParam() = 0;
  /// Moves the focus to the parameter of that index.
  virtual void HostSetFocusParam(int index) = 0;
  /// Sets the parameter drawn as hovered (-1: none).
  virtual void HostSetHoverIndex(int index) = 0;

  // Host properties.
  /// The text stored in place of an empty value (the control's EmptyParam).
  virtual std::string HostEmptyParam() = 0;
  /// Whether the edit box widens to fit its text (EditAutoSize).
  virtual bool HostEditAutoSize() = 0;
  /// Whether the entries of MENU and LIST parameters are sorted (ParamListSorted).
  virtual bool HostParamListSorted() = 0;
  /// Whether a commit by Return goes on to edit the next parameter (AdvanceOnReturn).
  virtual bool HostAdvanceOnReturn() = 0;
  /// The pixels an editor is moved down by (LineSpacing).
  virtual int HostLineSpacing() = 0;

  // Host events; each returns false when the host has no handler for it.
  /// Whether the host has a click handler.
  virtual bool HostHasParamClick() = 0;
  /// True when the click event comes for parameters of every class, not only plain links. It
  /// comes once, right after the edit start of the class (for a class with
  /// an editor, before the editor shows; a value changed by the handler is
  /// committed and the editor opens with it).
  virtual bool HostClickEveryClass() { return false; }
  /// True when a toggle's click event follows its flip at once, with the value
  /// it has flipped to and no edit start (nothing opens), as the label's events
  /// go; else the edit start and the click come with the value from before the
  /// flip (a host whose click reads the stored value itself).
  virtual bool HostClickFollowsToggle() { return false; }
  /// Raises the click event; the handler may change value.
  virtual bool HostParamClick(const std::string& href, std::string& value) = 0;
  /// Raises the edit-start event; the handler may change the value the editor opens with.
  virtual void HostParamEditStart(const std::string& href, std::string& value) = 0;
  /// Raises the edit-done event; the handler may change the value about to be written.
  virtual void HostParamEditDone(const std::string& href, std::string& value) = 0;
  /// Raises the query event of a QUERY parameter; the handler supplies value.
  virtual bool HostParamQuery(const std::string& href, std::string& value) = 0;
  /// Raises the popup event of a MENU parameter with its entries; doPopup false shows no menu.
  virtual void HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) = 0;
  /// Raises the list event of a LIST parameter with its entries; doPopup false shows no list.
  virtual void HostParamList(const std::string& href, TStringList* values, bool& doPopup) = 0;
  /// Raises the select event: value is the MENU entry chosen.
  virtual void HostParamSelect(const std::string& href, const std::string& value) = 0;
  /// Raises the changed event; the handler may change newValue where the host's event allows it.
  virtual void HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) = 0;
  /// Raises the custom-edit event of a CUSTOM parameter, with the rectangle an editor would take.
  virtual bool HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                                   const TRect& editRect) = 0;
};

/// Edits a host's parameters: opens the editor of a parameter's class and writes the new value back.
class TParamEditCycle {
 public:
  /// Creates the editors and the menu as components of owner and windows of the host.
  TParamEditCycle(TParamCycleHost* host, TComponent* owner);
  ~TParamEditCycle();
  TParamEditCycle(const TParamEditCycle&) = delete;
  TParamEditCycle& operator=(const TParamEditCycle&) = delete;

  /// Starts editing href, whose rectangle (client coordinates) is rect.
  void StartParamEdit(const std::string& href, const TRect& rect);
  /// Raises the commits that editors closed by a loss of the activation still
  /// hold (they come once Qt's delivery of the activation change has returned);
  /// a host calls it before it addresses a new edit. False when the host was freed meanwhile.
  bool FlushCommits();
  /// Turns a stored value into what an editor shows and raises the edit-start event.
  /// False when the host was freed meanwhile.
  bool PrepareParam(const std::string& href, std::string& value);
  /// Every editor's commit: raises the edit-done event and writes value; false when the host was freed meanwhile.
  bool ControlUpdate(TObject* Sender, const std::string& href, std::string value);
  /// After a commit by Return: starts editing the next parameter when the host asks for it (AdvanceOnReturn).
  void AdvanceEdit(TObject* Sender);
  /// Writes the MENU entry chosen (Sender: its menu item), raising the select and changed events.
  void HandlePopup(TObject* Sender);
  /// Opens the folder browser of a DIR parameter and writes the folder chosen.
  void StartParamDir(const std::string& href, const std::string& value, const TRect& rect);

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
  // is what an editor then opens with. False when the host was freed meanwhile.
  bool BeginEdit(const std::string& href, std::string& value, bool click, bool start = true);
  // A stored value as an editor shows it: the empty-parameter text as empty, entities decoded.
  std::string Decoded(std::string value);
  TPoint ScreenPoint(int x, int y);
  // The host's placement of cls's editor from the standard one (client
  // coordinates): the top-left in screen coordinates and the width.
  std::pair<TPoint, int> Placed(const std::string& cls, const TRect& rect, TPoint at, int width, int minWidth);

  TParamCycleHost* m_host;
  TPopupEdit* m_edit;
  TPopupSpinEdit* m_spin;
  TPopupMaskEdit* m_mask;
  TPopupListBox* m_list;
  TPopupDatePicker* m_date;
  TPopupMenu* m_menu;
  std::string m_menuParam;
  std::string m_dirInitial;
  TPoint m_dirAnchor;
  TLifetime m_life;
};
