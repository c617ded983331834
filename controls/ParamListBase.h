// TParamListBase: what the markup list controls (TParamListBox,
// TParamCheckList) share: one markup string per item, painted, measured and
// hit-tested by the engine; the item parameter operations; hover, hints and
// keyboard focus of parameters; and the list's side of the shared edit cycle.
// A subclass states its differences through the few virtual calls below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/ListBox.h"

using TParamListBoxClickEvent =
    std::function<void(TObject* Sender, int idx, const std::string& href, std::string& value)>;
using TParamListBoxEditEvent = TParamListBoxClickEvent;
using TParamListBoxPopupEvent = std::function<void(TObject* Sender, int idx, const std::string& href,
                                                   TStringList* values, bool& DoPopup)>;
using TParamListBoxSelectEvent =
    std::function<void(TObject* Sender, int idx, const std::string& href, const std::string& value)>;
using TParamListBoxChangedEvent = std::function<void(TObject* Sender, int idx, const std::string& href,
                                                     const std::string& oldvalue, std::string& newvalue)>;
using TParamListBoxHintEvent = std::function<void(TObject* Sender, int idx, const std::string& href,
                                                  std::string& hintvalue, bool& showhint)>;
// The list controls' custom-edit and widget-click events carry the item index.
using TParamListBoxCustomEditEvent =
    std::function<void(TObject* Sender, int idx, const std::string& href, const std::string& value,
                       const std::string& props, TRect EditRect)>;
using TParamListBoxControlEvent =
    std::function<void(TObject* Sender, int X, int Y, int Item, const std::string& ControlID,
                       const std::string& ControlType, const std::string& ControlValue)>;
using TParamListControlHintEvent =
    std::function<void(TObject* Sender, const std::string& ControlID, std::string& Hint, bool& CanShow)>;

class TParamListBase : public TCustomListBox, protected TParamCycleHost {
 public:
  explicit TParamListBase(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TParamListBase() override;

  // ---- published properties
  bool AdvanceOnReturn() const { return m_advanceOnReturn; }
  void SetAdvanceOnReturn(bool v) { m_advanceOnReturn = v; }
  bool EditAutoSize() const { return m_editAutoSize; }
  void SetEditAutoSize(bool v) { m_editAutoSize = v; }
  const std::string& EmptyParam() const { return m_emptyParam; }
  void SetEmptyParam(const std::string& v) { m_emptyParam = v; }
  bool Hover() const { return m_hover; }
  void SetHover(bool v) { m_hover = v; }
  TColor HoverColor() const { return m_hoverColor; }
  void SetHoverColor(TColor v) { m_hoverColor = v; Invalidate(); }
  TColor HoverFontColor() const { return m_hoverFontColor; }
  void SetHoverFontColor(TColor v) { m_hoverFontColor = v; Invalidate(); }
  TImageList* Images() const { return m_images; }
  // The list forgets the image list when it is freed.
  virtual void SetImages(TImageList* v);
  int LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int v) { m_lineSpacing = v; Invalidate(); }
  TColor ParamColor() const { return m_paramColor; }
  void SetParamColor(TColor v);
  bool ParamHint() const { return m_paramHint; }
  void SetParamHint(bool v);
  bool ParamListSorted() const { return m_paramListSorted; }
  void SetParamListSorted(bool v) { m_paramListSorted = v; }
  TColor SelectionColor() const { return m_selectionColor; }
  void SetSelectionColor(TColor v);
  TColor SelectionFontColor() const { return m_selectionFontColor; }
  void SetSelectionFontColor(TColor v);
  TColor ShadowColor() const { return m_shadowColor; }
  void SetShadowColor(TColor v) { m_shadowColor = v; Invalidate(); }
  int ShadowOffset() const { return m_shadowOffset; }
  void SetShadowOffset(int v) { m_shadowOffset = v; Invalidate(); }
  bool ShowSelection() const { return m_showSelection; }
  void SetShowSelection(bool v) { m_showSelection = v; }
  std::string Version() const;
  void SetVersion(const std::string&) {}
  virtual int GetVersionNr() const = 0;

  // ---- events
  TParamListBoxClickEvent OnParamClick;
  TParamListBoxClickEvent OnParamPrepare;
  TParamListBoxPopupEvent OnParamPopup;
  TParamListBoxPopupEvent OnParamList;
  TParamListBoxSelectEvent OnParamSelect;
  TParamListBoxChangedEvent OnParamChanged;
  TParamListBoxHintEvent OnParamHint;
  TParamListBoxSelectEvent OnParamEnter;
  TParamListBoxSelectEvent OnParamExit;
  TParamListBoxEditEvent OnParamEditStart;
  TParamListBoxEditEvent OnParamEditDone;
  TParamListBoxEditEvent OnParamQuery;
  TParamListBoxCustomEditEvent OnParamCustomEdit;
  TParamListBoxControlEvent OnControlClick;
  TParamListControlHintEvent OnControlHint;

  // ---- item parameter operations
  // The decoded value of the first anchor href in item Index ('' when none);
  // Exception "Invalid item index" outside 0..Count-1.
  std::string GetItemParam(int Index, const std::string& href);
  // Writes value, entity-encoded, into the first anchor href of item Index,
  // keeping the item's selection.
  void SetItemParam(int Index, const std::string& href, const std::string& value);
  // The value of href in the first item holding it, and its write.
  virtual std::string GetParam(const std::string& href);
  virtual void SetParam(const std::string& href, const std::string& value);
  bool GetParamInfo(int Index, const std::string& href, std::string& value, std::string& cls, std::string& props,
                    std::string& hint);
  // References: every "HREF=" of the items; names are upper case, lookups
  // ignore case.
  int GetParamRefCount();
  std::string GetParamRefs(int Index);
  int GetParamRefIndex(const std::string& href);
  int GetParamIndex(const std::string& href);
  int GetParamItemRefCount(int Item);
  // Past the item's last reference: its first one, and the focus index goes to 0.
  std::string GetParamItemRefs(int Item, int Index);
  int GetParamItemIndex(int Item, const std::string& href);

  // ---- editing
  // The rectangle of the focused anchor of the selected item (href is not consulted).
  TRect GetParamRect(const std::string& href);
  // The rectangle of anchor n (from 0) of item Index, whatever is selected.
  TRect ItemParamRect(int Index, int n);
  // Selects item Index and edits href in it.
  void EditParam(int Index, const std::string& href);
  // The href under a client point ('' when none). With GetFocus, Item holds the
  // 1-based anchor wanted in the selected item; otherwise it receives the item.
  std::string IsParam(int X, int Y, bool GetFocus, int& Item, TRect& AnchorRect, TRect& ControlRect,
                      std::string& ControlID, std::string& ControlType, std::string& ControlValue);
  void StartParamEdit(const std::string& href, int Index, TRect Rect);

  void BeginUpdate() override;
  void EndUpdate() override;
  // Selects every item, keeping the item index and the top item.
  void SelectAll() override;

  // ---- state, for hosts and tests
  bool Editing() const { return m_editing; }
  int FocusIndex() const { return m_focusIndex; }
  void SetFocusIndex(int v) { m_focusIndex = v; }
  int HoverItem() const { return m_hoverItem; }
  int HoverAnchorIndex() const { return m_hoverAnchor; }
  // The item being edited, -1 once it is deleted.
  int EditedItem() const { return m_editItem; }
  TParamEditCycle* EditCycle() const { return m_cycle.get(); }
  THTMLPictureCache* PictureCache() { return &m_pictureCache; }

 protected:
  // ---- what a subclass changes
  // The rectangle an item's markup is laid out in (the item less its margins).
  virtual TRect TextRect(int Index, const TRect& itemRect) const;
  // Word wrap of the item text.
  virtual bool WrapText() const = 0;
  // Paints what stands beside the text (a check box); the canvas colours are set.
  virtual void DrawItemDecor(int /*Index*/, const TRect& /*itemRect*/, TOwnerDrawState /*State*/) {}
  // Raises the click event for parameters of every class (the list box) or
  // only for plain links.
  virtual bool ClickEveryClass() const { return true; }
  // Markup written back into item Index by the list's own operations.
  virtual void WriteItem(int Index, const std::string& markup);
  // After a MouseDown on an item that hit no parameter.
  virtual void ItemClicked(TMouseButton /*Button*/, int /*Index*/, int /*X*/, int /*Y*/) {}
  // A press of any mouse button on a parameter edits it (else the left one only).
  virtual bool EditOnAnyButton() const { return false; }
  // The hint event of a parameter, and whether widgets raise OnControlHint.
  virtual void ParamHintShow(int Item, const std::string& text, std::string& hintValue, bool& show) {
    if (OnParamHint) OnParamHint(this, Item, text, hintValue, show);
  }
  virtual bool ControlHints() const { return true; }

  // Engine call over one item.
  struct Layout {
    bool hit = false;
    std::string hitAnchor, controlId, controlType, controlValue;
    int extentX = 0, extentY = 0, anchors = 0, rectIndex = -1;
    TRect anchorRect, controlRect;
  };
  enum class Pass { Measure, HitTest, Draw };
  Layout RunEngine(int Index, const TRect& textRect, Pass pass, int px, int py, int focusIndex, int hoverIndex,
                   bool selected, bool blinkOn, TColor paramColor, bool wantRect);
  TCanvas* MeasureCanvas();

  // TCustomListBox
  void MeasureItem(int Index, int& Height) override;
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  void CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  void ItemDeleting(int Index) override;
  void ItemsClearing() override;
  void ItemsMoving(TStringList::TStringsEdit What, int Index, int Other) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool WantSpecialKey(unsigned short Key) override;
  void DoExit() override;
  bool HintShow(THintInfo& info) override;
  bool EraseBackground(TCanvas* c) override;

  // TParamCycleHost: the parameters of the item being edited.
  QWidget* HostWidget() override { return this; }
  bool HostParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                     std::string& hint) override;
  bool HostRawValue(const std::string& href, std::string& value) override;
  std::string HostGetParam(const std::string& href) override;
  void HostSetParam(const std::string& href, const std::string& value) override;
  void HostCommitParam(const std::string& href, const std::string& value) override;
  bool HostChangedBeforeWrite() override { return true; }
  TRect HostParamRect(const std::string& href) override { return GetParamRect(href); }
  int HostParamIndex(const std::string& href) override;
  std::string HostNextParam() override;
  void HostSetEditing(bool editing) override { m_editing = editing; }
  int HostFocusParam() override { return m_focusIndex; }
  void HostSetFocusParam(int index) override { m_focusIndex = index; }
  void HostSetHoverIndex(int index) override { m_hoverAnchor = index; }
  std::string HostEmptyParam() override { return m_emptyParam; }
  bool HostEditAutoSize() override { return m_editAutoSize; }
  bool HostParamListSorted() override { return m_paramListSorted; }
  bool HostAdvanceOnReturn() override { return m_advanceOnReturn; }
  int HostLineSpacing() override { return m_lineSpacing; }
  bool HostClickEveryClass() override { return ClickEveryClass(); }
  bool HostHasParamClick() override { return static_cast<bool>(OnParamClick); }
  bool HostParamClick(const std::string& href, std::string& value) override;
  void HostParamEditStart(const std::string& href, std::string& value) override;
  void HostParamEditDone(const std::string& href, std::string& value) override;
  bool HostParamQuery(const std::string& href, std::string& value) override;
  void HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) override;
  void HostParamList(const std::string& href, TStringList* values, bool& doPopup) override;
  void HostParamSelect(const std::string& href, const std::string& value) override;
  void HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) override;
  bool HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                           const TRect& editRect) override;

  bool m_advanceOnReturn = false, m_editAutoSize = false, m_hover = true, m_paramHint = false;
  bool m_paramListSorted = false, m_showSelection = true;
  std::string m_emptyParam = "?";
  TColor m_hoverColor = clGreen, m_hoverFontColor = clWhite, m_paramColor = clGreen, m_shadowColor = clGray;
  TColor m_selectionColor = clHighlight, m_selectionFontColor = clHighlightText;
  TImageList* m_images = nullptr;
  int m_lineSpacing = 0, m_shadowOffset = 1;
  // The blink phase items are drawn in while blinking runs; -1: not blinking,
  // <BLINK> text then shows only in a selected item.
  int m_blinkDrawn = -1;

  // The item a commit writes into: the edited one while it exists.
  int TargetItem() const { return m_editItem == kItemGone ? -1 : m_editItem >= 0 ? m_editItem : ItemIndex(); }

 private:
  static constexpr int kItemGone = -2;
  void InvalidateHover();

  int m_updateCount = 0;
  int m_focusIndex = 0;
  int m_editItem = -1;
  int m_hoverItem = 0, m_hoverAnchor = 0;
  int m_anchorCount = 0;
  TRect m_hoverRect;
  std::string m_lastEntered;
  std::string m_hotControlId;
  TRect m_hotControlRect;
  TRect m_pressedControlRect{0, 0, 0, 0};
  bool m_mouseDown = false;
  bool m_editing = false;
  TCursor m_savedCursor = crDefault;
  bool m_savedCursorSet = false;
  TBitmap m_measure{1, 1};
  THTMLPictureCache m_pictureCache;
  std::unique_ptr<TParamEditCycle> m_cycle;
};
