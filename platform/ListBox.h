// TCustomListBox: the framework's list box over a Qt scroll area, the base of
// the library's owner-drawn list controls. Items are a string list with
// objects whose every edit reaches the view; items are drawn through
// overridable hooks on a canvas over the view's painter.
//
// Coordinates: "client" is the viewport, the area inside the frame and the
// scroll bars, as a native list box's client area. ClientRect, ItemRect,
// ItemAtPos, ItemFromPoint, InvalidateRect, ClientToScreen/ScreenToClient, the
// rectangles given to DrawItem and the X, Y of the mouse handlers all use it;
// Width and Height stay the control's outer size.
#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Controls.h"

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// The state of an item being drawn, a set of these bits.
enum TOwnerDrawStateFlag : unsigned {
  odSelected = 0x1, odGrayed = 0x2, odDisabled = 0x4, odChecked = 0x8, odFocused = 0x10, odDefault = 0x20,
  odHotLight = 0x40, odInactive = 0x80, odNoAccel = 0x100, odNoFocusRect = 0x200, odComboBoxEdit = 0x1000,
};
using TOwnerDrawState = unsigned;

using TDrawItemEvent = std::function<void(TObject* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TObject* Control, int Index, int& Height)>;

class TCustomListBox : public TControlT<QAbstractScrollArea> {
 public:
  explicit TCustomListBox(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TCustomListBox() override;

  // ---- items
  // The items (strings and objects); adding, inserting, deleting, replacing,
  // exchanging, moving, clearing and assigning show in the view. Objects
  // belong to whoever put them there.
  TStringList* Items() { return &m_items; }
  const TStringList* Items() const { return &m_items; }
  void SetItems(const TStringList& items) { m_items.Assign(items); }
  int Count() const { return m_items.Count(); }
  void Clear() { m_items.Clear(); }

  // ---- selection
  // Single selection: the selected item, -1 when none. Multiple selection: the
  // item with the focus rectangle (the caret), which setting moves without
  // selecting. Setting scrolls the item into view.
  int ItemIndex() const;
  void SetItemIndex(int Index);
  // Multiple selection: a click or Space toggles an item. With ExtendedSelect
  // (the default) a click selects one item, Shift extends from the anchor and
  // Ctrl toggles or, with the arrow keys, moves the caret alone. Changing
  // either re-creates the window.
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool v);
  bool ExtendedSelect() const { return m_extendedSelect; }
  void SetExtendedSelect(bool v);
  // EListError for an index out of range.
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  // Number of selected items with multiple selection, -1 with single selection.
  int SelCount() const;
  virtual void SelectAll();
  void ClearSelection();

  // ---- layout
  // The first visible item (of the first visible column with Columns).
  int TopIndex() const;
  void SetTopIndex(int Index);
  // Items kept in case-insensitive order (Items()->Sorted); changing it re-creates the window.
  bool Sorted() const { return m_items.Sorted(); }
  void SetSorted(bool v);
  // 0: one column, vertical scrolling. n > 0: columns of ClientWidth / n
  // pixels, filled top to bottom with ItemHeight rows, scrolled horizontally.
  int Columns() const { return m_columns; }
  void SetColumns(int v);
  // The default item height (16); with lbStandard the height of the font's text.
  // Changing it re-creates the window.
  int ItemHeight() const;
  void SetItemHeight(int v);
  // lbStandard draws the strings; lbOwnerDrawFixed rows are ItemHeight high;
  // lbOwnerDrawVariable items are measured when added, inserted or replaced.
  // Changing it re-creates the window.
  TListBoxStyle Style() const { return m_style; }
  void SetStyle(TListBoxStyle v);
  // Height of one item as laid out; setting it applies to lbOwnerDrawVariable
  // in one column (the others lay out rows of ItemHeight).
  int ItemHeightAt(int Index) const;
  void SetItemHeightAt(int Index, int Height);
  // Measures one item, or all, again through MeasureItem.
  void RemeasureItem(int Index);
  void RemeasureItems();
  // Client rectangle of item Index (above the top item it lies above the
  // client area); Index = Count gives the place of a next item; otherwise
  // an empty rectangle except for Index 0.
  TRect ItemRect(int Index) const;
  // The item under a client point; for a point inside the client area but on
  // no item, -1 when Existing, else Count. -1 outside the client area.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  // The item under a client point or the nearest visible one; -1 without items.
  int ItemFromPoint(TPoint Pos) const;

  // ---- painting
  // Nested suppression of drawing (Items()->BeginUpdate suppresses it too).
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return m_updateCount; }
  // The canvas of the paint in progress; outside painting, a canvas to measure on.
  TCanvas* Canvas();
  TRect ClientRect() const;
  int ClientWidth() const;
  int ClientHeight() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  void Invalidate();
  void InvalidateRect(const TRect& r, bool erase = true);
  void Repaint();

  // ---- window
  // Destroys and creates the window again (DestroyWnd, CreateWnd): strings and
  // objects stay in Items, ItemIndex and TopIndex come back, items are
  // measured again, other selections and the item data slots are dropped.
  void RecreateWnd();
  bool HandleAllocated() const { return m_handleAllocated; }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  // Height of a new or replaced item of lbOwnerDrawVariable; Height comes in as
  // ItemHeight. Raises OnMeasureItem.
  virtual void MeasureItem(int Index, int& Height);
  // Draws one item: OnDrawItem when assigned (owner-draw styles), otherwise
  // the rectangle filled and the string drawn.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  // The paint of one item (Index -1: the focus rectangle of an empty list):
  // sets the canvas font and brush (the highlight colours when selected),
  // calls DrawItem and draws the focus rectangle when focused.
  virtual void CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  // Window re-creation: DestroyWnd runs while the item data slots still hold
  // the old window's data (a subclass saves what it needs, then calls the
  // base); CreateWnd rebuilds the view from Items (a subclass restores after
  // calling the base).
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // An item is about to be deleted, or all items cleared: its string, object
  // and data slot are still there.
  virtual void ItemDeleting(int /*Index*/) {}
  virtual void ItemsClearing() {}
  // Items moved: inserted at Index, exchanged (Index, Other), moved from Index
  // to Other, or re-ordered by a sort; told before the view follows.
  virtual void ItemsMoving(TStringList::TStringsEdit /*What*/, int /*Index*/, int /*Other*/) {}
  // The window's own per-item data slot, beside the item's object; it travels
  // with the item and is dropped when the item goes or the window is re-created.
  void* InternalGetItemData(int Index) const;
  void InternalSetItemData(int Index, void* Data);

  // The control's handlers, with the list box's own handling inside the base
  // versions, so that a subclass can act before or after it (or skip it):
  // MouseDown focuses, selects and captures, then raises OnMouseDown;
  // MouseMove extends a drag selection, then raises OnMouseMove; MouseUp ends
  // it, raises OnClick, then OnMouseUp; KeyDown raises OnKeyDown, then, while
  // Key is not 0, navigates. KeyPress, KeyUp, MouseLeave, DoEnter, DoExit,
  // EraseBackground (return true: the base does not fill the background)
  // and HintShow are those of the control.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void FontChanged() override;
  void ColorChanged() override;

  // ---- Qt events
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;

 private:
  // Items that tell the list box of every edit.
  class TListBoxStrings : public TStringList {
   public:
    explicit TListBoxStrings(TCustomListBox* owner) : m_owner(owner) {}

   protected:
    void Edited(TStringsEdit what, int index, int other) override { m_owner->ItemsEdited(what, index, other); }

   private:
    TCustomListBox* m_owner;
  };
  struct ItemRec {
    int height = 0;
    bool selected = false;
    void* data = nullptr;
  };

  void ItemsEdited(TStringList::TStringsEdit what, int index, int other);
  void SettleGeometry() const;
  void InsertRec(int index);
  void RemoveRec(int index);
  void MeasureRec(int index);
  // Geometry counts the view's records, which lag Items only inside an edit.
  int RecCount() const { return static_cast<int>(m_recs.size()); }
  bool Variable() const { return m_style == lbOwnerDrawVariable && m_columns == 0; }
  int RowHeight() const;
  int HeightOf(int index) const { return Variable() ? m_recs[index].height : RowHeight(); }
  int RowsPerColumn() const;
  int ColumnWidth() const;
  int VisibleColumns() const;
  TRect RectAt(int index) const;
  TOwnerDrawState StateOf(int index) const;
  void InvalidateItem(int index);

  // Scroll range and top index follow the items lazily (once per batch of edits).
  void ScheduleLayout();
  void EnsureLayout() const;
  void UpdateScrollBars();
  void ApplyScrollPolicies();
  void ShowScrollBar(Qt::Orientation o, bool show);
  int MaxTop() const;
  int LastFullyVisible(int top) const;
  int FirstOfPageEndingAt(int index) const;
  void ScrollTo(int top);
  void MakeVisible(int index);
  void ApplyRedraw();

  // Selection.
  void SetSel(int index, bool v);
  void ClearSelExcept(int keep);
  void SelectRange(int a, int b, bool exclusive);
  void SetCaret(int index);
  bool Navigate(unsigned short key, TShiftState shift);
  void ClickItem(int index, TShiftState shift);
  void DragTo(int index);
  void ShowHintFor(QHelpEvent* e);

  TListBoxStrings m_items{this};
  std::vector<ItemRec> m_recs;
  TListBoxStyle m_style = lbStandard;
  int m_itemHeight = 16;
  int m_columns = 0;
  bool m_multiSelect = false;
  bool m_extendedSelect = true;
  int m_selCount = 0;
  int m_caret = -1;
  int m_anchor = -1;
  int m_top = 0;
  int m_updateCount = 0;
  bool m_itemsUpdating = false;
  bool m_handleAllocated = true;
  bool m_sortedWithoutWindow = false;
  int m_saveItemIndex = -1;
  int m_saveTopIndex = 0;
  bool m_layoutPending = false;
  bool m_layoutPosted = false;
  bool m_inLayout = false;
  bool m_layoutAgain = false;
  bool m_tracking = false;
  bool m_keyHandled = false;
  int m_wheelDelta = 0;
  TCanvas* m_paintCanvas = nullptr;
  std::unique_ptr<TBitmap> m_measure;
  unsigned m_measureSource = ~0u;
  unsigned m_measureApplied = ~0u;
  int m_standardHeight = 16;
};
