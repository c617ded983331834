// The parameter edit cycle shared by every parameter control: from the
// activation of a parameter to its new value written back into the markup.
// A host (the label, a list item, a tree node) supplies its markup, the
// parameter's rectangle, its properties and its events through
// TParamCycleHost; the cycle owns the popup editors and the menu.
//
// The host owns the cycle. Whatever follows a nested event loop (the menu,
// the folder browser) or a host event (whose handler may open a dialog, in
// whose loop the host may be freed) first checks that the cycle still lives,
// and otherwise does nothing.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "editors/ParamEditors.h"
#include "platform/Menus.h"

class TParamCycleHost {
 public:
  virtual ~TParamCycleHost() = default;
  // The control the editors belong to and are placed against.
  virtual QWidget* HostWidget() = 0;

  // The parameters of the markup being edited.
  virtual bool HostParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                             std::string& hint) = 0;
  virtual bool HostRawValue(const std::string& href, std::string& value) = 0;
  virtual std::string HostGetParam(const std::string& href) = 0;
  // A plain write of the value into the markup being edited.
  virtual void HostSetParam(const std::string& href, const std::string& value) = 0;
  // The write of an editor's commit; a host may raise its own events around it.
  virtual void HostCommitParam(const std::string& href, const std::string& value) { HostSetParam(href, value); }
  // A chosen menu entry raises the changed event before it is written (else after).
  virtual bool HostChangedBeforeWrite() { return false; }
  // A chosen folder is written as an editor's commit (HostCommitParam), not plainly.
  virtual bool HostFolderCommits() { return false; }
  // Where the editor of class cls opens for the anchor at rect (host widget
  // coordinates): at and width come in as the standard placement (the editor's
  // top-left and width, the menu's point, the list's or the custom editor's
  // top-left, the folder dialog's anchor); minWidth is the narrowest the editor
  // shows its value in. The default keeps the standard placement.
  virtual void HostPlaceEditor(const std::string& /*cls*/, const TRect& /*rect*/, TPoint& /*at*/, int& /*width*/,
                               int /*minWidth*/) {}
  virtual TRect HostParamRect(const std::string& href) = 0;
  // The position of href as the focus index counts parameters.
  virtual int HostParamIndex(const std::string& href) = 0;
  // The parameter after the focused one, wrapping to the first; the host
  // moves its addressing (the selected item or node) to it. '' when none.
  virtual std::string HostNextParam() = 0;

  // Host state.
  virtual void HostSetEditing(bool editing) = 0;
  virtual int HostFocusParam() = 0;
  virtual void HostSetFocusParam(int index) = 0;
  virtual void HostSetHoverIndex(int index) = 0;

  // Host properties.
  virtual std::string HostEmptyParam() = 0;
  virtual bool HostEditAutoSize() = 0;
  virtual bool HostParamListSorted() = 0;
  virtual bool HostAdvanceOnReturn() = 0;
  virtual int HostLineSpacing() = 0;

  // Host events; each returns false when the host has no handler for it.
  virtual bool HostHasParamClick() = 0;
  // The click event for parameters of every class, not only plain links.
  virtual bool HostClickEveryClass() { return false; }
  virtual bool HostParamClick(const std::string& href, std::string& value) = 0;
  virtual void HostParamEditStart(const std::string& href, std::string& value) = 0;
  virtual void HostParamEditDone(const std::string& href, std::string& value) = 0;
  virtual bool HostParamQuery(const std::string& href, std::string& value) = 0;
  virtual void HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) = 0;
  virtual void HostParamList(const std::string& href, TStringList* values, bool& doPopup) = 0;
  virtual void HostParamSelect(const std::string& href, const std::string& value) = 0;
  // The handler may change the new value where the host's event allows it.
  virtual void HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) = 0;
  virtual bool HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                                   const TRect& editRect) = 0;
};

class TParamEditCycle {
 public:
  // The editors and the menu are components of owner and windows of the host.
  TParamEditCycle(TParamCycleHost* host, TComponent* owner);
  ~TParamEditCycle();
  TParamEditCycle(const TParamEditCycle&) = delete;
  TParamEditCycle& operator=(const TParamEditCycle&) = delete;

  // Starts editing href, whose rectangle (client coordinates) is rect.
  void StartParamEdit(const std::string& href, const TRect& rect);
  // A stored value as an editor shows it; raises the edit-start event.
  // False when the host was freed meanwhile.
  bool PrepareParam(const std::string& href, std::string& value);
  // The commit entry of every editor; false when the host was freed meanwhile.
  bool ControlUpdate(TObject* Sender, const std::string& href, std::string value);
  // After a commit by Return: the next parameter's cycle, when asked for.
  void AdvanceEdit(TObject* Sender);
  // A MENU entry was chosen.
  void HandlePopup(TObject* Sender);
  // The folder browser of DIR parameters.
  void StartParamDir(const std::string& href, const std::string& value, const TRect& rect);

  TPopupEdit* Edit() const { return m_edit; }
  TPopupSpinEdit* SpinEdit() const { return m_spin; }
  TPopupMaskEdit* MaskEdit() const { return m_mask; }
  TPopupListBox* ListBox() const { return m_list; }
  TPopupDatePicker* DatePicker() const { return m_date; }
  TPopupMenu* Menu() const { return m_menu; }
  // The folder browser's initial folder and its anchor (client coordinates).
  const std::string& DirInitial() const { return m_dirInitial; }
  TPoint DirAnchor() const { return m_dirAnchor; }

 private:
  template <class E>
  void Connect(E* editor, const std::string& href);
  // MENU and LIST: the stored value and the entries (sorted when asked), given
  // to the host's popup or list event; false when the handler cancels.
  bool PrepareChoice(const std::string& href, const std::string& props, bool menu, std::string& raw,
                     TStringList& list);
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
