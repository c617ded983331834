// TParamCheckList: a list of markup items, each with a three-state check box,
// an enabled flag, an indent level and a comment flag. Comment items carry no
// check box and head the groups that the sort operations keep apart. Items
// are ItemHeight high; their parameters behave as in TParamListBox.
#pragma once

#include <string>
#include <vector>

#include "controls/ParamListBase.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// The state of one item, created the first time any of it is set and kept in
// the item's data slot until the item goes.
struct TParamCheckListDataWrapper {
  TCheckBoxState state = cbUnchecked;
  bool disabled = false;
  int indent = 0;
  bool comment = false;
};

using TParamClickEvent = TParamListBoxClickEvent;
using TParamPopupEvent = TParamListBoxPopupEvent;
using TParamSelectEvent = TParamListBoxSelectEvent;
// The check list reports a change once it is written: a handler's change to
// newvalue is not taken.
using TParamChangedEvent = TParamListBoxChangedEvent;
using TParamHintEvent =
    std::function<void(TObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint)>;

class TParamCheckList : public TParamListBase {
 public:
  explicit TParamCheckList(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TParamCheckList() override;

  // ---- published properties
  // A click on an unchecked box grays it; the next one checks it.
  bool AllowGrayed() const { return m_allowGrayed; }
  void SetAllowGrayed(bool v) { m_allowGrayed = v; }
  // False removes the items whose text repeats an earlier one (ignoring
  // case); true puts the removed ones back at the end, state and all.
  bool Duplicates() const { return m_duplicates; }
  void SetDuplicates(bool v);
  // Check boxes drawn flat: clipped to their inside and outlined.
  bool Flat() const { return m_flat; }
  void SetFlat(bool v);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  void SetImages(TImageList* v) override;
  int GetVersionNr() const override { return 0x01030301; }

  // ---- events
  TNotifyEvent OnCheckClick;
  // Hides the list box's form: the check list's carries no item index.
  TParamHintEvent OnParamHint;

  // ---- item state (an item without state answers the defaults)
  bool GetChecked(int Index) const;  // checked and not a comment
  void SetChecked(int Index, bool Value);
  TCheckBoxState GetState(int Index) const;
  void SetState(int Index, TCheckBoxState Value);
  bool GetItemEnabled(int Index) const;
  void SetItemEnabled(int Index, bool Value);
  int GetIndent(int Index) const;  // the level
  void SetIndent(int Index, int Value);
  bool GetComment(int Index) const;
  void SetComment(int Index, bool Value);
  // The item's text starts this many pixels right of the item's left edge.
  int GetItemIndent(int Index) const;
  // Width of one check column.
  static int GetCheckWidth();
  // The number of checked items, and the string of the Index-th of them.
  int GetSelectCount() const;
  std::string GetSelected(int Index) const;

  // A click on item Index's check box: the next state, then OnCheckClick.
  void ToggleClickCheck(int Index);
  virtual void ClickCheck();

  // ---- sorting, by the markup's bytes
  void QuickSortItems(int L, int R);
  // The items after Index up to the next comment item.
  void SortComment(int Index);
  // Every run of items between comment items.
  void SortAllComments();

  // ---- parameters
  // The value as stored in the markup, and its write as given (no entity
  // conversion); the item keeps its state.
  std::string GetParam(const std::string& href) override;
  void SetParam(const std::string& href, const std::string& value) override;
  using TParamListBase::EditParam;
  // Selects the first item holding href and edits it there.
  void EditParam(const std::string& href);
  static std::string HTMLPrep(const std::string& s) { return ::HTMLPrep(s); }
  static std::string InvHTMLPrep(const std::string& s) { return ::InvHTMLPrep(s); }

  // ---- item data objects
  bool HaveWrapper(int Index) const { return ExtractWrapper(Index) != nullptr; }

 protected:
  // Draws a check box centred in rect.
  void DrawCheck(const TRect& rect, TCheckBoxState state, bool enabled);
  TParamCheckListDataWrapper* GetWrapper(int Index);
  TParamCheckListDataWrapper* ExtractWrapper(int Index) const;

  TRect TextRect(int Index, const TRect& itemRect) const override;
  bool WrapText() const override { return m_wordWrap; }
  void DrawItemDecor(int Index, const TRect& itemRect, TOwnerDrawState State) override;
  bool ClickEveryClass() const override { return false; }
  void ItemClicked(TMouseButton Button, int Index, int X, int Y) override;
  bool EditOnAnyButton() const override { return true; }
  void ParamHintShow(int Item, const std::string& text, std::string& hintValue, bool& show) override;
  bool ControlHints() const override { return false; }
  void KeyPress(char& Key) override;
  void ItemDeleting(int Index) override;
  void ItemsClearing() override;
  void CreateWnd() override;
  void DestroyWnd() override;

  // The edit cycle: the click event with the prepared value; the changed
  // event after the write; the editor where the anchor is.
  bool HostParamClick(const std::string& href, std::string& value) override;
  void HostCommitParam(const std::string& href, const std::string& value) override;
  bool HostChangedBeforeWrite() override { return false; }
  void HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) override;
  int HostLineSpacing() override { return 0; }

 private:
  void FreeWrapper(int Index);
  void FreeAllWrappers();
  // A check's change shows in its own row; a click costs no more than a selection.
  void RepaintCheck(int Index) { InvalidateRect(ItemRect(Index), false); }
  void RepaintItem(int Index) { InvalidateRect(ItemRect(Index), true); }

  // An item and its state kept aside: a removed duplicate, or the state of an
  // item across a re-creation of the window.
  struct SavedItem {
    std::string text;
    void* object = nullptr;
    TParamCheckListDataWrapper state;
  };
  struct SavedState {
    int index;
    SavedItem item;
  };

  bool m_allowGrayed = false, m_duplicates = true, m_flat = true, m_wordWrap = true;
  std::vector<SavedItem> m_removedDuplicates;
  std::vector<SavedState> m_savedStates;
  int m_wrapperCount = 0;
};
