#include "controls/ParamListBase.h"

#include <QCursor>
#include <algorithm>

#include "controls/ParamAccessible.h"
#include "platform/Forms.h"

namespace {

constexpr std::string_view kHref = "HREF=";
constexpr std::string_view kHrefQuoted = "HREF=\"";

// Walks the references of one upper-cased item text the way a reference
// listing counts them: at every "HREF=" while a quoted one remains; the name
// of a reference is that of the next quoted "HREF=" from there. visit(name)
// returns false to stop; the name is computed only when wanted(count) says so.
template <class Wanted, class Visit>
void ScanItemRefs(const std::string& upper, int& count, Wanted wanted, Visit visit) {
  size_t pos = 0;
  while (true) {
    const size_t quoted = upper.find(kHrefQuoted, pos);
    if (quoted == std::string::npos) return;
    std::string name;
    if (wanted(count)) {
      const size_t start = quoted + kHrefQuoted.size();
      const size_t end = upper.find('"', start);
      name = upper.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    if (!visit(count, name)) return;
    pos = upper.find(kHref, pos) + kHref.size();  // a quoted one lies ahead, so some "HREF=" does
    ++count;
  }
}

int CountOf(const std::string& upper) {
  int n = 0;
  for (size_t p = upper.find(kHref); p != std::string::npos; p = upper.find(kHref, p + kHref.size())) ++n;
  return n;
}

}  // namespace

// What assistive technology is told of a list: its items, each with its parameters.
class TParamListAccessSource : public TParamAccessSource {
 public:
  explicit TParamListAccessSource(TParamListBase* list) : m_list(list) {}
  int ItemCount() override { return m_list->Count(); }
  QString ItemText(int item) override { return MarkupReadingText(m_list->Items()->Strings(item)); }
  QRect ItemRect(int item) override {
    const TRect r = m_list->ItemRect(item);
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  int ItemAt(const QPoint& p) override { return m_list->ItemAtPos(TPoint(p.x(), p.y()), true); }
  bool ItemSelected(int item) override {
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
    return m_list->hasFocus() && m_list->ItemIndex() == item && m_list->FocusIndex() == n;
  }
  bool ParamHovered(int item, int n) override {
    return m_list->HoverItem() == item && m_list->HoverAnchorIndex() == n + 1;
  }
  void PressParam(int item, int n) override {
    m_list->SetFocusIndex(n);
    m_list->EditParam(item, m_list->GetParamItemRefs(item, n));
  }

 private:
  TParamListBase* m_list;
};

TParamListBase::TParamListBase(TComponent* AOwner, QWidget* parent) : TCustomListBox(AOwner, parent) {
  SetStyle(lbOwnerDrawVariable);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  m_cycle = std::make_unique<TParamEditCycle>(static_cast<TParamCycleHost*>(this), this);
  ParamAccessibleControlReady(this, [](QWidget* w) {
    return std::make_unique<TParamListAccessSource>(static_cast<TParamListBase*>(w));
  });
}

TParamListBase::~TParamListBase() {
  ParamAccessibleControlGone(this);
  m_cycle.reset();
  SetImages(nullptr);
}

std::string TParamListBase::Version() const {
  return VersionString(GetVersionNr());
}

void TParamListBase::SetImages(TImageList* v) {
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = v;
  if (m_images) m_images->FreeNotification(this);
}

void TParamListBase::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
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
  m_paramHint = v;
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
  if (m_measure.Canvas()->PixelsPerInchX() != logicalDpiX()) m_measure.SetPixelsPerInch(logicalDpiX());
  TCanvas* c = m_measure.Canvas();
  c->Font()->Assign(*Font());
  return c;
}

TRect TParamListBase::TextRect(int, const TRect& itemRect) const {
  TRect r = itemRect;
  r.Top += 2;
  return r;
}

THTMLDrawArgs TParamListBase::EngineArgs(Pass pass, int focusIndex, int hoverIndex, bool selected, bool blinkOn,
                                          TColor paramColor, bool wantRect) {
  const bool drawing = pass == Pass::Draw;
  const bool hovering = drawing && m_hover;
  THTMLDrawArgs a;
  a.Images = m_images;
  a.FocusIndex = focusIndex;
  a.HoverIndex = hoverIndex;
  a.RectAnchor = wantRect ? focusIndex : 0;
  a.ShadowOffset = m_shadowOffset;
  a.LineSpacing = m_lineSpacing;
  a.ItemSelected = selected;
  a.BlinkOn = blinkOn;
  a.HoverTracking = hovering;
  a.WordWrap = WrapText();
  a.ButtonDown = drawing && m_mouseDown;
  a.ParamColor = paramColor;
  a.HoverColor = hovering ? m_hoverColor : clNone;
  a.HoverFontColor = hovering ? m_hoverFontColor : clNone;
  a.ShadowColor = m_shadowColor;
  a.PictureCache = &m_pictureCache;
  a.ThemeWindow = Handle();
  return a;
}

THTMLLayoutResult TParamListBase::RunEngine(int Index, const TRect& textRect, Pass pass, int px, int py,
                                            int focusIndex, int hoverIndex, bool selected, bool blinkOn,
                                            TColor paramColor, bool wantRect) {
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
  TRect r = TextRect(Index, TRect(0, 0, ClientWidth(), 0));
  r.Bottom = r.Top + 1000;
  const THTMLLayoutResult l = RunEngine(Index, r, Pass::Measure, 0, 0, 0, -1, true, true, m_paramColor, false);
  Height = std::max(l.ExtentY + 4, ItemHeight());
}

// ------------------------------------------------------------------- paint

void TParamListBase::CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // Only the items: no default highlight, and an empty list shows no focus rectangle.
  if (Index < 0) return;
  Canvas()->Font()->Assign(*Font());
  Canvas()->Brush()->SetColor(Color());
  DrawItem(Index, Rect, State);
}

void TParamListBase::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  const bool selected = (State & odSelected) != 0;
  const bool showSel = selected && m_showSelection && m_selectionColor != clNone && m_selectionFontColor != clNone;
  const TColor back = showSel ? m_selectionColor : Color();
  const TColor anchorColour = showSel ? m_selectionFontColor : m_paramColor;
  c->Brush()->SetColor(back);
  c->Pen()->SetColor(back);
  c->Font()->SetColor(showSel ? m_selectionFontColor : Font()->Color());
  c->FillRect(Rect);
  if (Index == Count() - 1 && Rect.Bottom < ClientHeight()) {
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(Rect.Left, Rect.Bottom, Rect.Right, ClientHeight()));
    c->Brush()->SetColor(back);
  }
  DrawItemDecor(Index, Rect, State);
  c->Brush()->SetColor(back);

  const TPoint mouse = ScreenToClient(TPoint(QCursor::pos().x(), QCursor::pos().y()));
  const int hoverIndex = m_hoverItem == Index ? m_hoverAnchor : -1;
  int focusIndex = (State & odFocused) ? m_focusIndex : -1;
  const TRect text = TextRect(Index, Rect);
  const TFont font = [&] {
    TFont f;
    f.Assign(*c->Font());
    return f;
  }();
  const bool blinkOn = m_blinkDrawn < 0 ? showSel : m_blinkDrawn != 0;
  // Laid out once; a repaint with another focused anchor only changes the arguments.
  THTMLLayout layout(c, Items()->Strings(Index), text,
                     EngineArgs(Pass::Draw, focusIndex, hoverIndex, false, blinkOn, anchorColour, false));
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
  if (m_updateCount > 0) return true;
  return TCustomListBox::EraseBackground(c);
}

// ---------------------------------------------------------- item operations

std::string TParamListBase::GetItemParam(int Index, const std::string& href) {
  if (Index < 0 || Index >= Count()) throw Exception("Invalid item index");
  std::string value;
  if (!GetHREFValue(Items()->Strings(Index), href, value)) return std::string();
  return InvHTMLPrep(value);
}

void TParamListBase::WriteItem(int Index, const std::string& markup) {
  // A sorted list may move the item: the selection goes with the items.
  if (MultiSelect()) {
    const bool selected = Selected(Index);
    const int at = Items()->SetStrings(Index, markup);
    SetSelected(at, selected);
  } else {
    int itemIndex = ItemIndex();
    {
      const FollowedItem follow(this, itemIndex);
      Items()->SetStrings(Index, markup);
    }
    SetItemIndex(itemIndex < 0 ? -1 : itemIndex);
  }
}

void TParamListBase::SetItemParam(int Index, const std::string& href, const std::string& value) {
  if (Index < 0 || Index >= Count()) throw Exception("Invalid item index");
  m_hoverItem = -1;
  const std::string encoded = HTMLPrep(value);
  std::string markup = Items()->Strings(Index), old;
  if (!GetHREFValue(markup, href, old)) return;
  SetHREFValue(markup, href, encoded);
  WriteItem(Index, markup);
  ParamAccessibleValueChanged(this, Index, href);
}

std::string TParamListBase::GetParam(const std::string& href) {
  const int item = GetParamRefIndex(href);
  return item < 0 ? std::string() : GetItemParam(item, href);
}

void TParamListBase::SetParam(const std::string& href, const std::string& value) {
  const int item = GetParamRefIndex(href);
  if (item < 0) return;
  BeginUpdate();
  m_hoverItem = -1;
  std::string markup = Items()->Strings(item);
  SetHREFValue(markup, href, HTMLPrep(value));
  Items()->SetStrings(item, markup);
  EndUpdate();
}

bool TParamListBase::GetParamInfo(int Index, const std::string& href, std::string& value, std::string& cls,
                                  std::string& props, std::string& hint) {
  return ExtractParamInfo(Items()->Strings(Index), href, cls, value, props, hint);
}

int TParamListBase::GetParamRefCount() {
  int n = 0;
  for (int i = 0; i < Count(); ++i) n += CountOf(UpperCase(Items()->Strings(i)));
  return n;
}

std::string TParamListBase::GetParamRefs(int Index) {
  std::string found;
  bool done = false;
  int count = 0;
  for (int i = 0; i < Count() && !done; ++i)
    ScanItemRefs(
        UpperCase(Items()->Strings(i)), count, [&](int n) { return n == Index; },
        [&](int n, const std::string& name) {
          if (n != Index) return true;
          found = name;
          done = true;
          return false;
        });
  return found;
}

int TParamListBase::GetParamRefIndex(const std::string& href) {
  const std::string wanted = UpperCase(href);
  for (int i = 0; i < Count(); ++i) {
    int count = 0;
    bool hit = false;
    ScanItemRefs(
        UpperCase(Items()->Strings(i)), count, [](int) { return true; },
        [&](int, const std::string& name) {
          hit = name == wanted;
          return !hit;
        });
    if (hit) return i;
  }
  return -1;
}

int TParamListBase::GetParamIndex(const std::string& href) {
  // The first position whose reference (as GetParamRefs names it) matches,
  // found in one pass over the items.
  const int total = GetParamRefCount();
  int count = 0, found = -1;
  for (int i = 0; i < Count() && found < 0; ++i)
    ScanItemRefs(
        UpperCase(Items()->Strings(i)), count, [&](int n) { return n < total; },
        [&](int n, const std::string& name) {
          if (n >= total) return false;
          if (SameText(name, href)) found = n;
          return found < 0;
        });
  // Positions no listing reaches are named ''.
  if (found < 0 && href.empty() && count < total) found = count;
  return found;
}

int TParamListBase::GetParamItemRefCount(int Item) { return CountOf(UpperCase(Items()->Strings(Item))); }

std::string TParamListBase::GetParamItemRefs(int Item, int Index) {
  const std::string upper = UpperCase(Items()->Strings(Item));
  if (Index < 0) return std::string();
  std::string found;
  int count = 0;
  bool reached = false;
  ScanItemRefs(
      upper, count, [&](int n) { return n == Index; },
      [&](int n, const std::string& name) {
        if (n != Index) return true;
        found = name;
        reached = true;
        return false;
      });
  if (reached || count == 0) return found;
  // Past the last reference: the first one, focused.
  found = GetParamItemRefs(Item, 0);
  if (!found.empty()) m_focusIndex = 0;
  return found;
}

int TParamListBase::GetParamItemIndex(int Item, const std::string& href) {
  const std::string wanted = UpperCase(href);
  int count = 0, found = -1;
  ScanItemRefs(
      UpperCase(Items()->Strings(Item)), count, [](int) { return true; },
      [&](int n, const std::string& name) {
        if (name == wanted) found = n;
        return found < 0;
      });
  return found;
}

// ------------------------------------------------------------------ updates

void TParamListBase::BeginUpdate() {
  Items()->BeginUpdate();
  TCustomListBox::BeginUpdate();
  ++m_updateCount;
}

void TParamListBase::EndUpdate() {
  if (m_updateCount <= 0) return;
  Items()->EndUpdate();
  --m_updateCount;
  TCustomListBox::EndUpdate();
}

void TParamListBase::SelectAll() {
  BeginUpdate();
  const int index = ItemIndex(), top = TopIndex();
  TCustomListBox::SelectAll();
  SetItemIndex(index);
  SetTopIndex(top);
  EndUpdate();
}

void TParamListBase::ItemDeleting(int Index) {
  TCustomListBox::ItemDeleting(Index);
  // An open editor of a deleted item writes nowhere; later items move up.
  FollowItems(TStringList::TStringsEdit::Deleting, Index, -1);
  m_hoverItem = -1;  // found again by the next mouse move
  ParamAccessibleItemsChanged(this);
}

void TParamListBase::ItemsMoving(TStringList::TStringsEdit What, int Index, int Other) {
  TCustomListBox::ItemsMoving(What, Index, Other);
  m_hoverItem = -1;  // found again by the next mouse move
  ParamAccessibleItemsChanged(this);
  // The edit stays with its item.
  FollowItems(What, Index, Other);
}

void TParamListBase::ItemsClearing() {
  TCustomListBox::ItemsClearing();
  ParamAccessibleItemsChanged(this);
  FollowItems(TStringList::TStringsEdit::Clearing, -1, -1);
  m_hoverItem = -1;
}

TParamListBase::FollowedItem::FollowedItem(TParamListBase* list, int& index) : m_list(list), m_index(&index) {
  list->m_followed.push_back(m_index);
}

TParamListBase::FollowedItem::~FollowedItem() {
  if (!m_list) return;
  auto& f = m_list->m_followed;
  f.erase(std::find(f.begin(), f.end(), m_index));
}

void TParamListBase::FollowItems(TStringList::TStringsEdit What, int Index, int Other) {
  using E = TStringList::TStringsEdit;
  std::vector<int*> all{&m_editItem, &m_pressedItem};
  all.insert(all.end(), m_followed.begin(), m_followed.end());
  if (What == E::Sorting) {
    // Each followed item is found again after the sort by its text and object,
    // and among identical items by its rank (the sort keeps their order).
    m_followedBeforeSort.clear();
    for (int* i : all) {
      if (*i < 0) continue;
      if (*i >= Count()) {
        *i = kItemGone;
        continue;
      }
      m_followedBeforeSort.emplace_back(Items()->Strings(*i), Items()->Objects(*i));
      int rank = 0;
      for (int j = 0; j < *i; ++j)
        rank += Items()->Strings(j) == m_followedBeforeSort.back().first &&
                Items()->Objects(j) == m_followedBeforeSort.back().second;
      *i = rank;  // held as the rank until the sort is done
    }
    return;
  }
  if (What == E::Sorted) {
    size_t k = 0;
    for (int* i : all) {
      if (*i < 0 || k >= m_followedBeforeSort.size()) continue;
      const auto& [text, object] = m_followedBeforeSort[k++];
      int rank = *i, found = kItemGone;
      for (int j = 0; j < Count() && found == kItemGone; ++j)
        if (Items()->Strings(j) == text && Items()->Objects(j) == object && rank-- == 0) found = j;
      *i = found;
    }
    m_followedBeforeSort.clear();
    return;
  }
  for (int* p : all) {
    int& i = *p;
    if (i < 0) continue;
    switch (What) {
      case E::Inserted:
        if (i >= Index) ++i;
        break;
      case E::Deleting:
        if (i == Index) i = kItemGone;
        else if (i > Index) --i;
        break;
      case E::Clearing: i = kItemGone; break;
      case E::Exchanged:
        if (i == Index) i = Other;
        else if (i == Other) i = Index;
        break;
      case E::Moved:
        if (i == Index) i = Other;
        else if (Index < i && i <= Other) --i;
        else if (Other <= i && i < Index) ++i;
        break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------- hit test

std::string TParamListBase::IsParam(int X, int Y, bool GetFocus, int& Item, TRect& AnchorRect, TRect& ControlRect,
                                    std::string& ControlID, std::string& ControlType, std::string& ControlValue) {
  ControlID.clear();
  m_anchorCount = 0;
  int index;
  int focus = -1;
  if (GetFocus) {
    index = ItemIndex();
    focus = Item;
  } else {
    Item = -1;
    index = ItemAtPos(TPoint(X, Y), true);
  }
  if (index < 0 || index >= Count()) return std::string();
  if (!GetFocus) Item = index;
  const THTMLLayoutResult l = RunEngine(index, TextRect(index, ItemRect(index)), Pass::HitTest, X, Y, focus, -1, true,
                                        true, m_paramColor, GetFocus);
  m_anchorCount = l.AnchorCount;
  m_hoverAnchor = l.RectAnchorIndex;
  AnchorRect = l.AnchorRect;
  ControlRect = l.ControlRect;
  ControlID = l.ControlID;
  ControlType = l.ControlType;
  ControlValue = l.ControlValue;
  return l.Hit ? l.HitAnchor.value_or(std::string()) : std::string();
}

TRect TParamListBase::ItemParamRect(int Index, int n) {
  if (Index < 0 || Index >= Count()) return TRect();
  return RunEngine(Index, TextRect(Index, ItemRect(Index)), Pass::HitTest, 0, 0, n + 1, -1, true, true, m_paramColor,
                   true)
      .AnchorRect;
}

TRect TParamListBase::GetParamRect(const std::string&) {
  int item = m_focusIndex + 1;
  TRect anchor, control;
  std::string id, type, value;
  IsParam(0, 0, true, item, anchor, control, id, type, value);
  return anchor;
}

// ------------------------------------------------------------------ editing

void TParamListBase::EditParam(int Index, const std::string& href) {
  if (Index < 0) return;
  SetItemIndex(Index);
  StartParamEdit(href, Index, GetParamRect(href));
}

void TParamListBase::StartParamEdit(const std::string& href, int Index, TRect Rect) {
  if (Width() < Rect.Left) Rect = ItemRect(Index);
  if (href.empty() || Index < 0 || Index >= Count()) return;
  if (!m_cycle->FlushCommits()) return;  // the edit before this one still writes into its own item
  m_editItem = Index;
  m_focusIndex = GetParamItemIndex(Index, href);
  m_cycle->StartParamEdit(href, Rect);
}

bool TParamListBase::HostParamInfo(const std::string& href, std::string& value, std::string& cls,
                                   std::string& props, std::string& hint) {
  const int item = TargetItem();
  if (item < 0 || item >= Count()) return false;
  return GetParamInfo(item, href, value, cls, props, hint);
}

bool TParamListBase::HostRawValue(const std::string& href, std::string& value) {
  const int item = TargetItem();
  return item >= 0 && item < Count() && GetHREFValue(Items()->Strings(item), href, value);
}

std::string TParamListBase::HostGetParam(const std::string& href) {
  const int item = TargetItem();
  return item >= 0 && item < Count() ? GetItemParam(item, href) : std::string();
}

int TParamListBase::HostParamIndex(const std::string& href) {
  const int item = TargetItem();
  return item >= 0 && item < Count() ? GetParamItemIndex(item, href) : -1;
}

void TParamListBase::HostSetParam(const std::string& href, const std::string& value) {
  const int item = TargetItem();
  if (item >= 0 && item < Count()) SetItemParam(item, href, value);
}

void TParamListBase::HostCommitParam(const std::string& href, const std::string& value) {
  // Select, then changed, then the write into the edited item.
  // A handler may free the list, or move or delete the item: the write goes
  // to the edited item where it now is, or nowhere.
  const auto alive = QPointer<QWidget>(this);
  int item = TargetItem();
  if (item < 0 || item >= Count()) return;
  const std::string old = GetItemParam(item, href);
  if (OnParamSelect) OnParamSelect(this, item, href, HTMLPrep(value));
  if (!alive || (item = TargetItem()) < 0 || item >= Count()) return;
  std::string v = value;
  if (old != v && OnParamChanged) OnParamChanged(this, item, href, old, v);
  if (!alive || (item = TargetItem()) < 0 || item >= Count()) return;
  SetItemParam(item, href, v);
}

std::string TParamListBase::HostNextParam() {
  if (ItemIndex() < 0) return std::string();
  const std::string current = GetParamItemRefs(ItemIndex(), m_focusIndex);
  const int n = GetParamIndex(current);
  const std::string next = GetParamRefs(n < GetParamRefCount() - 1 ? n + 1 : 0);
  if (next.empty()) return next;
  const int item = GetParamRefIndex(next);
  SetItemIndex(item);
  m_editItem = item;
  m_focusIndex = GetParamItemIndex(item, next);
  return next;
}

bool TParamListBase::HostParamClick(const std::string& href, std::string&) {
  // The list raises the click with the value as stored and writes a changed
  // one at once; the cycle has nothing left to write.
  int item = TargetItem();
  std::string stored;
  if (item >= 0 && item < Count()) GetHREFValue(Items()->Strings(item), href, stored);
  std::string v = stored;
  const auto alive = QPointer<QWidget>(this);
  OnParamClick(this, item, href, v);
  if (!alive || v == stored || (item = TargetItem()) < 0 || item >= Count()) return true;
  if (OnParamChanged) OnParamChanged(this, item, href, stored, v);
  if (!alive || (item = TargetItem()) < 0 || item >= Count()) return true;
  SetItemParam(item, href, v);
  // The hover rectangle follows the new text.
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  int at = -1;
  TRect anchor, control;
  std::string id, type, value;
  IsParam(p.x(), p.y(), false, at, anchor, control, id, type, value);
  m_hoverRect = anchor;
  return true;
}

void TParamListBase::HostParamEditStart(const std::string& href, std::string& value) {
  const auto alive = QPointer<QWidget>(this);
  if (OnParamPrepare) OnParamPrepare(this, ItemIndex(), href, value);
  if (alive && OnParamEditStart) OnParamEditStart(this, ItemIndex(), href, value);
}

void TParamListBase::HostParamEditDone(const std::string& href, std::string& value) {
  if (OnParamEditDone) OnParamEditDone(this, ItemIndex(), href, value);
}

bool TParamListBase::HostParamQuery(const std::string& href, std::string& value) {
  if (!OnParamQuery) return false;
  OnParamQuery(this, ItemIndex(), href, value);
  return true;
}

void TParamListBase::HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) {
  if (OnParamPopup) OnParamPopup(this, TargetItem(), href, values, doPopup);
}

void TParamListBase::HostParamList(const std::string& href, TStringList* values, bool& doPopup) {
  if (OnParamList) OnParamList(this, TargetItem(), href, values, doPopup);
}

void TParamListBase::HostParamSelect(const std::string& href, const std::string& value) {
  if (OnParamSelect) OnParamSelect(this, TargetItem(), href, value);
}

void TParamListBase::HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) {
  if (OnParamChanged) OnParamChanged(this, TargetItem(), href, oldValue, newValue);
}

bool TParamListBase::HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                                         const TRect& editRect) {
  if (!OnParamCustomEdit) return false;
  OnParamCustomEdit(this, ItemIndex(), href, value, props, editRect);
  return true;
}

// -------------------------------------------------------------------- mouse

void TParamListBase::InvalidateHover() {
  if (m_hover) InvalidateRect(m_hoverRect, true);
}

void TParamListBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  int item = -1;
  TRect anchor, control;
  std::string id, type, value;
  const std::string href = IsParam(X, Y, false, item, anchor, control, id, type, value);
  const auto alive = QPointer<QWidget>(this);
  // Handlers below may change the items: the press stays with its item.
  const FollowedItem follow(this, item);
  if (href.empty() || href == "ctrl") {
    TCustomListBox::MouseDown(Button, Shift, X, Y);  // selection, focus, OnMouseDown
    if (!alive) return;
    if (item >= 0 && href.empty()) ItemClicked(Button, item, X, Y);
    if (!alive) return;  // a check-click handler may free the list
  }
  m_mouseDown = true;
  if (!id.empty() && item >= 0) {
    InvalidateRect(control, true);
    m_pressedControlRect = control;
    m_pressedItem = item;
    m_pressedControlId = id;
  } else {
    m_pressedControlRect = TRect(-1, -1, -1, -1);
    m_pressedItem = -1;
    m_pressedControlId.clear();
  }
  if (!href.empty() && href != "ctrl" && (Button == mbLeft || EditOnAnyButton())) {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);  // OnEnter may run a dialog
    if (!alive || item < 0) return;
    SetItemIndex(item);
    StartParamEdit(href, item, anchor);
  }
}

void TParamListBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::MouseUp(Button, Shift, X, Y);
  if (!alive) return;
  m_mouseDown = false;
  int item = -1;
  TRect anchor, control;
  std::string id, type, value;
  IsParam(X, Y, false, item, anchor, control, id, type, value);
  // As a button: only a release over the widget that took the press, in the
  // same item (rows may have moved under the pointer meanwhile).
  const bool released = !id.empty() && item >= 0 && item == m_pressedItem && id == m_pressedControlId;
  m_pressedItem = -1;
  m_pressedControlId.clear();
  if (released) {
    if (UpperCase(type) == "CHECK") {
      BeginUpdate();
      std::string markup = Items()->Strings(item);
      SetControlValue(markup, id, UpperCase(value) == "TRUE" ? "FALSE" : "TRUE");
      Items()->SetStrings(item, markup);
      EndUpdate();
    }
    if (OnControlClick) OnControlClick(this, X, Y, item, id, type, value);
    if (!alive) return;
  }
  if (m_pressedControlRect.Left != -1) InvalidateRect(m_pressedControlRect, true);
  m_pressedControlRect = TRect(-1, -1, -1, -1);
}

void TParamListBase::MouseMove(TShiftState Shift, int X, int Y) {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::MouseMove(Shift, X, Y);
  if (!alive || m_editing) return;
  int item = -1;
  TRect anchor, control;
  std::string id, type, value;
  const std::string found = IsParam(X, Y, false, item, anchor, control, id, type, value);
  const std::string href = found == "ctrl" ? std::string() : found;
  if (href.empty() && m_hoverItem != -1 && m_hover) {
    InvalidateHover();
    m_hoverItem = -1;
  }
  if (id.empty() && !m_hotControlId.empty()) {
    InvalidateRect(m_hotControlRect, true);
    m_hotControlId.clear();
  }
  if (!id.empty() && id != m_hotControlId) {
    InvalidateRect(control, true);
    m_hotControlId = id;
    m_hotControlRect = control;
  }
  if (!href.empty()) {
    if (m_hover && (item != m_hoverItem || anchor != m_hoverRect)) InvalidateHover();
    m_hoverItem = item;
    if (href != m_lastEntered) {
      if (OnParamEnter) OnParamEnter(this, item, href, GetItemParam(item, href));
      if (!alive) return;
      Application->CancelHint();
    }
    if (Cursor() != crHandPoint) {
      m_savedCursor = Cursor();
      m_savedCursorSet = true;
      SetCursor(crHandPoint);
    }
    m_hoverRect = anchor;
    InvalidateHover();
    m_lastEntered = href;
  } else if (Cursor() == crHandPoint && !m_lastEntered.empty()) {
    const std::string last = m_lastEntered;
    m_lastEntered.clear();
    if (OnParamExit) OnParamExit(this, item, last, GetParam(last));
    if (!alive) return;
    Application->CancelHint();
    SetCursor(m_savedCursorSet ? m_savedCursor : crDefault);
    InvalidateHover();
  }
}

void TParamListBase::MouseLeave() {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::MouseLeave();
  if (!alive) return;
  if (m_hover && m_hoverAnchor != -1) InvalidateHover();
  m_hoverAnchor = -1;
  m_hoverItem = -1;
  if (!m_lastEntered.empty()) {
    const std::string last = m_lastEntered;
    m_lastEntered.clear();
    if (Cursor() == crHandPoint) SetCursor(m_savedCursorSet ? m_savedCursor : crDefault);
    if (OnParamExit) OnParamExit(this, -1, last, GetParam(last));
  }
}

void TParamListBase::DoExit() {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::DoExit();  // OnExit may run a dialog in whose loop the list goes
  if (!alive) return;
  if (m_savedCursorSet && Cursor() != m_savedCursor) SetCursor(m_savedCursor);
}

// ----------------------------------------------------------------- keyboard

bool TParamListBase::WantSpecialKey(unsigned short Key) {
  return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN || Key == VK_RETURN ||
         TCustomListBox::WantSpecialKey(Key);
}

void TParamListBase::KeyDown(unsigned short& Key, TShiftState Shift) {
  const int index = ItemIndex();
  if ((Key == VK_LEFT || Key == VK_RIGHT) && index >= 0 && index < Count()) {
    const TRect r = ItemRect(index);
    int item = -1;
    TRect anchor, control;
    std::string id, type, value;
    IsParam(r.Left + 2, r.Top + 2, false, item, anchor, control, id, type, value);
    if (m_anchorCount > 1) {
      if (Key == VK_LEFT)
        m_focusIndex = m_focusIndex <= 0 ? m_anchorCount - 1 : m_focusIndex - 1;
      else
        m_focusIndex = m_focusIndex < m_anchorCount - 1 ? m_focusIndex + 1 : 0;
      Key = 0;
      InvalidateRect(r, true);
      ParamAccessibleFocusMoved(this, index, m_focusIndex);
    }
  }
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::KeyDown(Key, Shift);
  if (!alive) return;
  if (Key == VK_F2 && m_focusIndex != -1 && ItemIndex() >= 0 && ItemIndex() < Count())
    EditParam(ItemIndex(), GetParamItemRefs(ItemIndex(), m_focusIndex));
}

void TParamListBase::KeyPress(char& Key) {
  const auto alive = QPointer<QWidget>(this);
  TCustomListBox::KeyPress(Key);
  if (!alive) return;
  const int index = ItemIndex();
  if (Key == '\r' && m_focusIndex != -1 && index >= 0 && index < Count() && GetParamItemRefCount(index) > 0)
    EditParam(index, GetParamItemRefs(index, m_focusIndex));
}

// -------------------------------------------------------------------- hints

bool TParamListBase::HintShow(THintInfo& info) {
  if (!m_paramHint || m_editing) return TCustomListBox::HintShow(info);
  int item = -1;
  TRect anchor, control;
  std::string id, type, value;
  const std::string found = IsParam(info.CursorPos.X, info.CursorPos.Y, false, item, anchor, control, id, type, value);
  std::string text;
  if (!found.empty() && found != "ctrl") {
    std::string v, cls, props, hint;
    GetParamInfo(item, found, v, cls, props, hint);
    text = hint.empty() ? found : hint;
  }
  const TPoint screen = ClientToScreen(info.CursorPos);
  bool show = true;
  const auto alive = QPointer<QWidget>(this);
  if (!id.empty() && ControlHints()) {
    text.clear();
    info.HintPos = TPoint(screen.X + 10, screen.Y - 10);
    if (OnControlHint) OnControlHint(this, id, text, show);
    if (!alive) return false;  // nothing to show for a list that is gone
    info.HintStr = text;
    info.CursorRect = control;
    return show;
  }
  if (text.empty()) return TCustomListBox::HintShow(info);
  info.HintPos = TPoint(screen.X + 10, screen.Y - 10);
  std::string hintValue = text;
  ParamHintShow(item, text, hintValue, show);
  if (!alive) return false;
  info.HintStr = hintValue;
  info.CursorRect = anchor;
  return show;
}
