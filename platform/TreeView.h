/// @file
/// TCustomTreeView: the framework's tree view over a Qt tree view. The nodes
/// (TTreeNode, owned by TTreeNodes) are the only store of the tree: a small
/// item model of our own hands them to QTreeView by pointer, so the view keeps
/// structure, expanding, buttons, lines, scrolling, selection, keyboard
/// navigation and incremental search, and no second copy of the texts exists.
/// A node's row is painted by a delegate through overridable hooks: before the
/// native item (its caption colours) and after it, over it.
///
/// Coordinates: "client" is the viewport, as a native tree's client area:
/// DisplayRect, GetNodeAt, InvalidateRect, ClientToScreen/ScreenToClient, the
/// rows given to the paint hooks and the X, Y of the mouse handlers use it.
#pragma once

#include "paramcontrols_export.h"

#include <QTreeView>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"

namespace paramcontrols {

class TCustomTreeView;
class TTreeNodes;
class TTreeModel;

/// A node of a tree view: a caption, a data pointer and child nodes; made and freed by TTreeNodes.
class PARAMCONTROLS_EXPORT TTreeNode : public TObject {
 public:
  /// The caption as set; the view shows it through CaptionOf.
  const std::string& Text() const { return m_text; }
  /// Changes the caption; the view shows it and NodeTextChanged runs.
  void SetText(const std::string& v);
  /// A pointer free for the application's use (the node does not own it).
  void* Data() const { return m_data; }
  /// Stores the application's pointer.
  void SetData(void* v) { m_data = v; }
  /// The parent node, nullptr for a top-level node.
  TTreeNode* Parent() const { return m_parent; }
  /// 0 for a top-level node.
  int Level() const;
  /// Position among its siblings.
  int Index() const { return m_index; }
  /// Position in depth-first order over the whole tree (walks the tree).
  int AbsoluteIndex() const;
  /// Number of children.
  int Count() const { return static_cast<int>(m_children.size()); }
  /// Child Index (std::out_of_range outside the range).
  TTreeNode* Item(int Index) const { return m_children.at(static_cast<size_t>(Index)); }
  /// True when the node has children.
  bool HasChildren() const { return !m_children.empty(); }
  /// The first child, nullptr without children.
  TTreeNode* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
  /// The last child, nullptr without children.
  TTreeNode* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
  /// The next node of the same parent, nullptr for the last.
  TTreeNode* GetNextSibling() const;
  /// The previous node of the same parent, nullptr for the first.
  TTreeNode* GetPrevSibling() const;
  /// The next node in depth-first order, nullptr after the last.
  TTreeNode* GetNext() const;
  /// The previous node in depth-first order, nullptr before the first.
  TTreeNode* GetPrev() const;
  /// True when every ancestor is expanded.
  bool IsVisible() const;

  /// Whether the children show.
  bool Expanded() const { return m_expanded; }
  /// Expands or collapses the node unless CanExpand or CanCollapse declines; the view's events follow.
  void SetExpanded(bool v);
  /// Expands the node, and with Recurse every node below it.
  void Expand(bool Recurse);
  /// Collapses the node, and with Recurse every node below it.
  void Collapse(bool Recurse);
  /// Whether the node is the view's selected one.
  bool Selected() const;
  /// Selects the node (expanding its ancestors and scrolling it into view), or clears the selection if it was this one.
  void SetSelected(bool v);
  /// True when the node is selected and the view has the focus.
  bool Focused() const;
  /// Expands the ancestors and scrolls the node into view.
  void MakeVisible();
  /// The row of the node in client coordinates (empty when it is not shown);
  /// TextOnly: from the indentation edge to the end of its plain caption (in a
  /// right-to-left view from the caption's end to the indentation edge).
  TRect DisplayRect(bool TextOnly) const;
  /// Deletes the node with its children.
  void Delete();

  /// The node list the node belongs to.
  TTreeNodes* Owner() const { return m_owner; }
  /// The view the node belongs to.
  TCustomTreeView* TreeView() const;

 private:
  friend class TTreeNodes;
  friend class TTreeModel;
  friend class TCustomTreeView;
  explicit TTreeNode(TTreeNodes* owner) : m_owner(owner) {}
  ~TTreeNode() override;

  TTreeNodes* m_owner;
  TTreeNode* m_parent = nullptr;
  std::vector<TTreeNode*> m_children;
  int m_index = 0;
  bool m_expanded = false;
  void* m_data = nullptr;
  std::string m_text;
  // The caption the view shows and its width in the view's font, kept from
  // the first time the view asks; valid while m_captionStamp is the view's
  // (a new text or font, or CaptionsChanged, moves it on).
  mutable unsigned m_captionStamp = 0;
  mutable int m_captionWidth = -1;
  mutable QString m_caption;
};

/// The nodes of a tree view, which owns this list: it makes, stores and frees them.
class PARAMCONTROLS_EXPORT TTreeNodes : public TObject {
 public:
  /// The (empty) node list of owner.
  explicit TTreeNodes(TCustomTreeView* owner);
  /// Frees every node.
  ~TTreeNodes() override;
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  /// All nodes.
  int Count() const { return m_count; }
  /// The node at an absolute (depth-first) index; nullptr outside the range.
  TTreeNode* Item(int Index) const;
  /// The first top-level node, nullptr for an empty tree.
  TTreeNode* GetFirstNode() const { return m_roots.empty() ? nullptr : m_roots.front(); }
  /// Number of top-level nodes.
  int RootCount() const { return static_cast<int>(m_roots.size()); }
  /// Top-level node Index (std::out_of_range outside the range).
  TTreeNode* Root(int Index) const { return m_roots.at(static_cast<size_t>(Index)); }

  /// A new last sibling of Sibling (a top-level node when Sibling is nullptr).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
  /// A new first sibling of Sibling.
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
  /// A new last child of Parent (a top-level node when Parent is nullptr).
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
  /// A new first child of Parent (a first top-level node when Parent is nullptr).
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
  /// A new node just before Sibling (the last top-level node when nullptr).
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
  /// Deletes Node and its children; the view hears of each first (OnDeletion).
  void Delete(TTreeNode* Node);
  /// Deletes every node; the view hears of each first (OnDeletion).
  void Clear();
  /// Nested; the view is not repainted until the outermost EndUpdate.
  void BeginUpdate();
  /// Ends a BeginUpdate; the outermost one shows the tree again, with its expanded nodes and selection.
  void EndUpdate();

  /// The view the nodes belong to.
  TCustomTreeView* Owner() const { return m_owner; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  friend class TTreeModel;
  TTreeNode* InsertAt(TTreeNode* parent, int row, const std::string& s);
  // Nodes live in blocks of slots that this list owns: a tree built node by
  // node costs one allocation per block, not one per node. Destroy ends a
  // node and its subtree and gives their slots back.
  struct alignas(TTreeNode) Slot {
    std::byte bytes[sizeof(TTreeNode)];
  };
  static constexpr size_t kBlockSlots = 256;
  void* NewSlot();
  void Destroy(TTreeNode* node);
  // After a batch the view starts afresh: the expanded nodes are told again.
  void RestoreExpanded();
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) { return parent ? parent->m_children : m_roots; }
  // Tells the view of a subtree's deletion, children first.
  void Announce(TTreeNode* node);
  // True inside an update: the edit is not signalled one by one.
  bool Batch();

  TCustomTreeView* m_owner;
  std::vector<TTreeNode*> m_roots;
  int m_count = 0;
  std::vector<std::unique_ptr<Slot[]>> m_blocks;
  size_t m_blockUsed = kBlockSlots;
  std::vector<void*> m_freeSlots;
  int m_updateCount = 0;
  bool m_batching = false;
  TTreeNode* m_batchSelected = nullptr;
};

/// The selection moved to Node (nullptr: no node is selected).
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
/// Node is about to expand; set AllowExpansion to false to keep it collapsed.
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
/// Node is about to collapse; set AllowCollapse to false to keep it expanded.
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
/// Something happened to Node: it expanded, collapsed or is being deleted.
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

/// The state of a row being drawn, a set of these bits.
enum TCustomDrawStateFlag : unsigned { cdsSelected = 0x1, cdsGrayed = 0x2, cdsFocused = 0x10, cdsHot = 0x40 };
/// A set of TCustomDrawStateFlag bits.
using TCustomDrawState = unsigned;

/// The framework's tree view over QTreeView, with the nodes in Items and custom drawing through the paint hooks.
class PARAMCONTROLS_EXPORT TCustomTreeView : public TControlT<QTreeView> {
 public:
  /// An empty tree in the window colour with buttons and lines, freed with AOwner, inside parent.
  explicit TCustomTreeView(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// Frees the nodes (the view lets go of them first).
  ~TCustomTreeView() override;

  /// The nodes.
  TTreeNodes* Items() { return &m_nodes; }
  /// The nodes, for reading.
  const TTreeNodes* Items() const { return &m_nodes; }
  /// The node with the selection and the caret; setting expands its ancestors.
  TTreeNode* Selected() const;
  /// Selects Node, expanding its ancestors and scrolling it into view; nullptr clears the selection.
  void SetSelected(TTreeNode* Node);
  /// Selects Node where it is, without scrolling: a node the user clicked.
  void SelectInPlace(TTreeNode* Node);
  /// The node in the top row of the view, nullptr for an empty tree.
  TTreeNode* TopItem() const;

  // ---- look
  /// Indentation per level, in pixels.
  int Indent() const { return indentation(); }
  /// Changes the indentation.
  void SetIndent(int v) { setIndentation(v); }
  /// Every row is this high.
  int ItemHeight() const { return m_itemHeight; }
  /// Changes the row height (values below 1 are ignored).
  void SetItemHeight(int v);
  /// Buttons and lines before top-level nodes too.
  bool ShowRoot() const { return rootIsDecorated(); }
  /// Switches buttons and lines before top-level nodes.
  void SetShowRoot(bool v) { setRootIsDecorated(v); }
  /// Whether nodes with children show a plus or minus button.
  bool ShowButtons() const { return m_showButtons; }
  /// Switches the buttons.
  void SetShowButtons(bool v);
  /// Whether dotted lines join the nodes.
  bool ShowLines() const { return m_showLines; }
  /// Switches the lines.
  void SetShowLines(bool v);
  /// Off: F2 or a second click edits a caption in place.
  bool ReadOnly() const { return m_readOnly; }
  /// Switches in-place editing of captions off (true) or on.
  void SetReadOnly(bool v);
  /// Whether a row's caption shows as its tool tip.
  bool ToolTips() const { return m_toolTips; }
  /// Switches caption tool tips.
  void SetToolTips(bool v) { m_toolTips = v; }
  /// The horizontal scroll position in pixels.
  int HorzScrollPos() const;
  /// Scrolls horizontally to v pixels.
  void SetHorzScrollPos(int v);
  /// Expands every node with children (each asked through CanExpand).
  void FullExpand();
  /// Collapses every node with children.
  void FullCollapse();

  // ---- geometry (client coordinates)
  /// The node of the row at client (X, Y), from the row's left to the client's
  /// right edge (right of the caption too; in a right-to-left view from its
  /// right to the client's left edge), nullptr where there is none.
  TTreeNode* GetNodeAt(int X, int Y) const;
  /// The viewport in client coordinates: (0, 0, ClientWidth, ClientHeight).
  TRect ClientRect() const;
  /// A client rectangle mirrored across the client area when the view runs
  /// right to left (its layoutDirection), else r itself: what a left-to-right
  /// view places at r, a right-to-left one places at Mirrored(r).
  TRect Mirrored(const TRect& r) const;
  /// Width of the viewport.
  int ClientWidth() const;
  /// Height of the viewport.
  int ClientHeight() const;
  /// A client (viewport) point in screen coordinates.
  TPoint ClientToScreen(TPoint p) const;
  /// A screen point in client (viewport) coordinates.
  TPoint ScreenToClient(TPoint p) const;
  /// Schedules a repaint of the viewport.
  void Invalidate();
  /// Schedules a repaint of r (client coordinates); erase is ignored.
  void InvalidateRect(const TRect& r, bool erase = true);
  /// Repaints the viewport at once.
  void Repaint();

  /// The plain caption the view shows, searches and measures: Text unless a
  /// subclass shows something else.
  virtual std::string CaptionOf(const TTreeNode* Node) const { return Node->Text(); }
  /// The model index of a node, for code that talks to QTreeView directly.
  QModelIndex IndexOf(const TTreeNode* Node) const;
  /// The node of a model index, nullptr for an invalid one.
  TTreeNode* NodeOf(const QModelIndex& index) const;

  /// Raised by Change when the selection moved.
  TTVChangedEvent OnChange;
  /// Raised by CanExpand before a node expands; it can veto.
  TTVExpandingEvent OnExpanding;
  /// Raised by CanCollapse before a node collapses; it can veto.
  TTVCollapsingEvent OnCollapsing;
  /// Raised by Expand after a node expanded.
  TTVExpandedEvent OnExpanded;
  /// Raised by Collapse after a node collapsed.
  TTVExpandedEvent OnCollapsed;
  /// Raised by Delete for each node about to be deleted, children first.
  TTVExpandedEvent OnDeletion;

 protected:
  /// Whether Node may expand: raises OnExpanding, true unless it vetoes.
  virtual bool CanExpand(TTreeNode* Node);
  /// Node expanded; raises OnExpanded.
  virtual void Expand(TTreeNode* Node);
  /// Whether Node may collapse: raises OnCollapsing, true unless it vetoes.
  virtual bool CanCollapse(TTreeNode* Node);
  /// Node collapsed; raises OnCollapsed.
  virtual void Collapse(TTreeNode* Node);
  /// The selection moved to Node (nullptr: none); raises OnChange.
  virtual void Change(TTreeNode* Node);
  /// Node is about to go (its children first); it is still in the tree. Raises OnDeletion.
  virtual void Delete(TTreeNode* Node);
  /// Node's caption was changed by SetText or by editing it in place.
  virtual void NodeTextChanged(TTreeNode* /*Node*/) {}
  /// Subclasses whose CaptionOf depends on more than the node's text call
  /// this when that changes: the view asks every caption again.
  void CaptionsChanged();
  /// The horizontal scroll position changed from Old.
  virtual void HorzScrolled(int /*Old*/) {}
  /// Custom drawing of one row. Before the native item: the caption's text and
  /// background colours (clNone keeps the view's own). After it: a canvas over
  /// the row's painter and the whole row (0 to the client width).
  virtual void ItemPrePaint(TTreeNode* /*Node*/, TCustomDrawState /*State*/, TColor& /*TextColor*/,
                            TColor& /*BackColor*/) {}
  /// Return true to have ItemPostPaint called for every row painted.
  virtual bool WantsItemPostPaint() const { return false; }
  /// Paints over a row after the native item, on a canvas over the row's painter; Row spans the client width.
  virtual void ItemPostPaint(TTreeNode* /*Node*/, TCanvas* /*Canvas*/, const TRect& /*Row*/,
                             TCustomDrawState /*State*/) {}
  /// True when ItemPostPaint paints all of a row's item rectangle, from the
  /// indentation edge to the right, where its caption is hidden (text colour =
  /// background colour): the native item is then not painted at all.
  virtual bool PostPaintCoversItem() const { return false; }

  // ---- Qt
  /// Scrolls; rows coming into view count in the column width, and HorzScrolled hears of horizontal moves.
  void scrollContentsBy(int dx, int dy) override;
  /// Sizes the column to what the rows in view need. A scroll or a resize
  /// only widens it (mayNarrow false): were it to narrow as rows leave the
  /// view, scroll bars that come and go with the width and height would
  /// scroll and resize the rows again, for ever. A new layout or caption may narrow it.
  void FitColumn(bool mayNarrow);
  /// Lays the rows out again and sizes the column to them.
  void doItemsLayout() override;
  /// Shows the control's hints instead of the view's tool tips while ShowHint is on.
  bool viewportEvent(QEvent* e) override;
  /// Draws the classic dotted lines and boxed plus and minus buttons, as ShowLines and ShowButtons say.
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  /// Calls Change when the current node moved; the selection follows it.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  /// The selection is the current node's: a selection cleared (a click below
  /// the rows) while a node is current comes back to that node.
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  /// A click never scrolls the view (the clicked row is in view already).
  void mousePressEvent(QMouseEvent* e) override;
  /// As the view's own, then DblClick unless a handler freed the view meanwhile.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  /// Repaints the current row as the post paint covers it.
  void focusInEvent(QFocusEvent* e) override;
  /// Repaints the current row as the post paint covers it.
  void focusOutEvent(QFocusEvent* e) override;
  /// Hints raised on the frame or a scroll bar (not over the rows) are asked
  /// in client coordinates; a hint the viewport declined is not asked again.
  bool event(QEvent* e) override;
  /// Notices font changes (captions are measured again) and palette changes (a system background colour follows).
  void changeEvent(QEvent* e) override;
  /// Fills the background, below the rows alone where they paint all of themselves, then paints the rows.
  void paintEvent(QPaintEvent* e) override;
  /// As the view's own; an arrow of the horizontal bar scrolls by one level's indentation.
  void updateGeometries() override;
  /// Applies the font and lays the rows out again.
  void FontChanged() override;
  /// Makes the colour the view's base (background) colour.
  void ColorChanged() override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class TTreeDelegate;
  friend class TTreeModel;
  void ApplyDecorations();
  // CaptionOf as the view shows it, and its width in the view's font (cached in the node).
  const QString& CaptionText(const TTreeNode* Node) const;
  int CaptionWidth(const TTreeNode* Node) const;
  void ExpandedByView(const QModelIndex& index, bool expanded);
  // Where the last row in the tree ends, in viewport coordinates (0 without rows).
  int RowsBottom() const;
  // Schedules a repaint of the rows of these indexes, as wide as the post
  // paint draws them when there is one (else as the view does).
  void UpdateRows(const QModelIndexList& indexes);
  // The viewport's tool-tip event was answered and passed on to the view: the
  // view does not ask for the hint again.
  bool m_hintAnswered = false;
  void UpdateBegun();
  void UpdateEnded();

  TTreeNodes m_nodes{this};
  std::unique_ptr<TTreeModel> m_model;
  int m_itemHeight = 16;
  bool m_showButtons = true, m_showLines = true, m_readOnly = false, m_toolTips = true;
  // Expansion that we ask the view for ourselves (the events are raised here).
  bool m_syncing = false;
  int m_lastHorz = 0;
  unsigned m_captionStamp = 1;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TCustomTreeView;
using paramcontrols::TTreeNodes;
using paramcontrols::TTreeModel;
using paramcontrols::TTreeNode;
using paramcontrols::TTVChangedEvent;
using paramcontrols::TTVExpandingEvent;
using paramcontrols::TTVCollapsingEvent;
using paramcontrols::TTVExpandedEvent;
using paramcontrols::TCustomDrawStateFlag;
using enum paramcontrols::TCustomDrawStateFlag;
using paramcontrols::TCustomDrawState;
