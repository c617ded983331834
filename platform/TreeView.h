// TCustomTreeView: the framework's tree view over a Qt tree view. The nodes
// (TTreeNode, owned by TTreeNodes) are the only store of the tree: a small
// item model of our own hands them to QTreeView by pointer, so the view keeps
// structure, expanding, buttons, lines, scrolling, selection, keyboard
// navigation and incremental search, and no second copy of the texts exists.
// A node's row is painted by a delegate through overridable hooks: before the
// native item (its caption colours) and after it, over it.
//
// Coordinates: "client" is the viewport, as a native tree's client area:
// DisplayRect, GetNodeAt, InvalidateRect, ClientToScreen/ScreenToClient, the
// rows given to the paint hooks and the X, Y of the mouse handlers use it.
#pragma once

#include <QTreeView>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"

class TCustomTreeView;
class TTreeNodes;
class TTreeModel;

class TTreeNode : public TObject {
 public:
  // The caption as set; the view shows it through CaptionOf.
  const std::string& Text() const { return m_text; }
  void SetText(const std::string& v);
  void* Data() const { return m_data; }
  void SetData(void* v) { m_data = v; }
  TTreeNode* Parent() const { return m_parent; }
  // 0 for a top-level node.
  int Level() const;
  // Position among its siblings.
  int Index() const { return m_index; }
  // Position in depth-first order over the whole tree (walks the tree).
  int AbsoluteIndex() const;
  int Count() const { return static_cast<int>(m_children.size()); }
  TTreeNode* Item(int Index) const { return m_children.at(static_cast<size_t>(Index)); }
  bool HasChildren() const { return !m_children.empty(); }
  TTreeNode* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
  TTreeNode* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next and previous node in depth-first order.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // True when every ancestor is expanded.
  bool IsVisible() const;

  bool Expanded() const { return m_expanded; }
  void SetExpanded(bool v);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  // Selecting a node expands its ancestors and scrolls it into view.
  bool Selected() const;
  void SetSelected(bool v);
  bool Focused() const;
  void MakeVisible();
  // The row of the node in client coordinates (empty when it is not shown);
  // TextOnly: from the indentation edge to the end of its plain caption.
  TRect DisplayRect(bool TextOnly) const;
  // Deletes the node with its children.
  void Delete();

  TTreeNodes* Owner() const { return m_owner; }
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

class TTreeNodes : public TObject {
 public:
  explicit TTreeNodes(TCustomTreeView* owner);
  ~TTreeNodes() override;
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  // All nodes.
  int Count() const { return m_count; }
  // The node at an absolute (depth-first) index; nullptr outside the range.
  TTreeNode* Item(int Index) const;
  TTreeNode* GetFirstNode() const { return m_roots.empty() ? nullptr : m_roots.front(); }
  int RootCount() const { return static_cast<int>(m_roots.size()); }
  TTreeNode* Root(int Index) const { return m_roots.at(static_cast<size_t>(Index)); }

  // A new last sibling of Sibling (a top-level node when Sibling is nullptr).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
  // A new first sibling of Sibling.
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
  // A new last child of Parent (a top-level node when Parent is nullptr).
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
  // A new node just before Sibling (the last top-level node when nullptr).
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
  // Deletes Node and its children; the view hears of each first (OnDeletion).
  void Delete(TTreeNode* Node);
  void Clear();
  // Nested; the view is not repainted until the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();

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
  void RestoreExpanded(const std::vector<TTreeNode*>& nodes);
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

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

// The state of a row being drawn, a set of these bits.
enum TCustomDrawStateFlag : unsigned { cdsSelected = 0x1, cdsGrayed = 0x2, cdsFocused = 0x10, cdsHot = 0x40 };
using TCustomDrawState = unsigned;

class TCustomTreeView : public TControlT<QTreeView> {
 public:
  explicit TCustomTreeView(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TCustomTreeView() override;

  TTreeNodes* Items() { return &m_nodes; }
  const TTreeNodes* Items() const { return &m_nodes; }
  // The node with the selection and the caret; setting expands its ancestors.
  TTreeNode* Selected() const;
  void SetSelected(TTreeNode* Node);
  TTreeNode* TopItem() const;

  // ---- look
  int Indent() const { return indentation(); }
  void SetIndent(int v) { setIndentation(v); }
  // Every row is this high.
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int v);
  // Buttons and lines before top-level nodes too.
  bool ShowRoot() const { return rootIsDecorated(); }
  void SetShowRoot(bool v) { setRootIsDecorated(v); }
  bool ShowButtons() const { return m_showButtons; }
  void SetShowButtons(bool v);
  bool ShowLines() const { return m_showLines; }
  void SetShowLines(bool v);
  // Off: F2 or a second click edits a caption in place.
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v);
  bool ToolTips() const { return m_toolTips; }
  void SetToolTips(bool v) { m_toolTips = v; }
  // The horizontal scroll position in pixels.
  int HorzScrollPos() const;
  void SetHorzScrollPos(int v);
  void FullExpand();
  void FullCollapse();

  // ---- geometry (client coordinates)
  TTreeNode* GetNodeAt(int X, int Y) const;
  TRect ClientRect() const;
  int ClientWidth() const;
  int ClientHeight() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  void Invalidate();
  void InvalidateRect(const TRect& r, bool erase = true);
  void Repaint();

  // The plain caption the view shows, searches and measures: Text unless a
  // subclass shows something else.
  virtual std::string CaptionOf(const TTreeNode* Node) const { return Node->Text(); }
  // The model index of a node, for code that talks to QTreeView directly.
  QModelIndex IndexOf(const TTreeNode* Node) const;
  TTreeNode* NodeOf(const QModelIndex& index) const;

  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnExpanded;
  TTVExpandedEvent OnCollapsed;
  TTVExpandedEvent OnDeletion;

 protected:
  // The framework's handlers: each raises its event.
  virtual bool CanExpand(TTreeNode* Node);
  virtual void Expand(TTreeNode* Node);
  virtual bool CanCollapse(TTreeNode* Node);
  virtual void Collapse(TTreeNode* Node);
  virtual void Change(TTreeNode* Node);
  // Node is about to go (its children first); it is still in the tree.
  virtual void Delete(TTreeNode* Node);
  // A caption changed.
  virtual void NodeTextChanged(TTreeNode* /*Node*/) {}
  // Subclasses whose CaptionOf depends on more than the node's text call
  // this when that changes: the view asks every caption again.
  void CaptionsChanged();
  // The horizontal scroll position changed from Old.
  virtual void HorzScrolled(int /*Old*/) {}
  // Custom drawing of one row. Before the native item: the caption's text and
  // background colours (clNone keeps the view's own). After it: a canvas over
  // the row's painter and the whole row (0 to the client width).
  virtual void ItemPrePaint(TTreeNode* /*Node*/, TCustomDrawState /*State*/, TColor& /*TextColor*/,
                            TColor& /*BackColor*/) {}
  virtual bool WantsItemPostPaint() const { return false; }
  virtual void ItemPostPaint(TTreeNode* /*Node*/, TCanvas* /*Canvas*/, const TRect& /*Row*/,
                             TCustomDrawState /*State*/) {}
  // True when ItemPostPaint paints over all of a row whose caption is hidden
  // (text colour = background colour): the native item is then only filled
  // with its background colour.
  virtual bool PostPaintCoversItem() const { return false; }

  // ---- Qt
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void changeEvent(QEvent* e) override;
  void FontChanged() override;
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
