/// @file
/// TParamCheckList: a list of markup items, each with a three-state check box,
/// an enabled flag, an indent level and a comment flag. Comment items carry no
/// check box and head the groups that the sort operations keep apart. Items
/// are ItemHeight high; their parameters behave as in TParamListBox.
#pragma once

#include "paramcontrols_export.h"

#ifndef Q_MOC_RUN  // moc does not parse the concepts library
#include <concepts>
#endif
#include <string>
#include <vector>

#include "controls/ParamListBase.h"

/// The state of an item's check box.
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

/// The state of one item, created the first time any of it is set and kept in
/// the item's data slot until the item goes.
struct PARAMCONTROLS_EXPORT TParamCheckListDataWrapper {
  /// The check box's state.
  TCheckBoxState state = cbUnchecked;
  /// The item is greyed and its box cannot be clicked.
  bool disabled = false;
  /// The indent level: one check column per level.
  int indent = 0;
  /// A comment item: no check box, no indent, heads a group.
  bool comment = false;
};

/// The check list's click event: the list box's, with the item index.
using TParamClickEvent = TParamListBoxClickEvent;
/// The check list's popup event: the list box's, with the item index.
using TParamPopupEvent = TParamListBoxPopupEvent;
/// The check list's select event: the list box's, with the item index.
using TParamSelectEvent = TParamListBoxSelectEvent;
/// The check list reports a change once it is written: a handler's change to
/// newvalue is not taken.
using TParamChangedEvent = TParamListBoxChangedEvent;
/// A parameter's tooltip is about to show: href (the hint text), the hint the handler may change, and showhint.
using TParamHintEvent =
    std::function<void(TObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint)>;

/// A list of markup items, each with a three-state check box, an enabled
/// flag, an indent level and a comment flag; parameters edit as in TParamListBox.
class PARAMCONTROLS_EXPORT TParamCheckList : public TParamListBase {
  Q_OBJECT
  /// AllowGrayed: a click on an unchecked box grays it.
  Q_PROPERTY(bool allowGrayed READ allowGrayed WRITE setAllowGrayed)
  /// Flat: check boxes drawn flat.
  Q_PROPERTY(bool flat READ flat WRITE setFlat)
  /// WordWrap: word wrap of the item text.
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

 public:
  /// A check list owned by AOwner (which frees it) inside parent; both may be nullptr.
  explicit TParamCheckList(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// A check list with a parent widget and no owner, as Qt forms create it; a
  /// parent that is a component too still goes to the owner constructor.
#ifndef Q_MOC_RUN
  template <class W>
    requires(std::derived_from<W, QWidget> && !std::derived_from<W, TComponent>)
  explicit TParamCheckList(W* parent) : TParamCheckList(nullptr, static_cast<QWidget*>(parent)) {}
#endif
  ~TParamCheckList() override;

  // ---- Qt properties
  /// Whether a click on an unchecked box grays it (AllowGrayed).
  bool allowGrayed() const { return AllowGrayed(); }
  /// Sets AllowGrayed.
  void setAllowGrayed(bool v) { SetAllowGrayed(v); }
  /// Whether the check boxes are drawn flat (Flat).
  bool flat() const { return Flat(); }
  /// Sets Flat and repaints.
  void setFlat(bool v) { SetFlat(v); }
  /// Whether the item text wraps (WordWrap).
  bool wordWrap() const { return WordWrap(); }
  /// Sets WordWrap and repaints.
  void setWordWrap(bool v) { SetWordWrap(v); }

  // ---- published properties
  /// A click on an unchecked box grays it; the next one checks it (default false).
  bool AllowGrayed() const { return m_allowGrayed; }
  /// Sets AllowGrayed.
  void SetAllowGrayed(bool v) { m_allowGrayed = v; }
  /// False removes the items whose text repeats an earlier one (ignoring
  /// case); true puts the removed ones back at the end, state and all.
  bool Duplicates() const { return m_duplicates; }
  /// Sets Duplicates, removing or restoring the repeated items.
  void SetDuplicates(bool v);
  /// Check boxes drawn flat: clipped to their inside and outlined (default true).
  bool Flat() const { return m_flat; }
  /// Sets Flat and repaints.
  void SetFlat(bool v);
  /// Word wrap of the item text within the item's height (default true).
  bool WordWrap() const { return m_wordWrap; }
  /// Sets WordWrap and repaints.
  void SetWordWrap(bool v);
  /// Sets the image list and repaints.
  void SetImages(TImageList* v) override;
  /// 0x01030301: version 1.3.3.1.
  int GetVersionNr() const override { return 0x01030301; }

  // ---- events
  /// A click or space changed an item's check box (after the change).
  TNotifyEvent OnCheckClick;
  /// Hides the list box's form: the check list's carries no item index.
  TParamHintEvent OnParamHint;

  // ---- item state (an item without state answers the defaults)
  bool GetChecked(int Index) const;  ///< Checked and not a comment.
  /// Checks (cbChecked) or unchecks item Index.
  void SetChecked(int Index, bool Value);
  /// The state of item Index's check box.
  TCheckBoxState GetState(int Index) const;
  /// Sets the state of item Index's check box and repaints it.
  void SetState(int Index, TCheckBoxState Value);
  /// Item Index can be clicked; a disabled item is greyed.
  bool GetItemEnabled(int Index) const;
  /// Enables or disables item Index.
  void SetItemEnabled(int Index, bool Value);
  int GetIndent(int Index) const;  ///< The item's indent level.
  /// Sets item Index's indent level.
  void SetIndent(int Index, int Value);
  /// Item Index is a comment: no check box, and it heads a group for sorting.
  bool GetComment(int Index) const;
  /// Makes item Index a comment item or an ordinary one.
  void SetComment(int Index, bool Value);
  /// The item's text starts this many pixels right of the item's left edge.
  int GetItemIndent(int Index) const;
  /// Width of one check column.
  static int GetCheckWidth();
  /// The number of checked items.
  int GetSelectCount() const;
  /// The string of the Index-th checked item; empty when there are fewer.
  std::string GetSelected(int Index) const;

  /// A click on item Index's check box: the next state, then OnCheckClick.
  void ToggleClickCheck(int Index);
  /// A check box was clicked: raises OnCheckClick.
  virtual void ClickCheck();

  // ---- sorting, by the markup's bytes
  /// Sorts items L to R; each item keeps its state.
  void QuickSortItems(int L, int R);
  /// Sorts the items after Index up to the next comment item.
  void SortComment(int Index);
  /// Sorts every run of items between comment items.
  void SortAllComments();

  // ---- parameters
  /// The value as stored in the markup, in the first item holding href (no entity conversion).
  std::string GetParam(const std::string& href) override;
  /// Writes value as given into the first item holding href (no entity conversion); the item keeps its state.
  void SetParam(const std::string& href, const std::string& value) override;
  using TParamListBase::EditParam;
  /// Selects the first item holding href and edits it there.
  void EditParam(const std::string& href);
  /// Encodes the markup characters of s as entities.
  static std::string HTMLPrep(const std::string& s) { return ::HTMLPrep(s); }
  /// Decodes the entities of s.
  static std::string InvHTMLPrep(const std::string& s) { return ::InvHTMLPrep(s); }

  // ---- item data objects
  /// Item Index has a state of its own (else it answers the defaults).
  bool HaveWrapper(int Index) const { return ExtractWrapper(Index) != nullptr; }

 protected:
  /// A comment has no box; a grayed box is heard as mixed.
  Qt::CheckState AccessibleCheckState(int Index, bool& checkable) const override;
  /// A disabled item is heard as disabled.
  bool AccessibleItemEnabled(int Index) const override;
  /// Draws a check box centred in rect.
  void DrawCheck(const TRect& rect, TCheckBoxState state, bool enabled);
  /// Item Index's state, created with the defaults when it has none.
  TParamCheckListDataWrapper* GetWrapper(int Index);
  /// Item Index's state, or nullptr when it has none.
  TParamCheckListDataWrapper* ExtractWrapper(int Index) const;

  /// The item less its indent and check column.
  TRect TextRect(int Index, const TRect& itemRect) const override;
  /// Items wrap when WordWrap is on.
  bool WrapText() const override { return m_wordWrap; }
  /// Draws the check box (not for comments); a disabled item's text is greyed.
  void DrawItemDecor(int Index, const TRect& itemRect, TOwnerDrawState State) override;
  /// A left click inside the item's own check column toggles its box.
  void ItemClicked(TMouseButton Button, int Index, int X, int Y) override;
  /// Space toggles the selected item's box.
  void KeyPress(char& Key) override;
  /// Frees the deleted item's state.
  void ItemDeleting(int Index) override;
  /// Frees every item's state.
  void ItemsClearing() override;
  /// Gives the items back the states DestroyWnd saved, finding moved items by text and object.
  void CreateWnd() override;
  /// Saves each item's state with its text and object while the window goes.
  void DestroyWnd() override;

  /// The check list's events: its OnParamHint carries no item index.
  bool RaiseEvent(TParamEvent& e) override;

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
