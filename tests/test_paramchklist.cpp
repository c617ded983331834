/*
 * Exercises a check-box list control whose item text can hold parameter anchors, using GoogleTest
 * and Qt's input helpers. A fixture places one list in a shown, active window, logs the edit,
 * select and change callbacks as strings in `events`, and counts check clicks. Each test drives
 * the list with mouse clicks at computed points or with key presses, then compares check states,
 * item strings, event order or grabbed pixels. Click points come from the list's own item and
 * parameter rectangles, so they follow the layout. Per-item state (check state, indent, enabled,
 * comment flag, objects) is checked across deletes, sorts, duplicate removal and window
 * recreation.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/paramchklist.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

class CheckList : public ::testing::Test {
 protected:
  // The list is created inside this widget, and SetUp shows and activates it before any test sends
  // input.
  QWidget window;
  // Created in SetUp with a null first argument and the window as parent. Deleted in TearDown.
  TParamCheckList* list = nullptr;
  // One entry per callback, in call order, as "kind index href=value". Edit tests compare the
  // whole vector, so they clear it before the action they measure.
  std::vector<std::string> events;
  // Incremented by every OnCheckClick call. Tests that repeat actions reset it themselves.
  int checkClicks = 0;

  void SetUp() override {
    // Fixes the format settings to the C locale before the list is built.
    LoadFormatSettings(QLocale::c());
    window.setGeometry(100, 100, 640, 400);
    list = new TParamCheckList(nullptr, &window);
    // Fixed bounds, font and item height give every test the same ItemRect geometry and the same
    // pixels to inspect.
    list->SetBounds(10, 10, 500, 300);
    list->Font()->SetName("DejaVu Sans");
    list->Font()->SetSize(10);
    list->SetItemHeight(20);
    list->OnCheckClick = [this](TObject*) { ++checkClicks; };
    list->OnParamEditStart = [this](TObject*, int i, const std::string& h, std::string& v) {
      events.push_back("start " + std::to_string(i) + " " + h + "=" + v);
    };
    list->OnParamEditDone = [this](TObject*, int i, const std::string& h, std::string& v) {
      events.push_back("done " + std::to_string(i) + " " + h + "=" + v);
    };
    list->OnParamSelect = [this](TObject*, int i, const std::string& h, const std::string& v) {
      events.push_back("select " + std::to_string(i) + " " + h + "=" + v);
    };
    list->OnParamChanged = [this](TObject*, int i, const std::string& h, const std::string& o, std::string& n) {
      // Reported once written; a change here is not taken.
      events.push_back("changed " + std::to_string(i) + " " + h + " " + o + "->" + n + " stored " +
                       list->GetParam(h));
      // EditAParameterInAnIndentedItem expects the item's stored text without this word, so a
      // value written here must not reach the item.
      n = "ignored";
    };
    // Show, activate and process pending events so the window is mapped and active before the
    // first click or key.
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // Closes any popup a test left open, such as a menu, before the list is deleted.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete list;
  }
  // Clears first, so item indexes in a test equal positions in its initializer list.
  void Fill(std::initializer_list<const char*> items) {
    list->Items()->Clear();
    for (const char* s : items) list->Items()->Add(s);
  }
  // Reads every item's text in display order, for comparison with an expected vector.
  std::vector<std::string> Strings() const {
    std::vector<std::string> r;
    for (int i = 0; i < list->Count(); ++i) r.push_back(list->Items()->Strings(i));
    return r;
  }
  // A point x pixels right of item's left edge, halfway down it.
  QPoint At(int item, int x) {
    // Example: a row with Left 0, Top 20 and Bottom 40 gives At(item, 5) = (5, 30).
    const TRect r = list->ItemRect(item);
    return QPoint(r.Left + x, (r.Top + r.Bottom) / 2);
  }
  // The middle of item's own check box.
  QPoint CheckBox(int item) {
    // The box follows one check-width column per indent level. With indent 2 and a width of 16, x
    // = 2*16 + 8 = 40, the middle of the third column.
    const int cw = TParamCheckList::GetCheckWidth();
    return At(item, list->GetIndent(item) * cw + cw / 2);
  }
  // Sends the click to the viewport, with no modifiers and the left button by default.
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(Port(), b, {}, p); }
  // The middle of anchor href in item, from the engine's own rectangle.
  QPoint Center(int item, const std::string& href) {
    // GetParamRect is given only the href, so the item is selected and the anchor focused first.
    // The selection is left changed for the caller.
    list->SetItemIndex(item);
    list->SetFocusIndex(list->GetParamItemIndex(item, href));
    const TRect r = list->GetParamRect(href);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  QWidget* Port() { return list->viewport(); }
  // Both helpers send to whatever widget has focus, which is the inline editor once one is open.
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

}  // namespace

TEST_F(CheckList, DefaultsAndStateOnDemand) {
  // Default-constructed, with no parent, to read the property defaults apart from the fixture's
  // settings.
  TParamCheckList fresh;
  EXPECT_EQ(fresh.Version(), "1.3.3.1");
  // The version is read-only: SetVersion leaves the reported value unchanged.
  fresh.SetVersion("9");
  EXPECT_EQ(fresh.Version(), "1.3.3.1");
  EXPECT_FALSE(fresh.AllowGrayed());
  EXPECT_TRUE(fresh.Duplicates());
  EXPECT_TRUE(fresh.Flat());
  EXPECT_TRUE(fresh.WordWrap());
  EXPECT_EQ(fresh.EmptyParam(), "?");
  EXPECT_EQ(fresh.ParamColor(), clGreen);
  EXPECT_EQ(fresh.SelectionColor(), clHighlight);
  EXPECT_EQ(fresh.ShadowOffset(), 1);
  EXPECT_EQ(fresh.Style(), lbOwnerDrawFixed);

  // Reading an item's state creates nothing; setting it does.
  Fill({"one", "two"});
  // These getters run on items that have never been set, and they answer the defaults without
  // creating a wrapper.
  EXPECT_EQ(list->GetState(0), cbUnchecked);
  EXPECT_FALSE(list->GetChecked(0));
  EXPECT_TRUE(list->GetItemEnabled(0));
  EXPECT_EQ(list->GetIndent(0), 0);
  EXPECT_FALSE(list->GetComment(0));
  // At indent 0 the text still starts after one check column, the item's own box.
  EXPECT_EQ(list->GetItemIndent(0), TParamCheckList::GetCheckWidth());
  EXPECT_FALSE(list->HaveWrapper(0));
  list->SetIndent(1, 2);
  EXPECT_TRUE(list->HaveWrapper(1));
  // Two indent columns plus the item's own box give three check widths.
  EXPECT_EQ(list->GetItemIndent(1), 3 * TParamCheckList::GetCheckWidth());
  list->SetComment(1, true);
  EXPECT_EQ(list->GetItemIndent(1), 0) << "a comment has no check column";
  // Setting item 1 created no wrapper for item 0.
  EXPECT_FALSE(list->HaveWrapper(0));
  // The item's state goes with it.
  list->Items()->Delete(0);
  // After item 0 is deleted, the former item 1 and its comment flag sit at index 0.
  EXPECT_TRUE(list->GetComment(0));
  list->Items()->Insert(0, "new");
  // An inserted item starts without a wrapper and pushes the comment item down to index 1.
  EXPECT_FALSE(list->HaveWrapper(0));
  EXPECT_TRUE(list->GetComment(1));
}

// One parameter set: whether grayed is allowed, whether the toggle comes from the Space key or a
// mouse click on the box, and the expected state after each toggle in turn.
struct ClickCycle {
  bool allowGrayed;
  bool bySpace;
  std::vector<TCheckBoxState> states;  // after each click
};

// Joins the fixture with GoogleTest value parameters, so each ClickCycle runs on a fresh list.
class CheckClicks : public CheckList, public ::testing::WithParamInterface<ClickCycle> {};

TEST_P(CheckClicks, CycleThroughTheStates) {
  const ClickCycle& c = GetParam();
  Fill({"first", "second"});
  list->SetAllowGrayed(c.allowGrayed);
  list->setFocus();
  // Item 1 is selected so that Space acts on it. The mouse case clicks item 1's box directly.
  list->SetItemIndex(1);
  for (size_t k = 0; k < c.states.size(); ++k) {
    if (c.bySpace)
      QTest::keyClick(list, Qt::Key_Space);
    else
      Click(CheckBox(1));
    EXPECT_EQ(list->GetState(1), c.states[k]) << "after click " << k + 1;
    EXPECT_EQ(list->GetChecked(1), c.states[k] == cbChecked);
  }
  // Each toggle must fire exactly one check click.
  EXPECT_EQ(checkClicks, static_cast<int>(c.states.size()));
  // Toggling item 1 must leave item 0 at its default.
  EXPECT_EQ(list->GetState(0), cbUnchecked);
}

// Without grayed, states alternate between checked and unchecked, starting from unchecked. With
// grayed, unchecked goes to grayed, then checked, then unchecked, and back to grayed. The Space
// cases follow the same cycles with fewer steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckClicks,
    ::testing::Values(ClickCycle{false, false, {cbChecked, cbUnchecked, cbChecked}},
                      ClickCycle{true, false, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
                      ClickCycle{false, true, {cbChecked, cbUnchecked}},
                      ClickCycle{true, true, {cbGrayed, cbChecked, cbUnchecked}}));

// Each case refills the list, so a flag set by one case does not carry into the next.
TEST_F(CheckList, DisabledAndCommentItemsIgnoreClicks) {
  struct Case {
    const char* what;
    std::function<void(int)> setup;
    bool bySpace;
  } cases[] = {
      {"disabled, click", [&](int i) { list->SetItemEnabled(i, false); }, false},
      {"disabled, space", [&](int i) { list->SetItemEnabled(i, false); }, true},
      {"comment, click", [&](int i) { list->SetComment(i, true); }, false},
      {"disabled checked, click",
       [&](int i) {
         // The state is set before the item is disabled. The click must then leave the checked
         // state in place.
         list->SetState(i, cbChecked);
         list->SetItemEnabled(i, false);
       },
       false},
  };
  for (const Case& c : cases) {
    Fill({"a", "b"});
    c.setup(1);
    // Read after setup, so the comparison covers only the effect of the click or key.
    const TCheckBoxState before = list->GetState(1);
    // Reset per case, because earlier cases share the counter.
    checkClicks = 0;
    list->setFocus();
    list->SetItemIndex(1);
    if (c.bySpace)
      QTest::keyClick(list, Qt::Key_Space);
    else
      Click(At(1, TParamCheckList::GetCheckWidth() / 2));
    EXPECT_EQ(list->GetState(1), before) << c.what;
    EXPECT_EQ(checkClicks, 0) << c.what;
  }
  // Enabled again, the same click toggles.
  list->SetItemEnabled(1, true);
  list->SetComment(1, false);
  Click(CheckBox(1));
  EXPECT_EQ(checkClicks, 1);
}

TEST_F(CheckList, CountingAndSelection) {
  Fill({"i0", "i1", "i2", "i3", "i4", "i5", "i6"});
  struct {
    int item;
    TCheckBoxState state;
    bool comment;
  } states[] = {{0, cbChecked, false}, {1, cbGrayed, false}, {2, cbChecked, false},
                {3, cbChecked, true},  {5, cbChecked, false}, {6, cbUnchecked, false}};
  for (const auto& s : states) {
    list->SetState(s.item, s.state);
    list->SetComment(s.item, s.comment);
  }
  // Only items 0, 2 and 5 are checked non-comment items, so the count is 3.
  EXPECT_EQ(list->GetSelectCount(), 3) << "grayed and checked comments are not counted";
  // GetSelected(n) returns the text of the n-th counted item: 0 gives i0, 1 gives i2 and 2 gives
  // i5. Index 3, past the count, and index -1 both give an empty string.
  const std::vector<std::pair<int, std::string>> selected = {{0, "i0"}, {1, "i2"}, {2, "i5"}, {3, ""}, {-1, ""}};
  for (const auto& [index, text] : selected) EXPECT_EQ(list->GetSelected(index), text) << index;
  // Item 3 was set checked but is a comment, and GetChecked reports false for it.
  EXPECT_FALSE(list->GetChecked(3));
  // SetChecked(true) turns the grayed item 1 into checked.
  list->SetChecked(1, true);
  EXPECT_EQ(list->GetState(1), cbChecked);
  // Checking item 1 adds one to the count and unchecking item 0 removes one, so the count stays 3.
  list->SetChecked(0, false);
  EXPECT_EQ(list->GetSelectCount(), 3);
}

TEST_F(CheckList, SortingRunsBetweenComments) {
  struct Case {
    const char* what;
    std::vector<const char*> items;
    std::vector<int> comments;
    std::function<void()> sort;
    std::vector<std::string> expected;
  };
  // Comment items split the list into runs that are sorted separately. The raw strings are
  // compared case-sensitively, markup included, so "<b>a</b>" sorts before "A", and "A" before
  // "a". SortComment(1) sorts only the run between the comments at 1 and 4: q,p becomes p,q. A
  // comment at 0 with none after it sorts to the end. SortComment on the last item changes
  // nothing. QuickSortItems(1, 3) sorts indexes 1 to 3 inclusive: d,c,b becomes b,c,d.
  const std::vector<Case> cases = {
      {"all runs", {"x", "c1", "z", "y", "c2"}, {1, 4}, [&] { list->SortAllComments(); }, {"x", "c1", "y", "z", "c2"}},
      {"case-sensitive", {"b", "B", "a", "A", "<b>a</b>"}, {}, [&] { list->SortAllComments(); },
       {"<b>a</b>", "A", "B", "a", "b"}},
      {"run after a comment", {"z", "c", "q", "p", "h", "n", "m"}, {1, 4}, [&] { list->SortComment(1); },
       {"z", "c", "p", "q", "h", "n", "m"}},
      {"last item", {"b", "a", "c"}, {}, [&] { list->SortComment(2); }, {"b", "a", "c"}},
      {"to the end", {"h", "d", "c", "b", "a"}, {0}, [&] { list->SortComment(0); }, {"h", "a", "b", "c", "d"}},
      {"a range", {"e", "d", "c", "b", "a"}, {}, [&] { list->QuickSortItems(1, 3); }, {"e", "b", "c", "d", "a"}},
      {"runs before, between and after", {"d", "a", "#", "c", "b", "#", "f", "e"}, {2, 5},
       [&] { list->SortAllComments(); }, {"a", "d", "#", "b", "c", "#", "e", "f"}},
  };
  // Each case rebuilds the list and marks its comments after the items exist, then runs the case's
  // sort.
  for (const Case& c : cases) {
    list->Items()->Clear();
    for (const char* s : c.items) list->Items()->Add(s);
    for (int i : c.comments) list->SetComment(i, true);
    c.sort();
    EXPECT_EQ(Strings(), c.expected) << c.what;
    // Comment items keep their places.
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_EQ(list->GetComment(i), std::count(c.comments.begin(), c.comments.end(), i) > 0) << c.what << " " << i;
  }
  // States, indents and objects travel with their items.
  Fill({"c", "a", "b"});
  // Distinct addresses, so each position's object shows which original item now stands there.
  int objects[3];
  for (int i = 0; i < 3; ++i) list->Items()->SetObjects(i, &objects[i]);
  list->SetState(0, cbGrayed);
  list->SetIndent(1, 2);
  // c,a,b becomes a,b,c. The old item 1 ("a", indent 2) moves to 0 and the old item 0 ("c",
  // grayed) moves to 2.
  list->QuickSortItems(0, 2);
  EXPECT_EQ(Strings(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list->GetIndent(0), 2);
  EXPECT_EQ(list->GetState(2), cbGrayed);
  EXPECT_EQ(list->Items()->Objects(0), &objects[1]);
  EXPECT_EQ(list->Items()->Objects(2), &objects[0]);
}

TEST_F(CheckList, DuplicatesRemovedAndRestored) {
  // "a" and "B" match earlier items when case is ignored, and the expected lists show them as the
  // ones removed.
  Fill({"A", "b", "a", "B", "C"});
  int objects[5];
  for (int i = 0; i < 5; ++i) list->Items()->SetObjects(i, &objects[i]);
  // State is given to the items that duplicate removal will take away, to see whether it returns
  // with them.
  list->SetIndent(2, 1);
  list->SetState(2, cbChecked);
  list->SetIndent(3, 3);
  list->SetItemEnabled(3, false);
  struct Step {
    bool duplicates;
    std::vector<std::string> items;
  } steps[] = {{false, {"A", "b", "C"}},
               {false, {"A", "b", "C"}},  // no change: nothing happens
               {true, {"A", "b", "C", "a", "B"}},
               {true, {"A", "b", "C", "a", "B"}}};
  for (const Step& s : steps) {
    list->SetDuplicates(s.duplicates);
    EXPECT_EQ(Strings(), s.items) << s.duplicates;
  }
  // Back with their indent levels, objects and the rest of their state.
  EXPECT_EQ(list->GetIndent(3), 1);
  EXPECT_EQ(list->GetState(3), cbChecked);
  EXPECT_EQ(list->Items()->Objects(3), &objects[2]);
  EXPECT_EQ(list->GetIndent(4), 3);
  EXPECT_FALSE(list->GetItemEnabled(4));
  EXPECT_EQ(list->Items()->Objects(4), &objects[3]);
  EXPECT_EQ(list->Items()->Objects(2), &objects[4]);
}

TEST_F(CheckList, IndentColumnHitAreas) {
  Fill({"first", "indented <a href=\"p\">link</a>"});
  // With indent 2 the box takes the third column, from 2*cw to 3*cw.
  list->SetIndent(1, 2);
  const int cw = TParamCheckList::GetCheckWidth();
  struct {
    int x;
    bool toggles;
  } cases[] = {{cw / 2, false},     {cw + cw / 2, false}, {2 * cw, false},    {2 * cw + 1, true},
               {2 * cw + cw / 2, true}, {3 * cw - 1, true}, {3 * cw, false}, {3 * cw + 6, false}};
  for (const auto& c : cases) {
    // Re-read for each case, because a toggle in an earlier case changes the baseline.
    const TCheckBoxState before = list->GetState(1);
    Click(At(1, c.x));
    EXPECT_EQ(list->GetState(1) != before, c.toggles) << "x = " << c.x;
  }
  // The box is painted in the third column, and the text starts after it.
  list->SetState(1, cbChecked);
  // No selection, so the row is painted without its highlight before the grab.
  list->SetItemIndex(-1);
  list->repaint();
  const QImage img = Port()->grab().toImage();
  const TRect row = list->ItemRect(1);
  // (inside the row's focus frame)
  const TRect ink = InkBox(img, IsDark, TRect(1, row.Top + 1, 3 * cw, row.Bottom - 1));
  ASSERT_FALSE(ink.IsEmpty());
  // The dark pixels found left of the text must lie within the third column.
  EXPECT_GE(ink.Left, 2 * cw);
  EXPECT_LE(ink.Right, 3 * cw);
  const TRect text = InkBox(img, IsDark, TRect(3 * cw, row.Top + 1, row.Right - 1, row.Bottom - 1));
  // The text must begin within 3 pixels after the box column.
  EXPECT_GE(text.Left, 3 * cw);
  EXPECT_LE(text.Left, 3 * cw + 3);
}

TEST_F(CheckList, GrayedBoxesLookApart) {
  // The items have the same text and differ only in state, so any pixel difference in the box
  // column comes from the state.
  Fill({"x", "x", "x"});
  list->SetState(0, cbUnchecked);
  list->SetState(1, cbChecked);
  list->SetState(2, cbGrayed);
  // Clears the selection so no highlight enters the grabbed box areas.
  list->SetItemIndex(-1);
  for (bool flat : {true, false}) {
    list->SetFlat(flat);
    list->repaint();
    const QImage img = Port()->grab().toImage();
    const int cw = TParamCheckList::GetCheckWidth();
    std::vector<QImage> boxes;
    for (int i = 0; i < 3; ++i) {
      const TRect r = list->ItemRect(i);
      // A region one check width wide and one row high, taken from each row's top.
      boxes.push_back(img.copy(0, r.Top, cw, r.Height()));
    }
    // The three states must differ pixel for pixel in both the flat and the raised style.
    EXPECT_NE(boxes[0], boxes[1]) << flat;
    EXPECT_NE(boxes[1], boxes[2]) << flat;
    EXPECT_NE(boxes[0], boxes[2]) << flat;
  }
}

TEST_F(CheckList, StateSurvivesRecreatingTheWindow) {
  // The steps below run in order on the same list. Items are looked up by text, because sorting
  // moves them.
  Fill({"d", "b", "c", "a"});
  list->SetState(0, cbChecked);
  list->SetState(1, cbGrayed);
  list->SetItemEnabled(2, false);
  list->SetIndent(2, 2);
  list->SetComment(3, true);
  struct Recreate {
    const char* how;
    std::function<void()> run;
    std::vector<std::string> order;
  } ways[] = {
      {"item height", [&] { list->SetItemHeight(24); }, {"d", "b", "c", "a"}},
      {"sorted", [&] { list->SetSorted(true); }, {"a", "b", "c", "d"}},
      {"unsorted", [&] { list->SetSorted(false); }, {"a", "b", "c", "d"}},
      {"items sorted directly", [&] {
         // The order is a,b,c,d at this point. The exchange gives d,b,c,a, and Sort restores
         // a,b,c,d.
         list->Items()->Exchange(0, 3);
         list->Items()->Sort();
       }, {"a", "b", "c", "d"}},
  };
  for (const Recreate& w : ways) {
    w.run();
    ASSERT_EQ(Strings(), w.order) << w.how;
    auto at = [&](const char* s) { return list->Items()->IndexOf(s); };
    EXPECT_EQ(list->GetState(at("d")), cbChecked) << w.how;
    EXPECT_EQ(list->GetState(at("b")), cbGrayed) << w.how;
    EXPECT_FALSE(list->GetItemEnabled(at("c"))) << w.how;
    EXPECT_EQ(list->GetIndent(at("c")), 2) << w.how;
    EXPECT_TRUE(list->GetComment(at("a"))) << w.how;
    // "a" has a wrapper for its comment flag, so this requires its check state to come back
    // unchecked.
    EXPECT_FALSE(list->HaveWrapper(at("a")) && list->GetState(at("a")) != cbUnchecked) << w.how;
  }
}

TEST_F(CheckList, StoredAndDecodedValues) {
  struct Case {
    std::string typed, stored;
  } cases[] = {{"a & b", "a &amp; b"},
               {"x<y>z", "x&lt;y&gt;z"},
               {"say \"hi\"", "say &quot;hi&quot;"},
               {"&quot;", "&amp;quot;"},
               {"&amp;lt;", "&amp;amp;lt;"}};
  for (const Case& c : cases) {
    Fill({"<a href=\"p\">v</a>", "<a href=\"p\">other</a>"});
    // State and indent are set before the writes, to confirm that the text writes keep them.
    list->SetState(0, cbChecked);
    list->SetIndent(0, 1);
    list->SetItemParam(0, "p", c.typed);
    EXPECT_EQ(list->Items()->Strings(0), "<a href=\"p\">" + c.stored + "</a>") << c.typed;
    EXPECT_EQ(list->GetItemParam(0, "p"), c.typed) << "decoded once, left to right";
    EXPECT_EQ(list->GetParam("p"), c.stored) << "GetParam answers the stored text";
    // The static encoder and decoder must round-trip every case.
    EXPECT_EQ(TParamCheckList::InvHTMLPrep(TParamCheckList::HTMLPrep(c.typed)), c.typed);
    // SetParam stores its argument as given, in the first item, keeping its state.
    list->SetParam("p", c.typed);
    EXPECT_EQ(list->Items()->Strings(0), "<a href=\"p\">" + c.typed + "</a>") << c.typed;
    // Only the first item holding "p" is written; item 1 keeps "other".
    EXPECT_EQ(list->Items()->Strings(1), "<a href=\"p\">other</a>");
    EXPECT_EQ(list->GetState(0), cbChecked);
    EXPECT_EQ(list->GetIndent(0), 1);
  }
  // Both -1 and 2 are out of range for two items and raise Exception with this message.
  for (int bad : {-1, 2}) {
    try {
      list->GetItemParam(bad, "p");
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Invalid item index");
    }
  }
  // An href that is in no item gives an empty string.
  EXPECT_EQ(list->GetParam("missing"), "");
}

TEST_F(CheckList, EditAParameterInAnIndentedItem) {
  // Item 0 is a comment header and item 1 holds the EDIT anchor "n".
  Fill({"<B>Group</B>", "every <a href=\"n\" class=\"EDIT\">ten</a> minutes", "other"});
  list->SetComment(0, true);
  list->SetState(1, cbChecked);
  const int cw = TParamCheckList::GetCheckWidth();
  // The anchor and its editor, at indent levels 0 and 2.
  auto open = [&](TRect& anchor) {
    list->SetItemIndex(1);
    list->SetFocusIndex(0);
    anchor = list->GetParamRect("n");
    list->SetItemIndex(-1);
    Click(QPoint((anchor.Left + anchor.Right) / 2, (anchor.Top + anchor.Bottom) / 2));
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    return editor && editor != list ? Port()->mapFromGlobal(editor->mapToGlobal(QPoint(0, 0))) : QPoint(-1, -1);
  };
  TRect flat, indented;
  // The first open is at indent 0. Escape cancels it, so it logs no done event.
  const QPoint flatEditor = open(flat);
  ASSERT_NE(flatEditor, QPoint(-1, -1));
  Key(Qt::Key_Escape);
  list->SetIndent(1, 2);
  // Cleared so the comparison below covers only the indented edit.
  events.clear();
  const QPoint editor = open(indented);
  ASSERT_NE(editor, QPoint(-1, -1));
  // The text, its anchor and the editor over it move right by two check columns.
  EXPECT_EQ(indented.Left - flat.Left, 2 * cw);
  EXPECT_EQ(indented.Top, flat.Top);
  EXPECT_EQ(editor - flatEditor, QPoint(2 * cw, 0));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->GetState(1), cbChecked) << "a click on a parameter is no check click";
  // Ctrl+A selects the editor's text, so the typing replaces "ten".
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  Type("6 & \"7\"");
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->Items()->Strings(1), "every <a href=\"n\" class=\"EDIT\">6 &amp; &quot;7&quot;</a> minutes");
  // start carries the old value, done the typed text, select the stored encoded text, and changed
  // old->new with the encoded value already in the item.
  EXPECT_EQ(events, (std::vector<std::string>{"start 1 n=ten", "done 1 n=6 & \"7\"", "select 1 n=6 &amp; &quot;7&quot;",
                                              "changed 1 n ten->6 & \"7\" stored 6 &amp; &quot;7&quot;"}));
  EXPECT_EQ(list->GetState(1), cbChecked);
  EXPECT_EQ(list->GetIndent(1), 2);
}

TEST_F(CheckList, ClickEventOnlyForPlainLinksAndAnyButtonEdits) {
  // Item 0 holds a plain link and an EDIT anchor. Item 1 holds a TOGGLE whose props list on|off.
  Fill({"<a href=\"link\">go</a> and <a href=\"e\" class=\"EDIT\">v</a>",
        "<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>"});
  std::vector<std::string> clicks;
  // Only the plain link's value is rewritten by the handler.
  list->OnParamClick = [&](TObject*, int i, const std::string& h, std::string& v) {
    clicks.push_back(std::to_string(i) + " " + h + "=" + v);
    if (h == "link") v = "gone";
  };
  Click(Center(0, "link"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"0 link=go"}));
  // The handler's "gone" replaces the link text in the stored item.
  EXPECT_EQ(list->Items()->Strings(0), "<a href=\"link\">gone</a> and <a href=\"e\" class=\"EDIT\">v</a>");
  events.clear();
  Click(Center(1, "t"));
  EXPECT_EQ(clicks.size(), 1u) << "no click event for a parameter with a class";
  // The toggle flips from on to off, but no click event is logged for it.
  EXPECT_EQ(list->GetItemParam(1, "t"), "off");
  // A right click opens the editor too.
  Click(Center(0, "e"), Qt::RightButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(list->Editing());
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // Escape closes the editor opened by the right click before the test ends.
  QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(CheckList, HintEventCarriesNoItem) {
  Fill({"see <a href=\"h\" hint=\"The hint\">this</a>"});
  // Hint events are turned on before the tooltip request is sent.
  list->SetParamHint(true);
  std::vector<std::string> hints;
  list->OnParamHint = [&](TObject*, const std::string& href, std::string& hint, bool&) {
    hints.push_back(href + "|" + hint);
  };
  const QPoint at = Center(0, "h");
  // A ToolTip help event sent to the viewport at the anchor's centre stands in for hovering there.
  QHelpEvent help(QEvent::ToolTip, at, Port()->mapToGlobal(at));
  QApplication::sendEvent(Port(), &help);
  // The handler's first string arrives as the hint text rather than the href "h", so the entry
  // holds the hint twice.
  EXPECT_EQ(hints, (std::vector<std::string>{"The hint|The hint"}));
}
