/// @file
/// TCustomListBox: the framework's list box over a Qt scroll area, the base of
/// the library's owner-drawn list controls. Items are a string list with
/// objects whose every edit reaches the view; items are drawn through
/// overridable hooks on a canvas over the view's painter.
///
/// Coordinates: "client" is the viewport, the area inside the frame and the
/// scroll bars, as a native list box's client area. ClientRect, ItemRect,
/// ItemAtPos, ItemFromPoint, InvalidateRect, ClientToScreen/ScreenToClient, the
/// rectangles given to DrawItem and the X, Y of the mouse handlers all use it;
/// Width and Height stay the control's outer size.
#pragma once

#include "paramcontrols_export.h"

#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Controls.h"

namespace paramcontrols {

/// How items are drawn: the strings themselves, or by DrawItem in rows of ItemHeight or of each item's own height.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

/// The state of an item being drawn, a set of these bits.
enum TOwnerDrawStateFlag : unsigned {
  odSelected = 0x1, odGrayed = 0x2, odDisabled = 0x4, odChecked = 0x8, odFocused = 0x10, odDefault = 0x20,
  odHotLight = 0x40, odInactive = 0x80, odNoAccel = 0x100, odNoFocusRect = 0x200, odComboBoxEdit = 0x1000,
};
/// A set of TOwnerDrawStateFlag bits.
using TOwnerDrawState = unsigned;

/// Draws item Index into Rect (client coordinates) on the control's Canvas; State tells how.
using TDrawItemEvent = std::function<void(TObject* Control, int Index, TRect Rect, TOwnerDrawState State)>;
/// Sets Height (it comes in as ItemHeight) to the height item Index needs.
using TMeasureItemEvent = std::function<void(TObject* Control, int Index, int& Height)>;

/// The framework's list box over a Qt scroll area, the base of the owner-drawn list controls.
class PARAMCONTROLS_EXPORT TCustomListBox : public TControlT<QAbstractScrollArea> {
 public:
  /// An empty single-selection list box in the window colour, freed with AOwner, inside parent.
  explicit TCustomListBox(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// Frees the view; the items' objects stay with their owners.
  ~TCustomListBox() override;

  // ---- items
  /// The items (strings and objects); adding, inserting, deleting, replacing,
  /// exchanging, moving, clearing and assigning show in the view. Objects
  /// belong to whoever put them there.
  TStringList* Items() { return &m_items; }
  /// The items, for reading.
  const TStringList* Items() const { return &m_items; }
  /// Replaces the items by items' strings and object pointers.
  void SetItems(const TStringList& items) { m_items.Assign(items); }
  /// Number of items.
  int Count() const { return m_items.Count(); }
  /// Removes every item.
  void Clear() { m_items.Clear(); }

  // ---- selection
  /// Single selection: the selected item, -1 when none. Multiple selection: the
  /// item with the focus rectangle (the caret), which setting moves without
  /// selecting. Setting scrolls the item into view.
  int ItemIndex() const;
  /// Selects item Index (-1: nothing) or, with multiple selection, moves the caret there.
  void SetItemIndex(int Index);
  /// Multiple selection: a click or Space toggles an item. With ExtendedSelect
  /// (the default) a click selects one item, Shift extends from the anchor and
  /// Ctrl toggles or, with the arrow keys, moves the caret alone. Changing
  /// either re-creates the window.
  bool MultiSelect() const { return m_multiSelect; }
  /// Switches multiple selection; re-creates the window.
  void SetMultiSelect(bool v);
  /// With multiple selection: whether Shift and Ctrl work as described at MultiSelect (else every click toggles).
  bool ExtendedSelect() const { return m_extendedSelect; }
  /// Switches extended selection; re-creates the window.
  void SetExtendedSelect(bool v);
  /// Whether item Index is selected; EListError for an index out of range.
  bool Selected(int Index) const;
  /// Selects or deselects item Index (with single selection, selecting it makes it ItemIndex); EListError for an index out of range.
  void SetSelected(int Index, bool Value);
  /// Number of selected items with multiple selection, -1 with single selection.
  int SelCount() const;
  /// Selects every item (multiple selection only).
  virtual void SelectAll();
  /// Deselects every item.
  void ClearSelection();

  // ---- layout
  /// The first visible item (of the first visible column with Columns).
  int TopIndex() const;
  /// Scrolls item Index to the top, as far as the scroll range allows.
  void SetTopIndex(int Index);
  /// Items kept in case-insensitive order (Items()->Sorted); changing it re-creates the window.
  bool Sorted() const { return m_items.Sorted(); }
  /// Sorts the items and keeps them sorted, or stops doing so.
  void SetSorted(bool v);
  /// 0: one column, vertical scrolling. n > 0: columns of ClientWidth / n
  /// pixels, filled top to bottom with ItemHeight rows, scrolled horizontally.
  int Columns() const { return m_columns; }
  /// Changes the number of columns (negative values become 0).
  void SetColumns(int v);
  /// The default item height (16); with lbStandard the height of the font's text.
  /// Changing it re-creates the window.
  int ItemHeight() const;
  /// Changes the default item height (values below 1 are ignored).
  void SetItemHeight(int v);
  /// lbStandard draws the strings; lbOwnerDrawFixed rows are ItemHeight high;
  /// lbOwnerDrawVariable items are measured when added, inserted or replaced.
  /// Changing it re-creates the window.
  TListBoxStyle Style() const { return m_style; }
  /// Changes the style.
  void SetStyle(TListBoxStyle v);
  /// Height of one item as laid out; setting it applies to lbOwnerDrawVariable
  /// in one column (the others lay out rows of ItemHeight).
  int ItemHeightAt(int Index) const;
  /// Changes the height of item Index (lbOwnerDrawVariable in one column only).
  void SetItemHeightAt(int Index, int Height);
  /// Measures item Index again through MeasureItem.
  void RemeasureItem(int Index);
  /// Measures every item again through MeasureItem.
  void RemeasureItems();
  /// Client rectangle of item Index (above the top item it lies above the
  /// client area); Index = Count gives the place of a next item; otherwise
  /// an empty rectangle except for Index 0.
  TRect ItemRect(int Index) const;
  /// The item under a client point; for a point inside the client area but on
  /// no item, -1 when Existing, else Count. -1 outside the client area.
  int ItemAtPos(TPoint Pos, bool Existing) const;
  /// The item under a client point or the nearest visible one; -1 without items.
  int ItemFromPoint(TPoint Pos) const;

  // ---- painting
  /// Nested suppression of drawing (Items()->BeginUpdate suppresses it too).
  virtual void BeginUpdate();
  /// Ends a BeginUpdate; the outermost one lets the list draw again.
  virtual void EndUpdate();
  /// How many BeginUpdate calls are open.
  int UpdateCount() const { return m_updateCount; }
  /// The canvas of the paint in progress; outside painting, a canvas to measure on.
  TCanvas* Canvas();
  /// The viewport in client coordinates: (0, 0, ClientWidth, ClientHeight).
  TRect ClientRect() const;
  /// Width of the viewport.
  int ClientWidth() const;
  /// Height of the viewport.
  int ClientHeight() const;
  /// A client (viewport) point in screen coordinates.
  TPoint ClientToScreen(TPoint p) const;
  /// A screen point in client (viewport) coordinates.
  TPoint ScreenToClient(TPoint p) const;
  /// Schedules a repaint of the viewport.
  void Invalidate();
  /// Schedules a repaint of r (client coordinates); erase is ignored.
  void InvalidateRect(const TRect& r, bool erase = true);
  /// Repaints the viewport at once.
  void Repaint();

  // ---- window
  /// Destroys and creates the window again (DestroyWnd, CreateWnd): strings and
  /// objects stay in Items, ItemIndex and TopIndex come back, items are
  /// measured again, other selections and the item data slots are dropped.
  void RecreateWnd();
  /// False between DestroyWnd and CreateWnd.
  bool HandleAllocated() const { return m_handleAllocated; }

  /// Draws an item of the owner-draw styles (see DrawItem).
  TDrawItemEvent OnDrawItem;
  /// Measures an item of lbOwnerDrawVariable (see MeasureItem).
  TMeasureItemEvent OnMeasureItem;

 protected:
  /// Height of a new or replaced item of lbOwnerDrawVariable; Height comes in as
  /// ItemHeight. Raises OnMeasureItem.
  virtual void MeasureItem(int Index, int& Height);
  /// Draws one item: OnDrawItem when assigned (owner-draw styles), otherwise
  /// the rectangle filled and the string drawn.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  /// The paint of one item (Index -1: the focus rectangle of an empty list):
  /// sets the canvas font and brush (the highlight colours when selected),
  /// calls DrawItem and draws the focus rectangle when focused.
  virtual void CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  /// True when DrawItem fills each row's whole rectangle, so that a paint fills
  /// the background only beyond the rows: the default DrawItem does, an
  /// OnDrawItem handler may not.
  virtual bool RowsFillTheirRectangles() const { return !OnDrawItem || m_style == lbStandard; }
  /// Window re-creation: DestroyWnd runs while the item data slots still hold
  /// the old window's data (a subclass saves what it needs, then calls the
  /// base); CreateWnd rebuilds the view from Items (a subclass restores after
  /// calling the base).
  virtual void CreateWnd();
  /// Drops the view's records, keeping ItemIndex and TopIndex for CreateWnd.
  virtual void DestroyWnd();
  /// An item is about to be deleted, or all items cleared: its string, object
  /// and data slot are still there.
  virtual void ItemDeleting(int /*Index*/) {}
  /// All items are about to be cleared; they are all still there.
  virtual void ItemsClearing() {}
  /// Items moved: inserted at Index, exchanged (Index, Other), moved from Index
  /// to Other, told before the view follows; or re-ordered by a sort, told
  /// before it (Sorting) and once the view is built again (Sorted).
  virtual void ItemsMoving(TStringList::TStringsEdit /*What*/, int /*Index*/, int /*Other*/) {}
  /// The window's own per-item data slot, beside the item's object; it travels
  /// with the item and is dropped when the item goes or the window is re-created.
  void* InternalGetItemData(int Index) const;
  /// Stores Data in item Index's slot.
  void InternalSetItemData(int Index, void* Data);

  // The control's handlers, with the list box's own handling inside the base
  // versions, so that a subclass can act before or after it (or skip it).
  // KeyPress, KeyUp, MouseLeave, DoEnter, DoExit, EraseBackground (return
  // true: the base does not fill the background) and HintShow are those of
  // the control.
  /// Focuses, selects and captures, then raises OnMouseDown.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Extends a drag selection (scrolling past the top and bottom edges), then raises OnMouseMove.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  /// Ends a drag selection, raises OnClick, then OnMouseUp.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Raises OnKeyDown, then, while Key is not 0, navigates (raising OnClick when the caret moved).
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  /// Applies the font, takes the standard item height from it and repaints.
  void FontChanged() override;
  /// Repaints the viewport.
  void ColorChanged() override;

  // ---- Qt events
  /// Fills the background (unless EraseBackground declines) and paints the visible items through CNDrawItem.
  void paintEvent(QPaintEvent* e) override;
  /// Calls MouseDown with viewport coordinates.
  void mousePressEvent(QMouseEvent* e) override;
  /// Calls MouseMove with viewport coordinates.
  void mouseMoveEvent(QMouseEvent* e) override;
  /// Calls MouseUp with viewport coordinates.
  void mouseReleaseEvent(QMouseEvent* e) override;
  /// Handles the second press as a press, then calls DblClick.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  /// Scrolls by the platform's wheel lines (a column per notch with Columns).
  void wheelEvent(QWheelEvent* e) override;
  /// Calls KeyDown and KeyPress; keys that neither took go on to the parent.
  void keyPressEvent(QKeyEvent* e) override;
  /// Repaints the caret's item, then calls DoEnter.
  void focusInEvent(QFocusEvent* e) override;
  /// Ends a drag, repaints the caret's item, then calls DoExit.
  void focusOutEvent(QFocusEvent* e) override;
  /// Updates the scroll bars, then calls Resize.
  void resizeEvent(QResizeEvent* e) override;
  /// Follows the scroll bars: a new TopIndex and a repaint.
  void scrollContentsBy(int dx, int dy) override;
  /// Shows the viewport's hints through HintShow.
  bool viewportEvent(QEvent* e) override;
  /// Passes a hint the viewport declined on to the parent without asking
  /// HintShow again; a deleteLater during a hint waits for the hint to end.
  bool event(QEvent* e) override;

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
  bool m_hintDeclined = false;
  int m_hintDepth = 0;
  bool m_deleteAfterHint = false;
  QPoint m_declinedHintAt;
  TCanvas* m_paintCanvas = nullptr;
  std::unique_ptr<TBitmap> m_measure;
  unsigned m_measureSource = ~0u;
  unsigned m_measureApplied = ~0u;
  int m_standardHeight = 16;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TListBoxStyle;
using enum paramcontrols::TListBoxStyle;
using paramcontrols::TOwnerDrawStateFlag;
using enum paramcontrols::TOwnerDrawStateFlag;
using paramcontrols::TOwnerDrawState;
using paramcontrols::TDrawItemEvent;
using paramcontrols::TMeasureItemEvent;
using paramcontrols::TCustomListBox;
