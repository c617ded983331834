#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/paramtreeview.h"
#include "platform/Forms.h"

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
  EXPECT_EQ(edit->width(), tree->Width() - left - 4);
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
