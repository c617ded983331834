#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/TreeView.h"

namespace {

class Tree : public ::testing::Test {
 protected:
  QWidget window;
  TCustomTreeView* tree = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    window.setGeometry(100, 100, 500, 400);
    tree = new TCustomTreeView(nullptr, &window);
    tree->SetBounds(10, 10, 300, 300);
    tree->Font()->SetName("DejaVu Sans");
    tree->Font()->SetSize(10);
    auto log = [this](const char* what) {
      return [this, what](TObject*, TTreeNode* n) { events.push_back(std::string(what) + " " + n->Text()); };
    };
    tree->OnExpanded = log("expanded");
    tree->OnCollapsed = log("collapsed");
    tree->OnDeletion = log("deleted");
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
  }
  void TearDown() override { delete tree; }
  // a, a/a1, a/a2, a/a2/x, b
  void Build() {
    TTreeNodes* n = tree->Items();
    TTreeNode* a = n->Add(nullptr, "a");
    n->AddChild(a, "a1");
    TTreeNode* a2 = n->AddChild(a, "a2");
    n->AddChild(a2, "x");
    n->Add(a, "b");
  }
  std::string Order() {
    std::string s;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
      s += n->Text() + ":" + std::to_string(n->Level()) + ":" + std::to_string(n->AbsoluteIndex()) + " ";
    return s;
  }
};

}  // namespace

TEST_F(Tree, NodesKeepDepthFirstOrderThroughEdits) {
  Build();
  EXPECT_EQ(Order(), "a:0:0 a1:1:1 a2:1:2 x:2:3 b:0:4 ");
  EXPECT_EQ(tree->Items()->Count(), 5);
  TTreeNodes* n = tree->Items();
  n->Insert(n->Item(2), "i");
  n->AddChildFirst(n->Item(0), "f");
  EXPECT_EQ(Order(), "a:0:0 f:1:1 a1:1:2 i:1:3 a2:1:4 x:2:5 b:0:6 ");
  EXPECT_EQ(n->Item(5)->Parent()->Text(), "a2");
  EXPECT_EQ(n->Item(4)->Index(), 3);
  n->Delete(n->Item(4));
  EXPECT_EQ(Order(), "a:0:0 f:1:1 a1:1:2 i:1:3 b:0:4 ");
  EXPECT_EQ(n->Count(), 5);
  // Children are announced before their parent, while still in the tree.
  EXPECT_EQ(events, (std::vector<std::string>{"deleted x", "deleted a2"}));
  events.clear();
  n->Clear();
  EXPECT_EQ(n->Count(), 0);
  EXPECT_EQ(n->GetFirstNode(), nullptr);
  EXPECT_EQ(events.size(), 5u);
}

TEST_F(Tree, ExpandingFollowsTheViewAndCanBeVetoed) {
  Build();
  TTreeNode* a = tree->Items()->Item(0);
  a->Expand(false);
  EXPECT_TRUE(tree->isExpanded(tree->IndexOf(a)));
  tree->OnExpanding = [](TObject*, TTreeNode* n, bool& allow) { allow = n->Text() != "a2"; };
  TTreeNode* a2 = tree->Items()->Item(2);
  a2->SetExpanded(true);
  EXPECT_FALSE(a2->Expanded());
  // The keyboard: Right on a collapsed node expands it through the view.
  tree->SetFocus();
  tree->SetSelected(a2);
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_FALSE(a2->Expanded());
  EXPECT_FALSE(tree->isExpanded(tree->IndexOf(a2)));
  tree->OnExpanding = nullptr;
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_TRUE(a2->Expanded());
  QTest::keyClick(tree, Qt::Key_Left);
  EXPECT_FALSE(a2->Expanded());
  EXPECT_EQ(events, (std::vector<std::string>{"expanded a", "expanded a2", "collapsed a2"}));
}

TEST_F(Tree, SelectingExpandsAncestorsAndKeysNavigate) {
  Build();
  TTreeNode* x = tree->Items()->Item(3);
  tree->SetSelected(x);
  EXPECT_TRUE(x->IsVisible());
  EXPECT_TRUE(x->Selected());
  tree->SetFocus();
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(tree->Selected()->Text(), "b");
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(tree->Selected()->Text(), "x");
  QTest::keyClick(tree, Qt::Key_Home);
  EXPECT_EQ(tree->Selected()->Text(), "a");
}

TEST_F(Tree, RowsAreUniformAndIndentedByLevel) {
  Build();
  tree->FullExpand();
  struct Row {
    bool showRoot;
    int itemHeight;
  };
  for (const Row& row : {Row{true, 16}, Row{false, 16}, Row{true, 23}, Row{false, 30}}) {
    SCOPED_TRACE(std::to_string(row.showRoot) + " " + std::to_string(row.itemHeight));
    tree->SetShowRoot(row.showRoot);
    tree->SetItemHeight(row.itemHeight);
    EXPECT_EQ(tree->ItemHeight(), row.itemHeight);
    for (int i = 0; i < tree->Items()->Count(); ++i) {
      TTreeNode* n = tree->Items()->Item(i);
      const TRect r = n->DisplayRect(true);
      EXPECT_EQ(r.Top, i * row.itemHeight);
      EXPECT_EQ(r.Height(), row.itemHeight);
      EXPECT_EQ(r.Left, (n->Level() + (row.showRoot ? 1 : 0)) * tree->Indent());
      EXPECT_EQ(tree->GetNodeAt(r.Left + 1, r.Top + row.itemHeight / 2), n);
      const TRect full = n->DisplayRect(false);
      EXPECT_EQ(full.Left, 0);
      EXPECT_EQ(full.Right, tree->ClientWidth());
    }
  }
  EXPECT_EQ(tree->GetNodeAt(5, tree->ClientHeight() - 2), nullptr);
  tree->Items()->Item(1)->Parent()->Collapse(false);
  EXPECT_TRUE(tree->Items()->Item(3)->DisplayRect(true).IsEmpty());
}

TEST_F(Tree, HorizontalScrollMovesTheTextRectangle) {
  TTreeNode* n = tree->Items()->Add(nullptr, std::string(200, 'w'));
  QCoreApplication::processEvents();
  const int left = n->DisplayRect(true).Left;
  ASSERT_GT(tree->horizontalScrollBar()->maximum(), 40);
  tree->SetHorzScrollPos(40);
  EXPECT_EQ(tree->HorzScrollPos(), 40);
  EXPECT_EQ(n->DisplayRect(true).Left, left - 40);
}

TEST_F(Tree, IncrementalSearchFindsTheCaption) {
  Build();
  tree->SetFocus();
  tree->SetSelected(tree->Items()->Item(0));
  QTest::keyClicks(tree, "b");
  EXPECT_EQ(tree->Selected()->Text(), "b");
}

TEST_F(Tree, UpdatesSuspendPaintingUntilTheOutermostEnd) {
  tree->Items()->BeginUpdate();
  tree->Items()->BeginUpdate();
  for (int i = 0; i < 50; ++i) tree->Items()->Add(nullptr, "n" + std::to_string(i));
  tree->Items()->EndUpdate();
  EXPECT_FALSE(tree->updatesEnabled());
  tree->Items()->EndUpdate();
  EXPECT_TRUE(tree->updatesEnabled());
  tree->Items()->EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(tree->Items()->Count(), 50);
}

TEST_F(Tree, TextRectangleFollowsTheCaptionAndTheFont) {
  // The caption's width is kept per node: a new text or a new font measures again.
  TTreeNode* n = tree->Items()->Add(nullptr, "short");
  auto width = [&](const std::string& s) {
    return QFontMetrics(tree->font()).horizontalAdvance(QString::fromStdString(s)) + 4;
  };
  struct Row {
    const char* text;
    int size;
  };
  // Captions are measured from the widths of their words where that gives the
  // same result: blanks doubled or at the ends, accents, other scripts, text
  // the font lacks (measured whole) must all come out as a whole measure does.
  for (const Row& row : {Row{"short", 10}, Row{"a rather longer caption", 10}, Row{"a rather longer caption", 16},
                         Row{"tiny", 8}, Row{"  blanks   doubled, at the ends  ", 11},
                         Row{"Ünïcødé wörds: 12.5% «quoted» — dash", 10},
                         Row{"Привет мир, Ελληνικά 123", 13}, Row{"漢字 and العربية mixed", 10},
                         Row{"AV To Wa fi fl", 15}}) {
    SCOPED_TRACE(std::string(row.text) + " " + std::to_string(row.size));
    n->SetText(row.text);
    tree->Font()->SetSize(row.size);
    EXPECT_EQ(n->DisplayRect(true).Width(), width(row.text));
    EXPECT_EQ(tree->model()->data(tree->IndexOf(n)).toString().toStdString(), row.text);
  }
}

TEST_F(Tree, FullExpandAsksEveryNodeAndLaysTheTreeOutOnce) {
  // a, a/a1, a/a2, a/a2/x, b, b/c (a2 vetoed)
  Build();
  TTreeNode* b = tree->Items()->Item(4);
  tree->Items()->AddChild(b, "c");
  events.clear();
  tree->OnExpanding = [](TObject*, TTreeNode* n, bool& allow) { allow = n->Text() != "a2"; };
  tree->FullExpand();
  EXPECT_EQ(events, (std::vector<std::string>{"expanded a", "expanded b"}));
  for (int i = 0; i < tree->Items()->Count(); ++i) {
    TTreeNode* n = tree->Items()->Item(i);
    SCOPED_TRACE(n->Text());
    EXPECT_EQ(tree->isExpanded(tree->IndexOf(n)), n->Expanded());
  }
  EXPECT_FALSE(tree->Items()->Item(2)->Expanded());
  // The rows are where the expanded tree puts them: a, a1, a2, b, c.
  TTreeNode* c = b->GetFirstChild();
  EXPECT_EQ(c->DisplayRect(true).Top, 4 * tree->ItemHeight());
  EXPECT_EQ(tree->GetNodeAt(c->DisplayRect(true).Left + 1, c->DisplayRect(true).Top + 1), c);
  EXPECT_TRUE(tree->Items()->Item(3)->DisplayRect(true).IsEmpty());
}

TEST_F(Tree, RowsScrolledIntoViewCountInTheHorizontalRange) {
  // Only rows in view are measured for the column; a wide one below the view
  // widens it once it is scrolled in.
  tree->Items()->BeginUpdate();
  for (int i = 0; i < 200; ++i) tree->Items()->Add(nullptr, "n" + std::to_string(i));
  TTreeNode* wide = tree->Items()->Add(nullptr, std::string(200, 'w'));
  tree->Items()->EndUpdate();
  QCoreApplication::processEvents();
  tree->SetSelected(wide);
  QCoreApplication::processEvents();
  EXPECT_FALSE(wide->DisplayRect(true).IsEmpty());
  EXPECT_GE(tree->horizontalScrollBar()->maximum() + tree->ClientWidth(), wide->DisplayRect(true).Right - 4);
}

TEST_F(Tree, NodesSurviveDeletionAndReuseOfTheirStorage) {
  // Deleted nodes give their storage back; new nodes reuse it and the tree stays whole.
  TTreeNodes* n = tree->Items();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<TTreeNode*> roots;
    for (int r = 0; r < 20; ++r) {
      roots.push_back(n->Add(nullptr, "r" + std::to_string(r)));
      for (int c = 0; c < 20; ++c) n->AddChild(roots.back(), "c" + std::to_string(c));
    }
    for (int r = 0; r < 20; r += 2) n->Delete(roots[static_cast<size_t>(r)]);
    EXPECT_EQ(n->Count(), 10 * 21);
    for (int r = 0; r < 10; ++r) {
      TTreeNode* root = n->Root(r);
      EXPECT_EQ(root->Text(), "r" + std::to_string(2 * r + 1));
      EXPECT_EQ(root->Index(), r);
      EXPECT_EQ(root->Count(), 20);
      EXPECT_EQ(root->GetLastChild()->Text(), "c19");
    }
    n->Clear();
    EXPECT_EQ(n->Count(), 0);
  }
}

// A chain of nodes a million levels deep (a tenth of that under the address
// sanitizer, whose frames are larger) is built, expanded, restored after an
// update, counted, collapsed, deleted and freed without running out of stack.
// The view stays hidden: its own layout of expanded rows is not asked.
#if defined(__SANITIZE_ADDRESS__)
#define PARAM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARAM_TEST_ASAN 1
#endif
#endif
TEST_F(Tree, DeepChainsDoNotExhaustTheStack) {
#ifdef PARAM_TEST_ASAN
  constexpr int kDepth = 100000;
#else
  constexpr int kDepth = 1000000;
#endif
  tree->OnExpanded = nullptr;
  tree->OnCollapsed = nullptr;
  tree->OnDeletion = nullptr;
  tree->hide();
  TTreeNodes* n = tree->Items();
  auto build = [&] {
    n->BeginUpdate();
    TTreeNode* node = nullptr;
    for (int i = 0; i < kDepth; ++i) node = n->AddChild(node, "n");
    n->Add(nullptr, "last");
    n->EndUpdate();
  };
  build();
  ASSERT_EQ(n->Count(), kDepth + 1);
  TTreeNode* root = n->GetFirstNode();
  TTreeNode* last = root->GetNextSibling();
  tree->FullExpand();
  EXPECT_TRUE(root->Expanded());
  // An update with an edit inside: the expanded nodes are told to the view again.
  n->BeginUpdate();
  n->Add(nullptr, "after");
  n->EndUpdate();
  EXPECT_EQ(last->AbsoluteIndex(), kDepth);
  int deepest = 0;
  for (TTreeNode* a = root; a->HasChildren(); a = a->GetFirstChild()) ++deepest;
  EXPECT_EQ(deepest, kDepth - 1);
  root->Collapse(true);
  EXPECT_FALSE(root->GetFirstChild()->Expanded());
  root->Expand(true);
  EXPECT_TRUE(root->GetFirstChild()->Expanded());
  root->Collapse(true);
  n->BeginUpdate();
  root->Delete();
  n->EndUpdate();
  EXPECT_EQ(n->Count(), 2);
  build();
  n->Clear();
  EXPECT_EQ(n->Count(), 0);
  // The last one goes with the view.
  build();
}
