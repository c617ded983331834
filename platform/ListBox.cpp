/*
 * Implements a list box on a Qt scroll area. Per-item state (selection, measured height, user
 * data) lives in m_recs, kept index for index beside the string list m_items. ItemsEdited mirrors
 * each string edit into m_recs, shifts the caret and anchor to follow, and schedules a layout.
 * Layout is deferred: ScheduleLayout posts one queued UpdateScrollBars, and readers of TopIndex or
 * item positions call EnsureLayout first so they never see a stale top. Mouse and key input goes
 * through ClickItem, DragTo and Navigate, which select only through SetSel so m_selCount and
 * repaints stay in step. DestroyWnd and CreateWnd drop and rebuild m_recs from the items, carrying
 * the item index and top index across.
 */
#include "platform/ListBox.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace paramcontrols {

// Layout model: a vertical list scrolls by whole items (the scroll bar's value
// is TopIndex), so every position is found by walking the heights from the
// top item. Painting, hit tests and the scroll range therefore cost a page of
// items, never the whole list, and per-item heights are measured only when an
// item arrives or is replaced.

TCustomListBox::TCustomListBox(TComponent* AOwner, QWidget* parent) : TControlT<QAbstractScrollArea>(AOwner, parent) {
  QWidget* vp = viewport();
  // The list paints its background itself (EraseBackground may decline), so
  // Qt must neither fill nor clear the viewport first.
  vp->setAutoFillBackground(false);
  vp->setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves arrive even with no button pressed; MouseMove acts on them only while m_tracking is set
  // and the left button is down.
  vp->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Scroll values count items in a vertical list and columns in a multi-column one, so one arrow
  // click moves by one of them.
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);
  ApplyScrollPolicies();
  SetColor(clWindow);
  // Measures the standard row height from the font before any layout asks for RowHeight.
  FontChanged();
  resize(121, 97);
}

TCustomListBox::~TCustomListBox() = default;

// ---------------------------------------------------------------- item edits

void TCustomListBox::ItemsEdited(TStringList::TStringsEdit what, int index, int other) {
  using E = TStringList::TStringsEdit;
  // Between UpdateBegun and UpdateEnded the viewport stops repainting; ApplyRedraw combines this
  // with the BeginUpdate count.
  if (what == E::UpdateBegun || what == E::UpdateEnded) {
    m_itemsUpdating = what == E::UpdateBegun;
    ApplyRedraw();
    return;
  }
  // A sort behind the list box's back: the window goes while each item's data
  // still stands beside its string, and is built again in the new order.
  if (what == E::Sorting) {
    // Remembered so that Sorted rebuilds only a window that Sorting destroyed; a list that had no
    // window stays without one.
    m_sortedWithoutWindow = !m_handleAllocated;
    ItemsMoving(what, index, other);
    if (m_handleAllocated) DestroyWnd();
    return;
  }
  if (what == E::Sorted) {
    if (!m_sortedWithoutWindow) CreateWnd();
    ItemsMoving(what, index, other);
    return;
  }
  // Without a window CreateWnd builds the view from the items as they are then.
  if (!m_handleAllocated) return;
  // Keeps an index on the same item after an item moves from `from` to `to`. Moving 2 to 5 sends
  // an index of 2 to 5 and one of 4 to 3; moving 5 to 2 sends 3 to 4.
  auto follow = [](int& i, int from, int to) {
    if (i == from) i = to;
    else if (from < i && i <= to) --i;
    else if (to <= i && i < from) ++i;
  };
  // For these edits ItemsMoving is called before m_recs is changed, so it still sees the old
  // order.
  if (what == E::Inserted || what == E::Exchanged || what == E::Moved) ItemsMoving(what, index, other);
  switch (what) {
    case E::Inserted: InsertRec(index); break;
    case E::Deleting:
      // Runs while the record, with its data, is still in place.
      ItemDeleting(index);
      RemoveRec(index);
      break;
    // Only the height is measured again; the replaced item keeps its selection and data.
    case E::Replaced: MeasureRec(index); break;
    case E::Exchanged:
      // Selection and data travel with the strings; a caret or anchor on either item moves to the
      // other.
      std::swap(m_recs[index], m_recs[other]);
      for (int* i : {&m_caret, &m_anchor}) {
        if (*i == index) *i = other;
        else if (*i == other) *i = index;
      }
      break;
    case E::Moved: {
      const ItemRec moved = m_recs[index];
      m_recs.erase(m_recs.begin() + index);
      m_recs.insert(m_recs.begin() + other, moved);
      follow(m_caret, index, other);
      follow(m_anchor, index, other);
      break;
    }
    case E::Clearing:
      // Called before the records are dropped.
      ItemsClearing();
      m_recs.clear();
      m_selCount = 0;
      m_caret = m_anchor = -1;
      m_top = 0;
      break;
    case E::Sorting:
    case E::Sorted:
    case E::UpdateBegun:
    case E::UpdateEnded: break;
  }
  // Heights may have changed, so the scroll range and page step are recomputed later; the whole
  // viewport is repainted.
  ScheduleLayout();
  viewport()->update();
}

void TCustomListBox::InsertRec(int index) {
  // A new record starts unselected and without data; a caret or anchor at or after the slot moves
  // down one.
  m_recs.insert(m_recs.begin() + index, ItemRec{});
  for (int* i : {&m_caret, &m_anchor})
    if (*i >= index) ++*i;
  // As natively, a list with items always has a caret (the focus rectangle's item).
  if (m_caret < 0) m_caret = 0;
  MeasureRec(index);
}

void TCustomListBox::RemoveRec(int index) {
  // Keeps m_selCount equal to the number of selected records.
  if (m_recs[index].selected) --m_selCount;
  m_recs.erase(m_recs.begin() + index);
  const int n = static_cast<int>(m_recs.size());
  for (int* i : {&m_caret, &m_anchor}) {
    if (*i > index) --*i;
    // Removing the last item pulls an index that is now off the end back to n-1; on an empty list
    // that is -1.
    if (*i >= n) *i = n - 1;
  }
}

void TCustomListBox::MeasureRec(int index) {
  // Heights are recorded only when Variable() holds.
  if (!Variable()) return;
  int h = m_itemHeight;
  // The handler starts from m_itemHeight and may change it; anything below 1 is raised to 1.
  MeasureItem(index, h);
  m_recs[index].height = std::max(1, h);
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

int TCustomListBox::ItemHeightAt(int Index) const {
  if (Index < 0 || Index >= RecCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return HeightOf(Index);
}

void TCustomListBox::SetItemHeightAt(int Index, int Height) {
  if (Index < 0 || Index >= RecCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // Ignored unless Variable() holds and the window exists.
  if (!Variable() || !m_handleAllocated) return;
  m_recs[Index].height = std::max(1, Height);
  ScheduleLayout();
  viewport()->update();
}

void TCustomListBox::RemeasureItem(int Index) {
  if (Index < 0 || Index >= RecCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (!m_handleAllocated) return;
  MeasureRec(Index);
  ScheduleLayout();
  viewport()->update();
}

void TCustomListBox::RemeasureItems() {
  if (!m_handleAllocated) return;
  for (int i = 0; i < RecCount(); ++i) MeasureRec(i);
  ScheduleLayout();
  viewport()->update();
}

void* TCustomListBox::InternalGetItemData(int Index) const {
  // Bounds are checked against m_recs, which DestroyWnd empties while there is no window.
  if (Index < 0 || Index >= static_cast<int>(m_recs.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return m_recs[Index].data;
}

void TCustomListBox::InternalSetItemData(int Index, void* Data) {
  if (Index < 0 || Index >= static_cast<int>(m_recs.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  m_recs[Index].data = Data;
}

// ------------------------------------------------------------------ geometry

TRect TCustomListBox::ClientRect() const { return TRect(0, 0, ClientWidth(), ClientHeight()); }
// A hidden list resized (the usual way a form is set up before it shows)
// lays its viewport out only when it shows; items measured before then would
// be measured at the old width. Asking for the client size settles it first.
void TCustomListBox::SettleGeometry() const {
  // The getters that call this are const, but sending the event needs a non-const widget.
  auto* self = const_cast<TCustomListBox*>(this);
  if (!self->testAttribute(Qt::WA_PendingResizeEvent)) return;
  // The flag is cleared before the event goes out.
  self->setAttribute(Qt::WA_PendingResizeEvent, false);
  QResizeEvent e(size(), QSize());
  // Sent to the area itself, so it lays its viewport out and runs resizeEvent.
  QCoreApplication::sendEvent(self, &e);
}

int TCustomListBox::ClientWidth() const {
  SettleGeometry();
  return viewport()->width();
}

int TCustomListBox::ClientHeight() const {
  SettleGeometry();
  return viewport()->height();
}

TPoint TCustomListBox::ClientToScreen(TPoint p) const {
  const QPoint g = viewport()->mapToGlobal(QPoint(p.X, p.Y));
  return TPoint(g.x(), g.y());
}

TPoint TCustomListBox::ScreenToClient(TPoint p) const {
  const QPoint l = viewport()->mapFromGlobal(QPoint(p.X, p.Y));
  return TPoint(l.x(), l.y());
}

// lbStandard rows use the height measured from the font; every other style uses m_itemHeight.
int TCustomListBox::RowHeight() const { return m_style == lbStandard ? m_standardHeight : m_itemHeight; }

int TCustomListBox::ItemHeight() const { return RowHeight(); }

// At least one row, so a client shorter than a row still splits indexes into columns.
int TCustomListBox::RowsPerColumn() const { return std::max(1, ClientHeight() / RowHeight()); }

// m_columns splits the client width: 200 px and 3 columns give 66 px columns.
int TCustomListBox::ColumnWidth() const { return std::max(1, ClientWidth() / std::max(1, m_columns)); }

// Columns that fit whole: with 66 px columns in 200 px this is 3.
int TCustomListBox::VisibleColumns() const { return std::max(1, ClientWidth() / ColumnWidth()); }

TRect TCustomListBox::RectAt(int index) const {
  if (m_columns > 0) {
    const int rows = RowsPerColumn(), rh = RowHeight(), cw = ColumnWidth();
    // The column is counted from the first one shown: with 5 rows and m_top 10, index 17 is in
    // column 3 - 2 = 1, row 2.
    const int col = index / rows - m_top / rows, row = index % rows;
    return TRect(col * cw, row * rh, col * cw + cw, row * rh + rh);
  }
  const int n = RecCount();
  int y = 0;
  // Offsets are summed from m_top, downwards for later items and as negative y for items above it;
  // indexes past the end count as RowHeight rows.
  if (index >= m_top)
    for (int k = m_top; k < index; ++k) y += k < n ? HeightOf(k) : RowHeight();
  else
    for (int k = index; k < m_top; ++k) y -= HeightOf(k);
  const int h = index < n ? HeightOf(index) : RowHeight();
  return TRect(0, y, ClientWidth(), y + h);
}

TRect TCustomListBox::ItemRect(int Index) const {
  EnsureLayout();
  const int n = RecCount();
  // Index n gives the rectangle just below the last item, where a new item would go.
  if (Index == n && n > 0 && m_columns == 0) {
    TRect r = RectAt(n - 1);
    OffsetRect(r, 0, r.Height());
    return r;
  }
  // On an empty list index 0 still gets a RowHeight row at the top; any other index outside 0..n
  // gives an empty rectangle.
  if (Index == 0 || (Index > 0 && Index <= n)) return RectAt(Index);
  return TRect();
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  if (!ClientRect().Contains(Pos)) return -1;
  EnsureLayout();
  const int n = RecCount();
  if (m_columns > 0) {
    const int rows = RowsPerColumn(), row = Pos.Y / RowHeight();
    const int i = m_top + (Pos.X / ColumnWidth()) * rows + row;
    // A row below the last whole row, or a slot past the last item, is no item.
    if (row < rows && i < n) return i;
  } else {
    const int bottom = ClientHeight();
    for (int i = m_top, y = 0; i < n && y < bottom; ++i) {
      y += HeightOf(i);
      if (Pos.Y < y) return i;
    }
  }
  // With Existing false, a point in the client on no item reports Count(), as an insertion point.
  return Existing ? -1 : Count();
}

int TCustomListBox::ItemFromPoint(TPoint Pos) const {
  const int n = RecCount();
  if (n == 0) return -1;
  EnsureLayout();
  // Unlike ItemAtPos, a point outside the client is clamped into it, so the nearest item comes
  // back; -1 only for an empty list.
  const int x = std::clamp(Pos.X, 0, std::max(0, ClientWidth() - 1));
  const int y = std::clamp(Pos.Y, 0, std::max(0, ClientHeight() - 1));
  if (m_columns > 0) {
    const int rows = RowsPerColumn();
    const int row = std::min(rows - 1, y / RowHeight());
    return std::min(n - 1, m_top + (x / ColumnWidth()) * rows + row);
  }
  int i = std::min(m_top, n - 1);
  // The last item takes every y below the drawn items.
  for (int top = 0; i < n - 1 && top + HeightOf(i) <= y; ++i) top += HeightOf(i);
  return i;
}

// ------------------------------------------------------------------ scrolling

void TCustomListBox::ScheduleLayout() {
  // Many edits in a row cost one layout: the pending flag marks the work, and the posted call runs
  // it once the event loop returns.
  m_layoutPending = true;
  if (m_layoutPosted) return;
  m_layoutPosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_layoutPosted = false;
        // Skipped when EnsureLayout already did the work before the queued call ran.
        if (m_layoutPending) UpdateScrollBars();
      },
      Qt::QueuedConnection);
}

void TCustomListBox::EnsureLayout() const {
  // Readers are const, but the layout they need changes the scroll bars and m_top.
  if (m_layoutPending) const_cast<TCustomListBox*>(this)->UpdateScrollBars();
}

void TCustomListBox::ApplyScrollPolicies() {
  // The layout shows the scroll bar of the scrolling direction itself.
  if (m_columns > 0) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  else setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TCustomListBox::ShowScrollBar(Qt::Orientation o, bool show) {
  // Qt shows an as-needed bar only on a later event; a policy change lays the
  // area out at once, so sizes asked for right after an edit are right.
  const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  // The policy is set only when it changes.
  if (o == Qt::Vertical && verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
  if (o == Qt::Horizontal && horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
}

// The largest top that still fills the client down to its bottom: ten 10 px items in 35 px fit 9,
// 8 and 7 in 30 px, so the result is 7.
int TCustomListBox::MaxTop() const {
  const int n = RecCount(), bottom = ClientHeight();
  int i = n - 1;
  for (int used = 0; i >= 0 && used + HeightOf(i) <= bottom; --i) used += HeightOf(i);
  // When the last item alone is taller than the client, i stays at n-1, so that item can still be
  // the top.
  return std::clamp(i + 1, 0, std::max(0, n - 1));
}

int TCustomListBox::LastFullyVisible(int top) const {
  const int n = RecCount(), bottom = ClientHeight();
  // The top item counts even when it is taller than the client, so the result is never below top.
  int i = top, used = HeightOf(top);
  while (i + 1 < n && used + HeightOf(i + 1) <= bottom) used += HeightOf(++i);
  return i;
}

int TCustomListBox::FirstOfPageEndingAt(int index) const {
  const int bottom = ClientHeight();
  // Walks upwards from index, the mirror of LastFullyVisible: the highest item that still ends a
  // page at index.
  int i = index, used = HeightOf(index);
  while (i > 0 && used + HeightOf(i - 1) <= bottom) used += HeightOf(--i);
  return i;
}

void TCustomListBox::UpdateScrollBars() {
  // Showing or hiding a scroll bar resizes the viewport, which asks for this
  // again: finish this pass, then run once more with the new size.
  if (m_inLayout) {
    // Picked up by the pass loop below, which then runs again.
    m_layoutAgain = true;
    return;
  }
  m_inLayout = true;
  m_layoutPending = false;
  // At most four passes: showing or hiding a bar changes the size, and the new size can change the
  // bar again.
  for (int pass = 0; pass < 4; ++pass) {
    m_layoutAgain = false;
    const int n = RecCount();
    if (m_columns > 0) {
      // Whether the columns overflow is decided by the height without the bar.
      const int fullRows = std::max(1, (height() - 2 * frameWidth()) / RowHeight());
      // 23 items in 5 whole rows need 5 columns; with 4 visible the bar shows.
      ShowScrollBar(Qt::Horizontal, (n + fullRows - 1) / fullRows > VisibleColumns());
      if (m_layoutAgain) continue;
      const int rows = RowsPerColumn(), visible = VisibleColumns();
      // Columns past the last full page: 23 items, 5 rows and 3 visible give 5 - 3 = 2.
      const int maxCol = std::max(0, (n + rows - 1) / rows - visible);
      const int col = std::clamp(m_top / rows, 0, maxCol);
      QScrollBar* bar = horizontalScrollBar();
      bar->setRange(0, maxCol);
      bar->setPageStep(visible);
      bar->setValue(col);
      if (m_top != col * rows) viewport()->update();
      // m_top snaps to the first item of its column.
      m_top = col * rows;
    } else {
      // A bar is needed only when some top above zero exists.
      ShowScrollBar(Qt::Vertical, MaxTop() > 0);
      if (m_layoutAgain) continue;
      const int top = std::clamp(m_top, 0, MaxTop());
      QScrollBar* bar = verticalScrollBar();
      bar->setRange(0, MaxTop());
      // A page is the run of items fully shown from the top, at least one.
      bar->setPageStep(n ? LastFullyVisible(top) - top + 1 : 1);
      bar->setValue(top);
      if (m_top != top) viewport()->update();
      m_top = top;
    }
    if (!m_layoutAgain) break;
  }
  m_inLayout = false;
}

void TCustomListBox::scrollContentsBy(int, int) {
  // During UpdateScrollBars the layout sets m_top itself, so the value changes it makes are
  // ignored here.
  if (m_inLayout) return;
  // m_top follows the bar: an item index in a vertical list, a column times the rows per column
  // otherwise.
  const int top = m_columns > 0 ? horizontalScrollBar()->value() * RowsPerColumn() : verticalScrollBar()->value();
  if (top == m_top) return;
  m_top = top;
  // The page size depends on the heights from the new top, so it is set again.
  if (m_columns == 0 && RecCount() > 0) verticalScrollBar()->setPageStep(LastFullyVisible(m_top) - m_top + 1);
  viewport()->update();
}

int TCustomListBox::TopIndex() const {
  EnsureLayout();
  return m_top;
}

void TCustomListBox::SetTopIndex(int Index) {
  // The layout runs first, so MaxTop and the bar range match the current items and size.
  EnsureLayout();
  ScrollTo(Index);
}

// Only sets the bar's value; Qt then calls scrollContentsBy, which moves m_top and repaints. In
// columns the top rounds down to its column.
void TCustomListBox::ScrollTo(int top) {
  const int n = RecCount();
  if (n == 0) return;
  top = std::clamp(top, 0, n - 1);
  if (m_columns > 0) {
    horizontalScrollBar()->setValue(top / RowsPerColumn());
  } else {
    // Capped at MaxTop, so the last page is never left partly empty.
    verticalScrollBar()->setValue(std::min(top, MaxTop()));
  }
}

void TCustomListBox::MakeVisible(int index) {
  if (index < 0 || index >= RecCount()) return;
  EnsureLayout();
  if (m_columns > 0) {
    const int rows = RowsPerColumn(), visible = VisibleColumns();
    const int col = index / rows, first = m_top / rows;
    if (col < first) ScrollTo(col * rows);
    else if (col >= first + visible) ScrollTo((col - visible + 1) * rows);
    return;
  }
  if (index < m_top) {
    ScrollTo(index);
    return;
  }
  // Walk no further than the client bottom: an item beyond it is not visible.
  const int bottom = ClientHeight();
  int y = 0;
  for (int k = m_top; k < index && y < bottom; ++k) y += HeightOf(k);
  // Scrolls so that the item ends the page, its bottom at the client bottom. An item past the
  // client bottom also lands here, because the walk stops with y already at the bottom.
  if (y + HeightOf(index) > bottom && index > m_top) ScrollTo(FirstOfPageEndingAt(index));
}

void TCustomListBox::wheelEvent(QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  // High-resolution wheels send fractions of 120 and the remainder is kept, so three moves of 40
  // make one notch. A horizontal delta counts only when there is no vertical one.
  m_wheelDelta += delta.y() != 0 ? delta.y() : delta.x();
  const int notches = m_wheelDelta / 120;
  if (notches == 0) {
    e->accept();
    return;
  }
  m_wheelDelta -= notches * 120;
  // The layout runs first, so m_top is current before the new top is computed.
  EnsureLayout();
  // A notch scrolls a column, or as many items as the platform scrolls lines.
  if (m_columns > 0) ScrollTo(m_top - notches * RowsPerColumn());
  else ScrollTo(std::max(0, m_top - notches * QApplication::wheelScrollLines()));
  e->accept();
}

void TCustomListBox::resizeEvent(QResizeEvent* e) {
  // The base class runs first, so the viewport has its new size before the scroll range is worked
  // out from it.
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
  Resize();
}

// ------------------------------------------------------------------ painting

void TCustomListBox::BeginUpdate() {
  // Only the first of nested calls turns repainting off.
  if (m_updateCount++ == 0) ApplyRedraw();
}

void TCustomListBox::EndUpdate() {
  // An EndUpdate with no matching BeginUpdate is ignored.
  if (m_updateCount <= 0) return;
  if (--m_updateCount == 0) ApplyRedraw();
}

void TCustomListBox::ApplyRedraw() {
  // Enabling updates again repaints the viewport.
  const bool on = m_updateCount == 0 && !m_itemsUpdating;
  if (viewport()->updatesEnabled() != on) viewport()->setUpdatesEnabled(on);
}

void TCustomListBox::Invalidate() { viewport()->update(); }

void TCustomListBox::InvalidateRect(const TRect& r, bool) {
  viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCustomListBox::Repaint() { viewport()->repaint(); }

void TCustomListBox::InvalidateItem(int index) {
  // While a layout is pending m_top may be out of date, so the whole viewport is repainted instead
  // of a possibly wrong rectangle.
  if (index < 0 || index >= RecCount() || m_layoutPending) {
    viewport()->update();
    return;
  }
  const TRect r = RectAt(index);
  // Only a rectangle that overlaps the client is invalidated.
  if (r.Bottom > 0 && r.Top < ClientHeight()) InvalidateRect(r);
}

void TCustomListBox::ColorChanged() { viewport()->update(); }

void TCustomListBox::FontChanged() {
  TControlT::FontChanged();
  if (!m_measure) m_measure = std::make_unique<TBitmap>(1, 1);
  TCanvas* c = m_measure->Canvas();
  c->Font()->Assign(*Font());
  // The height of text with an ascender and a descender in the control's font, at least 1 so
  // divisions by RowHeight stay defined.
  m_standardHeight = std::max(1, c->TextHeight("Wg"));
  // Only the standard style's rows depend on this height.
  if (m_style == lbStandard) ScheduleLayout();
  viewport()->update();
}

TCanvas* TCustomListBox::Canvas() {
  // During painting the painter's canvas is returned, so drawing reaches the viewport; at other
  // times a 1x1 bitmap serves for measuring text.
  if (m_paintCanvas) return m_paintCanvas;
  if (!m_measure) m_measure = std::make_unique<TBitmap>(1, 1);
  // Kept at the control's DPI, so text measured here matches painted text.
  if (m_measure->Canvas()->PixelsPerInchX() != logicalDpiX()) m_measure->SetPixelsPerInch(logicalDpiX());
  TCanvas* c = m_measure->Canvas();
  // Each user starts from the control's font, whatever the one before left.
  if (m_measureSource != Font()->Version() || m_measureApplied != c->Font()->Version()) {
    c->Font()->Assign(*Font());
    m_measureSource = Font()->Version();
    m_measureApplied = c->Font()->Version();
  }
  return c;
}

TOwnerDrawState TCustomListBox::StateOf(int index) const {
  TOwnerDrawState s = 0;
  if (m_recs[index].selected) s |= odSelected;
  // The focus rectangle goes only on the caret's item, and only while the list has focus.
  if (index == m_caret && hasFocus()) s |= odFocused;
  if (!isEnabled()) s |= odDisabled;
  return s;
}

void TCustomListBox::paintEvent(QPaintEvent* e) {
  const TPaletteScope colours(palette());
  QPainter painter(viewport());
  TCanvas canvas(&painter);
  // Saved and put back, so a nested paint leaves the outer canvas in place.
  TCanvas* const saved = m_paintCanvas;
  m_paintCanvas = &canvas;
  canvas.Font()->Assign(*Font());
  canvas.Brush()->SetColor(Color());
  const QRect area = e->rect();
  const int n = RecCount();
  // Rows that fill themselves leave only the space below them to the background.
  int rowsBottom = 0;
  if (n > 0 && m_columns == 0 && RowsFillTheirRectangles())
    for (int i = std::min(m_top, n - 1); i < n && rowsBottom <= area.bottom(); ++i) rowsBottom += HeightOf(i);
  // The background covers the damaged area below the rows; with rowsBottom 0 it covers the whole
  // area.
  const TRect background(area.left(), std::max(area.top(), rowsBottom), area.right() + 1, area.bottom() + 1);
  // When EraseBackground returns true it painted the background itself; clNone leaves the area
  // unpainted.
  if (!background.IsEmpty() && !EraseBackground(&canvas) && Color() != clNone) canvas.FillRect(background);
  if (n == 0) {
    // An empty list with focus shows a focus rectangle one row high at the top.
    if (hasFocus()) CNDrawItem(-1, TRect(0, 0, ClientWidth(), RowHeight()), odFocused);
  } else if (m_columns > 0) {
    // One column more than fits whole, for a partly shown column at the right edge.
    const int rows = RowsPerColumn(), last = std::min(n, m_top + rows * (VisibleColumns() + 1));
    for (int i = m_top; i < last; ++i) {
      const TRect r = RectAt(i);
      if (r.Left >= ClientWidth()) break;
      if (area.intersects(QRect(r.Left, r.Top, r.Width(), r.Height()))) CNDrawItem(i, r, StateOf(i));
    }
  } else {
    const int width = ClientWidth(), bottom = ClientHeight();
    for (int i = std::min(m_top, n - 1), y = 0; i < n && y < bottom; ++i) {
      const int h = HeightOf(i);
      const TRect r(0, y, width, y + h);
      // Only rows that cross the damaged area are drawn, though y advances past every row.
      if (y + h > area.top() && y <= area.bottom()) CNDrawItem(i, r, StateOf(i));
      y += h;
    }
  }
  m_paintCanvas = saved;
}

void TCustomListBox::CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  c->Font()->Assign(*Font());
  c->Brush()->SetColor(Color());
  // Highlight colours are set before DrawItem, so a handler drawing on this canvas picks them up.
  if (Index >= 0 && (State & odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  }
  // Index -1 only fills the row behind the empty list's focus rectangle.
  if (Index >= 0) DrawItem(Index, Rect, State);
  else c->FillRect(Rect);
  // Drawn after the item, so the item's own drawing cannot cover it.
  if (State & odFocused) c->DrawFocusRect(Rect);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // OnDrawItem is used only by the owner-drawn styles; lbStandard always draws the text itself.
  if (OnDrawItem && m_style != lbStandard) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  TCanvas* c = Canvas();
  c->FillRect(Rect);
  if (Index < Count()) {
    TRect r = Rect;
    // The text starts 2 px in from the left edge.
    r.Left += 2;
    DrawText(c, m_items[Index], r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

// ----------------------------------------------------------------- selection

int TCustomListBox::ItemIndex() const {
  const int n = RecCount();
  if (m_caret < 0 || m_caret >= n) return -1;
  // With multi-select the caret is the item index whatever its selection; with single select the
  // caret counts only while it is selected.
  if (m_multiSelect) return m_caret;
  return m_recs[m_caret].selected ? m_caret : -1;
}

void TCustomListBox::SetItemIndex(int Index) {
  // With no window there are no records, so nothing can be selected.
  if (!m_handleAllocated) return;
  const int n = RecCount();
  if (m_multiSelect) {
    // Multi-select only moves the caret; an index out of range leaves everything as it is.
    if (Index < 0 || Index >= n) return;
    SetCaret(Index);
  } else if (Index < 0 || Index >= n) {
    ClearSelExcept(-1);
  } else {
    ClearSelExcept(Index);
    SetSel(Index, true);
    SetCaret(Index);
    m_anchor = Index;
  }
  // Does nothing for an index out of range.
  MakeVisible(Index);
}

bool TCustomListBox::Selected(int Index) const {
  if (Index < 0 || Index >= RecCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return m_recs[Index].selected;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= RecCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (m_multiSelect) SetSel(Index, Value);
  else if (Value) SetItemIndex(Index);
  else ClearSelExcept(-1);
}

// -1 whenever multi-select is off.
int TCustomListBox::SelCount() const { return m_multiSelect ? m_selCount : -1; }

void TCustomListBox::SelectAll() {
  if (!m_multiSelect) return;
  for (int i = 0; i < static_cast<int>(m_recs.size()); ++i) SetSel(i, true);
}

void TCustomListBox::ClearSelection() {
  if (m_multiSelect) ClearSelExcept(-1);
  else SetItemIndex(-1);
}

void TCustomListBox::SetSel(int index, bool v) {
  ItemRec& r = m_recs[index];
  if (r.selected == v) return;
  r.selected = v;
  m_selCount += v ? 1 : -1;
  InvalidateItem(index);
}

void TCustomListBox::ClearSelExcept(int keep) {
  if (m_selCount == 0) return;
  // Stops once only the kept item remains selected: if keep is selected and m_selCount is 1 the
  // loop ends at once; with keep -1 it runs until the count reaches 0.
  for (int i = 0; i < static_cast<int>(m_recs.size()) && m_selCount > (keep >= 0 && m_recs[keep].selected); ++i)
    if (i != keep) SetSel(i, false);
}

void TCustomListBox::SelectRange(int a, int b, bool exclusive) {
  if (a > b) std::swap(a, b);
  // exclusive first deselects everything outside a..b; without it the range adds to the selection.
  if (exclusive)
    for (int i = 0; i < static_cast<int>(m_recs.size()); ++i)
      if ((i < a || i > b) && m_recs[i].selected) SetSel(i, false);
  for (int i = a; i <= b; ++i) SetSel(i, true);
}

void TCustomListBox::SetCaret(int index) {
  if (index == m_caret) return;
  const int old = m_caret;
  m_caret = index;
  // A caret change shows only as the focus rectangle, so without focus nothing is repainted.
  if (hasFocus()) {
    InvalidateItem(old);
    InvalidateItem(index);
  }
}

// A press (or drag) on an item, as the native list box takes it.
void TCustomListBox::ClickItem(int index, TShiftState shift) {
  if (!m_multiSelect) {
    ClearSelExcept(index);
    SetSel(index, true);
    m_anchor = index;
  } else if (!m_extendedSelect) {
    SetSel(index, !m_recs[index].selected);
    m_anchor = index;
  } else if (shift & ssShift) {
    // Shift extends from the anchor, which stays put; with Ctrl the range adds to the selection,
    // without it the range replaces it.
    if (m_anchor < 0) m_anchor = index;
    SelectRange(m_anchor, index, !(shift & ssCtrl));
  } else if (shift & ssCtrl) {
    // Ctrl toggles the clicked item and moves the anchor to it.
    SetSel(index, !m_recs[index].selected);
    m_anchor = index;
  } else {
    ClearSelExcept(index);
    SetSel(index, true);
    m_anchor = index;
  }
  SetCaret(index);
}

void TCustomListBox::DragTo(int index) {
  // A move within the same item, or off every item, changes nothing.
  if (index < 0 || index == m_caret) return;
  if (!m_multiSelect) {
    ClearSelExcept(index);
    SetSel(index, true);
    m_anchor = index;
  } else if (m_extendedSelect && m_anchor >= 0) {
    SelectRange(m_anchor, index, true);
  }
  SetCaret(index);
  MakeVisible(index);
}

bool TCustomListBox::Navigate(unsigned short key, TShiftState shift) {
  const int n = RecCount();
  if (n == 0 || !m_handleAllocated) return false;
  EnsureLayout();
  // A caret out of range, such as -1, is taken as its nearest end.
  const int c = std::clamp(m_caret, 0, n - 1);
  const bool multiColumn = m_columns > 0;
  // With single selection and nothing selected, the arrows first select the caret's item.
  const int step = !m_multiSelect && ItemIndex() < 0 ? 0 : 1;
  // Left and right move by a column's worth of rows: with 5 rows, caret 7 goes to 2 or to 12.
  const int column = multiColumn ? RowsPerColumn() : 1;
  int target = c;
  switch (key) {
    case VK_UP: target = c - step; break;
    case VK_DOWN: target = c + step; break;
    case VK_LEFT: target = c - step * column; break;
    case VK_RIGHT: target = c + step * column; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    // A caret inside the visible page below its top goes to the top. Otherwise it goes to the
    // first item of the page ending at the caret, or one item above if the caret already starts
    // that page.
    case VK_PRIOR:
      if (multiColumn) target = c - column * VisibleColumns();
      else if (c > m_top && c <= LastFullyVisible(m_top)) target = m_top;
      else target = c == FirstOfPageEndingAt(c) ? c - 1 : FirstOfPageEndingAt(c);
      break;
    // A caret above the last fully visible item goes to that item. Otherwise it goes to the end of
    // the page starting at the caret, or one item on if the caret already ends it.
    case VK_NEXT:
      if (multiColumn) target = c + column * VisibleColumns();
      else if (c >= m_top && c < LastFullyVisible(m_top)) target = LastFullyVisible(m_top);
      else target = c == LastFullyVisible(c) ? c + 1 : LastFullyVisible(c);
      break;
    case VK_SPACE:
      if (!m_multiSelect) return false;
      break;
    default: return false;
  }
  // Clamping turns moves past either end into the first or the last item.
  target = std::clamp(target, 0, n - 1);
  const bool ctrl = shift & ssCtrl, extend = shift & ssShift;
  if (!m_multiSelect) {
    ClearSelExcept(target);
    SetSel(target, true);
    m_anchor = target;
  } else if (!m_extendedSelect) {
    // Multiple selection: the keys move the caret, Space toggles its item.
    if (key == VK_SPACE) SetSel(target, !m_recs[target].selected);
  } else if (key == VK_SPACE && ctrl && !extend) {
    // Ctrl+Space toggles the caret's item and moves the anchor to it.
    SetSel(target, !m_recs[target].selected);
    m_anchor = target;
  } else if (extend) {
    // Shift with no anchor starts the range at the old caret.
    if (m_anchor < 0) m_anchor = c;
    SelectRange(m_anchor, target, !ctrl);
  } else if (!ctrl) {
    // A plain key selects only the target; Ctrl with any key but Space matches no branch and only
    // moves the caret.
    ClearSelExcept(target);
    SetSel(target, true);
    m_anchor = target;
  }
  SetCaret(target);
  MakeVisible(target);
  return true;
}

// ------------------------------------------------------------------- handlers

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    const QPointer<QWidget> alive(this);
    if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);  // OnEnter may run a dialog
    if (!alive) return;
    // Tracking starts even when the list is empty, so a later drag can select.
    m_tracking = true;
    // ItemFromPoint is used, so a click below the last item picks the last item.
    const int i = ItemFromPoint(TPoint(X, Y));
    if (i >= 0 && m_handleAllocated) {
      ClickItem(i, Shift);
      MakeVisible(i);
    }
  }
  TControlT::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (m_tracking && (Shift & ssLeft) && RecCount() > 0) {
    // The layout runs first, so m_top and the page end are current. Above or below a vertical list
    // the drag takes the item just outside the page, and DragTo's MakeVisible scrolls to it.
    EnsureLayout();
    // Beyond the top or bottom edge the list scrolls an item per move.
    if (m_columns == 0 && Y < 0) DragTo(std::max(0, m_top - 1));
    else if (m_columns == 0 && Y >= ClientHeight()) DragTo(std::min(RecCount() - 1, LastFullyVisible(m_top) + 1));
    else DragTo(ItemFromPoint(TPoint(X, Y)));
  }
  TControlT::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && m_tracking) {
    m_tracking = false;
    QPointer<QWidget> alive(this);
    // Click runs only for a non-empty list; its handler may free the list, so the alive check
    // follows it.
    if (RecCount() > 0) Click();
    if (!alive) return;
  }
  TControlT::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(unsigned short& Key, TShiftState Shift) {
  const QPointer<QWidget> alive(this);
  TControlT::KeyDown(Key, Shift);  // OnKeyDown may open a dialog in whose loop the list goes
  // A key zeroed by the handlers means they took it, so Navigate does not run.
  if (!alive || Key == 0 || !Navigate(Key, Shift)) return;
  // Tells keyPressEvent that the key was used, so the event is accepted.
  m_keyHandled = true;
  Click();
}

void TCustomListBox::mousePressEvent(QMouseEvent* e) {
  // Every button other than right and middle is taken as left.
  const TMouseButton b = e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
  if (b == mbLeft) m_state.mouseDown = true;
  const QPoint p = e->position().toPoint();
  TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
  // mouseDoubleClickEvent routes through here, so a double click's press carries ssDouble.
  if (e->type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
  e->accept();
  MouseDown(b, shift, p.x(), p.y());
}

void TCustomListBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  e->accept();
  MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TCustomListBox::mouseReleaseEvent(QMouseEvent* e) {
  const TMouseButton b = e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
  if (b == mbLeft) m_state.mouseDown = false;
  const QPoint p = e->position().toPoint();
  e->accept();
  MouseUp(b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TCustomListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click selects as a press does.
  QPointer<QWidget> alive(this);
  mousePressEvent(e);
  if (alive) DblClick();
}

void TCustomListBox::keyPressEvent(QKeyEvent* e) {
  // A key may open an editor, a menu or a dialog in whose loop the control is freed.
  QPointer<QWidget> alive(this);
  unsigned short key = VirtualKeyFromQt(e);
  // Reset before KeyDown, which sets it when Navigate used the key.
  m_keyHandled = false;
  if (key) KeyDown(key, ShiftFromQt(e->modifiers()));
  if (!alive) return;
  // A key that KeyDown zeroed after it mapped to a virtual key also counts as handled.
  bool handled = m_keyHandled || (key == 0 && VirtualKeyFromQt(e) != 0);
  // As with the framework's character messages, KeyPress follows even a
  // KeyDown that consumed its key.
  const QByteArray text = e->text().toUtf8();
  // Only single-byte text becomes a KeyPress character; text of several UTF-8 bytes gives none.
  char ch = text.size() == 1 ? text[0] : 0;
  if (ch) {
    KeyPress(ch);
    if (!alive) return;
    handled = handled || ch == 0;
  }
  // Keys nobody took go on to the parent (a dialog's Return and Escape).
  if (handled) e->accept();
  else e->ignore();
}

void TCustomListBox::focusInEvent(QFocusEvent* e) {
  // Repaints the caret's row for the focus rectangle; an empty list passes -1, which repaints the
  // whole viewport.
  InvalidateItem(RecCount() ? m_caret : -1);
  TControlT::focusInEvent(e);
}

void TCustomListBox::focusOutEvent(QFocusEvent* e) {
  // Losing focus ends a drag in progress.
  m_tracking = false;
  InvalidateItem(RecCount() ? m_caret : -1);
  TControlT::focusOutEvent(e);
}

bool TCustomListBox::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // The viewport's hint request is answered here instead of by the base class.
    ShowHintFor(static_cast<QHelpEvent*>(e));
    return true;
  }
  return TControlT::viewportEvent(e);
}

bool TCustomListBox::event(QEvent* e) {
  // Freed while Qt still delivers a hint to the viewport, the list would be
  // read by Qt once the hint handler returns: it goes once the hint is over.
  if (e->type() == QEvent::DeferredDelete && m_hintDepth > 0) {
    // Swallowed and remembered; ShowHintFor calls deleteLater again once the hint depth is back to
    // zero.
    m_deleteAfterHint = true;
    return true;
  }
  // A hint the viewport declined goes on to the list's parent, as Qt passes
  // it on from the viewport, without being asked for again here.
  if (e->type() == QEvent::ToolTip && m_hintDeclined) {
    m_hintDeclined = false;
    // Only the declined hint at the same screen position is passed on; any other goes through as
    // usual.
    if (static_cast<QHelpEvent*>(e)->globalPos() == m_declinedHintAt) {
      e->ignore();
      return true;
    }
  }
  return TControlT::event(e);
}

void TCustomListBox::ShowHintFor(QHelpEvent* e) {
  m_hintDeclined = false;
  THintInfo info;
  info.HintStr = m_state.hint;
  info.CursorPos = TPoint(e->pos().x(), e->pos().y());
  // The hint is placed 20 px below the cursor.
  info.HintPos = TPoint(e->globalPos().x(), e->globalPos().y() + 20);
  info.CursorRect = ClientRect();
  const QPointer<QWidget> alive(this);
  // Counts nested hint handling, during which deletion waits.
  ++m_hintDepth;
  const bool show = m_state.showHint && HintShow(info);
  if (!alive) {
    // A hint handler freed the list: nothing is shown.
    e->ignore();
    // The depth is not lowered: the object no longer exists.
    return;
  }
  --m_hintDepth;
  if (m_deleteAfterHint && m_hintDepth == 0) {
    // The application freed the list in a hint handler: no hint, and the
    // list goes when the event loop is back.
    m_deleteAfterHint = false;
    QToolTip::hideText();
    e->ignore();
    m_hintDeclined = true;
    m_declinedHintAt = e->globalPos();
    deleteLater();
    return;
  }
  // Empty hint text, or a HintShow returning false, hides any hint shown and declines the event so
  // it goes on to the parent.
  if (show && !info.HintStr.empty()) {
    const TRect& r = info.CursorRect;
    ShowHintAt(QPoint(info.HintPos.X, info.HintPos.Y), QString::fromStdString(info.HintStr), viewport(),
               QRect(r.Left, r.Top, r.Width(), r.Height()));
  } else {
    QToolTip::hideText();
    e->ignore();
    m_hintDeclined = true;
    m_declinedHintAt = e->globalPos();
  }
}

// -------------------------------------------------------------------- window

void TCustomListBox::RecreateWnd() {
  if (m_handleAllocated) DestroyWnd();
  CreateWnd();
}

void TCustomListBox::DestroyWnd() {
  // Read before the records go; CreateWnd restores both.
  m_saveItemIndex = ItemIndex();
  m_saveTopIndex = TopIndex();
  m_recs.clear();
  m_selCount = 0;
  m_caret = m_anchor = -1;
  m_top = 0;
  m_tracking = false;
  m_handleAllocated = false;
}

void TCustomListBox::CreateWnd() {
  if (m_handleAllocated) return;
  m_handleAllocated = true;
  ApplyScrollPolicies();
  const int n = Count();
  // One record per string, all unselected and without data.
  m_recs.assign(static_cast<size_t>(n), ItemRec{});
  m_caret = n > 0 ? 0 : -1;
  for (int i = 0; i < n; ++i) MeasureRec(i);
  // Makes SetTopIndex's EnsureLayout compute with the new records.
  m_layoutPending = true;
  // The saved top is applied before SetItemIndex, so its MakeVisible starts from it, and again
  // after, so the saved top holds even if that call scrolled.
  SetTopIndex(m_saveTopIndex);
  if (m_saveItemIndex >= 0 && m_saveItemIndex < n) SetItemIndex(m_saveItemIndex);
  SetTopIndex(m_saveTopIndex);
  m_saveItemIndex = -1;
  m_saveTopIndex = 0;
  viewport()->update();
}

void TCustomListBox::SetMultiSelect(bool v) {
  if (v == m_multiSelect) return;
  m_multiSelect = v;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool v) {
  if (v == m_extendedSelect) return;
  m_extendedSelect = v;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool v) {
  if (v == Sorted()) return;
  // The window is dropped around the sort, so the records are rebuilt in the sorted order.
  DestroyWnd();
  m_items.SetSorted(v);
  CreateWnd();
}

void TCustomListBox::SetColumns(int v) {
  v = std::max(0, v);
  if (v == m_columns) return;
  // Only a switch between zero and several columns changes which bar is in use, so only that
  // rebuilds the window.
  const bool recreate = (v == 0) != (m_columns == 0);
  m_columns = v;
  if (recreate) {
    RecreateWnd();
  } else {
    ScheduleLayout();
    viewport()->update();
  }
}

void TCustomListBox::SetItemHeight(int v) {
  // Zero and negative heights are ignored.
  if (v <= 0 || v == m_itemHeight) return;
  m_itemHeight = v;
  RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
  if (v == m_style) return;
  m_style = v;
  RecreateWnd();
}

}  // namespace paramcontrols
