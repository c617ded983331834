/*
 * Builds the tree markup editor: four buttons and a TParamTreeview beside the memo. The memo
 * follows the tree's selection through OnChange and OnClick, and Update writes the memo into
 * whichever node is selected. Dragging is handled by an event filter on the tree's viewport. The
 * filter tracks a press on a node, shows a move or forbidden cursor and, on release, swaps the
 * texts of the selected node and the node under the cursor. OnDeletion and the destructor stop the
 * drag state and the callbacks from outliving their nodes or this editor.
 */
#include "design/paramtreeprop.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hint and a glyph that is a word are marked for translation in the
// editor's context; a symbol has no entry in a translation and stays as it is.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint, const char* glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(QCoreApplication::translate("Tparamtreeeditor", hint));
  b->setText(QCoreApplication::translate("Tparamtreeeditor", glyph));
  // With no focus of its own, a click leaves the keyboard focus in the memo or the tree.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

Tparamtreeeditor::Tparamtreeeditor(QWidget* parent) : TParamEditorBase(parent) {
  setObjectName("paramtreeeditor");
  auto* left = new QWidget(this);
  left->setObjectName("Panel1");
  left->setFixedWidth(249);
  SpeedButton1 = SpeedButton(left, "SpeedButton1", QT_TRANSLATE_NOOP("Tparamtreeeditor", "Add new item"), "+");
  SpeedButton4 = SpeedButton(left, "SpeedButton4", QT_TRANSLATE_NOOP("Tparamtreeeditor", "Add new subitem"), "+>");
  SpeedButton2 = SpeedButton(left, "SpeedButton2", QT_TRANSLATE_NOOP("Tparamtreeeditor", "Remove item"), "-");
  SpeedButton3 = SpeedButton(left, "SpeedButton3", QT_TRANSLATE_NOOP("Tparamtreeeditor", "Update item"),
                             QT_TRANSLATE_NOOP("Tparamtreeeditor", "Upd"));
  ParamTreeview1 = new TParamTreeview(nullptr, left);
  ParamTreeview1->setObjectName("ParamTreeview1");
  // Indent 19 and row height 16 are the preset look. TParamNodesProperty later copies the
  // control's ItemHeight over the 16.
  ParamTreeview1->SetIndent(19);
  ParamTreeview1->SetItemHeight(16);

  LayOutEntryEditor(left, {SpeedButton1, SpeedButton4, SpeedButton2, SpeedButton3}, ParamTreeview1);

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  ParamTreeview1->OnChange = [this](TObject*, TTreeNode* node) {
    // A null node leaves the memo as it is.
    if (node) SetMemoText(node->Text());
  };
  ParamTreeview1->OnClick = [this](TObject*) { ParamTreeview1Click(); };
  // Clears the drag state when the pressed node is deleted, so a later move or release never uses
  // a freed node.
  ParamTreeview1->OnDeletion = [this](TObject*, TTreeNode* node) {
    if (node == m_dragNode) {
      m_dragNode = nullptr;
      m_dragging = m_pressed = false;
    }
  };
  // Mouse events on the viewport, where the tree receives them, pass through eventFilter first.
  ParamTreeview1->viewport()->installEventFilter(this);
}

Tparamtreeeditor::~Tparamtreeeditor() {
  // Detaching the filter and the callbacks here stops events and node deletions during the child
  // tree's teardown from reaching this editor.
  ParamTreeview1->viewport()->removeEventFilter(this);
  ParamTreeview1->OnChange = nullptr;
  ParamTreeview1->OnClick = nullptr;
  ParamTreeview1->OnDeletion = nullptr;
}

void Tparamtreeeditor::SpeedButton1Click() {
  // Adds an empty node with no sibling given and selects it.
  TTreeNode* node = ParamTreeview1->Items()->Add(nullptr, "");
  ParamTreeview1->SetSelected(node);
}

void Tparamtreeeditor::SpeedButton4Click() {
  TTreeNode* selected = ParamTreeview1->Selected();
  if (!selected) {
    // With nothing selected, a subitem becomes a plain new item.
    SpeedButton1Click();
    return;
  }
  // The parent is expanded first so that the new child shows.
  selected->Expand(false);
  TTreeNode* node = ParamTreeview1->Items()->AddChild(selected, "");
  ParamTreeview1->SetSelected(node);
}

void Tparamtreeeditor::SpeedButton2Click() {
  if (TTreeNode* selected = ParamTreeview1->Selected()) selected->Delete();
}

void Tparamtreeeditor::SpeedButton3Click() {
  // Writes the memo into the selected node, whichever node the memo was loaded from.
  if (TTreeNode* selected = ParamTreeview1->Selected()) selected->SetText(MemoText());
}

void Tparamtreeeditor::ParamTreeview1Click() {
  if (TTreeNode* selected = ParamTreeview1->Selected()) SetMemoText(selected->Text());
}

// Any node accepts a drop, the selected one included; empty space does not.
bool Tparamtreeeditor::ParamTreeview1DragOver(int X, int Y) const { return ParamTreeview1->GetNodeAt(X, Y) != nullptr; }

void Tparamtreeeditor::ParamTreeview1DragDrop(int X, int Y) {
  TTreeNode* target = ParamTreeview1->GetNodeAt(X, Y);
  TTreeNode* selected = ParamTreeview1->Selected();
  if (!target || !selected) return;
  // Example: if the selected node reads "A" and the target reads "B", they end up as "B" and "A".
  // Structure and children stay as they were.
  const std::string moved = selected->Text();
  selected->SetText(target->Text());
  target->SetText(moved);
  // The selection moves to the target, which now holds the moved text.
  ParamTreeview1->SetSelected(target);
}

// The tree drags its nodes itself: a press on a node and a move past the
// drag distance start a drag, the release drops. While the button is held
// after a press on a node, moves do not reach the tree, which would move its
// selection along.
bool Tparamtreeeditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ParamTreeview1->viewport()) return TParamEditorBase::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        // A press on empty space leaves m_pressed false, so later moves reach the tree as usual.
        m_dragNode = ParamTreeview1->GetNodeAt(p.x(), p.y());
        m_pressAt = p;
        m_pressed = m_dragNode != nullptr;
        m_dragging = false;
      }
      // The press is not consumed, so it still reaches the tree.
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Moves without a press on a node, or with the left button up, go to the tree unchanged.
      if (!m_pressed || !(e->buttons() & Qt::LeftButton)) break;
      const QPoint p = e->position().toPoint();
      // The Manhattan distance decides. For example, a press at (10,10) and a move to (14,11) give
      // 4+1 = 5, which starts a drag only if the drag distance is 5 or less.
      if (!m_dragging && (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        ParamTreeview1->viewport()->setCursor(Qt::DragMoveCursor);
      }
      if (m_dragging)
        ParamTreeview1->viewport()->setCursor(ParamTreeview1DragOver(p.x(), p.y()) ? Qt::DragMoveCursor
                                                                                   : Qt::ForbiddenCursor);
      // Every move while pressed is swallowed, both before and during the drag.
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      // Read before the reset: a release with no drag started is a plain click.
      const bool drop = m_dragging && m_dragNode;
      // The state is cleared first, so each release ends the drag whether or not it drops.
      m_pressed = m_dragging = false;
      m_dragNode = nullptr;
      if (drop) {
        ParamTreeview1->viewport()->unsetCursor();
        const QPoint p = e->position().toPoint();
        // Releasing over empty space only restores the cursor.
        if (ParamTreeview1DragOver(p.x(), p.y())) ParamTreeview1DragDrop(p.x(), p.y());
      }
      break;
    }
    default:
      break;
  }
  // Presses, releases and unhandled events continue to the base filter and then to the tree.
  return TParamEditorBase::eventFilter(watched, event);
}
