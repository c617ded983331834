/*
 * Tests the owner-drawn list box against live Qt widgets, driving it with real mouse, key, wheel
 * and paint events. The fixture builds a variable-height list whose subclass measures each item by
 * its count of '|'-separated lines and logs what its hooks receive. Each test edits items, clicks,
 * types, scrolls or repaints, then checks strings, selection, top index, item rectangles, scroll
 * bars, the hook log or rendered pixels. The helpers recompute the expected layout on their own
 * from the same line rule, so HeightOf and MeasuringList::MeasureItem must stay in step. SetUp
 * ends with no focus on the list and an empty log, so every test starts from that state.
 */
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

#include "TestSupport.h"
#include "platform/ListBox.h"

using namespace paramcontrols;

namespace {

// Text height of the font the lists use, measured as the list measures.
int LineHeight() {
  // A one-pixel bitmap is enough to get a canvas to measure on; the font name and size must match
  // what SetUp gives the list, or the expected heights drift from the measured ones.
  TBitmap b(1, 1);
  b.Canvas()->Font()->SetName("DejaVu Sans");
  b.Canvas()->Font()->SetSize(10);
  // Uses the same sample string as MeasureItem, so both sides get the same line height.
  return b.Canvas()->TextHeight("Wg");
}

// An item "a|b|c" is three lines high, as a markup item of three lines would be.
int LinesOf(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '|')); }
// Same formula as MeasuringList::MeasureItem: lines times text height plus 4. For example, with a
// text height of 16, "b|b" gives 2 * 16 + 4 = 36.
int HeightOf(const std::string& s) { return LinesOf(s) * LineHeight() + 4; }

// A list box that measures its items by their lines and records what its hooks see.
class MeasuringList : public TCustomListBox {
 public:
  using TCustomListBox::TCustomListBox;

  // MeasureItem calls since the last reset; tests zero it just before the step whose cost they
  // check.
  int measures = 0;
  std::vector<std::pair<int, TOwnerDrawState>> drawn;  // DrawItem calls
  std::vector<std::pair<int, TOwnerDrawState>> painted;  // CNDrawItem calls, also for index -1
  // Hook calls in order as short strings; tests compare the whole vector, so any extra or missing
  // entry fails them.
  std::vector<std::string> log;
  // EraseBackground calls since the last reset.
  int erases = 0;
  // Returned from every EraseBackground call; it stays false unless a test sets it.
  bool skipErase = false;
  bool eatArrows = false;  // consume Left/Right before the list sees them
  // What DestroyWnd found in the data slots, handed back by CreateWnd.
  std::vector<void*> savedSlots;
  // Filled by every DestroyWnd and, unlike savedSlots, not cleared by CreateWnd, so a test can
  // still see what the destroy found.
  std::vector<void*> slotsAtDestroy;

  // Exposes the protected per-item data slot. The recreation test shows that it is kept apart from
  // Items()->Objects.
  void* Slot(int i) const { return InternalGetItemData(i); }
  void SetSlot(int i, void* p) { InternalSetItemData(i, p); }

 protected:
  // The check asserts that the incoming Height is ItemHeight. The result uses the list's own
  // canvas, so it equals HeightOf only while the list font matches LineHeight's.
  void MeasureItem(int Index, int& Height) override {
    ++measures;
    EXPECT_EQ(Height, ItemHeight()) << "a measure starts from the default height";
    Height = LinesOf(Items()->Strings(Index)) * Canvas()->TextHeight("Wg") + 4;
  }
  // Records the call, then delegates so the default drawing still happens.
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override {
    drawn.emplace_back(Index, State);
    TCustomListBox::DrawItem(Index, Rect, State);
  }
  // Recorded even for index -1, which is the call an empty focused list makes for its focus
  // rectangle; DrawItem is not reached for that case.
  void CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override {
    painted.emplace_back(Index, State);
    TCustomListBox::CNDrawItem(Index, Rect, State);
  }
  // Counts the call and returns skipErase, which is false by default.
  bool EraseBackground(TCanvas*) override {
    ++erases;
    return skipErase;
  }
  // Logs ItemIndex on both sides of the base handling, which shows whether the selection moves
  // inside the base MouseDown.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    log.push_back("down before " + std::to_string(ItemIndex()));
    TCustomListBox::MouseDown(Button, Shift, X, Y);
    log.push_back("down after " + std::to_string(ItemIndex()));
  }
  // Logs after the base call, so "up" follows anything the base release handling does.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomListBox::MouseUp(Button, Shift, X, Y);
    log.push_back("up");
  }
  // A zeroed key reaches the base handler as 0, which lets a test check that the list ignores it.
  // The log holds the key after handling and the resulting index, e.g. "keydown 40 -> 2" for Down,
  // VK_DOWN being 40.
  void KeyDown(unsigned short& Key, TShiftState Shift) override {
    if (eatArrows && (Key == VK_LEFT || Key == VK_RIGHT)) Key = 0;
    TCustomListBox::KeyDown(Key, Shift);
    log.push_back("keydown " + std::to_string(Key) + " -> " + std::to_string(ItemIndex()));
  }
  // Logs the character before the base handling sees it.
  void KeyPress(char& Key) override {
    log.push_back(std::string("keypress ") + Key);
    TCustomListBox::KeyPress(Key);
  }
  void MouseLeave() override {
    log.push_back("leave");
    TCustomListBox::MouseLeave();
  }
  void DoEnter() override {
    log.push_back("enter");
    TCustomListBox::DoEnter();
  }
  void DoExit() override {
    log.push_back("exit");
    TCustomListBox::DoExit();
  }
  // Only logs and does not call the base; Strings(Index) is read while the item still exists.
  void ItemDeleting(int Index) override { log.push_back("deleting " + Items()->Strings(Index)); }
  // Logs Count at the time of the call, which shows the items are still in place when the subclass
  // hears of the clear.
  void ItemsClearing() override { log.push_back("clearing " + std::to_string(Count())); }
  // Copies each item's slot before the base destroys the window, and keeps a copy for CreateWnd to
  // write back.
  void DestroyWnd() override {
    log.push_back("destroy");
    slotsAtDestroy.clear();
    for (int i = 0; i < Count(); ++i) slotsAtDestroy.push_back(Slot(i));
    savedSlots = slotsAtDestroy;
    TCustomListBox::DestroyWnd();
  }
  // After the base creates the window, it restores the saved slots to as many items as both sides
  // have. It then drops them, so a later CreateWnd without a DestroyWnd restores nothing.
  void CreateWnd() override {
    TCustomListBox::CreateWnd();
    log.push_back("create");
    for (int i = 0; i < Count() && i < static_cast<int>(savedSlots.size()); ++i) SetSlot(i, savedSlots[i]);
    savedSlots.clear();
  }
};

// Fixture holding a 640x480 window with the list and a second window that can take the activation
// away.
class CustomListBox : public ::testing::Test {
 protected:
  QWidget window, other;
  // Deleted in TearDown, which runs before the fixture's windows are destroyed.
  MeasuringList* list = nullptr;
  // OnClick calls; the tests use it to count reported selection changes.
  int clicks = 0;

  void SetUp() override {
    window.setGeometry(100, 100, 640, 480);
    // The list is parented to window, which SetUp then shows and activates.
    list = new MeasuringList(nullptr, &window);
    list->SetBounds(10, 10, 300, 200);
    list->Font()->SetName("DejaVu Sans");
    list->Font()->SetSize(10);
    // Variable owner-draw makes the list call MeasureItem once per item it measures.
    list->SetStyle(lbOwnerDrawVariable);
    list->OnClick = [this](TObject*) { ++clicks; };
    window.show();
    other.setGeometry(800, 100, 100, 100);
    other.show();
    window.activateWindow();
    // Both calls are made, and the events processed, so the focus has settled before the test
    // starts.
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    // The activation gave the list the focus; each test takes it when it wants it.
    list->clearFocus();
    QCoreApplication::processEvents();
    // Drops the enter and exit entries produced while setting up.
    list->log.clear();
  }
  void TearDown() override { delete list; }

  void Fill(const std::vector<std::string>& items) {
    // Adds one item at a time, so each Add runs its own update; processEvents then lets queued
    // work finish.
    for (const std::string& s : items) list->Items()->Add(s);
    QCoreApplication::processEvents();
  }
  // n items, every third one two lines high.
  void FillMany(int n) {
    // BeginUpdate and EndUpdate wrap the adds so the list handles them as one batch.
    list->Items()->BeginUpdate();
    // For example, i = 1 gives "two|1", two lines high, while i = 0 gives the one-line "0".
    for (int i = 0; i < n; ++i) list->Items()->Add((i % 3 == 1 ? "two|" : "") + std::to_string(i));
    list->Items()->EndUpdate();
    QCoreApplication::processEvents();
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> r;
    for (int i = 0; i < list->Count(); ++i) r.push_back(list->Items()->Strings(i));
    return r;
  }
  std::vector<int> SelectedItems() const {
    std::vector<int> r;
    for (int i = 0; i < list->Count(); ++i)
      if (list->Selected(i)) r.push_back(i);
    return r;
  }
  // The laid-out rectangles must stack the measured heights from the top item down.
  void ExpectStacked() const {
    // y starts above zero by the heights of the items above the top, so TopIndex lands at 0. For
    // example, with top 2 and heights 20 and 36 above it, y starts at -56.
    int y = 0;
    for (int i = 0; i < list->TopIndex(); ++i) y -= HeightOf(list->Items()->Strings(i));
    for (int i = 0; i < list->Count(); ++i) {
      const int h = HeightOf(list->Items()->Strings(i));
      EXPECT_EQ(list->ItemRect(i), TRect(0, y, list->ClientWidth(), y + h)) << "item " << i;
      y += h;
    }
  }
  QPoint Center(int i) const {
    const TRect r = list->ItemRect(i);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(int i, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, Center(i));
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(list, k, mods); }
  void Focus() {
    list->SetFocus();
    QCoreApplication::processEvents();
  }
  // Index of the last item whose bottom is inside the client area, from the top item.
  int LastFullyVisible() const {
    // Walks from TopIndex while the next item's bottom is still inside; it returns TopIndex itself
    // even when that item does not fit.
    int i = list->TopIndex();
    while (i + 1 < list->Count() && list->ItemRect(i + 1).Bottom <= list->ClientHeight()) ++i;
    return i;
  }
  // The last item that fits into a page starting at top, by the measured heights.
  int LastFullyVisibleFrom(int top) const {
    // top is counted even if it alone is taller than the client area; later items are added while
    // the running total still fits.
    int used = HeightOf(list->Items()->Strings(top)), i = top;
    while (i + 1 < list->Count() && used + HeightOf(list->Items()->Strings(i + 1)) <= list->ClientHeight())
      used += HeightOf(list->Items()->Strings(++i));
    return i;
  }
  // The smallest top index that still fills the client area to the last item.
  int MaxTop() const {
    // Walks up from the last item. For example, with client height 100 and heights 20, 36, 20, 36
    // read from the bottom, the totals are 20, 56, 76, then 112, which is too much, so the result
    // is the index of the third item from the end. If every item fits, i ends at -1 and the result
    // is 0.
    int used = 0, i = list->Count() - 1;
    while (i >= 0 && used + HeightOf(list->Items()->Strings(i)) <= list->ClientHeight())
      used += HeightOf(list->Items()->Strings(i--));
    return i + 1;
  }
};

// ------------------------------------------------------------- items reach the view

struct EditRow {
  // Used as the test name suffix by the suite's name generator.
  const char* name;
  // Applied to the list's Items() after it is filled with "a", "b|b", "c", "d|d|d".
  std::function<void(TStringList*)> edit;
  std::vector<std::string> strings;
  std::vector<int> slotTags;  // the 1-based original position whose data slot the item holds, 0 for none
  int itemIndex;           // the selected item, "c" before the edit
  int measures;            // MeasureItem calls the edit costs
};

class CustomListBoxEdits : public CustomListBox, public ::testing::WithParamInterface<EditRow> {};

// Each row applies one kind of edit to the same four items and checks strings, measuring cost,
// layout, slots, selection and a full repaint.
TEST_P(CustomListBoxEdits, ReachTheViewWithHeightsSelectionAndSlots) {
  const EditRow& row = GetParam();
  Fill({"a", "b|b", "c", "d|d|d"});
  // Tags the slots 1 to 4 so the test can tell which original item a slot moved with.
  for (int i = 0; i < 4; ++i) list->SetSlot(i, reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
  list->SetItemIndex(2);
  // Zeroed after the fill so only the edit's measuring counts.
  list->measures = 0;
  row.edit(list->Items());
  QCoreApplication::processEvents();
  EXPECT_EQ(Strings(), row.strings);
  EXPECT_EQ(list->measures, row.measures) << "only new or replaced items are measured";
  ExpectStacked();
  for (int i = 0; i < list->Count(); ++i)
    EXPECT_EQ(reinterpret_cast<intptr_t>(list->Slot(i)), row.slotTags[i]) << "slot of item " << i;
  EXPECT_EQ(list->ItemIndex(), row.itemIndex);
  // Clears the draw record so only this repaint is checked; all items fit in the 200-pixel-high
  // list.
  list->drawn.clear();
  list->Repaint();
  std::vector<int> drawnItems;
  for (auto& [i, state] : list->drawn) drawnItems.push_back(i);
  std::vector<int> all(list->Count());
  for (int i = 0; i < list->Count(); ++i) all[i] = i;
  EXPECT_EQ(drawnItems, all) << "every item fits and is drawn once";
}

INSTANTIATE_TEST_SUITE_P(
    Items, CustomListBoxEdits,
    ::testing::Values(
        EditRow{"Add", [](TStringList* s) { s->Add("e|e"); }, {"a", "b|b", "c", "d|d|d", "e|e"}, {1, 2, 3, 4, 0}, 2, 1},
        EditRow{"InsertFirst", [](TStringList* s) { s->Insert(0, "z|z"); }, {"z|z", "a", "b|b", "c", "d|d|d"}, {0, 1, 2, 3, 4}, 3, 1},
        EditRow{"DeleteAbove", [](TStringList* s) { s->Delete(1); }, {"a", "c", "d|d|d"}, {1, 3, 4}, 1, 0},
        EditRow{"DeleteSelected", [](TStringList* s) { s->Delete(2); }, {"a", "b|b", "d|d|d"}, {1, 2, 4}, -1, 0},
        EditRow{"Exchange", [](TStringList* s) { s->Exchange(0, 2); }, {"c", "b|b", "a", "d|d|d"}, {3, 2, 1, 4}, 0, 0},
        EditRow{"MoveToFront", [](TStringList* s) { s->Move(3, 0); }, {"d|d|d", "a", "b|b", "c"}, {4, 1, 2, 3}, 3, 0},
        EditRow{"MoveSelectedDown", [](TStringList* s) { s->Move(2, 3); }, {"a", "b|b", "d|d|d", "c"}, {1, 2, 4, 3}, 3, 0},
        EditRow{"Replace", [](TStringList* s) { s->SetStrings(0, "a|a|a"); }, {"a|a|a", "b|b", "c", "d|d|d"}, {1, 2, 3, 4}, 2, 1},
        EditRow{"ClearAndAdd", [](TStringList* s) { s->Clear(); s->Add("x"); }, {"x"}, {0}, -1, 1},
        EditRow{"Assign",
                [](TStringList* s) {
                  TStringList other;
                  other.Add("p");
                  other.Add("q|q");
                  s->Assign(other);
                },
                {"p", "q|q"}, {0, 0}, -1, 2},
        EditRow{"SetText", [](TStringList* s) { s->SetText("m\r\nn|n\r\n"); }, {"m", "n|n"}, {0, 0}, -1, 2}),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

// Deletes one item, then clears twice, to see which of these calls reach the hooks.
TEST_F(CustomListBox, DeletingAndClearingTellTheSubclassWhileTheItemsAreStillThere) {
  Fill({"a", "b", "c"});
  list->log.clear();
  list->Items()->Delete(1);
  list->Items()->Clear();
  list->Items()->Clear();
  // The second Clear, on an empty list, adds nothing to the log, and "clearing 2" shows the count
  // before the clear.
  EXPECT_EQ(list->log, (std::vector<std::string>{"deleting b", "clearing 2"}));
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(CustomListBox, ObjectsStayWithTheirStrings) {
  // The addresses of x and y are the objects tracked through the exchange, the self-assignment and
  // the reload.
  int x = 0, y = 0;
  list->Items()->AddObject("x", &x);
  list->Items()->AddObject("y", &y);
  list->Items()->Exchange(0, 1);
  EXPECT_EQ(list->Items()->Objects(0), &y);
  // Assigning the list's own Items back to it must keep both items.
  list->SetItems(*list->Items());
  EXPECT_EQ(list->Count(), 2);
  TStringList copy;
  // The copy carries the objects, so reloading the cleared list from it brings back the pairs.
  copy.Assign(*list->Items());
  list->Clear();
  list->SetItems(copy);
  EXPECT_EQ(Strings(), (std::vector<std::string>{"y", "x"}));
  EXPECT_EQ(list->Items()->Objects(1), &x);
}

// ----------------------------------------------------------------- hit testing

TEST_F(CustomListBox, ItemAtPosFollowsTheMeasuredHeights) {
  // Heights are h, hb, h, hd from the top, with TopIndex 0.
  Fill({"a", "b|b", "c", "d|d|d"});
  ExpectStacked();
  const int h = HeightOf("a"), hb = HeightOf("b|b"), hd = HeightOf("d|d|d");
  struct Row {
    TPoint at;
    bool existing;
    int item;
  };
  // For example, with h = 20, hb = 36 and hd = 52, this is 128.
  const int below = 2 * h + hb + hd;  // the last item's bottom
  const std::vector<Row> rows = {
      {TPoint(0, 0), true, 0},
      {TPoint(5, h - 1), true, 0},
      {TPoint(5, h), true, 1},                            // an item's top edge is its own
      {TPoint(list->ClientWidth() - 1, h + hb - 1), true, 1},
      {TPoint(5, h + hb), true, 2},
      {TPoint(5, below), true, -1},                       // inside, on no item
      {TPoint(5, below), false, 4},                       // ... which is Count when not Existing
      {TPoint(list->ClientWidth(), 5), false, -1},        // outside the client area
      {TPoint(-1, 5), false, -1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(list->ItemAtPos(r.at, r.existing), r.item) << r.at.X << "," << r.at.Y << " existing " << r.existing;
  // Below the last item the nearest item is the last one, whereas ItemAtPos with Existing gives -1
  // there.
  EXPECT_EQ(list->ItemFromPoint(TPoint(5, below)), 3) << "the nearest item";
  EXPECT_EQ(list->ItemRect(4), TRect(0, below, list->ClientWidth(), below + hd))
      << "Count gives the place of a next item, as high as the last";
  // Indexes past Count give an empty rectangle.
  EXPECT_EQ(list->ItemRect(5), TRect());
}

TEST_F(CustomListBox, HitTestsAndRectanglesMoveWithTheTopIndex) {
  FillMany(40);
  // 40 mixed-height items overflow the list, so a top index of 5 can be kept.
  list->SetTopIndex(5);
  EXPECT_EQ(list->TopIndex(), 5);
  ExpectStacked();
  EXPECT_LT(list->ItemRect(4).Bottom, 1) << "items above the top lie above the client area";
  EXPECT_EQ(list->ItemAtPos(TPoint(3, 0), true), 5);
  EXPECT_EQ(list->ItemAtPos(TPoint(3, list->ItemRect(7).Top), true), 7);
  // A real click lands on the item drawn under the mouse.
  Click(8);
  EXPECT_EQ(list->ItemIndex(), 8);
}

// ------------------------------------------------------------------ the mouse

TEST_F(CustomListBox, ClickSelectsBeforeTheSubclassAfterHookAndClicksOnRelease) {
  Fill({"a", "b|b", "c"});
  list->log.clear();
  // The list starts unfocused, so the press also brings "enter".
  Click(1);
  // Qt gives the focus with the press, before the control hears of it.
  EXPECT_EQ(list->log, (std::vector<std::string>{"enter", "down before -1", "down after 1", "up"}));
  EXPECT_TRUE(list->Focused());
  EXPECT_EQ(clicks, 1);
  // Below the last item a press acts on the last item, as natively.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->ClientHeight() - 2));
  EXPECT_EQ(list->ItemIndex(), 2);
  // The right button does not select.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, Center(0));
  EXPECT_EQ(list->ItemIndex(), 2);
}

struct ClickRow {
  const char* name;
  bool multi, extended;
  // Item index and modifiers for each click, in order.
  std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
  std::vector<int> selected;
  int itemIndex;
};

class CustomListBoxClicks : public CustomListBox, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(CustomListBoxClicks, SelectAsTheModeSays) {
  const ClickRow& row = GetParam();
  list->SetMultiSelect(row.multi);
  list->SetExtendedSelect(row.extended);
  Fill({"0", "1", "2|2", "3", "4", "5"});
  for (auto [i, mods] : row.clicks) Click(i, mods);
  EXPECT_EQ(SelectedItems(), row.selected);
  EXPECT_EQ(list->ItemIndex(), row.itemIndex);
  // SelCount is -1 in single selection, matching SelectedOutOfRangeRaises.
  EXPECT_EQ(list->SelCount(), row.multi ? static_cast<int>(row.selected.size()) : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, CustomListBoxClicks,
    ::testing::Values(
        ClickRow{"SingleMovesTheSelection", false, true, {{1, {}}, {3, Qt::ControlModifier}}, {3}, 3},
        ClickRow{"MultipleToggles", true, false, {{1, {}}, {3, {}}, {1, {}}}, {3}, 1},
        ClickRow{"ExtendedPlainClickSelectsOne", true, true, {{1, {}}, {3, {}}}, {3}, 3},
        ClickRow{"ExtendedShiftSelectsFromTheAnchor", true, true, {{1, {}}, {4, Qt::ShiftModifier}}, {1, 2, 3, 4}, 4},
        ClickRow{"ExtendedShiftAgainKeepsTheAnchor", true, true,
                 {{3, {}}, {5, Qt::ShiftModifier}, {1, Qt::ShiftModifier}}, {1, 2, 3}, 1},
        ClickRow{"ExtendedCtrlToggles", true, true, {{1, {}}, {3, Qt::ControlModifier}, {1, Qt::ControlModifier}}, {3}, 1},
        ClickRow{"ExtendedCtrlShiftAddsARange", true, true,
                 {{0, {}}, {2, Qt::ControlModifier}, {4, Qt::ControlModifier | Qt::ShiftModifier}}, {0, 2, 3, 4}, 4}),
    [](const ::testing::TestParamInfo<ClickRow>& info) { return std::string(info.param.name); });

TEST_F(CustomListBox, DraggingExtendsTheSelectionAndScrollsAtTheEdge) {
  // Multiple selection without extended select being turned off here, so dragging extends from the
  // pressed item.
  list->SetMultiSelect(true);
  FillMany(40);
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, Center(1));
  QTest::mouseMove(list->viewport(), Center(3));
  // Qt's test mouse move carries no button state: send one with the button held.
  QMouseEvent drag(QEvent::MouseMove, QPointF(Center(3)), list->viewport()->mapToGlobal(QPointF(Center(3))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &drag);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{1, 2, 3}));
  const int last = LastFullyVisible();
  // A point 5 pixels below the client area, which the drag must treat as beyond the last visible
  // item.
  const QPointF below(5, list->ClientHeight() + 5);
  QMouseEvent out(QEvent::MouseMove, below, list->viewport()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &out);
  // The drag moves the caret one item past the last fully visible one, which forces a scroll.
  EXPECT_EQ(list->ItemIndex(), last + 1);
  EXPECT_GT(list->TopIndex(), 0);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, Center(list->ItemIndex()));
  // Items 1 to last + 1 are selected, which is last + 1 items; for example, with last = 6 that is
  // items 1 to 7, seven items.
  EXPECT_EQ(list->SelCount(), last + 1);
}

// ------------------------------------------------------------------ keyboard

struct KeyRow {
  const char* name;
  bool multi, extended;
  // Click selects this item before the keys are sent.
  int start;  // clicked first (-1: nothing)
  // Keys and modifiers, sent in order.
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
  int itemIndex;
  std::vector<int> selected;
};

class CustomListBoxKeys : public CustomListBox, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(CustomListBoxKeys, NavigateAndSelect) {
  const KeyRow& row = GetParam();
  list->SetMultiSelect(row.multi);
  list->SetExtendedSelect(row.extended);
  // Eight items are few enough for all to fit, so no key here needs to scroll.
  FillMany(8);
  Focus();
  if (row.start >= 0) Click(row.start);
  for (auto [k, mods] : row.keys) Key(k, mods);
  EXPECT_EQ(list->ItemIndex(), row.itemIndex);
  EXPECT_EQ(SelectedItems(), row.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CustomListBoxKeys,
    ::testing::Values(
        KeyRow{"FirstDownSelectsTheFirstItem", false, true, -1, {{Qt::Key_Down, {}}}, 0, {0}},
        KeyRow{"DownUp", false, true, 2, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Up, {}}}, 3, {3}},
        KeyRow{"LeftAndRightStepInOneColumn", false, true, 2, {{Qt::Key_Right, {}}, {Qt::Key_Right, {}}, {Qt::Key_Left, {}}}, 3, {3}},
        KeyRow{"UpStopsAtTheFirst", false, true, 0, {{Qt::Key_Up, {}}}, 0, {0}},
        KeyRow{"EndHome", false, true, 2, {{Qt::Key_End, {}}}, 7, {7}},
        KeyRow{"Home", false, true, 5, {{Qt::Key_Home, {}}}, 0, {0}},
        KeyRow{"MultipleArrowsMoveTheCaretOnly", true, false, 1, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, 3, {1}},
        KeyRow{"MultipleSpaceToggles", true, false, 1, {{Qt::Key_Down, {}}, {Qt::Key_Space, {}}, {Qt::Key_Up, {}}, {Qt::Key_Space, {}}}, 1, {2}},
        KeyRow{"ExtendedArrowSelectsOne", true, true, 1, {{Qt::Key_Down, {}}}, 2, {2}},
        KeyRow{"ExtendedShiftExtends", true, true, 1, {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}}, 3, {1, 2, 3}},
        KeyRow{"ExtendedShiftBackShrinks", true, true, 3,
               {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}}, 2, {2, 3}},
        KeyRow{"ExtendedShiftEnd", true, true, 5, {{Qt::Key_End, Qt::ShiftModifier}}, 7, {5, 6, 7}},
        KeyRow{"ExtendedCtrlMovesTheCaretCtrlSpaceToggles", true, true, 1,
               {{Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Space, Qt::ControlModifier}}, 3, {1, 3}},
        KeyRow{"ExtendedCtrlShiftAddsARange", true, true, 0,
               {{Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Space, Qt::ControlModifier},
                {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier}},
               3, {0, 2, 3}},
        KeyRow{"SingleSpaceDoesNothing", false, true, 2, {{Qt::Key_Space, {}}}, 2, {2}}),
    [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

TEST_F(CustomListBox, PageKeysGoToThePageEdgeThenAPageFurther) {
  // 60 items overflow the list, so PageDown can move more than once.
  FillMany(60);
  Focus();
  Click(1);
  const int last = LastFullyVisible();
  // Needs at least a few fully visible items, so the first PageDown differs from a one-item step.
  ASSERT_GT(last, 2);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(list->ItemIndex(), last) << "first to the last fully visible item, not a page from the caret";
  EXPECT_EQ(list->TopIndex(), 0);
  Key(Qt::Key_PageDown);
  const int next = list->ItemIndex();
  EXPECT_EQ(next, LastFullyVisibleFrom(last)) << "then a page further";
  // The new item is scrolled to the bottom of the page.
  EXPECT_LE(list->TopIndex(), last);
  EXPECT_LE(list->ItemRect(next).Bottom, list->ClientHeight());
  // The item after next reaches past the bottom, so the view scrolled no further than needed.
  EXPECT_GT(list->ItemRect(next + 1).Bottom, list->ClientHeight());
  Key(Qt::Key_PageUp);
  EXPECT_EQ(list->ItemIndex(), list->TopIndex()) << "first to the top item";
  Key(Qt::Key_PageUp);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->TopIndex(), 0);
  Key(Qt::Key_End);
  EXPECT_EQ(list->ItemIndex(), 59);
  EXPECT_EQ(list->TopIndex(), MaxTop()) << "End scrolls the last item fully into view";
  // The click plus five navigation keys: two PageDown, two PageUp and End.
  EXPECT_EQ(clicks, 6) << "each navigation key reports a selection change, as the click did";
}

TEST_F(CustomListBox, HooksActBeforeAndAfterTheKeyHandling) {
  FillMany(5);
  Focus();
  Click(1);
  // From here on, Left and Right are zeroed by the subclass before the base handler sees them.
  list->eatArrows = true;
  list->log.clear();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Space);
  // Right arrives as 0 and leaves the index at 1, Down (40) moves to 2, and Space (32) only gives
  // a key press, since single selection ignores it.
  EXPECT_EQ(list->log, (std::vector<std::string>{"keydown 0 -> 1", "keydown 40 -> 2", "keydown 32 -> 2", "keypress  "}));
  unsigned short seen = 0;
  // A handler that reads the key and zeroes it.
  list->OnKeyDown = [&](TObject*, unsigned short& k, TShiftState) {
    seen = k;
    k = 0;
  };
  Key(Qt::Key_Down);
  EXPECT_EQ(seen, VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 2) << "OnKeyDown consumed the key before the list moved";
}

TEST_F(CustomListBox, FocusAndLeaveReachTheHooks) {
  Fill({"a"});
  list->log.clear();
  Focus();
  // Moving the activation to the other window takes the focus from the list, which gives "exit".
  other.activateWindow();
  QApplication::setActiveWindow(&other);
  QCoreApplication::processEvents();
  // Leave is sent directly, so it arrives after the exit.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list, &leave);
  EXPECT_EQ(list->log, (std::vector<std::string>{"enter", "exit", "leave"}));
}

// ------------------------------------------------------------ top index and scrolling

TEST_F(CustomListBox, TopIndexIsClampedToTheLastFullPageAndDrivesTheScrollBar) {
  FillMany(50);
  // Out-of-range tops are clamped at both ends, and the clamped value is also the scroll bar's
  // range and position.
  list->SetTopIndex(1000);
  EXPECT_EQ(list->TopIndex(), MaxTop());
  EXPECT_EQ(list->verticalScrollBar()->maximum(), MaxTop());
  EXPECT_EQ(list->verticalScrollBar()->value(), MaxTop());
  EXPECT_LE(list->ItemRect(49).Bottom, list->ClientHeight());
  list->SetTopIndex(-3);
  EXPECT_EQ(list->TopIndex(), 0);

  // The scroll bar's page step moves the view a page: the old last fully visible item comes to the top.
  const int last = LastFullyVisible();
  // One page step of the scroll bar.
  list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(list->TopIndex(), last + 1);
  list->verticalScrollBar()->setValue(3);
  EXPECT_EQ(list->TopIndex(), 3);
  ExpectStacked();

  // A wheel notch scrolls as many items as the platform scrolls lines.
  const QPointF at(Center(4));
  // An angle delta of -120 is one wheel notch downward.
  QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(list->viewport(), &wheel);
  EXPECT_EQ(list->TopIndex(), 3 + QApplication::wheelScrollLines());

  // Deleting items below pulls the top back so the list stays full.
  while (list->Count() > 10) list->Items()->Delete(list->Count() - 1);
  EXPECT_EQ(list->TopIndex(), MaxTop());
  list->Items()->Clear();
  // Clearing resets the top and the scroll range to 0.
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
}

TEST_F(CustomListBox, SettingTheItemIndexScrollsItIntoView) {
  FillMany(50);
  // Item 30 starts below the view, so setting the index must scroll it into view.
  list->SetItemIndex(30);
  EXPECT_LE(list->ItemRect(30).Bottom, list->ClientHeight());
  EXPECT_GE(list->ItemRect(30).Top, 0);
  // Adding the next item's height overflows, so item 30 sits at the bottom rather than further up.
  EXPECT_EQ(list->ItemRect(30).Bottom + HeightOf(list->Items()->Strings(31)) > list->ClientHeight(), true)
      << "scrolled only as far as needed: the item sits at the bottom";
  // Item 2 lies above the current top, so it becomes the top item.
  list->SetItemIndex(2);
  EXPECT_EQ(list->TopIndex(), 2);
}

// ----------------------------------------------------------------------- sorting

TEST_F(CustomListBox, SortedKeepsCaseInsensitiveOrderAndReCreatesTheWindow) {
  // Mixed-case and multi-line items, with "C" selected through index 1.
  Fill({"b|b", "C", "a", "B2"});
  list->SetItemIndex(1);
  list->log.clear();
  list->measures = 0;
  list->SetSorted(true);
  EXPECT_TRUE(list->Items()->Sorted());
  // Compared upper-cased, byte by byte: '2' sorts before '|'.
  EXPECT_EQ(Strings(), (std::vector<std::string>{"a", "B2", "b|b", "C"}));
  // Turning on sorting re-creates the window, which re-measures all four items.
  EXPECT_EQ(list->log, (std::vector<std::string>{"destroy", "create"}));
  EXPECT_EQ(list->measures, 4);
  ExpectStacked();
  list->Items()->Add("aa|aa");
  list->Items()->Add("A");  // a duplicate without regard to case is ignored
  EXPECT_EQ(Strings(), (std::vector<std::string>{"a", "aa|aa", "B2", "b|b", "C"}));
  ExpectStacked();
  // A sorted list refuses an insert at a given position with EStringListError.
  EXPECT_THROW(list->Items()->Insert(0, "z"), EStringListError);
  list->SetSorted(false);
  // Once sorting is off, the same insert succeeds at index 0.
  list->Items()->Insert(0, "z");
  EXPECT_EQ(list->Items()->Strings(0), "z");
}

TEST_F(CustomListBox, SortingTheItemsDirectlyRebuildsTheView) {
  // Unsorted items of different heights, so a wrong re-measure would show in ExpectStacked.
  Fill({"c", "b|b|b", "a"});
  list->log.clear();
  list->Items()->Sort();
  EXPECT_EQ(list->log, (std::vector<std::string>{"destroy", "create"}));
  ExpectStacked();
}

// ------------------------------------------------------------------ re-creation

TEST_F(CustomListBox, ReCreationKeepsStringsObjectsIndexAndTopAndHandsBackTheSlots) {
  std::vector<int> objects(20);
  // Odd items are two lines high; the objects are the addresses in objects, in order.
  for (int i = 0; i < 20; ++i) list->Items()->AddObject((i % 2 ? "x|" : "") + std::to_string(i), &objects[i]);
  // Slots hold the objects in reverse order, so a slot mixed up with an object would fail the
  // checks.
  for (int i = 0; i < 20; ++i) list->SetSlot(i, &objects[19 - i]);
  QCoreApplication::processEvents();
  list->SetItemIndex(12);
  list->SetTopIndex(4);
  const std::vector<std::string> strings = Strings();
  struct Row {
    const char* name;
    std::function<void()> change;
  };
  // Each change re-creates the window, as the expected log of each row shows.
  const std::vector<Row> rows = {
      {"RecreateWnd", [&] { list->RecreateWnd(); }},
      {"ItemHeight", [&] { list->SetItemHeight(18); }},
      {"ExtendedSelect", [&] { list->SetExtendedSelect(false); }},
  };
  for (const Row& row : rows) {
    list->measures = 0;
    list->log.clear();
    row.change();
    EXPECT_EQ(list->log, (std::vector<std::string>{"destroy", "create"})) << row.name;
    EXPECT_EQ(Strings(), strings) << row.name;
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(list->Items()->Objects(i), &objects[i]) << row.name;
      EXPECT_EQ(list->slotsAtDestroy[i], &objects[19 - i]) << row.name << ": DestroyWnd sees the old slots";
      EXPECT_EQ(list->Slot(i), &objects[19 - i]) << row.name << ": the subclass restored them";
    }
    // Every item is measured again after each re-creation.
    EXPECT_EQ(list->measures, 20) << row.name;
    EXPECT_EQ(list->ItemIndex(), 12) << row.name;
    EXPECT_EQ(list->TopIndex(), 4) << row.name;
    ExpectStacked();
  }
  // Multiple selection keeps the index as the caret; other selections are dropped.
  list->SetMultiSelect(true);
  EXPECT_EQ(list->ItemIndex(), 12);
  list->SetSelected(3, true);
  list->SetSelected(5, true);
  // With 3 and 5 selected, re-creating keeps the caret on 12 but drops both selections.
  list->RecreateWnd();
  EXPECT_EQ(list->SelCount(), 0);
  EXPECT_EQ(list->ItemIndex(), 12);
}

// ---------------------------------------------------------------------- painting

TEST_F(CustomListBox, BeginUpdateSuppressesPaintsUntilTheLastEndUpdate) {
  // Each row is a way to start and end an update: on the control, on its items, or nested across
  // both.
  struct Row {
    const char* name;
    std::function<void()> begin, end;
  };
  const std::vector<Row> rows = {
      {"Control", [&] { list->BeginUpdate(); }, [&] { list->EndUpdate(); }},
      {"Items", [&] { list->Items()->BeginUpdate(); }, [&] { list->Items()->EndUpdate(); }},
      {"Nested",
       [&] {
         list->BeginUpdate();
         list->Items()->BeginUpdate();
         list->BeginUpdate();
       },
       [&] {
         list->EndUpdate();
         list->Items()->EndUpdate();
         list->EndUpdate();
       }},
  };
  for (const Row& row : rows) {
    list->Items()->Clear();
    QCoreApplication::processEvents();
    row.begin();
    // Cleared after begin, so paints caused by the Clear above do not count.
    list->painted.clear();
    list->erases = 0;
    // Five adds and a forced Repaint during the update must not paint or erase anything.
    for (int i = 0; i < 5; ++i) list->Items()->Add(std::to_string(i));
    list->Repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->painted.empty()) << row.name;
    EXPECT_EQ(list->erases, 0) << row.name;
    row.end();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->painted.size(), 5u) << row.name;
    // Ending the update gives one paint of the five items and one erase.
    EXPECT_EQ(list->erases, 1) << row.name;
  }
  // Every begin of every row has been matched by now, so this EndUpdate has no begin left to
  // match.
  list->EndUpdate();
  EXPECT_EQ(list->UpdateCount(), 0) << "an unmatched EndUpdate is ignored";
}

TEST_F(CustomListBox, DrawItemGetsTheSelectedFocusedAndDisabledStates) {
  list->SetMultiSelect(true);
  Fill({"a", "b", "c"});
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  // Item 2 is both selected and the caret, so only it can carry odFocused.
  list->SetItemIndex(2);
  auto states = [&] {
    list->drawn.clear();
    list->Repaint();
    std::map<int, TOwnerDrawState> r;
    for (auto [i, s] : list->drawn) r[i] = s;
    return r;
  };
  // Item 1 is neither selected nor focused and gets a state of 0.
  EXPECT_EQ(states(), (std::map<int, TOwnerDrawState>{{0, odSelected}, {1, 0}, {2, odSelected}}))
      << "no focus rectangle without the focus";
  Focus();
  EXPECT_EQ(states(), (std::map<int, TOwnerDrawState>{{0, odSelected}, {1, 0}, {2, odSelected | odFocused}}));
  // Disabling adds odDisabled to every item's state.
  list->SetEnabled(false);
  EXPECT_EQ(states(),
            (std::map<int, TOwnerDrawState>{{0, odSelected | odDisabled}, {1, odDisabled}, {2, odSelected | odDisabled}}));
}

TEST_F(CustomListBox, AnEmptyFocusedListPaintsOnlyTheFocusRectangle) {
  Focus();
  list->painted.clear();
  list->Repaint();
  // With no items, the only paint is the CNDrawItem call for index -1 with odFocused, and DrawItem
  // is never called.
  ASSERT_EQ(list->painted.size(), 1u);
  EXPECT_EQ(list->painted[0], std::make_pair(-1, TOwnerDrawState(odFocused)));
  EXPECT_TRUE(list->drawn.empty());
}

TEST_F(CustomListBox, StandardStyleDrawsTheStringsInTheHighlightWhenSelected) {
  // Standard style makes rows one line high, with no +4 from measuring.
  list->SetStyle(lbStandard);
  list->SetColor(clWhite);
  Fill({"MMMM", "MMMM"});
  EXPECT_EQ(list->ItemHeight(), LineHeight());
  EXPECT_EQ(list->ItemRect(1), TRect(0, LineHeight(), list->ClientWidth(), 2 * LineHeight()));
  list->SetItemIndex(1);
  // Renders the viewport into an image so pixels can be checked per row.
  QImage img(list->viewport()->size(), QImage::Format_RGB32);
  list->viewport()->render(&img);
  const QColor hl = QApplication::palette().color(QPalette::Highlight);
  const TRect row0(0, 0, list->ClientWidth(), LineHeight()), row1(0, LineHeight(), list->ClientWidth(), 2 * LineHeight());
  // Row 0 is not selected and shows no highlight; row 1 is mostly highlight, allowing for the text
  // pixels drawn over it.
  EXPECT_EQ(Count(img, Near(hl.red(), hl.green(), hl.blue(), 8), row0), 0);
  EXPECT_GT(Count(img, Near(hl.red(), hl.green(), hl.blue(), 8), row1), list->ClientWidth() * LineHeight() / 2);
  // The text as the platform draws it 2 pixels in, vertically centred in the row.
  Surface ref(list->ClientWidth(), LineHeight());
  ref.Canvas()->Font()->Assign(*list->Font());
  TRect text(2, 0, list->ClientWidth(), LineHeight());
  DrawText(ref.Canvas(), "MMMM", text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  EXPECT_EQ(InkBox(img, IsDark, row0), InkBox(ref.Image(), IsDark));
  EXPECT_EQ(Count(img, IsNotWhite, TRect(0, 2 * LineHeight(), list->ClientWidth(), list->ClientHeight())), 0)
      << "the background below the items is filled in Color";
}

TEST_F(CustomListBox, RowsOfAHandlerThatDrawsNothingShowTheListColour) {
  // Fixed owner-draw with OnDrawItem set, so the handler paints each row instead of the default
  // drawing.
  list->SetStyle(lbOwnerDrawFixed);
  list->SetColor(clRed);
  int handled = 0;
  list->OnDrawItem = [&](TObject*, int, TRect, TOwnerDrawState) { ++handled; };
  Fill({"a", "b", "c"});
  QImage img(list->viewport()->size(), QImage::Format_RGB32);
  // Pre-filled blue, so any pixel the list does not paint would stay blue.
  img.fill(Qt::blue);
  handled = 0;
  list->viewport()->render(&img);
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(Count(img, Near(0, 0, 255, 8)), 0) << "every pixel behind the rows and below them is filled";
  // Every pixel, including those below the three rows, is the list colour.
  EXPECT_EQ(Count(img, Near(255, 0, 0, 8)), img.width() * img.height());
}

TEST_F(CustomListBox, OwnerDrawFixedRowsIgnoreMeasuring) {
  list->SetStyle(lbOwnerDrawFixed);
  // With fixed owner-draw, every item is 21 pixels high whatever its line count.
  list->SetItemHeight(21);
  list->measures = 0;
  Fill({"a|a|a", "b"});
  // MeasureItem is never called, even for the three-line item.
  EXPECT_EQ(list->measures, 0);
  EXPECT_EQ(list->ItemRect(1), TRect(0, 21, list->ClientWidth(), 42));
  EXPECT_EQ(list->ItemHeightAt(0), 21);
}

TEST_F(CustomListBox, SelectedOutOfRangeRaises) {
  Fill({"a"});
  // Index 1 is past the only item and index -1 is below range; both raise EListError.
  EXPECT_THROW(list->Selected(1), EListError);
  EXPECT_THROW(list->SetSelected(-1, true), EListError);
  EXPECT_EQ(list->SelCount(), -1) << "single selection has no count";
}

// -------------------------------------------------------------------- columns

TEST_F(CustomListBox, ColumnsFillTopToBottomAndScrollSideways) {
  // Fixed rows of ItemHeight, in two columns, each half the client width.
  list->SetStyle(lbOwnerDrawFixed);
  list->SetColumns(2);
  FillMany(40);
  // Rows per column; item rows is the first item of the second column.
  const int rows = list->ClientHeight() / list->ItemHeight();
  const int width = list->ClientWidth() / 2;
  ASSERT_GT(rows, 2);
  // With columns the list scrolls sideways only, so only the horizontal scroll bar shows.
  EXPECT_FALSE(list->verticalScrollBar()->isVisible());
  EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
  EXPECT_EQ(list->ItemRect(1), TRect(0, list->ItemHeight(), width, 2 * list->ItemHeight()));
  EXPECT_EQ(list->ItemRect(rows), TRect(width, 0, 2 * width, list->ItemHeight()));
  // A point just inside the second row of the second column hits item rows + 1.
  EXPECT_EQ(list->ItemAtPos(TPoint(width + 1, list->ItemHeight() + 1), true), rows + 1);
  Focus();
  Click(1);
  Key(Qt::Key_Right);
  EXPECT_EQ(list->ItemIndex(), 1 + rows) << "Right goes a column further";
  Key(Qt::Key_End);
  EXPECT_EQ(list->ItemIndex(), 39);
  // Columns by ceiling division. For example, with 9 rows this gives (40 + 8) / 9 = 5 columns, so
  // End leaves TopIndex at 3 * 9 = 27.
  const int columns = (40 + rows - 1) / rows;
  EXPECT_EQ(list->TopIndex(), (columns - 2) * rows) << "the last column is the second visible one";
  EXPECT_EQ(list->horizontalScrollBar()->value(), columns - 2);
  Key(Qt::Key_Home);
  EXPECT_EQ(list->TopIndex(), 0);
}

}  // namespace
