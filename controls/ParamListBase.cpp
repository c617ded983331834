/*
 * Implements the shared markup list control, in which each item is a markup string that a layout
 * engine measures, paints and hit-tests, and whose parameters are edited in place. Hover, keys,
 * hints and the edit cycle are handed to a TParamInteraction core, which reaches the list through
 * the nested Host adapter; assistive technology reaches it through TParamListAccessSource. The
 * item operations read and rewrite item strings through Items(). Structural edits (insert, delete,
 * move, sort, clear) run FollowItems, so the core's item indexes and every FollowedItem index keep
 * pointing at their items. Most input handlers run the list box's own handling first and the core
 * after it, but only while a QPointer shows the widget still exists.
 */
#include "controls/ParamListBase.h"

#include <QCursor>
#include <algorithm>

#include "controls/ParamAccessible.h"
#include "controls/ParamDispatch.h"
#include "controls/ParamInteraction.h"
#include "platform/Forms.h"

using namespace paramcontrols;

// What assistive technology is told of a list: its items, each with its parameters.
class TParamListAccessSource : public TParamAccessSource {
 public:
  // Every query reads the list's current state and nothing is cached, so the answers follow edits
  // at once.
  explicit TParamListAccessSource(TParamListBase* list) : m_list(list) {}
  int ItemCount() override { return m_list->Count(); }
  QString ItemText(int item) override { return MarkupReadingText(m_list->Items()->Strings(item)); }
  QRect ItemRect(int item) override {
    const TRect r = m_list->ItemRect(item);
    // TRect holds edges while QRect holds origin and size: for example, TRect(10, 20, 110, 40)
    // becomes QRect(10, 20, 100, 20).
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  int ItemAt(const QPoint& p) override { return m_list->ItemAtPos(TPoint(p.x(), p.y()), true); }
  bool ItemSelected(int item) override {
    // In a multi-select list each item carries its own selected flag; otherwise only the item at
    // ItemIndex counts as selected.
    return m_list->MultiSelect() ? m_list->Selected(item) : m_list->ItemIndex() == item;
  }
  Qt::CheckState ItemCheckState(int item, bool& checkable) override {
    return m_list->AccessibleCheckState(item, checkable);
  }
  bool ItemEnabled(int item) override { return m_list->AccessibleItemEnabled(item); }
  std::string ItemMarkup(int item) override { return m_list->Items()->Strings(item); }
  int ParamCount(int item) override { return m_list->GetParamItemRefCount(item); }
  std::string ParamHref(int item, int n) override { return m_list->GetParamItemRefs(item, n); }
  bool ParamInfo(int item, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    return m_list->GetParamInfo(item, href, value, cls, props, hint);
  }
  QRect ParamRect(int item, int n) override {
    const TRect r = m_list->ItemParamRect(item, n);
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  bool ParamFocused(int item, int n) override {
    // A parameter is focused only when the list has keyboard focus, its item is the current one
    // and its 0-based index equals the single list-wide focus index.
    return m_list->hasFocus() && m_list->ItemIndex() == item && m_list->FocusIndex() == n;
  }
  bool ParamHovered(int item, int n) override {
    // HoverAnchorIndex is 1-based while n is 0-based: the second parameter (n = 1) is hovered when
    // HoverAnchorIndex is 2.
    return m_list->HoverItem() == item && m_list->HoverAnchorIndex() == n + 1;
  }
  void PressParam(int item, int n) override {
    // The focus index is set first because EditParam places the editor over the rectangle of the
    // focused anchor, which is then parameter n.
    m_list->SetFocusIndex(n);
    m_list->EditParam(item, m_list->GetParamItemRefs(item, n));
  }

 private:
  TParamListBase* m_list;
};

// A list's addressing: items by index, each laid out in its text rectangle.
class TParamListBase::Host : public TParamControlHost<TParamListBase> {
 public:
  explicit Host(TParamListBase* list) : TParamControlHost(list, list->viewport()), m_list(list) {}
  TParamItem ItemAt(const TPoint& p) override { return m_list->ItemAtPos(p, true); }
  bool ItemExists(TParamItem item) override { return item >= 0 && item < m_list->Count(); }
  std::string ItemMarkup(TParamItem item) override { return m_list->Items()->Strings(Index(item)); }
  bool WriteItemMarkup(TParamItem item, const std::string& markup) override {
    m_list->WriteItem(Index(item), markup);
    return true;
  }
  THTMLLayoutResult LayoutItem(TParamItem item, const TPoint& p, int rectAnchor) override {
    const int i = Index(item);
    // A positive rectAnchor is passed as the focus index with wantRect set, so the engine records
    // that anchor's rectangle; otherwise the focus is -1 and no rectangle is asked for.
    return m_list->RunEngine(i, m_list->TextRect(i, m_list->ItemRect(i)), Pass::HitTest, p.X, p.Y,
                             rectAnchor > 0 ? rectAnchor : -1, -1, true, true, m_list->m_paramColor, rectAnchor > 0);
  }
  TRect ItemRect(TParamItem item) override { return m_list->ItemRect(Index(item)); }
  TParamItem CurrentItem() override { return m_list->ItemIndex(); }
  void SelectItem(TParamItem item, bool) override { m_list->SetItemIndex(Index(item)); }
  // The core walks items in index order; past the last item it gets kNoParamItem.
  TParamItem NextItem(TParamItem item) override { return item + 1 < m_list->Count() ? item + 1 : kNoParamItem; }
  int AccessIndex(TParamItem item) override { return Index(item); }
  bool Raise(TParamEvent& e) override { return m_list->RaiseEvent(e); }

 private:
  static int Index(TParamItem item) { return static_cast<int>(item); }
  TParamListBase* m_list;
};

// The dispatcher takes the item as an int, so the event's TParamItem is narrowed.
bool TParamListBase::RaiseEvent(TParamEvent& e) { return RaiseParamEvent(this, static_cast<int>(e.item), e); }

TParamListBase::TParamListBase(TComponent* AOwner, QWidget* parent)
    : TParamListBase(AOwner, parent, TParamControlKind::ListBox) {}

TParamListBase::TParamListBase(TComponent* AOwner, QWidget* parent, TParamControlKind kind)
    : TCustomListBox(AOwner, parent) {
  // The Host the core owns points back at this list, so the core must be released before the
  // list's members it reads are gone.
  m_core = std::make_unique<TParamInteraction>(std::make_unique<Host>(this), kind, m_options, this);
  // Variable owner draw makes the list box ask MeasureItem for each item's height, so wrapped or
  // multi-line markup gets rows of its own height.
  SetStyle(lbOwnerDrawVariable);
  setMouseTracking(true);
  // Tracking on both the list and its viewport delivers moves with no button pressed, which hover
  // needs.
  viewport()->setMouseTracking(true);
  // The factory builds the accessibility source on demand, as a view over this list.
  ParamAccessibleControlReady(this, [](QWidget* w) {
    return std::make_unique<TParamListAccessSource>(static_cast<TParamListBase*>(w));
  });
}

TParamListBase::~TParamListBase() {
  // Deregistering first means no assistive query reaches the list while its core is torn down;
  // SetImages(nullptr) then removes the free notification from the image list.
  ParamAccessibleControlGone(this);
  m_core.reset();
  SetImages(nullptr);
}

std::string TParamListBase::Version() const {
  return VersionString(GetVersionNr());
}

void TParamListBase::SetImages(TImageList* v) {
  // The free notification moves from the old image list to the new one, so that Notification can
  // clear m_images when that list is freed.
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = v;
  if (m_images) m_images->FreeNotification(this);
}

void TParamListBase::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  // Only the removal of the current image list matters here; the repaint drops pictures that came
  // from it.
  if (Operation == opRemove && AComponent == m_images) {
    m_images = nullptr;
    Invalidate();
  }
}

void TParamListBase::SetParamColor(TColor v) {
  if (v == m_paramColor) return;
  m_paramColor = v;
  Invalidate();
}

void TParamListBase::SetParamHint(bool v) {
  m_options.paramHint = v;
  // Hints need ShowHint, so turning ParamHint on also turns ShowHint on; turning it off leaves
  // ShowHint as it is.
  if (v && !ShowHint()) SetShowHint(true);
}

void TParamListBase::SetSelectionColor(TColor v) {
  if (v == m_selectionColor) return;
  m_selectionColor = v;
  Invalidate();
}

void TParamListBase::SetSelectionFontColor(TColor v) {
  if (v == m_selectionFontColor) return;
  m_selectionFontColor = v;
  Invalidate();
}

// ------------------------------------------------------------------ engine

TCanvas* TParamListBase::MeasureCanvas() {
  // The off-screen bitmap follows the widget's DPI, so that measured extents match what paint
  // produces.
  if (m_measure.Canvas()->PixelsPerInchX() != logicalDpiX()) m_measure.SetPixelsPerInch(logicalDpiX());
  TCanvas* c = m_measure.Canvas();
  // The font is copied on every call, so a measure always uses the list's current font.
  c->Font()->Assign(*Font());
  return c;
}

TRect TParamListBase::TextRect(int, const TRect& itemRect) const {
  TRect r = itemRect;
  // Every item's text starts 2 pixels below its row's top; the item index is not consulted here,
  // but an override may use it.
  r.Top += 2;
  return r;
}

THTMLDrawArgs TParamListBase::EngineArgs(Pass pass, int focusIndex, int hoverIndex, bool selected, bool blinkOn,
                                          TColor paramColor, bool wantRect) {
  const bool drawing = pass == Pass::Draw;
  // Hover colours apply only to a paint with hover on; measuring and hit tests get clNone.
  const bool hovering = drawing && m_options.hover;
  THTMLDrawArgs a;
  a.Images = m_images;
  a.FocusIndex = focusIndex;
  a.HoverIndex = hoverIndex;
  // With wantRect the engine records the rectangle of anchor number focusIndex; a RectAnchor of 0
  // asks for none.
  a.RectAnchor = wantRect ? focusIndex : 0;
  a.ShadowOffset = m_shadowOffset;
  a.LineSpacing = m_options.lineSpacing;
  a.ItemSelected = selected;
  a.BlinkOn = blinkOn;
  a.HoverTracking = hovering;
  a.WordWrap = WrapText();
  a.ButtonDown = drawing && m_core->MouseIsDown();
  a.ParamColor = paramColor;
  a.HoverColor = hovering ? m_hoverColor : clNone;
  a.HoverFontColor = hovering ? m_hoverFontColor : clNone;
  a.ShadowColor = m_shadowColor;
  a.PictureCache = &m_pictureCache;
  a.ThemeWindow = Handle();
  a.RightToLeft = layoutDirection() == Qt::RightToLeft;
  return a;
}

THTMLLayoutResult TParamListBase::RunEngine(int Index, const TRect& textRect, Pass pass, int px, int py,
                                            int focusIndex, int hoverIndex, bool selected, bool blinkOn,
                                            TColor paramColor, bool wantRect) {
  // Painting draws on the list's canvas; measuring and hit tests lay out on the off-screen canvas,
  // so nothing reaches the screen.
  TCanvas* c = pass == Pass::Draw ? Canvas() : MeasureCanvas();
  const THTMLLayout layout(c, Items()->Strings(Index), textRect,
                           EngineArgs(pass, focusIndex, hoverIndex, selected, blinkOn, paramColor, wantRect));
  const TPoint point(px, py);
  switch (pass) {
    case Pass::Measure: return layout.Measure(point);
    case Pass::HitTest: return layout.HitTest(point);
    case Pass::Draw: break;
  }
  return layout.Draw(point);
}

void TParamListBase::MeasureItem(int Index, int& Height) {
  // The layout gets the full client width and a height of 1000 pixels to grow into.
  TRect r = TextRect(Index, TRect(0, 0, ClientWidth(), 0));
  r.Bottom = r.Top + 1000;
  const THTMLLayoutResult l = RunEngine(Index, r, Pass::Measure, 0, 0, 0, -1, true, true, m_paramColor, false);
  // The item's height is its extent plus 4: an extent of 30 gives 34, while an extent of 8 gives
  // 12 and is raised to an ItemHeight of 16.
  Height = std::max(l.ExtentY + 4, ItemHeight());
}

// ------------------------------------------------------------------- paint

void TParamListBase::CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // Only the items: no default highlight, and an empty list shows no focus rectangle.
  if (Index < 0) return;
  // The font and brush are reset before each item, so one item's colours do not carry over to the
  // next.
  Canvas()->Font()->Assign(*Font());
  Canvas()->Brush()->SetColor(Color());
  DrawItem(Index, Rect, State);
}

void TParamListBase::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  const bool selected = (State & odSelected) != 0;
  // The selection colours are used only with ShowSelection on and both selection colours set;
  // otherwise a selected item paints like any other.
  const bool showSel = selected && m_showSelection && m_selectionColor != clNone && m_selectionFontColor != clNone;
  const TColor back = showSel ? m_selectionColor : Color();
  const TColor anchorColour = showSel ? m_selectionFontColor : m_paramColor;
  c->Brush()->SetColor(back);
  c->Pen()->SetColor(back);
  c->Font()->SetColor(showSel ? m_selectionFontColor : Font()->Color());
  c->FillRect(Rect);
  // The last row also fills the space below it, down to the client bottom, in the list's colour,
  // with the row brush restored afterwards.
  if (Index == Count() - 1 && Rect.Bottom < ClientHeight()) {
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(Rect.Left, Rect.Bottom, Rect.Right, ClientHeight()));
    c->Brush()->SetColor(back);
  }
  DrawItemDecor(Index, Rect, State);
  // DrawItemDecor may change the brush, so the row background is set again before the text.
  c->Brush()->SetColor(back);

  // The engine needs the mouse position in client coordinates to show the hover.
  const TPoint mouse = ScreenToClient(TPoint(QCursor::pos().x(), QCursor::pos().y()));
  // Hover applies only in the hovered item, and the focused parameter only in the focused item.
  const int hoverIndex = m_core->HoverItem() == Index ? m_core->HoverIndex() : -1;
  int focusIndex = (State & odFocused) ? m_core->FocusParam() : -1;
  const TRect text = TextRect(Index, Rect);
  // The font is taken as set up for this row, so that a second paint can start from the same font.
  const TFont font = [&] {
    TFont f;
    f.Assign(*c->Font());
    return f;
  }();
  // When not blinking (-1), blink text shows only on a shown selection; otherwise a non-zero phase
  // shows it.
  const bool blinkOn = m_blinkDrawn < 0 ? showSel : m_blinkDrawn != 0;
  // Laid out once; a repaint with another focused anchor only changes the arguments.
  THTMLLayout layout(c, Items()->Strings(Index), text,
                     EngineArgs(Pass::Draw, focusIndex, hoverIndex, false, blinkOn, anchorColour, false));
  // For example, a stored focus of 5 in an item with 3 anchors repaints the text with anchor 2
  // focused; an item without anchors is not repainted.
  const int anchors = layout.Draw(mouse).AnchorCount;
  if (focusIndex >= anchors && anchors > 0) {
    // The stored focus index stays; this paint shows the last anchor focused.
    focusIndex = anchors - 1;
    c->Brush()->SetColor(back);
    c->FillRect(text);
    c->Font()->Assign(font);
    layout.Args.FocusIndex = focusIndex;
    layout.Draw(mouse);
  }
  // The focus rectangle is drawn only when ShowSelection is on.
  if ((State & odFocused) && m_showSelection) {
    // On the selection the frame takes the selection's text colour: inverted
    // dots can come out as light or as dark as the selection itself.
    if (showSel)
      c->DrawFocusRect(Rect, m_selectionFontColor);
    else
      c->DrawFocusRect(Rect);
  }
}

bool TParamListBase::EraseBackground(TCanvas* c) {
  // Inside BeginUpdate/EndUpdate the erase is reported as handled without painting, so bulk
  // changes do not flash.
  if (m_updateCount > 0) return true;
  return TCustomListBox::EraseBackground(c);
}

// ---------------------------------------------------------- item operations

std::string TParamListBase::GetItemParam(int Index, const std::string& href) {
  // Unlike GetParam, an explicit index outside 0..Count-1 throws instead of returning an empty
  // value.
  if (Index < 0 || Index >= Count()) throw Exception("Invalid item index");
  std::string value;
  // A stored value is entity-encoded, and InvHTMLPrep undoes the HTMLPrep that SetParam applies.
  if (!GetHREFValue(Items()->Strings(Index), href, value)) return std::string();
  return InvHTMLPrep(value);
}

void TParamListBase::WriteItem(int Index, const std::string& markup) {
  // A sorted list may move the item: the selection goes with the items.
  if (MultiSelect()) {
    // SetStrings returns the item's position after the write, which in a sorted list may differ,
    // and the selected flag is set again there.
    const bool selected = Selected(Index);
    const int at = Items()->SetStrings(Index, markup);
    SetSelected(at, selected);
  } else {
    // In a single-select list, the FollowedItem keeps itemIndex on the selected item while it
    // moves; for example, item 3 that sorts to the top reads 0.
    int itemIndex = ItemIndex();
    {
      const FollowedItem follow(this, itemIndex);
      Items()->SetStrings(Index, markup);
    }
    // A deleted selection reads kItemGone (-2), and this maps it to -1, meaning none.
    SetItemIndex(itemIndex < 0 ? -1 : itemIndex);
  }
}

void TParamListBase::SetItemParam(int Index, const std::string& href, const std::string& value) {
  if (Index < 0 || Index >= Count()) throw Exception("Invalid item index");
  // The hover is dropped because the rewritten markup is laid out anew; the next mouse move finds
  // it again.
  m_core->SetHoverItem(kNoParamItem);
  m_core->WriteParam(Index, href, value);
}

std::string TParamListBase::GetParam(const std::string& href) {
  const int item = GetParamRefIndex(href);
  return item < 0 ? std::string() : GetItemParam(item, href);
}

void TParamListBase::SetParam(const std::string& href, const std::string& value) {
  const int item = GetParamRefIndex(href);
  if (item < 0) return;
  // The write goes straight to Items()->SetStrings, with no WriteItem, inside one update, so it
  // repaints once at EndUpdate.
  BeginUpdate();
  m_core->SetHoverItem(kNoParamItem);
  std::string markup = Items()->Strings(item);
  SetHREFValue(markup, href, HTMLPrep(value));
  Items()->SetStrings(item, markup);
  EndUpdate();
}

bool TParamListBase::GetParamInfo(int Index, const std::string& href, std::string& value, std::string& cls,
                                  std::string& props, std::string& hint) {
  // ExtractParamInfo takes the class before the value, the reverse of this method's order.
  return ExtractParamInfo(Items()->Strings(Index), href, cls, value, props, hint);
}

// A list names its references as TParamRefs::listNames reads them.

int TParamListBase::GetParamRefCount() {
  int n = 0;
  // The count sums the references of every item, in item order.
  for (int i = 0; i < Count(); ++i) n += ParamRefsOf(Items()->Strings(i)).count;
  return n;
}

std::string TParamListBase::GetParamRefs(int Index) {
  if (Index < 0) return std::string();
  // Index is reduced item by item: with items naming 2 and 3 references, Index 3 passes the first
  // item as 1 and returns the second item's names[1].
  for (int i = 0; i < Count(); ++i) {
    const std::vector<std::string> names = ParamRefsOf(Items()->Strings(i)).listNames;
    if (Index < static_cast<int>(names.size())) return names[static_cast<size_t>(Index)];
    Index -= static_cast<int>(names.size());
  }
  return std::string();
}

int TParamListBase::GetParamRefIndex(const std::string& href) {
  // The first item whose own list names href wins; case is ignored through GetParamItemIndex.
  for (int i = 0; i < Count(); ++i)
    if (GetParamItemIndex(i, href) >= 0) return i;
  return -1;
}

int TParamListBase::GetParamIndex(const std::string& href) {
  // The first position whose reference (as GetParamRefs names it) matches.
  int count = 0;
  // SameText compares without case. If no listed name matches, count ends as the number of listed
  // names, and an empty href then gets that position if GetParamRefCount counts more references
  // than are listed: for example 4 listed and 5 counted gives 4.
  for (int i = 0; i < Count(); ++i) {
    const std::vector<std::string> names = ParamRefsOf(Items()->Strings(i)).listNames;
    for (const std::string& name : names) {
      if (SameText(name, href)) return count;
      ++count;
    }
  }
  // Positions no listing reaches are named ''.
  return href.empty() && count < GetParamRefCount() ? count : -1;
}

int TParamListBase::GetParamItemRefCount(int Item) { return ParamRefsOf(Items()->Strings(Item)).count; }

std::string TParamListBase::GetParamItemRefs(int Item, int Index) {
  if (Index < 0) return std::string();
  const std::vector<std::string> names = ParamRefsOf(Items()->Strings(Item)).listNames;
  if (Index < static_cast<int>(names.size())) return names[static_cast<size_t>(Index)];
  // An item without references gives '' for every index.
  if (names.empty()) return std::string();
  // Past the last reference: the first one, focused.
  m_core->SetFocusParam(0);
  // Past the last reference the answer wraps to the first one and, as a side effect, the core's
  // focus parameter is reset to 0.
  return names.front();
}

int TParamListBase::GetParamItemIndex(int Item, const std::string& href) {
  // Listed names are upper case, so href is upper-cased and then compared exactly.
  const std::string wanted = UpperCase(href);
  const std::vector<std::string> names = ParamRefsOf(Items()->Strings(Item)).listNames;
  for (size_t n = 0; n < names.size(); ++n)
    if (names[n] == wanted) return static_cast<int>(n);
  return -1;
}

// ------------------------------------------------------------------ updates

void TParamListBase::BeginUpdate() {
  // Calls nest: m_updateCount counts depth for EraseBackground, and EndUpdate ignores calls that
  // have no matching BeginUpdate.
  Items()->BeginUpdate();
  TCustomListBox::BeginUpdate();
  ++m_updateCount;
}

void TParamListBase::EndUpdate() {
  if (m_updateCount <= 0) return;
  // The unwinding runs in reverse order, with the base list box ending its update last.
  Items()->EndUpdate();
  --m_updateCount;
  TCustomListBox::EndUpdate();
}

void TParamListBase::SelectAll() {
  BeginUpdate();
  // Selecting all can move the item index and scroll the list, so both are saved and put back
  // within one update.
  const int index = ItemIndex(), top = TopIndex();
  TCustomListBox::SelectAll();
  SetItemIndex(index);
  SetTopIndex(top);
  EndUpdate();
}

void TParamListBase::ItemDeleting(int Index) {
  // FollowItems runs while the item still exists: indexes equal to Index become kItemGone and
  // later ones drop by one.
  TCustomListBox::ItemDeleting(Index);
  // An open editor of a deleted item writes nowhere; later items move up.
  FollowItems(TStringList::TStringsEdit::Deleting, Index, -1);
  // Clearing the hover keeps the core from pointing at a row that shifts.
  m_core->SetHoverItem(kNoParamItem);  // found again by the next mouse move
  ParamAccessibleItemsChanged(this);
}

void TParamListBase::ItemsMoving(TStringList::TStringsEdit What, int Index, int Other) {
  TCustomListBox::ItemsMoving(What, Index, Other);
  m_core->SetHoverItem(kNoParamItem);  // found again by the next mouse move
  ParamAccessibleItemsChanged(this);
  // The edit stays with its item.
  FollowItems(What, Index, Other);
}

void TParamListBase::ItemsClearing() {
  TCustomListBox::ItemsClearing();
  ParamAccessibleItemsChanged(this);
  // Clearing sets every followed index to kItemGone.
  FollowItems(TStringList::TStringsEdit::Clearing, -1, -1);
  m_core->SetHoverItem(kNoParamItem);
}

// The caller's variable is registered by address and written through until the destructor
// unregisters it, so it must outlive this guard.
TParamListBase::FollowedItem::FollowedItem(TParamListBase* list, int& index) : m_list(list), m_index(&index) {
  list->m_followed.push_back(m_index);
}

TParamListBase::FollowedItem::~FollowedItem() {
  // The QPointer is null if the list was destroyed while this guard lived, and then there is
  // nothing left to unregister.
  if (!m_list) return;
  auto& f = m_list->m_followed;
  f.erase(std::find(f.begin(), f.end(), m_index));
}

void TParamListBase::FollowItems(TStringList::TStringsEdit What, int Index, int Other) {
  using E = TStringList::TStringsEdit;
  // Every index that follows its item: the core's and the followed ones, in one order.
  std::vector<TParamItem> all;
  // The core's indexes come first and the followed ones after them; the write-back at the end
  // walks them in the same order.
  const std::vector<TParamItem*> core = m_core->ItemRefs();
  for (TParamItem* i : core) all.push_back(*i);
  for (int* i : m_followed) all.push_back(*i);
  if (What == E::Sorting) {
    // Each followed item is found again after the sort by its text and object,
    // and among identical items by its rank (the sort keeps their order).
    m_followedBeforeSort.clear();
    // Negative indexes are skipped, and indexes past the end become kItemGone; both are negative
    // again in the Sorted pass, so k pairs each rank with its saved text and object.
    for (TParamItem& i : all) {
      if (i < 0) continue;
      if (i >= Count()) {
        i = kItemGone;
        continue;
      }
      m_followedBeforeSort.emplace_back(Items()->Strings(static_cast<int>(i)), Items()->Objects(static_cast<int>(i)));
      // The rank counts identical earlier items: in "a", "b", "a", "a", index 3 gets rank 2.
      int rank = 0;
      for (int j = 0; j < i; ++j)
        rank += Items()->Strings(j) == m_followedBeforeSort.back().first &&
                Items()->Objects(j) == m_followedBeforeSort.back().second;
      i = rank;  // held as the rank until the sort is done
    }
  } else if (What == E::Sorted) {
    size_t k = 0;
    for (TParamItem& i : all) {
      if (i < 0 || k >= m_followedBeforeSort.size()) continue;
      const auto& [text, object] = m_followedBeforeSort[k++];
      TParamItem rank = i, found = kItemGone;
      // The rank counts down over identical items, so rank 2 stops at the third match; with no
      // match left the index reads kItemGone.
      for (int j = 0; j < Count() && found == kItemGone; ++j)
        if (Items()->Strings(j) == text && Items()->Objects(j) == object && rank-- == 0) found = j;
      i = found;
    }
    m_followedBeforeSort.clear();
  } else {
    for (TParamItem& i : all) {
      if (i < 0) continue;
      switch (What) {
        case E::Inserted:
          // An insert at Index moves indexes at or after it down one row.
          if (i >= Index) ++i;
          break;
        case E::Deleting:
          // Deleting the followed item marks it gone; later rows move up one.
          if (i == Index) i = kItemGone;
          else if (i > Index) --i;
          break;
        case E::Clearing: i = kItemGone; break;
        case E::Exchanged:
          if (i == Index) i = Other;
          else if (i == Other) i = Index;
          break;
        case E::Moved:
          // Moving 2 to 5 sends item 2 to 5 and shifts items 3..5 to 2..4; a move upward shifts
          // the rows between down one.
          if (i == Index) i = Other;
          else if (Index < i && i <= Other) --i;
          else if (Other <= i && i < Index) ++i;
          break;
        default: break;
      }
    }
  }
  size_t k = 0;
  for (TParamItem* i : core) *i = all[k++];
  for (int* i : m_followed) *i = static_cast<int>(all[k++]);
}

// ---------------------------------------------------------------- hit test

std::string TParamListBase::IsParam(int X, int Y, bool GetFocus, int& Item, TRect& AnchorRect, TRect& ControlRect,
                                    std::string& ControlID, std::string& ControlType, std::string& ControlValue) {
  // In focus mode the item is the selected one and Item is the 1-based anchor wanted, whose
  // rectangle is recorded; otherwise Item receives the item under the point.
  ControlID.clear();
  int index;
  int focus = -1;
  if (GetFocus) {
    index = ItemIndex();
    focus = Item;
  } else {
    Item = -1;
    index = ItemAtPos(TPoint(X, Y), true);
  }
  // Off any item, only ControlID and, in point mode, Item have been reset.
  if (index < 0 || index >= Count()) return std::string();
  if (!GetFocus) Item = index;
  const THTMLLayoutResult l = RunEngine(index, TextRect(index, ItemRect(index)), Pass::HitTest, X, Y, focus, -1, true,
                                        true, m_paramColor, GetFocus);
  AnchorRect = l.AnchorRect;
  ControlRect = l.ControlRect;
  ControlID = l.ControlID;
  ControlType = l.ControlType;
  ControlValue = l.ControlValue;
  // Only a hit returns the anchor's href; the rectangles and the control fields are copied either
  // way.
  return l.Hit ? l.HitAnchor.value_or(std::string()) : std::string();
}

TRect TParamListBase::ItemParamRect(int Index, int n) {
  if (Index < 0 || Index >= Count()) return TRect();
  // The engine numbers anchors from 1, so the 0-based n is passed as n + 1.
  return RunEngine(Index, TextRect(Index, ItemRect(Index)), Pass::HitTest, 0, 0, n + 1, -1, true, true, m_paramColor,
                   true)
      .AnchorRect;
}

TRect TParamListBase::GetParamRect(const std::string&) {
  // The core's 0-based focus parameter becomes IsParam's 1-based anchor: focus 0 asks for anchor
  // 1.
  int item = m_core->FocusParam() + 1;
  TRect anchor, control;
  std::string id, type, value;
  IsParam(0, 0, true, item, anchor, control, id, type, value);
  return anchor;
}

// ------------------------------------------------------------------ editing

void TParamListBase::EditParam(int Index, const std::string& href) {
  if (Index < 0) return;
  // The item is selected first because GetParamRect measures the focused anchor in the selected
  // item.
  SetItemIndex(Index);
  StartParamEdit(href, Index, GetParamRect(href));
}

void TParamListBase::StartParamEdit(const std::string& href, int Index, TRect Rect) {
  // A rectangle starting beyond the control's width is replaced by the whole item's rectangle.
  if (Width() < Rect.Left) Rect = ItemRect(Index);
  if (href.empty() || Index < 0 || Index >= Count()) return;
  m_core->StartParamEdit(Index, href, Rect);
}

bool TParamListBase::Editing() const { return m_core->Editing(); }
int TParamListBase::FocusIndex() const { return m_core->FocusParam(); }
void TParamListBase::SetFocusIndex(int v) { m_core->SetFocusParam(v); }
int TParamListBase::HoverItem() const { return static_cast<int>(m_core->HoverItem()); }
int TParamListBase::HoverAnchorIndex() const { return m_core->HoverIndex(); }
int TParamListBase::EditedItem() const { return static_cast<int>(m_core->EditedItem()); }
TParamEditCycle* TParamListBase::EditCycle() const { return m_core->Cycle(); }

// -------------------------------------------------------------------- mouse

void TParamListBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The list box's own handling is handed to the core as a fallback; alive guards ItemClicked in
  // case an OnMouseDown handler destroys the list.
  m_core->MouseDown(Button, TPoint(X, Y), [&] {
    const auto alive = QPointer<QWidget>(this);
    TCustomListBox::MouseDown(Button, Shift, X, Y);  // selection, focus, OnMouseDown
    const int item = ItemAtPos(TPoint(X, Y), true);
    if (alive && item >= 0) ItemClicked(Button, item, X, Y);
  });
}

void TParamListBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const auto alive = QPointer<QWidget>(this);
  // If an event handler destroys the widget, the QPointer turns null and the core is not called.
  TCustomListBox::MouseUp(Button, Shift, X, Y);
  if (alive) m_core->MouseUp(Button, TPoint(X, Y));
}

void TParamListBase::MouseMove(TShiftState Shift, int X, int Y) {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::MouseMove(Shift, X, Y);
  if (alive) m_core->MouseMove(TPoint(X, Y));
}

void TParamListBase::MouseLeave() {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::MouseLeave();
  if (alive) m_core->MouseLeave();
}

void TParamListBase::DoExit() {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::DoExit();  // OnExit may run a dialog in whose loop the list goes
  if (alive) m_core->FocusLost();
}

// ----------------------------------------------------------------- keyboard

bool TParamListBase::WantSpecialKey(unsigned short Key) {
  // These keys are claimed by the list so that they move the parameter focus or open an editor
  // rather than move the widget focus.
  return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN || Key == VK_RETURN ||
         TCustomListBox::WantSpecialKey(Key);
}

void TParamListBase::KeyDown(unsigned short& Key, TShiftState Shift) {
  // The core sees the key before the list box; Key is passed by reference, so what it leaves there
  // is what the list box and KeyDownAfter see.
  m_core->KeyDownBefore(Key);
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::KeyDown(Key, Shift);
  if (alive) m_core->KeyDownAfter(Key);
}

void TParamListBase::KeyPress(char& Key) {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::KeyPress(Key);
  if (alive) m_core->KeyPress(Key);
}

// -------------------------------------------------------------------- hints

bool TParamListBase::HintShow(THintInfo& info) {
  // The list box's own HintShow is passed to the core as a fallback it can call.
  return m_core->HintShow(info, [&] { return TCustomListBox::HintShow(info); });
}
