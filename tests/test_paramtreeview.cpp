#include <QApplication>
#include <cmath>
#include <QBackingStore>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <qpa/qplatformbackingstore.h>

#include "ParamHosts.h"
#include "controls/ParamLabel.h"
#include "controls/paramtreeview.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

class ParamTree : public ::testing::Test {
 protected:
  QWidget window;
  TParamTreeview* tree = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    LoadFormatSettings(QLocale::c());
    window.setGeometry(100, 100, 640, 420);
    tree = new TParamTreeview(nullptr, &window);
    tree->SetBounds(10, 10, 520, 360);
    tree->Font()->SetName("DejaVu Sans");
    tree->Font()->SetSize(10);
    tree->SetItemHeight(22);
    auto name = [](TTreeNode* n) { return n ? std::to_string(n->AbsoluteIndex()) : std::string("-"); };
    tree->OnParamEditStart = [this, name](TObject*, TTreeNode* n, const std::string& h, std::string& v) {
      events.push_back("start " + name(n) + " " + h + "=" + v);
    };
    tree->OnParamEditDone = [this, name](TObject*, TTreeNode* n, const std::string& h, std::string& v) {
      events.push_back("done " + name(n) + " " + h + "=" + v);
    };
    tree->OnParamSelect = [this, name](TObject*, TTreeNode* n, const std::string& h, const std::string& v) {
      events.push_back("select " + name(n) + " " + h + "=" + v);
    };
    tree->OnParamChanged = [this, name](TObject*, TTreeNode* n, const std::string& h, const std::string& o,
                                        const std::string& v) {
      events.push_back("changed " + name(n) + " " + h + " " + o + "->" + v);
    };
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete tree;
  }
  // Three levels: 0 mail, 1 rule, 2 move, 3 keep, 4 other.
  void Build() {
    TTreeNodes* n = tree->Items();
    TTreeNode* mail = n->Add(nullptr, "Mail <a href=\"box\" class=\"EDIT\">inbox</a>");
    TTreeNode* rule = n->AddChild(mail, "Rule <a href=\"word\" class=\"EDIT\">spam</a>");
    n->AddChild(rule, "Move to <a href=\"dest\" class=\"EDIT\">junk</a>");
    n->AddChild(rule, "Keep <a href=\"days\" class=\"SPIN\">30</a> days");
    n->Add(mail, "Other <a href=\"o\" class=\"EDIT\">x</a>");
    tree->FullExpand();
    QCoreApplication::processEvents();
  }
  TTreeNode* Node(int i) { return tree->Items()->Item(i); }
  // The centre of href's anchor in node, from the engine's own rectangle.
  QPoint Center(TTreeNode* node, const std::string& href) {
    tree->SetSelected(node);
    tree->SetFocusIndex(tree->GetParamNodeIndex(node, href));
    const TRect r = tree->GetParamRect(href);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(TTreeNode* node, const std::string& href) {
    const QPoint at = Center(node, href);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  }
  // The centre of widget id in node, found along the row by the hit test.
  QPoint ControlCenter(TTreeNode* node, const std::string& id) {
    TTreeNode* at = nullptr;
    TRect anchor, control;
    std::string found, type, value;
    const TRect text = node->DisplayRect(true);
    for (int x = text.Left; x < tree->ClientWidth() && found != id; ++x)
      tree->IsParam(x, (text.Top + text.Bottom) / 2, false, at, anchor, control, found, type, value);
    EXPECT_EQ(found, id);
    return QPoint((control.Left + control.Right) / 2, (control.Top + control.Bottom) / 2);
  }
  // Records the events that the fixture does not: "name node href=value".
  void RecordAll() {
    auto name = [](TTreeNode* n) { return n ? std::to_string(n->AbsoluteIndex()) : std::string("-"); };
    tree->OnParamPrepare = [this, name](TObject*, TTreeNode* n, const std::string& h, std::string& v) {
      events.push_back("prepare " + name(n) + " " + h + "=" + v);
    };
    tree->OnParamClick = [this, name](TObject*, TTreeNode* n, const std::string& h, std::string& v) {
      events.push_back("click " + name(n) + " " + h + "=" + v);
    };
    tree->OnParamPopup = [this, name](TObject*, TTreeNode* n, const std::string& h, TStringList*, bool&) {
      events.push_back("popup " + name(n) + " " + h);
    };
    tree->OnParamList = [this, name](TObject*, TTreeNode* n, const std::string& h, TStringList*, bool&) {
      events.push_back("list " + name(n) + " " + h);
    };
    tree->OnParamQuery = [this, name](TObject*, TTreeNode* n, const std::string& h, std::string& v) {
      events.push_back("query " + name(n) + " " + h + "=" + v);
      v = "answer";
    };
    tree->OnParamCustomEdit = [this, name](TObject*, TTreeNode* n, const std::string& h, const std::string& v,
                                           const std::string&, TRect) {
      events.push_back("custom " + name(n) + " " + h + "=" + v);
    };
  }
  int TextWidth(const std::string& s) { return QFontMetrics(tree->Font()->ToQFont()).horizontalAdvance(QString::fromStdString(s)); }
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

}  // namespace

TEST_F(ParamTree, Defaults) {
  TParamTreeview fresh;
  EXPECT_EQ(fresh.Version(), "1.3.3.3");
  fresh.SetVersion("0");
  EXPECT_EQ(fresh.Version(), "1.3.3.3");
  EXPECT_FALSE(fresh.AdvanceOnReturn());
  EXPECT_FALSE(fresh.EditAutoSize());
  EXPECT_EQ(fresh.EmptyParam(), "?");
  EXPECT_EQ(fresh.HTMLImages(), nullptr);
  EXPECT_TRUE(fresh.Hover());
  EXPECT_EQ(fresh.HoverColor(), clGreen);
  EXPECT_EQ(fresh.HoverFontColor(), clWhite);
  EXPECT_EQ(fresh.ItemHeight(), 16);
  EXPECT_EQ(fresh.LineSpacing(), 0);
  EXPECT_EQ(fresh.ParamColor(), clGreen);
  EXPECT_FALSE(fresh.ParamHint());
  EXPECT_FALSE(fresh.ParamListSorted());
  EXPECT_EQ(fresh.SelectionColor(), clHighlight);
  EXPECT_EQ(fresh.SelectionFontColor(), clHighlightText);
  EXPECT_EQ(fresh.ShadowColor(), clGray);
  EXPECT_EQ(fresh.ShadowOffset(), 1);
  EXPECT_TRUE(fresh.ShowFocusBorder());
  EXPECT_FALSE(fresh.ShowSelection());
  EXPECT_TRUE(fresh.WordWrap());
  EXPECT_FALSE(fresh.ToolTips());
  EXPECT_TRUE(fresh.ReadOnly());
  EXPECT_EQ(fresh.FocusIndex(), 0);
  EXPECT_EQ(fresh.AnchorCount(), -1);
  EXPECT_EQ(fresh.HoverAnchorIndex(), -1);
}

// Nothing of what lay under the view shows through: the rows, their branch
// area and the space below the last row are painted in the tree's colours,
// with and without a selected row and scrolled sideways.
TEST_F(ParamTree, EveryPixelOfTheViewIsPainted) {
  Build();
  tree->SetColor(clYellow);
  struct Case { bool select, focus; int scroll; };
  for (const Case& k : {Case{false, true, 0}, Case{true, true, 0}, Case{true, false, 0}, Case{true, false, 15}}) {
    SCOPED_TRACE(testing::Message() << "selected " << k.select << " focused " << k.focus << " scrolled " << k.scroll);
    tree->SetSelected(k.select ? Node(1) : nullptr);
    if (k.focus) tree->setFocus();
    else tree->clearFocus();
    tree->resize(90, 160);  // narrower than the captions, so it scrolls sideways
    QCoreApplication::processEvents();
    tree->horizontalScrollBar()->setValue(k.scroll);
    const QRgb under = qRgb(3, 141, 59);  // a colour nothing in the view is drawn in, nor inverts to
    QImage image(tree->viewport()->size(), QImage::Format_RGB32);
    image.fill(under);
    tree->viewport()->render(&image);
    int showing = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) showing += image.pixel(x, y) == under;
    EXPECT_EQ(showing, 0);
    const TRect last = Node(4)->DisplayRect(false);
    ASSERT_LT(last.Bottom, image.height()) << "room below the last row";
    EXPECT_EQ(image.pixel(image.width() / 2, (last.Bottom + image.height()) / 2), qRgb(255, 255, 0));
  }
}

TEST_F(ParamTree, TheViewSeesOnlyThePlainCaption) {
  TTreeNode* n = tree->Items()->Add(nullptr, "<b>Keep</b> <a href=\"d\" class=\"SPIN\">30</a> days");
  TTreeNode* longNode = tree->Items()->Add(nullptr, "<i>" + std::string(300, 'z') + "</i>");
  EXPECT_EQ(tree->model()->data(tree->IndexOf(n)).toString().toStdString(), "Keep 30 days");
  EXPECT_EQ(tree->model()->data(tree->IndexOf(longNode)).toString().size(), 255);
  tree->Items()->Add(nullptr, "<b>apple</b>");
  tree->SetFocus();
  tree->SetSelected(tree->Items()->Item(2));
  QTest::keyClicks(tree, "ke");  // the tags are not part of what incremental search sees
  EXPECT_EQ(tree->Selected(), n);
}

TEST_F(ParamTree, EnumerationInAbsoluteOrder) {
  Build();
  tree->Items()->AddChild(Node(4), "<A HREF=\"Deep\" class=\"EDIT\">1</A> <a href=unquoted>2</a>");
  EXPECT_EQ(tree->GetParamRefCount(), 7);
  struct Row {
    int index;
    const char* ref;
    int node;
  };
  const Row rows[] = {{0, "BOX", 0}, {1, "WORD", 1}, {2, "DEST", 2}, {3, "DAYS", 3}, {4, "O", 4}, {5, "DEEP", 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ref);
    EXPECT_EQ(tree->GetParamRefs(r.index), r.ref);
    EXPECT_EQ(tree->GetParamIndex(LowerCase(r.ref)), r.index);
    EXPECT_EQ(tree->GetParamRefNode(r.ref), Node(r.node));
    EXPECT_EQ(tree->GetParamNodeIndex(Node(r.node), r.ref), 0);
  }
  EXPECT_EQ(tree->GetParamRefs(6), "");
  EXPECT_EQ(tree->GetParamIndex("nothing"), -1);
  EXPECT_EQ(tree->GetParamRefNode("nothing"), nullptr);
  EXPECT_EQ(tree->GetParamItemRefCount(5), 2);
  EXPECT_EQ(tree->GetParamNodeRefCount(Node(3)), 1);
  tree->SetFocusIndex(3);
  EXPECT_EQ(tree->GetParamItemRefs(5, 0), "DEEP");
  EXPECT_EQ(tree->FocusIndex(), 3);
  EXPECT_EQ(tree->GetParamItemRefs(5, 4), "DEEP");  // past the end: the first, focused
  EXPECT_EQ(tree->FocusIndex(), 0);
  EXPECT_EQ(tree->GetNodeParameter(Node(3), "DAYS"), "30");
  tree->SetParameter("days", "a<b");
  EXPECT_EQ(Node(3)->Text(), "Keep <a href=\"days\" class=\"SPIN\">a&lt;b</a> days");
  EXPECT_EQ(tree->GetParameter("days"), "a<b");
  std::string hint, props, cls, value;
  EXPECT_FALSE(tree->GetParamInfo(nullptr, "days", hint, props, cls, value));
  EXPECT_TRUE(tree->GetParamInfo(Node(3), "days", hint, props, cls, value));
  EXPECT_EQ(cls, "SPIN");
  EXPECT_TRUE(events.empty());
}

TEST_F(ParamTree, ClickEditReturnAdvancesToTheNextNode) {
  Build();
  tree->SetAdvanceOnReturn(true);
  Click(Node(2), "dest");
  ASSERT_TRUE(tree->EditCycle()->Edit()->isVisible());
  EXPECT_EQ(tree->EditCycle()->Edit()->Text(), "junk");
  Type("trash");
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(Node(2)->Text(), "Move to <a href=\"dest\" class=\"EDIT\">trash</a>");
  // The next parameter of the tree is in the next node, a spin edit.
  EXPECT_EQ(tree->Selected(), Node(3));
  ASSERT_TRUE(tree->EditCycle()->SpinEdit()->isVisible());
  EXPECT_EQ(tree->EditCycle()->SpinEdit()->Text(), "30");
  EXPECT_EQ(events, (std::vector<std::string>{"start 2 dest=junk", "done 2 dest=trash", "select 2 dest=trash",
                                              "changed 2 dest junk->trash", "start 3 DAYS=30"}));
  Key(Qt::Key_Escape);
}

TEST_F(ParamTree, AdvanceWrapsFromTheLastParameterToTheFirst) {
  Build();
  tree->SetAdvanceOnReturn(true);
  Click(Node(4), "o");
  Type("y");
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(tree->Selected(), Node(0));
  EXPECT_TRUE(tree->EditCycle()->Edit()->isVisible());
  EXPECT_EQ(tree->EditCycle()->Edit()->Text(), "inbox");
  Key(Qt::Key_Escape);
}

// Every editor opens over its own parameter, at every level, with and without
// root buttons and scrolled sideways.
struct Placement {
  const char* cls;
  const char* props;
  int dx, dy;      // from the anchor's left and top (LIST: bottom)
  bool below;
};

TEST_F(ParamTree, EditorsOpenOverTheirParameter) {
  const Placement classes[] = {
      {"EDIT", "", 2, -2, false}, {"SPIN", "", 2, -2, false}, {"MASK", "0000;1;_", 0, -2, false},
      {"DATE", "", 2, -2, false}, {"LIST", "a|b", 0, 0, true},
  };
  struct Geometry {
    bool showRoot;
    int scroll;
  };
  tree->SetWordWrap(false);
  const std::string filler(150, 'w');
  for (const Geometry g : {Geometry{true, 0}, Geometry{false, 0}, Geometry{true, 30}, Geometry{false, 45}}) {
    for (const Placement& p : classes) {
      for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(std::string(p.cls) + " level " + std::to_string(level) + " root " +
                     std::to_string(g.showRoot) + " scroll " + std::to_string(g.scroll));
        tree->Items()->Clear();
        tree->SetShowRoot(g.showRoot);
        TTreeNode* node = nullptr;
        for (int l = 0; l <= level; ++l) node = tree->Items()->AddChild(node, "level " + std::to_string(l));
        const std::string prefix = "Value ";
        node->SetText(prefix + "<a href=\"p\" class=\"" + p.cls + "\" props=\"" + p.props + "\">1234</a> " + filler);
        tree->SetSelected(node);
        QCoreApplication::processEvents();
        tree->SetHorzScrollPos(g.scroll);
        ASSERT_EQ(tree->HorzScrollPos(), g.scroll);
        const QPoint at = Center(node, "p");
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        const TRect text = node->DisplayRect(true);
        const TRect anchor = tree->GetParamRect("p");
        // The text starts 2 px past the indentation edge; the anchor after the prefix.
        EXPECT_NEAR(anchor.Left, text.Left + 2 + TextWidth(prefix), 1);
        QWidget* editor = p.cls == std::string("LIST")   ? static_cast<QWidget*>(tree->EditCycle()->ListBox())
                          : p.cls == std::string("SPIN") ? static_cast<QWidget*>(tree->EditCycle()->SpinEdit())
                          : p.cls == std::string("MASK") ? static_cast<QWidget*>(tree->EditCycle()->MaskEdit())
                          : p.cls == std::string("DATE") ? static_cast<QWidget*>(tree->EditCycle()->DatePicker())
                                                         : static_cast<QWidget*>(tree->EditCycle()->Edit());
        ASSERT_TRUE(editor->isVisible());
        const QPoint expected =
            tree->viewport()->mapToGlobal(QPoint(anchor.Left + p.dx, (p.below ? anchor.Bottom : anchor.Top) + p.dy));
        EXPECT_EQ(editor->geometry().topLeft(), expected);
        Key(Qt::Key_Escape);
        QCoreApplication::processEvents();
      }
    }
  }
}

TEST_F(ParamTree, CustomEditRectangleAndWidthRule) {
  Build();
  TRect custom;
  tree->OnParamCustomEdit = [&](TObject*, TTreeNode*, const std::string&, const std::string&, const std::string&,
                                TRect r) { custom = r; };
  Node(2)->SetText("Move to <a href=\"dest\" class=\"CUSTOM\">junk</a>");
  Click(Node(2), "dest");
  const TRect a = tree->GetParamRect("dest");
  const QPoint q = tree->viewport()->mapToGlobal(QPoint(a.Left + 2, a.Top - 2));
  EXPECT_EQ(custom, TRect(q.x(), q.y(), q.x() + a.Width(), q.y() + a.Height()));
  // Near the right edge an edit box is narrowed to end 4 px short of it.
  tree->SetWordWrap(false);
  // A prefix that puts the parameter's start 25 px before the right edge.
  const int room = tree->ClientWidth() - 25 - (Node(2)->DisplayRect(true).Left + 2);
  std::string prefix;
  while (TextWidth(prefix + "w ") < room) prefix += "w";
  Node(2)->SetText(prefix + " <a href=\"dest\" class=\"EDIT\">junk junk</a>");
  Click(Node(2), "dest");
  const TRect b = tree->GetParamRect("dest");
  ASSERT_GT(b.Right, tree->ClientWidth());
  TPopupEdit* edit = tree->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  const int left = b.Left + tree->viewport()->x();
  // ... unless that is too narrow to show its value.
  EXPECT_EQ(edit->width(), std::max(tree->Width() - left - 4, edit->WidthToShow("junk junk")));
  Key(Qt::Key_Escape);
}

TEST_F(ParamTree, ToggleResetsTheHoverState) {
  Build();
  Node(3)->SetText("Keep <a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>");
  const QPoint at = Center(Node(3), "t");
  QTest::mouseMove(tree->viewport(), at);
  QCoreApplication::processEvents();
  EXPECT_EQ(tree->HoverNode(), Node(3));
  EXPECT_FALSE(tree->HoverRect().IsEmpty());
  EXPECT_EQ(tree->Cursor(), crHandPoint);
  QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);  // the toggle happens on the press
  EXPECT_EQ(tree->GetNodeParameter(Node(3), "t"), "off");
  EXPECT_EQ(tree->HoverNode(), nullptr);
  EXPECT_EQ(tree->HoverAnchorIndex(), -1);
  EXPECT_EQ(tree->HoverRect(), TRect(0, 0, 0, 0));
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

TEST_F(ParamTree, EnterAndExitFollowTheMouse) {
  Build();
  Node(3)->SetText("<a href=\"a\" class=\"EDIT\">one</a> and <a href=\"b\" class=\"EDIT\">two</a>");
  std::vector<std::string> seen;
  tree->OnParamEnter = [&](TObject*, TTreeNode*, const std::string& h, const std::string& v) {
    seen.push_back("enter " + h + "=" + v);
  };
  tree->OnParamExit = [&](TObject*, TTreeNode*, const std::string& h, const std::string& v) {
    seen.push_back("exit " + h + "=" + v);
  };
  const QPoint a = Center(Node(3), "a"), b = Center(Node(3), "b");
  QTest::mouseMove(tree->viewport(), a);
  QTest::mouseMove(tree->viewport(), b);  // no second enter within the node
  QTest::mouseMove(tree->viewport(), QPoint(b.x() + 200, b.y()));
  QTest::mouseMove(tree->viewport(), a);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter a=one", "exit b=two", "enter a=one"}));
}

TEST_F(ParamTree, FolderChoiceRaisesChangedTwice) {
  Build();
  Node(2)->SetText("Move to <a href=\"dest\" class=\"DIR\">/tmp/</a>");
  QTimer::singleShot(50, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  Click(Node(2), "dest");
  EXPECT_EQ(tree->GetNodeParameter(Node(2), "dest"), "/tmp");
  EXPECT_EQ(events, (std::vector<std::string>{"start 2 dest=/tmp/", "changed 2 dest /tmp/->/tmp",
                                              "select 2 dest=/tmp", "changed 2 dest /tmp/->/tmp"}));
}

TEST_F(ParamTree, CheckWidgetsToggleOnlyWhenUpperCase) {
  struct Row {
    const char* type;
    const char* before;
    const char* after;
  };
  const Row rows[] = {{"CHECK", "true", "FALSE"}, {"CHECK", "TRUE", "FALSE"}, {"CHECK", "", "TRUE"},
                      {"CHECK", "no", "TRUE"},    {"CHECK", "False", "TRUE"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.type) + " " + r.before);
    tree->Items()->Clear();
    TTreeNode* n = tree->Items()->Add(
        nullptr, std::string("Copy <CONTROL TYPE=\"") + r.type + "\" ID=\"c\" VALUE=\"" + r.before + "\"> x");
    QCoreApplication::processEvents();
    TTreeNode* at = nullptr;
    TRect anchor, control;
    std::string id, type, value;
    const TRect text = n->DisplayRect(true);
    // Find the widget along the row.
    for (int x = text.Left; x < text.Left + 200 && id.empty(); ++x)
      tree->IsParam(x, (text.Top + text.Bottom) / 2, false, at, anchor, control, id, type, value);
    ASSERT_EQ(id, "c");
    const QPoint c((control.Left + control.Right) / 2, (control.Top + control.Bottom) / 2);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, c);
    std::string now;
    GetControlValue(n->Text(), "c", now);
    EXPECT_EQ(now, r.after);
  }
}

TEST_F(ParamTree, ArrowsStepThroughParametersAndReturnEdits) {
  Build();
  TTreeNode* n = Node(1);
  n->SetText("<a href=\"a\" class=\"EDIT\">1</a> <a href=\"b\" class=\"EDIT\">2</a> <a href=\"c\" class=\"EDIT\">3</a>");
  tree->SetSelected(n);
  tree->SetFocus();
  tree->SetFocusIndex(0);
  QTest::keyClick(tree, Qt::Key_Right);
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_EQ(tree->FocusIndex(), 2);
  EXPECT_TRUE(n->Expanded());
  QTest::keyClick(tree, Qt::Key_Left);
  EXPECT_EQ(tree->FocusIndex(), 1);
  QTest::keyClick(tree, Qt::Key_Left);
  QTest::keyClick(tree, Qt::Key_Left);  // at the first: the tree collapses the node
  EXPECT_EQ(tree->FocusIndex(), 0);
  EXPECT_FALSE(n->Expanded());
  QTest::keyClick(tree, Qt::Key_Right);
  QTest::keyClick(tree, Qt::Key_Return);
  ASSERT_TRUE(tree->EditCycle()->Edit()->isVisible());
  EXPECT_EQ(tree->EditCycle()->Edit()->Text(), "2");
  Key(Qt::Key_Escape);
}

// An edit whose node goes away, or whose parent folds, writes into no other node.
TEST_F(ParamTree, EditSurvivesTreeChanges) {
  struct Row {
    const char* name;
    std::function<void(TParamTreeview*)> change;
    const char* destAfter;  // the edited node's text, when it remains
  };
  const Row rows[] = {
      {"node deleted", [](TParamTreeview* t) { t->Items()->Item(2)->Delete(); }, nullptr},
      {"parent collapsed", [](TParamTreeview* t) { t->Items()->Item(1)->Collapse(false); },
       "Move to <a href=\"dest\" class=\"EDIT\">junkX</a>"},
      {"tree cleared", [](TParamTreeview* t) { t->Items()->Clear(); }, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tree->Items()->Clear();
    Build();
    TTreeNode* sibling = Node(3);
    const std::string siblingText = sibling->Text();
    Click(Node(2), "dest");
    ASSERT_TRUE(tree->EditCycle()->Edit()->isVisible());
    TTreeNode* edited = Node(2);
    r.change(tree);
    tree->EditCycle()->Edit()->activateWindow();
    tree->EditCycle()->Edit()->setFocus();
    QTest::keyClick(tree->EditCycle()->Edit(), Qt::Key_End);
    QTest::keyClicks(tree->EditCycle()->Edit(), "X");
    QTest::keyClick(tree->EditCycle()->Edit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    int written = 0;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
      written += n->Text().find("junkX") != std::string::npos;
    if (r.destAfter) {
      EXPECT_EQ(edited->Text(), r.destAfter);
      EXPECT_EQ(written, 1);
    } else {
      EXPECT_EQ(written, 0);
    }
    if (tree->Items()->Count() > 3) {
      EXPECT_EQ(sibling->Text(), siblingText);
    }
  }
}

// With a click handler, one click raises the edit start once and the click
// right after it; a toggle has flipped by then. Every other event comes as
// the label raises it for the same click, in the same order.
TEST_F(ParamTree, ClickEventOnceRightAfterTheEditStartAsInTheLabel) {
  const std::string tmp = QDir::tempPath().toStdString();
  struct Row {
    std::string markup;             // the parameter p
    std::vector<std::string> tree;  // in node 3
  };
  const std::vector<std::string> editor = {"prepare 3 p=v", "start 3 p=v", "click 3 p=v"};
  const Row rows[] = {
      {"<a href=\"p\" class=\"TOGGLE\" props=\"on|off\">on</a>",
       {"done 3 p=off", "select 3 p=off", "changed 3 p on->off", "click 3 p=off"}},
      {"<a href=\"p\" class=\"EDIT\">v</a>", editor},
      {"<a href=\"p\" class=\"SPIN\">v</a>", editor},
      {"<a href=\"p\" class=\"MASK\" props=\"a;1;_\">v</a>", editor},
      {"<a href=\"p\" class=\"DATE\">v</a>", editor},
      {"<a href=\"p\" class=\"TIME\">v</a>", editor},
      {"<a href=\"p\" class=\"LIST\" props=\"a|v\">v</a>", {"list 3 p", "prepare 3 p=v", "start 3 p=v", "click 3 p=v"}},
      {"<a href=\"p\" class=\"MENU\" props=\"a|v\">v</a>", {"popup 3 p", "prepare 3 p=v", "start 3 p=v", "click 3 p=v"}},
      {"<a href=\"p\" class=\"DIR\">" + tmp + "</a>",
       {"prepare 3 p=" + tmp, "start 3 p=" + tmp, "click 3 p=" + tmp}},
      {"<a href=\"p\" class=\"QUERY\">v</a>",
       {"prepare 3 p=v", "start 3 p=v", "click 3 p=v", "query 3 p=v", "done 3 p=answer", "select 3 p=answer",
        "changed 3 p v->answer"}},
      {"<a href=\"p\" class=\"CUSTOM\">v</a>", {"prepare 3 p=v", "start 3 p=v", "click 3 p=v", "custom 3 p=v"}},
      {"<a href=\"p\">v</a>", editor},
  };
  Build();
  RecordAll();
  auto* label = new TParamLabel(nullptr, &window);
  label->SetBounds(10, 375, 600, 40);
  label->Font()->SetName("DejaVu Sans");
  label->Font()->SetSize(10);
  label->show();
  std::vector<std::string> seen;
  label->OnParamEditStart = [&](TObject*, const std::string& h, std::string& v) { seen.push_back("start " + h + "=" + v); };
  label->OnParamEditDone = [&](TObject*, const std::string& h, std::string& v) { seen.push_back("done " + h + "=" + v); };
  label->OnParamClick = [&](TObject*, const std::string& h, std::string& v) { seen.push_back("click " + h + "=" + v); };
  label->OnParamPopup = [&](TObject*, const std::string& h, TStringList*, bool&) { seen.push_back("popup " + h); };
  label->OnParamList = [&](TObject*, const std::string& h, TStringList*, bool&) { seen.push_back("list " + h); };
  label->OnParamQuery = [&](TObject*, const std::string& h, std::string& v) {
    seen.push_back("query " + h + "=" + v);
    v = "answer";
  };
  label->OnParamCustomEdit = [&](TObject*, const std::string& h, const std::string& v, const std::string&, TRect) {
    seen.push_back("custom " + h + "=" + v);
  };
  label->OnParamChanged = [&](TObject*, const std::string& h, const std::string& o, const std::string& n) {
    seen.push_back("changed " + h + " " + o + "->" + n);
  };
  // Whatever the click opened is closed without a commit: a menu or dialog
  // from within its own loop, an editor by Escape.
  auto clickThenClose = [&](QWidget* target, QPoint at, QWidget* control) {
    QTimer::singleShot(0, [] {
      if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
      else if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    });
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    if (QWidget* f = QApplication::focusWidget(); f && f != control && f != target) Key(Qt::Key_Escape);
    QCoreApplication::processEvents();
  };
  // The tree's events as the label raises them: without the node, the
  // prepare event, the tree's commit events and the click of a class.
  auto asLabel = [](const std::vector<std::string>& tree, bool plain) {
    std::vector<std::string> out;
    for (const std::string& e : tree) {
      const size_t a = e.find(' '), b = e.find(' ', a + 1);
      const std::string name = e.substr(0, a);
      if (name == "prepare" || name == "select" || name == "changed" || (name == "click" && !plain)) continue;
      out.push_back(name + e.substr(b));
    }
    return out;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.markup);
    Node(3)->SetText("Keep " + r.markup);
    events.clear();
    clickThenClose(tree->viewport(), Center(Node(3), "p"), tree);
    EXPECT_EQ(events, r.tree);
    EXPECT_FALSE(tree->Editing());

    label->SetHTML("Keep " + r.markup);
    seen.clear();
    const TRect a = label->GetParamRect("p");
    clickThenClose(label, QPoint((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2), label);
    EXPECT_EQ(seen, asLabel(r.tree, r.markup.find("class") == std::string::npos));
  }
  delete label;
}

// A click handler's new value is committed as an edit, which ends that
// cycle; the editor then opens with it in a cycle of its own (its own prepare
// and edit start), and its own commit goes into the same node.
TEST_F(ParamTree, AClickHandlersValueIsCommittedAndTheEditorOpensWithIt) {
  Build();
  RecordAll();
  tree->OnParamClick = [this](TObject*, TTreeNode* n, const std::string& h, std::string& v) {
    events.push_back("click " + std::to_string(n->AbsoluteIndex()) + " " + h + "=" + v);
    v = "a & b";
  };
  Click(Node(2), "dest");
  TPopupEdit* edit = tree->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Text(), "a & b");
  EXPECT_TRUE(tree->Editing());
  EXPECT_EQ(Node(2)->Text(), "Move to <a href=\"dest\" class=\"EDIT\">a &amp; b</a>");
  EXPECT_EQ(events, (std::vector<std::string>{"prepare 2 dest=junk", "start 2 dest=junk", "click 2 dest=junk",
                                              "done 2 dest=a & b", "select 2 dest=a &amp; b",
                                              "changed 2 dest junk->a &amp; b", "prepare 2 dest=a & b",
                                              "start 2 dest=a & b"}));
  Key(Qt::Key_End);
  Type("!");
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(Node(2)->Text(), "Move to <a href=\"dest\" class=\"EDIT\">a &amp; b!</a>");
  EXPECT_EQ(events.back(), "changed 2 dest a &amp; b->a &amp; b!");
}

// The custom-edit event names the node whose parameter is edited, also when
// the application has moved the selection away by then.
TEST_F(ParamTree, CustomEditReportsTheEditedNode) {
  struct Row {
    const char* name;
    bool advance;  // reached by Return in the node before, else clicked
    const char* reported;
  };
  const Row rows[] = {{"clicked", false, "3 days=30"}, {"advanced to", true, "3 DAYS=30"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tree->Items()->Clear();
    Build();
    Node(3)->SetText("Keep <a href=\"days\" class=\"CUSTOM\">30</a> days");
    std::vector<std::string> custom;
    tree->OnParamCustomEdit = [&](TObject*, TTreeNode* n, const std::string& h, const std::string& v,
                                  const std::string&, TRect) {
      custom.push_back((n ? std::to_string(n->AbsoluteIndex()) : std::string("-")) + " " + h + "=" + v);
    };
    // The application selects the top node whenever an edit starts.
    tree->OnParamPrepare = [this](TObject*, TTreeNode*, const std::string&, std::string&) {
      tree->SetSelected(Node(0));
    };
    tree->SetAdvanceOnReturn(r.advance);
    if (r.advance) {
      Click(Node(2), "dest");
      ASSERT_TRUE(tree->EditCycle()->Edit()->isVisible());
      Type("x");
      Key(Qt::Key_Return);
      QCoreApplication::processEvents();
      EXPECT_EQ(Node(2)->Text(), "Move to <a href=\"dest\" class=\"EDIT\">x</a>");
    } else {
      Click(Node(3), "days");
    }
    EXPECT_EQ(custom, std::vector<std::string>{r.reported});
    EXPECT_EQ(tree->Selected(), Node(0));
  }
}

// Every class edited in a node, at each of three levels, through real
// events: the click opens the class's editor over the parameter, the answer
// is typed or chosen and committed, the value goes into that node's markup
// and OnParamChanged reports it.
TEST_F(ParamTree, EveryClassEditedEndToEnd) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("chosen"));
  const std::string tmp = dir.path().toStdString(), chosen = tmp + "/chosen";
  QRect anchor;   // the parameter, global coordinates
  QRect placed;   // where a menu or the custom editor's rectangle showed
  TRect customRect;
  // The editor's top-left lies on the parameter: at most 2 px right of its
  // left end, between 2 px above its top and its bottom.
  auto expectOver = [&](const QPoint& at) {
    EXPECT_GE(at.x(), anchor.left());
    EXPECT_LE(at.x(), anchor.left() + 2);
    EXPECT_GE(at.y(), anchor.top() - 2);
    EXPECT_LE(at.y(), anchor.bottom() + 1);
  };
  auto answerModal = [](const char* text) {
    QTimer::singleShot(0, [text] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      auto* line = modal->findChild<QLineEdit*>();
      ASSERT_NE(line, nullptr);
      line->selectAll();
      QTest::keyClicks(line, text);
      QTest::keyClick(line, Qt::Key_Return);
    });
  };
  // What the tree stores and reports for each class as a person edits it
  // (ParamClassCases), with the tree's own handlers for QUERY and CUSTOM.
  struct Row {
    const char* name;
    std::string stored;    // p's (or c's) value in the markup afterwards
    std::string oldValue;  // as the changed event reports it
    std::function<void()> arm = nullptr, check = nullptr;
    int changes = 1;
  };
  tree->OnControlClick = [this](TObject*, int, int, TTreeNode* n, const std::string& id, const std::string& type,
                                const std::string& v) {
    events.push_back("control " + std::to_string(n->AbsoluteIndex()) + " " + id + " " + type + " " + v);
  };
  TParamEditCycle* cycle = tree->EditCycle();
  const std::vector<param_hosts::ParamClassCase> cases = param_hosts::ParamClassCases(tmp, &placed);
  const Row rows[] = {
      {"EDIT", "x &lt; y", "a &amp; b"},
      {"SPIN", "31", "30"},
      {"MASK", "999-456", "123-456"},
      {"DATE", "6/20/2026", "5/20/2026"},
      {"TIME", "11:30:00", "10:30:00"},
      {"LIST", "green", "red"},
      {"MENU", "c&d", "b", nullptr, [&] { expectOver(placed.topLeft()); }},
      {"DIR", chosen, tmp, nullptr, nullptr, 2},
      {"TOGGLE", "off", "on"},
      {"CHECK", "FALSE", ""},
      // The application asks in a dialog of its own.
      {"QUERY", "answer", "q",
       [&] {
         tree->OnParamQuery = [](TObject* sender, TTreeNode*, const std::string&, std::string& v) {
           bool ok = false;
           const QString text = QInputDialog::getText(static_cast<QWidget*>(static_cast<TParamTreeview*>(sender)),
                                                      "Value", "Value:", QLineEdit::Normal,
                                                      QString::fromStdString(v), &ok);
           if (ok) v = text.toStdString();
         };
         answerModal("answer");
       },
       nullptr},
      // The application's own editor over the parameter; it commits through the tree.
      {"CUSTOM", "red", "blue",
       [&] {
         tree->OnParamCustomEdit = [&](TObject* sender, TTreeNode*, const std::string& h, const std::string& v,
                                       const std::string&, TRect r) {
           customRect = r;
           QInputDialog input(tree);
           input.setTextValue(QString::fromStdString(v));
           input.move(r.Left, r.Top);
           const QPointer<QWidget> alive(tree);
           if (input.exec() == QDialog::Accepted && alive)
             tree->ControlUpdate(sender, h, input.textValue().toStdString());
         };
         answerModal("red");
       },
       [&] { expectOver(QPoint(customRect.Left, customRect.Top)); }},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int level = i++ % 3;
    const auto c = std::find_if(cases.begin(), cases.end(), [&](const auto& k) { return k.name == r.name; });
    ASSERT_NE(c, cases.end());
    tree->Items()->Clear();
    TTreeNode* node = nullptr;
    for (int l = 0; l < 3; ++l)
      node = tree->Items()->AddChild(node, "Level " + std::to_string(l) + " <a href=\"o\" class=\"EDIT\">other</a>");
    TTreeNode* edited = Node(level);
    const std::string text = "Level " + std::to_string(level) + " " + c->markup + " end";
    edited->SetText(text);
    tree->FullExpand();
    QCoreApplication::processEvents();
    events.clear();
    if (c->arm) c->arm(cycle);
    if (r.arm) r.arm();
    const bool widget = c->markup.rfind("<CONTROL", 0) == 0;
    QPoint at;
    if (widget) {
      at = ControlCenter(edited, "c");
    } else {
      at = Center(edited, "p");
      const TRect a = tree->GetParamRect("p");
      anchor = QRect(tree->viewport()->mapToGlobal(QPoint(a.Left, a.Top)), QSize(a.Width(), a.Height()));
    }
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    if (c->editor) {
      QWidget* e = c->editor(cycle);
      ASSERT_TRUE(e->isVisible());
      expectOver(e->geometry().topLeft());
    }
    if (c->answer) c->answer(cycle);
    if (r.check) r.check();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tree->Editing());
    std::string now;
    if (widget)
      GetControlValue(edited->Text(), "c", now);
    else
      GetHREFValue(edited->Text(), "p", now);
    EXPECT_EQ(now, r.stored);
    EXPECT_EQ(edited->Text().substr(0, 8), "Level " + std::to_string(level) + " ");
    EXPECT_EQ(edited->Text().substr(edited->Text().size() - 4), " end");
    // A parameter reports its change; a widget its click, with the value it had.
    std::vector<std::string> reported, expected;
    for (const std::string& e : events)
      if (e.rfind("changed ", 0) == 0 || e.rfind("control ", 0) == 0) reported.push_back(e);
    if (widget)
      expected = {"control " + std::to_string(level) + " c CHECK TRUE"};
    else
      expected.assign(r.changes, "changed " + std::to_string(level) + " p " + r.oldValue + "->" + r.stored);
    EXPECT_EQ(reported, expected);
    for (int l = 0; l < 3; ++l) {
      if (l == level) continue;
      EXPECT_EQ(Node(l)->Text(), "Level " + std::to_string(l) + " <a href=\"o\" class=\"EDIT\">other</a>");
    }
  }
}

// A commit goes into the node that was edited, found by identity: handlers
// that delete it or insert a node before it, and an edit started from within
// another edit's click handler whose node is deleted before the commit.
TEST_F(ParamTree, ACommitWritesOnlyIntoTheEditedNode) {
  struct Row {
    const char* name;
    std::function<void()> arm;          // sets the handlers up (after Build)
    bool written;                       // the edited node gets the typed value
  };
  TTreeNode* edited = nullptr;
  bool once = false;
  const Row rows[] = {
      {"select handler deletes the node",
       [&] { tree->OnParamSelect = [&](TObject*, TTreeNode* n, const std::string&, const std::string&) { n->Delete(); }; },
       false},
      {"select handler inserts a node before it",
       [&] {
         tree->OnParamSelect = [&](TObject*, TTreeNode* n, const std::string&, const std::string&) {
           tree->Items()->Insert(n, "New <a href=\"dest\" class=\"EDIT\">new</a>");
         };
       },
       true},
      {"edit-done handler deletes the node",
       [&] { tree->OnParamEditDone = [&](TObject*, TTreeNode* n, const std::string&, std::string&) { n->Delete(); }; },
       false},
      {"edit-done handler inserts a node above",
       [&] {
         tree->OnParamEditDone = [&](TObject*, TTreeNode*, const std::string&, std::string&) {
           tree->Items()->AddChildFirst(tree->Items()->Item(1), "New <a href=\"dest\" class=\"EDIT\">new</a>");
         };
       },
       true},
      {"an edit started inside the click handler, its node deleted before the commit",
       [&] {
         tree->OnParamClick = [&](TObject*, TTreeNode*, const std::string&, std::string&) {
           if (once) return;
           once = true;
           tree->EditParam("days");
         };
       },
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tree->OnParamSelect = nullptr;
    tree->OnParamEditDone = nullptr;
    tree->OnParamClick = nullptr;
    once = false;
    tree->Items()->Clear();
    Build();
    edited = Node(2);
    r.arm();
    Click(edited, "dest");
    // The node of a nested start goes before the commit.
    if (TTreeNode* days = tree->GetParamRefNode("days"); days && once) days->Delete();
    QCoreApplication::processEvents();
    TPopupEdit* edit = tree->EditCycle()->Edit();
    ASSERT_TRUE(edit->isVisible());
    edit->activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "X");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    if (QWidget* w = QApplication::focusWidget(); w && w != tree) QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::processEvents();
    std::vector<std::string> withValue;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
      if (n->Text().find('X') != std::string::npos) withValue.push_back(n->Text());
    if (r.written)
      EXPECT_EQ(withValue, std::vector<std::string>{"Move to <a href=\"dest\" class=\"EDIT\">junkX</a>"});
    else
      EXPECT_TRUE(withValue.empty());
    EXPECT_FALSE(tree->Editing());
  }
}

// Handlers that free the tree: nothing of the freed tree is touched after
// them, and no hint shows for it.
TEST_F(ParamTree, AHandlerMayFreeTheTree) {
  Build();
  QPointer<QWidget> alive(tree);
  tree->SetParamHint(true);
  tree->OnParamHint = [this](TObject*, TTreeNode*, const std::string&, std::string&, bool&) {
    // This closure lives in the tree: nothing of it is read after the delete.
    auto* self = this;
    delete self->tree;
    self->tree = nullptr;
  };
  const QPoint at = Center(Node(2), "dest");
  tree->SetSelected(nullptr);
  QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &help);
  EXPECT_TRUE(alive.isNull());
  EXPECT_FALSE(QToolTip::isVisible());
  QCoreApplication::processEvents();
}

namespace {
// A tree that tells whether its double-click handler ran after it was freed.
bool g_treeFreed = false;
int g_dblClicksAfterFree = 0;
class ProbeTree : public TParamTreeview {
 public:
  using TParamTreeview::TParamTreeview;
  ~ProbeTree() override { g_treeFreed = true; }
  void DblClick() override {
    if (g_treeFreed) ++g_dblClicksAfterFree;
    TParamTreeview::DblClick();
  }
};
}  // namespace

// A double click whose press opens a MENU: the menu's handler frees the tree.
TEST_F(ParamTree, ADoubleClickThatOpensAMenuWhoseHandlerFreesTheTree) {
  delete tree;
  g_treeFreed = false;
  g_dblClicksAfterFree = 0;
  tree = new ProbeTree(nullptr, &window);
  tree->SetBounds(10, 10, 520, 360);
  tree->Font()->SetName("DejaVu Sans");
  tree->Font()->SetSize(10);
  tree->SetItemHeight(22);
  tree->show();
  Build();
  Node(3)->SetText("Keep <a href=\"m\" class=\"MENU\" props=\"a|b\">a</a>");
  QCoreApplication::processEvents();
  const QPoint at = Center(Node(3), "m");
  tree->SetSelected(nullptr);
  tree->OnParamSelect = [this](TObject*, TTreeNode*, const std::string&, const std::string&) {
    auto* self = this;  // this closure lives in the tree
    delete self->tree;
    self->tree = nullptr;
  };
  QTimer::singleShot(0, [] {
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // The first press lands below the rows; the double click on the parameter.
  QWidget* viewport = tree->viewport();
  const QPoint below(at.x(), Node(4)->DisplayRect(false).Bottom + 20);
  QTest::mousePress(viewport, Qt::LeftButton, {}, below);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(viewport, &dbl);
  EXPECT_EQ(tree, nullptr);
  EXPECT_EQ(g_dblClicksAfterFree, 0);
  QCoreApplication::processEvents();
}

// A declined hint is asked for once per tool-tip event.
TEST_F(ParamTree, ADeclinedHintIsRaisedOnce) {
  Build();
  tree->SetParamHint(true);
  int raised = 0;
  tree->OnParamHint = [&](TObject*, TTreeNode*, const std::string&, std::string&, bool& show) {
    ++raised;
    show = false;
  };
  const QPoint at = Center(Node(2), "dest");
  QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &help);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(QToolTip::isVisible());
}

// OnParamEnter carries the value as stored, as the tree's other events do.
TEST_F(ParamTree, EnterCarriesTheStoredValue) {
  Build();
  Node(2)->SetText("Move to <a href=\"dest\" class=\"EDIT\">a &amp; b</a>");
  std::vector<std::string> seen;
  tree->OnParamEnter = [&](TObject*, TTreeNode*, const std::string& h, const std::string& v) {
    seen.push_back(h + "=" + v);
  };
  const QPoint at = Center(Node(2), "dest");
  tree->SetSelected(nullptr);
  QTest::mouseMove(tree->viewport(), at);
  EXPECT_EQ(seen, std::vector<std::string>{"dest=a &amp; b"});
}

// An embedded check toggles only when the press and the release were on it.
TEST_F(ParamTree, ACheckTogglesOnlyWhenPressedAndReleasedOnIt) {
  struct Row {
    const char* name;
    bool pressOnCheck, releaseOnCheck;
    const char* after;
    int clicks;
  };
  const Row rows[] = {{"pressed and released on it", true, true, "FALSE", 1},
                      {"pressed elsewhere, released on it", false, true, "TRUE", 0},
                      {"pressed on it, released elsewhere", true, false, "TRUE", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tree->Items()->Clear();
    Build();
    Node(3)->SetText("Copy <CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\"> x");
    QCoreApplication::processEvents();
    int clicks = 0;
    tree->OnControlClick = [&](TObject*, int, int, TTreeNode*, const std::string&, const std::string&,
                               const std::string&) { ++clicks; };
    const QPoint check = ControlCenter(Node(3), "c");
    const QPoint other(check.x(), Node(1)->DisplayRect(true).Top + 4);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, r.pressOnCheck ? check : other);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, r.releaseOnCheck ? check : other);
    std::string now;
    GetControlValue(Node(3)->Text(), "c", now);
    EXPECT_EQ(now, r.after);
    EXPECT_EQ(clicks, r.clicks);
  }
}

// A click on a parameter of a tree scrolled sideways opens its editor over
// it at the current scroll; the view does not move.
TEST_F(ParamTree, AClickNeverScrollsTheView) {
  struct Row {
    bool wordWrap;
    int scroll;
  };
  const std::string filler(120, 'w');
  for (const Row r : {Row{false, 40}, Row{false, 90}, Row{true, 20}}) {
    SCOPED_TRACE(testing::Message() << "word wrap " << r.wordWrap << " scroll " << r.scroll);
    tree->Items()->Clear();
    tree->SetWordWrap(r.wordWrap);
    Build();
    Node(3)->SetText("Keep <a href=\"p\" class=\"EDIT\">1234</a> days " + filler);
    Node(1)->SetText("Rule " + filler);
    tree->SetSelected(Node(2));
    QCoreApplication::processEvents();
    ASSERT_GT(tree->horizontalScrollBar()->maximum(), r.scroll);
    tree->SetHorzScrollPos(r.scroll);
    ASSERT_EQ(tree->HorzScrollPos(), r.scroll);
    // The anchor at this scroll, found along the row by the hit test.
    const TRect text = Node(3)->DisplayRect(true);
    TTreeNode* at = nullptr;
    TRect anchor, control;
    std::string href, id, type, value;
    const int y = (text.Top + text.Bottom) / 2;
    int x = 0;
    for (; x < tree->ClientWidth() && href != "p"; ++x)
      href = tree->IsParam(x, y, false, at, anchor, control, id, type, value);
    ASSERT_EQ(href, "p");
    const QPoint click((anchor.Left + anchor.Right) / 2, y);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, click);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, click);
    QTest::qWait(QApplication::doubleClickInterval() + 150);  // past the view's delayed scroll
    EXPECT_EQ(tree->HorzScrollPos(), r.scroll);
    EXPECT_EQ(tree->Selected(), Node(3));
    TPopupEdit* edit = tree->EditCycle()->Edit();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->geometry().topLeft(), tree->viewport()->mapToGlobal(QPoint(anchor.Left + 2, anchor.Top - 2)));
    Key(Qt::Key_Escape);
    QCoreApplication::processEvents();
  }
}

// The horizontal scroll bar moves the rows by what it says, once: at 0 the
// rows start at the left, one step moves them by the bar's step.
TEST_F(ParamTree, TheHorizontalBarMovesTheRowsOnce) {
  tree->SetWordWrap(false);
  Build();
  Node(1)->SetText("Rule " + std::string(150, 'w') + " end");
  tree->resize(300, 200);
  QCoreApplication::processEvents();
  QScrollBar* bar = tree->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  auto rowImage = [&] {
    QImage image(tree->viewport()->size(), QImage::Format_RGB32);
    tree->viewport()->render(&image);
    const TRect row = Node(1)->DisplayRect(false);
    return image.copy(0, row.Top, image.width(), row.Height());
  };
  const QImage atZero = rowImage();
  // The arrow at the right end of the bar.
  const QPoint arrow(bar->width() - 4, bar->height() / 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
  QCoreApplication::processEvents();
  const int step = bar->value();
  EXPECT_EQ(step, tree->Indent());
  const QImage moved = rowImage();
  // The row's pixels right of the text's start moved left by step, no more.
  const int from = Node(1)->DisplayRect(true).Left + step + 40;
  int differing = 0;
  for (int x = from; x < moved.width() - 8; ++x)
    for (int y = 0; y < moved.height(); ++y) differing += moved.pixel(x - step, y) != atZero.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

// Clicking below the last row leaves the selection as it is: what the view
// shows as selected is what the control edits.
TEST_F(ParamTree, ClickingBelowTheRowsKeepsTheSelection) {
  Build();
  tree->SetFocus();
  Click(Node(2), "dest");
  Key(Qt::Key_Escape);
  QCoreApplication::processEvents();
  ASSERT_EQ(tree->Selected(), Node(2));
  const QPoint below(40, Node(4)->DisplayRect(false).Bottom + 20);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
  QCoreApplication::processEvents();
  const bool shownSelected = tree->selectionModel()->isSelected(tree->IndexOf(Node(2)));
  EXPECT_EQ(shownSelected, tree->Selected() == Node(2));
  EXPECT_EQ(tree->selectionModel()->selectedIndexes().size(), tree->Selected() ? 1 : 0);
  // Return edits only a node that shows as selected.
  tree->SetFocus();
  QTest::keyClick(tree, Qt::Key_Return);
  QCoreApplication::processEvents();
  if (tree->EditCycle()->Edit()->isVisible()) {
    EXPECT_TRUE(shownSelected);
    Key(Qt::Key_Escape);
  }
}

namespace {
// What the screen shows of w (its window's backing store) against a full
// paint of w now: the pixels that differ are stale.
int StalePixels(QWidget* w) {
  QWidget* top = w->window();
  const QImage all = top->backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
  const QImage shown = all.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size()));
  QImage fresh(w->size(), QImage::Format_RGB32);
  w->render(&fresh);
  int stale = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) stale += shown.pixel(x, y) != fresh.pixel(x, y);
  return stale;
}
}  // namespace

// Every change of the selection and the focus repaints the rows as wide as
// the control paints them.
TEST_F(ParamTree, SelectionAndFocusChangesLeaveNoStaleBars) {
  Build();
  auto* other = new QLineEdit(&window);
  other->setGeometry(540, 10, 80, 24);
  other->show();
  struct Row {
    const char* name;
    std::function<void()> act;
  };
  auto textOf = [this](int i) {
    const TRect t = Node(i)->DisplayRect(true);
    return QPoint(t.Left + 4, (t.Top + t.Bottom) / 2);
  };
  const Row rows[] = {
      {"click a node's text", [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, textOf(1)); }},
      {"Down", [&] { QTest::keyClick(tree, Qt::Key_Down); }},
      {"Up", [&] { QTest::keyClick(tree, Qt::Key_Up); }},
      {"click right of the text in the selected row",
       [&] {
         const QPoint p = textOf(1);
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->ClientWidth() - 30, p.y()));
       }},
      {"click right of the text in another row",
       [&] {
         const QPoint p = textOf(4);
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->ClientWidth() - 30, p.y()));
       }},
      {"focus to another control", [&] { other->setFocus(); }},
      {"focus back", [&] { tree->setFocus(); }},
  };
  for (bool showSelection : {true, false}) {
    tree->SetShowSelection(showSelection);
    tree->setFocus();
    QCoreApplication::processEvents();
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.name << ", show selection " << showSelection);
      r.act();
      QCoreApplication::processEvents();
      EXPECT_EQ(StalePixels(tree->viewport()), 0);
    }
  }
}

// After an edit the hover follows the mouse: the parameter the mouse has
// left while its editor was open is not highlighted.
TEST_F(ParamTree, NoHoverStaysAfterAnEdit) {
  struct Row {
    const char* name;
    std::string markup;
    std::function<void()> close;
  };
  auto key = [](Qt::Key k) {
    return [k] {
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k);
    };
  };
  const Row rows[] = {
      {"EDIT commit", "<a href=\"p\" class=\"EDIT\">value</a>", key(Qt::Key_Return)},
      {"LIST Escape", "<a href=\"p\" class=\"LIST\" props=\"a|b\">a</a>", key(Qt::Key_Escape)},
      {"TIME Escape", "<a href=\"p\" class=\"TIME\">10:30:00</a>", key(Qt::Key_Escape)},
      {"MENU choice", "<a href=\"p\" class=\"MENU\" props=\"a|b\">a</a>", nullptr},
  };
  const TColor hover = RGB(255, 0, 255);
  tree->SetHoverColor(hover);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tree->Items()->Clear();
    Build();
    Node(3)->SetText("Keep " + r.markup + " days");
    QCoreApplication::processEvents();
    const QPoint at = Center(Node(3), "p");
    const QPoint away(at.x(), Node(4)->DisplayRect(false).Bottom + 30);
    tree->SetSelected(Node(0));
    QCursor::setPos(tree->viewport()->mapToGlobal(at));
    QTest::mouseMove(tree->viewport(), at);
    QCoreApplication::processEvents();
    ASSERT_EQ(tree->HoverNode(), Node(3));
    if (!r.close) {
      // The menu's choice is made with the mouse gone from the parameter.
      QTimer::singleShot(0, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QCursor::setPos(tree->viewport()->mapToGlobal(away));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
      });
    }
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QCursor::setPos(tree->viewport()->mapToGlobal(away));
    QTest::mouseMove(tree->viewport(), away);
    if (r.close) r.close();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(tree->Editing());
    EXPECT_EQ(tree->HoverAnchorIndex(), -1);
    QImage image(tree->viewport()->size(), QImage::Format_RGB32);
    tree->viewport()->render(&image);
    int highlighted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) highlighted += image.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(StalePixels(tree->viewport()), 0);
  }
}

// The focus frame on a selected row stands out against the row's fill.
TEST_F(ParamTree, TheFocusFrameContrastsWithTheSelection) {
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  auto contrast = [&](QRgb a, QRgb b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  };
  Build();
  struct Row {
    bool showSelection;
    TColor selection;
  };
  for (const Row r : {Row{true, RGB(0x30, 0x8C, 0xC6)}, Row{true, RGB(0x80, 0x80, 0x80)}, Row{true, clNavy},
                      Row{true, RGB(0xF0, 0xE0, 0x60)}, Row{false, clHighlight}}) {
    SCOPED_TRACE(testing::Message() << "show selection " << r.showSelection << " colour " << std::hex
                                    << r.selection);
    tree->SetShowSelection(r.showSelection);
    tree->SetSelectionColor(r.selection);
    tree->SetSelected(Node(1));
    tree->setFocus();
    QCoreApplication::processEvents();
    QImage image(tree->viewport()->size(), QImage::Format_RGB32);
    tree->viewport()->render(&image);
    const TRect row = Node(1)->DisplayRect(false), text = Node(1)->DisplayRect(true);
    // The fill just inside the bar, below its top edge; the frame along that edge.
    const QRgb fill = image.pixel(tree->ClientWidth() - 20, row.Top + 2);
    int dots = 0;
    double weakest = 100;
    for (int x = text.Left + 2; x < tree->ClientWidth() - 6; ++x) {
      const QRgb p = image.pixel(x, row.Top);
      if (p == fill) continue;
      ++dots;
      weakest = std::min(weakest, contrast(p, fill));
    }
    EXPECT_GT(dots, 20);
    EXPECT_GE(weakest, 3.0);
  }
}

// The highlight stays on the parameter under the mouse whatever else hit-tests
// the node meanwhile (the arrow keys, a hint, the rectangle of the focused one).
TEST_F(ParamTree, TheHighlightStaysUnderTheMouse) {
  Build();
  tree->SetHoverColor(RGB(255, 0, 255));
  Node(1)->SetText("Rule <a href=\"a\" class=\"EDIT\">one</a>, <a href=\"b\" class=\"EDIT\">two</a> and "
                   "<a href=\"c\" class=\"EDIT\">three</a>");
  QCoreApplication::processEvents();
  const QPoint b = Center(Node(1), "c");  // the focus frame moves between the other two
  tree->SetFocusIndex(0);
  tree->setFocus();
  auto highlighted = [this] {
    QImage image(tree->viewport()->size(), QImage::Format_RGB32);
    tree->viewport()->render(&image);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(255, 0, 255);
    return n;
  };
  QCursor::setPos(tree->viewport()->mapToGlobal(b));
  QTest::mouseMove(tree->viewport(), b);
  QCoreApplication::processEvents();
  const int before = highlighted();
  ASSERT_GT(before, 0);
  QTest::keyClick(tree, Qt::Key_Right);
  QCoreApplication::processEvents();
  EXPECT_EQ(highlighted(), before);
  tree->GetParamRect("a");
  QCoreApplication::processEvents();
  EXPECT_EQ(highlighted(), before);
}
