/*
 * A check list box whose items each carry a check state, an enabled flag, an indent and a comment
 * flag. These live in a wrapper object stored as the item's data. GetWrapper creates a wrapper
 * only on the first write, and m_wrapperCount counts them so scans can stop early. Getters read a
 * missing wrapper as unchecked, enabled, indent 0 and no comment. DestroyWnd saves the states with
 * each item's text and object, and CreateWnd finds the items again to restore them. Clicks and the
 * space key cycle the state. Sorting and duplicate removal move or keep each item's state with it.
 */
#include "controls/paramchklist.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QStyle>
#include <unordered_map>
#include <unordered_set>

#include "controls/ParamDispatch.h"
#include "controls/ParamInteraction.h"
#include "themes/ParXPVS.h"

using namespace paramcontrols;

namespace {

// The size of the platform's check box image, measured once.
struct CheckMetrics {
  int width = 13, height = 13;
};

const CheckMetrics& Metrics() {
  // The lambda runs once, on the first call, so later style changes do not alter the size.
  static const CheckMetrics m = [] {
    CheckMetrics r;
    // Without a QApplication no style can be asked, and the 13 by 13 default stays.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      const QStyle* style = QApplication::style();
      // Each side is at least 8 pixels.
      r.width = std::max(8, style->pixelMetric(QStyle::PM_IndicatorWidth));
      r.height = std::max(8, style->pixelMetric(QStyle::PM_IndicatorHeight));
    }
    return r;
  }();
  return m;
}

// The least contrast with the row at which a flat box's outline shows.
constexpr double kOutlineContrast = 1.5;

// Themed check box states: normal and disabled, unchecked, checked and mixed.
constexpr int kThemeState[3][2] = {{1, 4}, {5, 8}, {9, 12}};

}  // namespace

TParamCheckList::TParamCheckList(TComponent* AOwner, QWidget* parent)
    : TParamListBase(AOwner, parent, TParamControlKind::CheckList) {
  SetStyle(lbOwnerDrawFixed);
}

TParamCheckList::~TParamCheckList() { FreeAllWrappers(); }

// ------------------------------------------------------------ properties

void TParamCheckList::SetFlat(bool v) {
  if (v == m_flat) return;
  m_flat = v;
  Invalidate();
}

void TParamCheckList::SetWordWrap(bool v) {
  if (v == m_wordWrap) return;
  m_wordWrap = v;
  Invalidate();
}

void TParamCheckList::SetImages(TImageList* v) {
  TParamListBase::SetImages(v);
  Invalidate();
}

// ------------------------------------------------------------ data objects

TParamCheckListDataWrapper* TParamCheckList::ExtractWrapper(int Index) const {
  // Null while the item has no stored state.
  return static_cast<TParamCheckListDataWrapper*>(InternalGetItemData(Index));
}

// Wrappers are created only on a write, so a list that is never changed holds none.
TParamCheckListDataWrapper* TParamCheckList::GetWrapper(int Index) {
  TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  if (!w) {
    w = new TParamCheckListDataWrapper;
    InternalSetItemData(Index, w);
    ++m_wrapperCount;
  }
  return w;
}

void TParamCheckList::FreeWrapper(int Index) {
  if (TParamCheckListDataWrapper* w = ExtractWrapper(Index)) {
    // The item data is cleared before the delete, so the item never points at a freed wrapper.
    InternalSetItemData(Index, nullptr);
    delete w;
    --m_wrapperCount;
  }
}

void TParamCheckList::FreeAllWrappers() {
  if (!HandleAllocated() || m_wrapperCount == 0) return;
  // The scan ends once the count reaches zero, not necessarily at the last item.
  for (int i = 0; i < Count() && m_wrapperCount > 0; ++i) FreeWrapper(i);
}

void TParamCheckList::ItemDeleting(int Index) {
  // Freed before the base removes the item, while Index still names it.
  FreeWrapper(Index);
  TParamListBase::ItemDeleting(Index);
}

void TParamCheckList::ItemsClearing() {
  FreeAllWrappers();
  TParamListBase::ItemsClearing();
}

void TParamCheckList::DestroyWnd() {
  // The window keeps no item state: each item's state is saved with its text
  // and object, to find the item again once the window is back.
  m_savedStates.clear();
  // Only items that have a wrapper are saved, each with its index at that moment.
  if (HandleAllocated() && m_wrapperCount > 0) {
    for (int i = 0; i < Count(); ++i)
      if (const TParamCheckListDataWrapper* w = ExtractWrapper(i))
        m_savedStates.push_back({i, {Items()->Strings(i), Items()->Objects(i), *w}});
    FreeAllWrappers();
  }
  TParamListBase::DestroyWnd();
}

void TParamCheckList::CreateWnd() {
  TParamListBase::CreateWnd();
  if (m_savedStates.empty()) return;
  auto same = [&](int i, const SavedItem& s) { return Items()->Strings(i) == s.text && Items()->Objects(i) == s.object; };
  // Where the items were re-ordered meanwhile (Sorted), by text and object.
  std::unordered_multimap<std::string, int> byText;
  std::unordered_set<int> taken;
  for (const SavedState& s : m_savedStates) {
    // The old index is tried first. If another item now stands there, the item is searched for by
    // its text.
    int at = s.index < Count() && same(s.index, s.item) ? s.index : -1;
    if (at < 0) {
      // The text map is built only when the first saved item has moved, and it is built once.
      if (byText.empty())
        for (int i = Count() - 1; i >= 0; --i) byText.emplace(Items()->Strings(i), i);
      const auto range = byText.equal_range(s.item.text);
      for (auto it = range.first; it != range.second; ++it)
        if (same(it->second, s.item) && !taken.count(it->second) && (at < 0 || it->second < at)) at = it->second;
    }
    // An item that no longer exists loses its saved state.
    if (at < 0) continue;
    taken.insert(at);
    *GetWrapper(at) = s.item.state;
  }
  m_savedStates.clear();
}

// -------------------------------------------------------------- item state

bool TParamCheckList::GetChecked(int Index) const {
  const TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  // A comment item never counts as checked, even when its state is cbChecked.
  return w && w->state == cbChecked && !w->comment;
}

void TParamCheckList::SetChecked(int Index, bool Value) {
  // Compares against GetChecked. A grayed item given false stays grayed, because GetChecked
  // already gives false.
  if (Value == GetChecked(Index)) return;
  GetWrapper(Index)->state = Value ? cbChecked : cbUnchecked;
  RepaintCheck(Index);
}

TCheckBoxState TParamCheckList::GetState(int Index) const {
  const TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  return w ? w->state : cbUnchecked;
}

void TParamCheckList::SetState(int Index, TCheckBoxState Value) {
  // Creates a wrapper even when the value equals the default.
  TParamCheckListDataWrapper* w = GetWrapper(Index);
  if (w->state == Value) return;
  w->state = Value;
  RepaintCheck(Index);
}

bool TParamCheckList::GetItemEnabled(int Index) const {
  const TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  return !w || !w->disabled;
}

void TParamCheckList::SetItemEnabled(int Index, bool Value) {
  TParamCheckListDataWrapper* w = GetWrapper(Index);
  if (w->disabled == !Value) return;
  // Stored inverted, so a fresh wrapper reads as enabled.
  w->disabled = !Value;
  RepaintCheck(Index);
}

int TParamCheckList::GetIndent(int Index) const {
  const TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  return w ? w->indent : 0;
}

void TParamCheckList::SetIndent(int Index, int Value) {
  TParamCheckListDataWrapper* w = GetWrapper(Index);
  if (w->indent == Value) return;
  w->indent = Value;
  // The whole item is repainted because the indent moves its text as well as its box.
  RepaintItem(Index);
}

bool TParamCheckList::GetComment(int Index) const {
  const TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  return w && w->comment;
}

void TParamCheckList::SetComment(int Index, bool Value) {
  TParamCheckListDataWrapper* w = GetWrapper(Index);
  if (w->comment == Value) return;
  w->comment = Value;
  RepaintItem(Index);
}

// The box size plus 2 pixels. A 13-pixel box gives a 15-pixel column.
int TParamCheckList::GetCheckWidth() { return Metrics().width + 2; }

int TParamCheckList::GetItemIndent(int Index) const {
  const TParamCheckListDataWrapper* w = ExtractWrapper(Index);
  if (!w) return GetCheckWidth();
  // For example, with a 15-pixel column, indent 2 gives 45 pixels. A comment item has no indent,
  // and an item without a wrapper gets one column.
  return w->comment ? 0 : (w->indent + 1) * GetCheckWidth();
}

int TParamCheckList::GetSelectCount() const {
  int n = 0;
  // With no wrappers nothing is checked, so the scan is skipped.
  if (m_wrapperCount > 0)
    for (int i = 0; i < Count(); ++i) n += GetChecked(i);
  return n;
}

std::string TParamCheckList::GetSelected(int Index) const {
  int n = 0;
  if (m_wrapperCount > 0)
    for (int i = 0; i < Count(); ++i)
      if (GetChecked(i) && n++ == Index) return Items()->Strings(i);
  return std::string();
}

// ------------------------------------------------------------------ clicks

void TParamCheckList::ToggleClickCheck(int Index) {
  if (Index < 0 || Index >= Count() || !GetItemEnabled(Index)) return;
  // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it, the state
  // flips between unchecked and checked.
  switch (GetState(Index)) {
    case cbUnchecked: SetState(Index, m_allowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(Index, cbUnchecked); break;
    case cbGrayed: SetState(Index, cbChecked); break;
  }
  // The event fires after the new state is set.
  ClickCheck();
}

void TParamCheckList::ClickCheck() {
  if (OnCheckClick) OnCheckClick(this);
}

void TParamCheckList::ItemClicked(TMouseButton Button, int Index, int X, int /*Y*/) {
  // Only inside the item's own check column.
  if (Button != mbLeft || !GetItemEnabled(Index) || GetComment(Index)) return;
  // Measured from the item's leading edge: the right one in a right-to-left list.
  const TRect item = ItemRect(Index);
  const int x = layoutDirection() == Qt::RightToLeft ? item.Right - 1 - X : X - item.Left;
  // The click must fall strictly inside the item's own column. With indent 1 and a 15-pixel
  // column, that means 15 < x < 30.
  if (GetIndent(Index) * GetCheckWidth() < x && x < GetItemIndent(Index)) ToggleClickCheck(Index);
}

void TParamCheckList::KeyPress(char& Key) {
  if (Key == ' ') {
    // A handler may destroy the list. The QPointer then reads null, and the base is not called on
    // a freed object.
    const auto alive = QPointer<QWidget>(this);
    ToggleClickCheck(ItemIndex());
    if (!alive) return;
  }
  TParamListBase::KeyPress(Key);
}

// ---------------------------------------------------------------- painting

TRect TParamCheckList::TextRect(int Index, const TRect& itemRect) const {
  TRect r = itemRect;
  // The indent and the check box lead: on the right in a right-to-left list.
  if (layoutDirection() == Qt::RightToLeft)
    r.Right -= GetItemIndent(Index);
  else
    r.Left += GetItemIndent(Index);
  // The text starts 2 pixels below the item's top.
  r.Top += 2;
  return r;
}

void TParamCheckList::DrawItemDecor(int Index, const TRect& itemRect, TOwnerDrawState) {
  if (Index < 0 || Index >= Count()) return;
  const bool enabled = Enabled() && GetItemEnabled(Index);
  if (!GetComment(Index)) {
    // The box's column ends where the text begins.
    const TRect text = TextRect(Index, itemRect);
    // In a right-to-left list the box starts at the text's right edge. Otherwise it ends at the
    // text's left edge.
    const int left = layoutDirection() == Qt::RightToLeft ? text.Right : text.Left - GetCheckWidth();
    DrawCheck(TRect(left, itemRect.Top, left + GetCheckWidth(), itemRect.Bottom), GetState(Index), enabled);
  }
  // Set after the box is drawn, for the text that follows.
  if (!enabled) Canvas()->Font()->SetColor(clGrayText);
}

void TParamCheckList::DrawCheck(const TRect& rect, TCheckBoxState state, bool enabled) {
  TCanvas* c = Canvas();
  const CheckMetrics& m = Metrics();
  // Centred; the vertical centring uses the width too (the box is square).
  const int left = rect.Left + (rect.Width() - m.width) / 2, top = rect.Top + (rect.Height() - m.width) / 2;
  const TRect box(left, top, left + m.width, top + m.height);
  unsigned flags = state == cbChecked ? unsigned(DFCS_CHECKED)
                   : state == cbGrayed ? unsigned(DFCS_CHECKED | DFCS_BUTTON3STATE)
                                       : 0u;
  if (!enabled) flags |= DFCS_INACTIVE;
  const bool hadClip = c->HasClip();
  const TRect oldClip = hadClip ? c->ClipRect() : TRect();
  // The clip leaves out 2 pixels on each side, so only the inside of the box is drawn. The outline
  // is added afterwards.
  if (m_flat) {
    TRect inner = box;
    InflateRect(inner, -2, -2);
    c->SetClipRect(inner);
  }
  bool drawn = false;
  // The themed box is used only when the theme functions exist and a theme opens. Otherwise the
  // classic frame control is drawn.
  if (IsWinXP && IsThemeActive && IsThemeActive() && OpenThemeData) {
    if (HTHEME theme = OpenThemeData(Handle(), u"button")) {
      // The row is chosen by the state and the column by enabled (0) or disabled (1).
      DrawThemeBackground(theme, c->Handle(), BP_CHECKBOX, kThemeState[state][enabled ? 0 : 1], &box, nullptr);
      CloseThemeData(theme);
      drawn = true;
    }
  }
  if (!drawn) DrawFrameControl(c->Handle(), box, DFC_BUTTON, flags);
  if (m_flat) {
    // The clip is put back exactly as it was, including having none.
    if (hadClip) c->SetClipRect(oldClip);
    else c->RemoveClip();
    const TBrushStyle brushStyle = c->Brush()->Style();
    const TColor brushColor = c->Brush()->Color(), penColor = c->Pen()->Color();
    // The button shadow, unless it hardly shows on the row (a dark palette's
    // shadow on its dark base): then halfway between the text and the row.
    const QColor row = ToQColor(brushColor), shadow = ToQColor(clBtnShadow), text = ToQColor(c->Font()->Color());
    TColor outlineColor = clBtnShadow;
    if (ContrastRatio(shadow.rgb(), row.rgb()) < kOutlineContrast)
      outlineColor = RGB((text.red() + row.red()) / 2, (text.green() + row.green()) / 2, (text.blue() + row.blue()) / 2);
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(outlineColor);
    TRect outline = box;
    InflateRect(outline, -1, -1);
    c->Rectangle(outline);
    // Brush and pen are restored so the item's text is drawn as before.
    c->Brush()->SetStyle(brushStyle);
    c->Brush()->SetColor(brushColor);
    c->Pen()->SetColor(penColor);
  }
}

// ---------------------------------------------------------------- sorting

void TParamCheckList::QuickSortItems(int L, int R) {
  L = std::max(L, 0);
  R = std::min(R, Count() - 1);
  // A range of fewer than two items is left alone. This includes SortComment on the last item,
  // where L would be Count.
  if (R - L < 1) return;
  BeginUpdate();
  // Exchanges move each item's string, object and state together.
  auto sort = [this](auto& self, int lo, int hi) -> void {
    int i = lo, j = hi;
    // The pivot is copied, because exchanges move the strings it was read from.
    const std::string pivot = Items()->Strings((lo + hi) / 2);
    do {
      while (Items()->Strings(i).compare(pivot) < 0) ++i;
      while (Items()->Strings(j).compare(pivot) > 0) --j;
      if (i <= j) {
        if (i != j) Items()->Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) self(self, lo, j);
    if (i < hi) self(self, i, hi);
  };
  sort(sort, L, R);
  EndUpdate();
}

void TParamCheckList::SortComment(int Index) {
  if (Count() == 0) return;
  // Sorts the items after the comment at Index, up to the next comment. With comments at 0 and 4,
  // SortComment(0) sorts items 1 to 3.
  int end = Index + 1;
  while (end < Count() && !GetComment(end)) ++end;
  QuickSortItems(Index + 1, end - 1);
}

void TParamCheckList::SortAllComments() {
  if (Count() == 0) return;
  BeginUpdate();
  int start = 0;
  // When i equals Count, the final group is closed. With one comment at 2, items 0 to 1 are
  // sorted, then items 3 to the end.
  for (int i = 0; i <= Count(); ++i)
    if (i == Count() || GetComment(i)) {
      QuickSortItems(start, i - 1);
      start = i + 1;
    }
  EndUpdate();
}

// ------------------------------------------------------------- duplicates

void TParamCheckList::SetDuplicates(bool v) {
  if (v == m_duplicates) return;
  m_duplicates = v;
  BeginUpdate();
  if (!v) {
    // Only the duplicates removed in this pass are kept.
    m_removedDuplicates.clear();
    std::unordered_set<std::string> seen;
    for (int i = 0; i < Count();) {
      // Compared without letter case, and the first occurrence stays. "Abc" after "ABC" is
      // removed.
      if (seen.insert(UpperCase(Items()->Strings(i))).second) {
        ++i;
        continue;
      }
      const TParamCheckListDataWrapper* w = ExtractWrapper(i);
      m_removedDuplicates.push_back({Items()->Strings(i), Items()->Objects(i), w ? *w : TParamCheckListDataWrapper{}});
      // i is not advanced, because the next item moves into place i.
      Items()->Delete(i);
    }
  } else {
    // Back at the end, with everything they had.
    for (const SavedItem& s : m_removedDuplicates) {
      const int before = Count();
      const int at = Items()->AddObject(s.text, s.object);
      // The state is applied only if the count grew, that is, only if the item was really added.
      if (Count() > before) *GetWrapper(at) = s.state;
    }
  }
  EndUpdate();
}

// ------------------------------------------------------------- parameters

std::string TParamCheckList::GetParam(const std::string& href) {
  const int item = GetParamRefIndex(href);
  std::string value;
  // The value stays empty when no item holds href.
  if (item >= 0) GetHREFValue(Items()->Strings(item), href, value);
  return value;
}

void TParamCheckList::SetParam(const std::string& href, const std::string& value) {
  const int item = GetParamRefIndex(href);
  if (item < 0) return;
  std::string markup = Items()->Strings(item);
  SetHREFValue(markup, href, value);
  Core()->SetHoverIndex(-1);
  // A replaced string keeps the item's state.
  BeginUpdate();
  Items()->SetStrings(item, markup);
  EndUpdate();
}

// An href that is not found passes -1 as the index.
void TParamCheckList::EditParam(const std::string& href) { EditParam(GetParamRefIndex(href), href); }

bool TParamCheckList::RaiseEvent(TParamEvent& e) { return RaiseParamEvent(this, static_cast<int>(e.item), e); }

Qt::CheckState TParamCheckList::AccessibleCheckState(int Index, bool& checkable) const {
  // A comment item reports no check box.
  checkable = !GetComment(Index);
  if (!checkable) return Qt::Unchecked;
  switch (GetState(Index)) {
    case cbChecked: return Qt::Checked;
    case cbGrayed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

// Both the control and the item must be enabled.
bool TParamCheckList::AccessibleItemEnabled(int Index) const { return isEnabled() && GetItemEnabled(Index); }
