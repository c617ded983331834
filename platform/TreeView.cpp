#include "platform/TreeView.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <list>
#include <string_view>
#include <unordered_map>

namespace paramcontrols {

// The model is a thin index over the nodes: an index's internal pointer is its
// node, a node knows its position among its siblings, so index(), parent()
// and rowCount() cost O(1) and the model stores nothing of its own.
class TTreeModel : public QAbstractItemModel {
 public:
  explicit TTreeModel(TCustomTreeView* view) : m_view(view) {}

  static TTreeNode* Node(const QModelIndex& i) { return static_cast<TTreeNode*>(i.internalPointer()); }
  QModelIndex IndexOf(const TTreeNode* n) const {
    return n ? createIndex(n->m_index, 0, const_cast<TTreeNode*>(n)) : QModelIndex();
  }
  const std::vector<TTreeNode*>& Children(const QModelIndex& parent) const {
    return parent.isValid() ? Node(parent)->m_children : m_view->Items()->m_roots;
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    const auto& kids = Children(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(kids.size())) return QModelIndex();
    return createIndex(row, 0, kids[static_cast<size_t>(row)]);
  }
  QModelIndex parent(const QModelIndex& child) const override {
    return child.isValid() ? IndexOf(Node(child)->m_parent) : QModelIndex();
  }
  int rowCount(const QModelIndex& parent) const override { return static_cast<int>(Children(parent).size()); }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& parent) const override { return !Children(parent).empty(); }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid()) return QVariant();
    // The view's own editor edits the node's text as stored, which its
    // commit writes back: a caption without its markup would lose it.
    if (role == Qt::EditRole) return QString::fromStdString(Node(i)->Text());
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && m_view->ToolTips()))
      return m_view->CaptionText(Node(i));
    return QVariant();
  }
  bool setData(const QModelIndex& i, const QVariant& value, int role) override {
    if (!i.isValid() || role != Qt::EditRole) return false;
    Node(i)->SetText(value.toString().toStdString());
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_view->ReadOnly()) f |= Qt::ItemIsEditable;
    return f;
  }

  using QAbstractItemModel::beginInsertRows;
  using QAbstractItemModel::beginRemoveRows;
  using QAbstractItemModel::beginResetModel;
  using QAbstractItemModel::dataChanged;
  using QAbstractItemModel::endInsertRows;
  using QAbstractItemModel::endRemoveRows;
  using QAbstractItemModel::endResetModel;

 private:
  TCustomTreeView* m_view;
};

// Paints a row: the native item with the colours the view asks for, then the
// view's own painting over it.
class TTreeDelegate : public QStyledItemDelegate {
 public:
  explicit TTreeDelegate(TCustomTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TTreeNode* node = TTreeModel::Node(index);
    TCustomDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= cdsSelected;
    if (option.state & QStyle::State_HasFocus) state |= cdsFocused;
    if (option.state & QStyle::State_MouseOver) state |= cdsHot;
    TColor text = clNone, back = clNone;
    m_view->ItemPrePaint(node, state, text, back);
    // A caption drawn in its own background colour is not drawn at all.
    m_hideText = text != clNone && text == back;
    // All the native item would show is overpainted when the post paint covers it.
    if (!(m_hideText && m_view->WantsItemPostPaint() && m_view->PostPaintCoversItem()))
      PaintNative(painter, option, index, text, back);
    if (!m_view->WantsItemPostPaint()) return;
    TCanvas canvas(painter);
    const QRect r = option.rect;
    m_view->ItemPostPaint(node, &canvas, TRect(0, r.top(), m_view->ClientWidth(), r.bottom() + 1), state);
  }
  void PaintNative(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, TColor text,
                   TColor back) const {
    QStyleOptionViewItem opt = option;
    if (text != clNone) {
      const QColor c = ToQColor(text);
      for (auto role : {QPalette::Text, QPalette::HighlightedText, QPalette::WindowText})
        opt.palette.setColor(role, c);
    }
    if (back != clNone) {
      const QColor c = ToQColor(back);
      for (auto role : {QPalette::Highlight, QPalette::Base, QPalette::Window}) opt.palette.setColor(role, c);
    }
    QStyledItemDelegate::paint(painter, opt, index);
  }
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_hideText) option->text.clear();
  }
  QSize sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const override {
    // Rows are uniform; the width is that of the plain caption, as the
    // horizontal scroll range counts it.
    return QSize(m_view->CaptionWidth(TTreeModel::Node(index)) + 6, m_view->ItemHeight());
  }

 private:
  TCustomTreeView* m_view;
  mutable bool m_hideText = false;
};

// -------------------------------------------------------------------- nodes

// The children are ended by TTreeNodes::Destroy, which owns the slots.
TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return m_owner->Owner(); }

void TTreeNode::SetText(const std::string& v) {
  if (v == m_text) return;
  m_text = v;
  m_captionStamp = 0;
  TCustomTreeView* view = TreeView();
  const QModelIndex i = view->IndexOf(this);
  view->m_model->dataChanged(i, i);
  view->FitColumn(true);
  view->NodeTextChanged(this);
}

int TTreeNode::Level() const {
  int n = 0;
  for (const TTreeNode* p = m_parent; p; p = p->m_parent) ++n;
  return n;
}

namespace {
// The node after n in depth-first order inside the subtree of top, nullptr
// after its last. Walks over the tree go by this, not by recursion: a tree
// may be far deeper than the stack.
TTreeNode* NextWithin(const TTreeNode* n, const TTreeNode* top) {
  if (n->HasChildren()) return n->GetFirstChild();
  for (; n && n != top; n = n->Parent())
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

int SubtreeSize(const TTreeNode* n) {
  int size = 0;
  for (const TTreeNode* c = n; c; c = NextWithin(c, n)) ++size;
  return size;
}
}  // namespace

int TTreeNode::AbsoluteIndex() const {
  // The subtrees of the earlier siblings, then the parent, up to the top.
  int n = 0;
  for (const TTreeNode* node = this; node; node = node->m_parent) {
    for (TTreeNode* s = node->GetPrevSibling(); s; s = s->GetPrevSibling()) n += SubtreeSize(s);
    if (node->m_parent) ++n;
  }
  return n;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& sibs = m_parent ? m_parent->m_children : m_owner->m_roots;
  return m_index + 1 < static_cast<int>(sibs.size()) ? sibs[static_cast<size_t>(m_index + 1)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& sibs = m_parent ? m_parent->m_children : m_owner->m_roots;
  return m_index > 0 ? sibs[static_cast<size_t>(m_index - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!m_children.empty()) return m_children.front();
  for (const TTreeNode* n = this; n; n = n->m_parent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* p = GetPrevSibling();
  if (!p) return m_parent;
  while (p->HasChildren()) p = p->GetLastChild();
  return p;
}

bool TTreeNode::IsVisible() const {
  for (const TTreeNode* p = m_parent; p; p = p->m_parent)
    if (!p->m_expanded) return false;
  return true;
}

void TTreeNode::SetExpanded(bool v) {
  if (v == m_expanded) return;
  TCustomTreeView* view = TreeView();
  if (v ? !view->CanExpand(this) : !view->CanCollapse(this)) return;
  m_expanded = v;
  view->m_syncing = true;
  view->setExpanded(view->IndexOf(this), v);
  view->m_syncing = false;
  if (v)
    view->Expand(this);
  else
    view->Collapse(this);
}

void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (Recurse)
    for (TTreeNode* n = NextWithin(this, this); n; n = NextWithin(n, this)) n->SetExpanded(true);
}

void TTreeNode::Collapse(bool Recurse) {
  SetExpanded(false);
  if (Recurse)
    for (TTreeNode* n = NextWithin(this, this); n; n = NextWithin(n, this)) n->SetExpanded(false);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool v) {
  TCustomTreeView* view = TreeView();
  if (v)
    view->SetSelected(this);
  else if (Selected())
    view->SetSelected(nullptr);
}

bool TTreeNode::Focused() const { return Selected() && TreeView()->hasFocus(); }

void TTreeNode::MakeVisible() {
  for (TTreeNode* p = m_parent; p; p = p->m_parent) p->SetExpanded(true);
  TreeView()->scrollTo(TreeView()->IndexOf(this));
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  TCustomTreeView* view = TreeView();
  const QRect r = view->visualRect(view->IndexOf(this));
  if (!r.isValid() || !IsVisible()) return TRect();
  if (!TextOnly) return TRect(0, r.top(), view->ClientWidth(), r.bottom() + 1);
  const int w = view->CaptionWidth(this);
  // From the indentation edge on, which a right-to-left view mirrors.
  const int edge = view->Mirrored(TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1)).Left;
  return view->Mirrored(TRect(edge, r.top(), edge + w + 4, r.bottom() + 1));
}

void TTreeNode::Delete() { m_owner->Delete(this); }

// -------------------------------------------------------------------- nodes

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : m_owner(owner) {}

TTreeNodes::~TTreeNodes() {
  for (TTreeNode* n : m_roots) Destroy(n);
}

void* TTreeNodes::NewSlot() {
  if (!m_freeSlots.empty()) {
    void* slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    return slot;
  }
  if (m_blockUsed == kBlockSlots) {
    m_blocks.push_back(std::unique_ptr<Slot[]>(new Slot[kBlockSlots]));
    m_blockUsed = 0;
  }
  return &m_blocks.back()[m_blockUsed++];
}

void TTreeNodes::Destroy(TTreeNode* node) {
  // The subtree in depth-first order, ended from the back: children before
  // their parents.
  std::vector<TTreeNode*> nodes;
  for (TTreeNode* n = node; n; n = NextWithin(n, node)) nodes.push_back(n);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    (*it)->~TTreeNode();
    m_freeSlots.push_back(*it);
  }
}

TTreeNode* TTreeNodes::Item(int Index) const {
  if (Index < 0 || Index >= m_count) return nullptr;
  TTreeNode* n = GetFirstNode();
  for (int i = 0; i < Index && n; ++i) n = n->GetNext();
  return n;
}

TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int row, const std::string& s) {
  auto& sibs = SiblingsOf(parent);
  auto* node = new (NewSlot()) TTreeNode(this);
  node->m_parent = parent;
  node->m_text = s;
  node->m_index = row;
  TTreeModel* model = m_owner->m_model.get();
  const bool single = !Batch();
  if (single) model->beginInsertRows(model->IndexOf(parent), row, row);
  sibs.insert(sibs.begin() + row, node);
  for (size_t i = static_cast<size_t>(row) + 1; i < sibs.size(); ++i) sibs[i]->m_index = static_cast<int>(i);
  ++m_count;
  if (single) model->endInsertRows();
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) {
  TTreeNode* parent = Sibling ? Sibling->m_parent : nullptr;
  return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), S);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
  return InsertAt(Sibling ? Sibling->m_parent : nullptr, 0, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
  return InsertAt(Parent, static_cast<int>(SiblingsOf(Parent).size()), S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) { return InsertAt(Parent, 0, S); }

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
  if (!Sibling) return InsertAt(nullptr, m_roots.empty() ? 0 : static_cast<int>(m_roots.size()) - 1, S);
  return InsertAt(Sibling->m_parent, Sibling->m_index, S);
}

bool TTreeNodes::Batch() {
  // Inside an update the view hears of all edits at once, as a reset at the
  // end: a tree built or rebuilt in one update costs no per-node signals.
  if (m_updateCount == 0) return false;
  if (!m_batching) {
    m_batching = true;
    m_batchSelected = m_owner->Selected();
    m_owner->m_model->beginResetModel();
  }
  return true;
}

void TTreeNodes::Announce(TTreeNode* top) {
  // Children first: from the subtree's first leaf, each node after the
  // subtrees of its children.
  auto firstLeaf = [](TTreeNode* n) {
    while (n->HasChildren()) n = n->GetFirstChild();
    return n;
  };
  for (TTreeNode* n = firstLeaf(top);;) {
    if (n == m_batchSelected) m_batchSelected = nullptr;
    m_owner->Delete(n);
    if (n == top) break;
    TTreeNode* next = n->GetNextSibling();
    n = next ? firstLeaf(next) : n->m_parent;
  }
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node) return;
  Announce(Node);
  const int n = SubtreeSize(Node);
  TTreeModel* model = m_owner->m_model.get();
  auto& sibs = SiblingsOf(Node->m_parent);
  const int row = Node->m_index;
  const bool single = !Batch();
  if (single) model->beginRemoveRows(model->IndexOf(Node->m_parent), row, row);
  sibs.erase(sibs.begin() + row);
  for (size_t i = static_cast<size_t>(row); i < sibs.size(); ++i) sibs[i]->m_index = static_cast<int>(i);
  m_count -= n;
  if (single) model->endRemoveRows();
  if (Node->m_parent && Node->m_parent->m_children.empty()) Node->m_parent->m_expanded = false;
  Destroy(Node);
}

void TTreeNodes::Clear() {
  if (m_roots.empty()) return;
  for (TTreeNode* n : m_roots) Announce(n);
  TTreeModel* model = m_owner->m_model.get();
  const bool single = !Batch();
  if (single) model->beginResetModel();
  std::vector<TTreeNode*> roots;
  roots.swap(m_roots);
  m_count = 0;
  if (single) model->endResetModel();
  for (TTreeNode* n : roots) Destroy(n);
  // An empty tree gives its blocks back (unless a node was added meanwhile).
  if (m_roots.empty()) {
    m_freeSlots.clear();
    m_blocks.clear();
    m_blockUsed = kBlockSlots;
  }
}

void TTreeNodes::RestoreExpanded() {
  for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
    if (n->m_expanded) m_owner->setExpanded(m_owner->IndexOf(n), true);
}

void TTreeNodes::BeginUpdate() {
  if (m_updateCount++ == 0) m_owner->UpdateBegun();
}

void TTreeNodes::EndUpdate() {
  if (m_updateCount <= 0) return;
  if (--m_updateCount > 0) return;
  if (m_batching) {
    m_batching = false;
    m_owner->m_model->endResetModel();
    // The view starts afresh: expanded nodes and the selection come back.
    m_owner->m_syncing = true;
    RestoreExpanded();
    m_owner->m_syncing = false;
    if (m_batchSelected) m_owner->setCurrentIndex(m_owner->IndexOf(m_batchSelected));
    m_batchSelected = nullptr;
  }
  m_owner->UpdateEnded();
}

// ---------------------------------------------------------------------- view

TCustomTreeView::TCustomTreeView(TComponent* AOwner, QWidget* parent)
    : TControlT<QTreeView>(AOwner, parent), m_model(std::make_unique<TTreeModel>(this)) {
  setModel(m_model.get());
  setItemDelegate(new TTreeDelegate(this));
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Fixed);  // FitColumn sizes it
  // The column is as wide as the widest caption among the rows in view (the
  // scroll range follows as rows scroll in): a long expanded tree is not
  // measured row by row.
  header()->setResizeContentsPrecision(0);
  setIndentation(19);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // The view fills its background itself (paintEvent), not all of it each time.
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { ExpandedByView(i, true); });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { ExpandedByView(i, false); });
  SetColor(clWindow);
  ApplyDecorations();
  resize(121, 97);
}

TCustomTreeView::~TCustomTreeView() {
  // The view lets go of the model before the nodes go.
  setModel(nullptr);
}

QModelIndex TCustomTreeView::IndexOf(const TTreeNode* Node) const { return m_model->IndexOf(Node); }

const QString& TCustomTreeView::CaptionText(const TTreeNode* Node) const {
  if (Node->m_captionStamp != m_captionStamp) {
    Node->m_caption = QString::fromStdString(CaptionOf(Node));
    Node->m_captionWidth = -1;
    Node->m_captionStamp = m_captionStamp;
  }
  return Node->m_caption;
}

namespace {

// The width of a caption from the widths of its words (each with the blanks
// after it), which captions share: the texts of a tree differ in a name or a
// number. The sum is the caption's own width where nothing in the font acts
// across a blank: no kerning (the view's fonts have none), letters of the
// scripts taken here only, none of them drawn from another font. Anything
// else is measured whole. Kept per font and resolution for the ones used last.
class TWordWidths {
 public:
  // The caption's width in a view's font at its resolution, or -1 where it
  // is to be measured whole.
  static int Width(const QFont& font, int dpi, QStringView caption) {
    if (font.kerning() || caption.isEmpty()) return -1;
    static std::list<TWordWidths> fonts;
    auto it = fonts.begin();
    while (it != fonts.end() && !(it->m_dpi == dpi && it->m_font == font)) ++it;
    if (it == fonts.end()) {
      if (fonts.size() >= kFonts) fonts.pop_back();
      fonts.emplace_front(font, dpi);
    } else if (it != fonts.begin()) {
      fonts.splice(fonts.begin(), fonts, it);
    }
    return fonts.front().Sum(caption);
  }

  TWordWidths(const QFont& font, int dpi) : m_font(font), m_dpi(dpi), m_metrics(font) {}

 private:
  static constexpr size_t kFonts = 4, kMaxWords = 8192;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };

  // Characters the font has and that do not join, combine or change width
  // with their place: Latin, Greek and Cyrillic letters, digits and signs.
  bool Plain(char16_t c) {
    const bool script = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300 && c != 0xAD) ||
                        (c >= 0x370 && c < 0x530 && !(c >= 0x483 && c <= 0x489));
    if (!script) return false;
    unsigned char& known = m_known[c];
    if (known == 0) known = QRawFont::fromFont(m_font).supportsCharacter(QChar(c)) ? 1 : 2;
    return known == 1;
  }

  int Sum(QStringView caption) {
    const auto* text = reinterpret_cast<const char16_t*>(caption.utf16());
    const size_t n = static_cast<size_t>(caption.size());
    qreal width = 0;
    for (size_t start = 0; start < n;) {
      size_t end = start;
      while (end < n && text[end] != u' ') {
        if (!Plain(text[end])) return -1;
        ++end;
      }
      while (end < n && text[end] == u' ') ++end;
      width += Word(std::u16string_view(text + start, end - start));
      start = end;
    }
    return qRound(width);
  }

  qreal Word(std::u16string_view word) {
    auto it = m_words.find(word);
    if (it != m_words.end()) return it->second;
    if (m_words.size() >= kMaxWords) m_words.clear();
    const qreal w = m_metrics.horizontalAdvance(
        QString::fromUtf16(word.data(), static_cast<qsizetype>(word.size())));
    m_words.emplace(std::u16string(word), w);
    return w;
  }

  QFont m_font;
  int m_dpi;
  QFontMetricsF m_metrics;
  unsigned char m_known[0x530] = {};  // 1: the font has the character, 2: it has not
  std::unordered_map<std::u16string, qreal, Hash, std::equal_to<>> m_words;
};

}  // namespace

int TCustomTreeView::CaptionWidth(const TTreeNode* Node) const {
  const QString& caption = CaptionText(Node);
  if (Node->m_captionWidth < 0) {
    const int sum = TWordWidths::Width(font(), logicalDpiY(), caption);
    Node->m_captionWidth = sum >= 0 ? sum : fontMetrics().horizontalAdvance(caption);
  }
  return Node->m_captionWidth;
}

void TCustomTreeView::CaptionsChanged() {
  if (++m_captionStamp == 0) m_captionStamp = 1;
  doItemsLayout();
}

TTreeNode* TCustomTreeView::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? TTreeModel::Node(index) : nullptr;
}

TTreeNode* TCustomTreeView::Selected() const { return NodeOf(currentIndex()); }

void TCustomTreeView::SetSelected(TTreeNode* Node) {
  if (!Node) {
    setCurrentIndex(QModelIndex());
    return;
  }
  for (TTreeNode* p = Node->Parent(); p; p = p->Parent()) p->SetExpanded(true);
  const QModelIndex i = IndexOf(Node);
  setCurrentIndex(i);
  scrollTo(i);
}

void TCustomTreeView::SelectInPlace(TTreeNode* Node) {
  const bool autoScroll = hasAutoScroll();
  setAutoScroll(false);
  setCurrentIndex(IndexOf(Node));
  setAutoScroll(autoScroll);
}

TTreeNode* TCustomTreeView::TopItem() const { return NodeOf(indexAt(QPoint(1, 1))); }

void TCustomTreeView::SetItemHeight(int v) {
  if (v == m_itemHeight || v <= 0) return;
  m_itemHeight = v;
  doItemsLayout();
}

void TCustomTreeView::SetShowButtons(bool v) {
  m_showButtons = v;
  ApplyDecorations();
}

void TCustomTreeView::SetShowLines(bool v) {
  m_showLines = v;
  ApplyDecorations();
}

void TCustomTreeView::ApplyDecorations() {
  setAnimated(false);
  viewport()->update();
}

void TCustomTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  // The classic look: dotted connectors and boxed plus and minus buttons.
  TTreeNode* node = NodeOf(index);
  if (!node) return;
  const int ind = indentation();
  // The column of a node of level L starts at (L + root) * indent from the
  // row's left; columns are counted here from the area's edge beside the text
  // (the right one, the left one in a right-to-left view): the node's own is
  // 1, its parent's 2, and so on.
  const int root = rootIsDecorated() ? 1 : 0;
  const bool reverse = isRightToLeft();
  const QColor base = palette().color(QPalette::Base), text = palette().color(QPalette::Text);
  const bool connector = m_showLines && (node->Parent() || root);
  const bool first = !node->Parent() && node->Index() == 0;
  const bool next = node->GetNextSibling() != nullptr;
  const bool button = m_showButtons && node->HasChildren() && (node->Parent() || root);
  const bool expanded = node->Expanded();
  std::vector<int> guides;  // columns of the ancestors whose lines pass this row
  if (m_showLines) {
    int column = 2;
    for (const TTreeNode* a = node->Parent(); a; a = a->Parent(), ++column)
      if (a->GetNextSibling() && (a->Parent() || root)) guides.push_back(column);
  }
  auto paint = [&](QPainter* p, const QRect& r) {
    p->fillRect(r, base);
    const int cy = r.top() + r.height() / 2;
    auto columnMid = [&](int column) {
      return reverse ? r.left() + (column - 1) * ind + ind / 2 : r.right() + 1 - column * ind + ind / 2;
    };
    if (m_showLines) {
      p->setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
      if (connector) {
        const int x = columnMid(1);
        p->drawLine(x, cy, reverse ? r.left() : r.right(), cy);
        p->drawLine(x, first ? cy : r.top(), x, next ? r.bottom() : cy);
      }
      for (int column : guides) {
        const int x = columnMid(column);
        p->drawLine(x, r.top(), x, r.bottom());
      }
    }
    if (button) {
      const int x = columnMid(1);
      // A 9 x 9 grey frame around the base colour with the sign in text colour:
      // plain fills (the same pixels as an outlined rectangle and 1 px lines).
      const QRect box(x - 4, cy - 4, 9, 9);
      p->fillRect(box, QColor(128, 128, 128));
      p->fillRect(box.adjusted(1, 1, -1, -1), base);
      p->fillRect(QRect(box.left() + 2, cy, 4, 1), text);
      if (!expanded) p->fillRect(QRect(x, box.top() + 2, 1, 4), text);
    }
  };
  // Rows repeat a few looks: each is drawn once into an image and copied
  // after, where the painter fills pixels and only moves whole ones (the
  // copy then has the very pixels the drawing would have).
  const bool copyable = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
                        OnWholeDevicePixels(painter) && painter->opacity() == 1.0 &&
                        painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                        !painter->testRenderHint(QPainter::Antialiasing) && base.alpha() == 255 &&
                        text.alpha() == 255 && rect.width() > 0 && rect.height() > 0 && rect.width() <= 1024 &&
                        rect.height() <= 256;
  if (!copyable) {
    painter->save();
    paint(painter, rect);
    painter->restore();
    return;
  }
  std::string key;
  const int head[] = {rect.width(), rect.height(), ind,
                      (m_showLines ? 1 : 0) | (connector ? 2 : 0) | (first ? 4 : 0) | (next ? 8 : 0) |
                          (button ? 16 : 0) | (expanded ? 32 : 0) | (reverse ? 64 : 0),
                      static_cast<int>(base.rgba()), static_cast<int>(text.rgba())};
  key.append(reinterpret_cast<const char*>(head), sizeof head);
  key.append(reinterpret_cast<const char*>(guides.data()), guides.size() * sizeof(int));
  static std::unordered_map<std::string, QImage> looks;
  auto it = looks.find(key);
  if (it == looks.end()) {
    if (looks.size() >= 256) looks.clear();
    QImage image(rect.size(), QImage::Format_RGB32);
    QPainter p(&image);
    paint(&p, QRect(QPoint(0, 0), rect.size()));
    p.end();
    it = looks.emplace(std::move(key), std::move(image)).first;
  }
  painter->drawImage(rect.topLeft(), it->second);
}

void TCustomTreeView::SetReadOnly(bool v) {
  m_readOnly = v;
  setEditTriggers(v ? QAbstractItemView::NoEditTriggers
                    : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

int TCustomTreeView::HorzScrollPos() const { return horizontalScrollBar()->value(); }

void TCustomTreeView::SetHorzScrollPos(int v) { horizontalScrollBar()->setValue(v); }

void TCustomTreeView::FullExpand() {
  // Each node is asked and told; the view lays the tree out once, when it
  // next needs it, instead of inserting the rows of each node in turn.
  std::vector<TTreeNode*> expanded;
  for (TTreeNode* n = m_nodes.GetFirstNode(); n; n = n->GetNext())
    if (n->HasChildren() && !n->m_expanded && CanExpand(n)) expanded.push_back(n);
  if (expanded.empty()) return;
  scheduleDelayedItemsLayout();
  m_syncing = true;
  for (TTreeNode* n : expanded) {
    n->m_expanded = true;
    setExpanded(IndexOf(n), true);
  }
  m_syncing = false;
  for (TTreeNode* n : expanded) Expand(n);
}

void TCustomTreeView::FullCollapse() {
  m_nodes.BeginUpdate();
  for (TTreeNode* n = m_nodes.GetFirstNode(); n; n = n->GetNext())
    if (n->HasChildren()) n->SetExpanded(false);
  m_nodes.EndUpdate();
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
  QModelIndex i = indexAt(QPoint(X, Y));
  // Right of the column (which is as wide as the widest plain caption) the
  // row goes on to the client's right edge, as the rows are painted.
  if (!i.isValid() && X >= 0 && X < ClientWidth()) {
    const int columnLeft = columnViewportPosition(0), columnRight = columnLeft + columnWidth(0) - 1;
    if (isRightToLeft()) {
      // Mirrored: left of the column.
      if (X < columnLeft) i = indexAt(QPoint(columnLeft, Y));
    } else if (X > columnRight) {
      i = indexAt(QPoint(columnRight, Y));
    }
  }
  return NodeOf(i);
}

TRect TCustomTreeView::ClientRect() const { return TRect(0, 0, ClientWidth(), ClientHeight()); }

TRect TCustomTreeView::Mirrored(const TRect& r) const {
  if (!isRightToLeft()) return r;
  const int w = ClientWidth();
  return TRect(w - r.Right, r.Top, w - r.Left, r.Bottom);
}
int TCustomTreeView::ClientWidth() const { return viewport()->width(); }
int TCustomTreeView::ClientHeight() const { return viewport()->height(); }

TPoint TCustomTreeView::ClientToScreen(TPoint p) const {
  const QPoint g = viewport()->mapToGlobal(QPoint(p.X, p.Y));
  return TPoint(g.x(), g.y());
}

TPoint TCustomTreeView::ScreenToClient(TPoint p) const {
  const QPoint l = viewport()->mapFromGlobal(QPoint(p.X, p.Y));
  return TPoint(l.x(), l.y());
}

void TCustomTreeView::Invalidate() { viewport()->update(); }

void TCustomTreeView::InvalidateRect(const TRect& r, bool) {
  viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCustomTreeView::Repaint() { viewport()->repaint(); }

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, Node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
  if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
  if (OnCollapsed) OnCollapsed(this, Node);
}

void TCustomTreeView::Change(TTreeNode* Node) {
  if (OnChange) OnChange(this, Node);
}

void TCustomTreeView::Delete(TTreeNode* Node) {
  if (OnDeletion) OnDeletion(this, Node);
}

void TCustomTreeView::ExpandedByView(const QModelIndex& index, bool expanded) {
  // The view expanded or collapsed a node by a click or a key: the node
  // follows, unless the application's handler vetoes it.
  if (m_syncing) return;
  TTreeNode* node = NodeOf(index);
  if (!node || node->m_expanded == expanded) return;
  if (expanded ? !CanExpand(node) : !CanCollapse(node)) {
    m_syncing = true;
    setExpanded(index, !expanded);
    m_syncing = false;
    return;
  }
  node->m_expanded = expanded;
  if (expanded)
    Expand(node);
  else
    Collapse(node);
}

void TCustomTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  if (QItemSelectionModel* m = selectionModel()) {
    if (!current.isValid() && m->hasSelection())
      m->clearSelection();
    else if (current.isValid() && !m->isSelected(current))
      m->select(current, QItemSelectionModel::ClearAndSelect);
  }
  UpdateRows({current, previous});
  if (current != previous) Change(NodeOf(current));
}

void TCustomTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  UpdateRows(selected.indexes() + deselected.indexes());
  QItemSelectionModel* m = selectionModel();
  const QModelIndex current = currentIndex();
  if (m && current.isValid() && !m->hasSelection()) m->select(current, QItemSelectionModel::Select);
}

void TCustomTreeView::UpdateRows(const QModelIndexList& indexes) {
  if (!WantsItemPostPaint()) return;
  for (const QModelIndex& i : indexes) {
    const QRect r = visualRect(i);
    if (r.isValid()) viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
  }
}

void TCustomTreeView::mousePressEvent(QMouseEvent* e) {
  const bool autoScroll = hasAutoScroll();
  setAutoScroll(false);
  const QPointer<QWidget> alive(this);
  TControlT<QTreeView>::mousePressEvent(e);
  if (alive) setAutoScroll(autoScroll);
}

void TCustomTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
  // The view may pass the double click on as a press, whose handlers may
  // free the view (a menu's choice, say).
  const QPointer<QWidget> alive(this);
  QTreeView::mouseDoubleClickEvent(e);
  if (!alive) {
    e->accept();
    return;
  }
  DblClick();
}

void TCustomTreeView::focusInEvent(QFocusEvent* e) {
  TControlT<QTreeView>::focusInEvent(e);
  UpdateRows({currentIndex()});
}

void TCustomTreeView::focusOutEvent(QFocusEvent* e) {
  TControlT<QTreeView>::focusOutEvent(e);
  UpdateRows({currentIndex()});
}

void TCustomTreeView::scrollContentsBy(int dx, int dy) {
  QTreeView::scrollContentsBy(dx, dy);
  // Rows scrolled into view count in the column width (measured once each).
  if (dy != 0) FitColumn(false);
  const int pos = HorzScrollPos();
  if (pos != m_lastHorz) {
    const int old = m_lastHorz;
    m_lastHorz = pos;
    HorzScrolled(old);
  }
}

bool TCustomTreeView::viewportEvent(QEvent* e) {
  // Our hints, when the control shows any; else the view's tool tips.
  if (e->type() == QEvent::ToolTip && ShowHint()) {
    const QPointer<QWidget> alive(this);
    m_hintAnswered = false;
    const bool done = TControlT<QTreeView>::event(e);
    if (!alive) {
      // Freed by a hint handler: nothing more goes to the view.
      e->accept();
      return true;
    }
    // A declined hint goes on to the parents, past the view, which has answered.
    m_hintAnswered = !e->isAccepted();
    return done;
  }
  return TControlT<QTreeView>::viewportEvent(e);
}

bool TCustomTreeView::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    if (m_hintAnswered) {
      m_hintAnswered = false;
      e->ignore();
      return true;
    }
    // Over the frame or a scroll bar: the hint is asked in client coordinates.
    auto* he = static_cast<QHelpEvent*>(e);
    QHelpEvent client(QEvent::ToolTip, he->pos() - viewport()->pos(), he->globalPos());
    const QPointer<QWidget> alive(this);
    const bool done = TControlT<QTreeView>::event(&client);
    e->setAccepted(!alive || client.isAccepted());
    return done || !alive;
  }
  return TControlT<QTreeView>::event(e);
}

void TCustomTreeView::changeEvent(QEvent* e) {
  // The view's font changes here however it is set (ours or inherited).
  if (e->type() == QEvent::FontChange && ++m_captionStamp == 0) m_captionStamp = 1;
  TControlT<QTreeView>::changeEvent(e);
  // A system colour as background follows a new palette (a dark one, say).
  if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange) && Color() < 0) {
    const QColor base = ToQColor(Color());
    if (palette().color(QPalette::Base) != base) ColorChanged();
  }
}

void TCustomTreeView::paintEvent(QPaintEvent* e) {
  // Rows whose post paint covers them need no background beneath: only the
  // space below the last row does.
  QRect area = e->rect();
  if (WantsItemPostPaint() && PostPaintCoversItem()) area.setTop(std::max(area.top(), RowsBottom()));
  if (area.isValid()) QPainter(viewport()).fillRect(area, viewport()->palette().brush(QPalette::Base));
  TControlT<QTreeView>::paintEvent(e);
}

int TCustomTreeView::RowsBottom() const {
  const QAbstractItemModel* m = m_model.get();
  const int roots = m->rowCount();
  if (roots == 0) return 0;
  QModelIndex last = m->index(roots - 1, 0);
  while (isExpanded(last) && m->rowCount(last) > 0) last = m->index(m->rowCount(last) - 1, 0, last);
  const QRect r = visualRect(last);
  return r.isValid() ? r.bottom() + 1 : 0;
}

void TCustomTreeView::FitColumn(bool mayNarrow) {
  const int need = sizeHintForColumn(0), now = header()->sectionSize(0);
  if (need > now || (mayNarrow && need >= 0 && need != now)) header()->resizeSection(0, std::max(0, need));
}

void TCustomTreeView::doItemsLayout() {
  TControlT<QTreeView>::doItemsLayout();
  FitColumn(true);
}

void TCustomTreeView::updateGeometries() {
  FitColumn(false);
  TControlT<QTreeView>::updateGeometries();
  // Sideways one level per arrow click (the view's own step is half the page).
  horizontalScrollBar()->setSingleStep(std::max(1, indentation()));
}

void TCustomTreeView::FontChanged() {
  TControlT<QTreeView>::FontChanged();
  doItemsLayout();
}

void TCustomTreeView::ColorChanged() {
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(Color()));
  setPalette(p);
}

void TCustomTreeView::UpdateBegun() { setUpdatesEnabled(false); }

void TCustomTreeView::UpdateEnded() {
  setUpdatesEnabled(true);
  viewport()->update();
}

}  // namespace paramcontrols
