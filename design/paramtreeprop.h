/// @file
/// Tparamtreeeditor: the markup editor dialog for a tree of markup nodes, with
/// the nodes in a TParamTreeview beside the memo. Dragging a node onto another
/// swaps their texts.
#pragma once

#include "paramcontrols_export.h"

#include "controls/paramtreeview.h"
#include "design/paramedit.h"

/// The markup editor dialog for a tree of markup nodes: the nodes in a
/// TParamTreeview beside the memo, with buttons to add, remove and update them.
class PARAMCONTROLS_EXPORT Tparamtreeeditor : public TParamEditorBase {
 public:
  /// Builds the dialog with an empty tree.
  explicit Tparamtreeeditor(QWidget* parent = nullptr);
  ~Tparamtreeeditor() override;
  /// Fills the font name list from the installed fonts.
  void FormCreate() { GetFontNames(); }

  /// The nodes being edited, shown as the control shows them.
  TParamTreeview* ParamTreeview1 = nullptr;
  /// The Add new item button.
  QToolButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
  /// @var SpeedButton4
  /// The Add new subitem button.
  /// @var SpeedButton2
  /// The Remove item button.
  /// @var SpeedButton3
  /// The Update item button.

  /// Add new item: an empty last top-level node, selected.
  void SpeedButton1Click();
  /// Add new subitem: an empty last child of the selected node, which expands.
  void SpeedButton4Click();
  /// Remove item: the selected node with its children.
  void SpeedButton2Click();
  /// Update item: the selected node's text := the memo's text.
  void SpeedButton3Click();
  /// Loads the selected node into the memo.
  void ParamTreeview1Click();
  /// A drag over the tree is accepted when a node lies under the point.
  bool ParamTreeview1DragOver(int X, int Y) const;
  /// Drop at a client point of the tree: the selected node and the node there
  /// exchange their texts and the target is selected; the structure stays.
  void ParamTreeview1DragDrop(int X, int Y);
  /// The node being dragged, while a drag is on.
  TTreeNode* DragNode() const { return m_dragging ? m_dragNode : nullptr; }

 protected:
  /// Drives node dragging from the mouse events of the tree's viewport.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TTreeNode* m_dragNode = nullptr;
  QPoint m_pressAt;
  bool m_pressed = false, m_dragging = false;
};
