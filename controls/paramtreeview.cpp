/*
 * Shows a tree of markup nodes whose embedded parameters can be hovered, focused and edited in
 * place. Host maps nodes to the item handles of the shared TParamInteraction core, which runs
 * hover, focus, editing and hints. TreeSource tells assistive technology about the nodes,
 * addressed by absolute index. Painting hides the native caption and draws each node's markup in
 * ItemPostPaint. Hit tests lay out the same left-offset, vertically centred rectangle that
 * painting uses, so a click lands on the parameter drawn under it.
 */
#include "controls/paramtreeview.h"

#include <QCursor>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <vector>

#include "controls/ParamAccessible.h"
#include "controls/ParamDispatch.h"
#include "controls/ParamInteraction.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// Parameter colour for the Measure, HitTest and Hover layouts; EngineArgs replaces it for both
// paint calls.
constexpr TColor kHitParamColor = 0xFF0000;

// The focus frame of a selected row in black or white, whichever stands out
// more against the row's fill (an inverted frame all but vanishes on a
// mid-tone selection colour).
void DrawFocusFrameOn(TCanvas* c, const TRect& r, const QColor& fill) {
  const QRgb f = fill.rgb();
  // Black wins ties, so a fill equally far from both gets a black frame.
  c->DrawFocusRect(r, ContrastRatio(qRgb(0, 0, 0), f) >= ContrastRatio(qRgb(255, 255, 255), f) ? clBlack : clWhite);
}

// What assistive technology is told of a tree: its nodes in absolute order, each with its parameters.
class TreeSource : public TParamAccessSource {
 public:
  explicit TreeSource(TParamTreeview* tree) : m_tree(tree) {}
  bool IsTree() override { return true; }
  // Items are absolute indexes over every node, expanded or not, as Items()->Item resolves them.
  int ItemCount() override { return m_tree->Items()->Count(); }
  QString ItemText(int item) override { return MarkupReadingText(Node(item)->Text()); }
  QRect ItemRect(int item) override { return ToQRect(Node(item)->DisplayRect(false)); }
  int ItemAt(const QPoint& p) override {
    TTreeNode* node = m_tree->GetNodeAt(p.x(), p.y());
    return node ? node->AbsoluteIndex() : -1;
  }
  bool ItemSelected(int item) override { return Node(item)->Selected(); }
  std::string ItemMarkup(int item) override { return Node(item)->Text(); }
  int ItemParent(int item) override {
    TTreeNode* parent = Node(item)->Parent();
    return parent ? parent->AbsoluteIndex() : -1;
  }
  // Qt's own tree leaves out what a collapsed node hides.
  int ChildItemCount(int parent) override {
    // A negative parent stands for the root level.
    if (parent < 0) return m_tree->Items()->RootCount();
    TTreeNode* node = Node(parent);
    return node->Expanded() ? node->Count() : 0;
  }
  int ChildItem(int parent, int i) override {
    return (parent < 0 ? m_tree->Items()->Root(i) : Node(parent)->Item(i))->AbsoluteIndex();
  }
  int ItemRow(int item) override { return Node(item)->Index(); }
  int ItemOf(const QModelIndex& index) override {
    // The model index's internal pointer is read as the node itself; a null pointer maps to -1.
    auto* node = static_cast<TTreeNode*>(index.internalPointer());
    return node ? node->AbsoluteIndex() : -1;
  }
  bool ItemExpanded(int item, bool& expandable) override {
    TTreeNode* node = Node(item);
    // A childless node reports not expandable and never expanded, whatever its Expanded flag says.
    expandable = node->HasChildren();
    return expandable && node->Expanded();
  }
  int ParamCount(int item) override { return m_tree->GetParamNodeRefCount(Node(item)); }
  // GetParamItemRefs takes the absolute index; an n past the node's last reference yields the
  // first one and resets the focused parameter to 0.
  std::string ParamHref(int item, int n) override { return m_tree->GetParamItemRefs(item, n); }
  bool ParamInfo(int item, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    // GetParamInfo takes its outputs in the order hint, props, cls, value, so they are passed
    // crosswise here.
    return m_tree->GetParamInfo(Node(item), href, hint, props, cls, value);
  }
  QRect ParamRect(int item, int n) override {
    // The tree reports the rectangle of a node's focused parameter.
    const int focus = m_tree->FocusIndex();
    // IsParam with GetFocusAnchor reports only the focused parameter's anchor, so n is made the
    // focus for the call and the old focus is restored afterwards.
    m_tree->SetFocusIndex(n);
    TTreeNode* node = Node(item);
    TRect anchor, control;
    std::string id, type, value;
    m_tree->IsParam(0, 0, true, node, anchor, control, id, type, value);
    m_tree->SetFocusIndex(focus);
    return ToQRect(anchor);
  }
  bool ParamFocused(int item, int n) override {
    return m_tree->hasFocus() && m_tree->Selected() == Node(item) && m_tree->FocusIndex() == n;
  }
  bool ParamHovered(int item, int n) override {
    // HoverAnchorIndex counts from one: parameter n = 0 is hovered when it is 1.
    return m_tree->HoverNode() == Node(item) && m_tree->HoverAnchorIndex() == n + 1;
  }
  void PressParam(int item, int n) override {
    TTreeNode* node = Node(item);
    // Selection comes first because GetParamRect measures the selected node, and the focus is set
    // before the href and rectangle are looked up.
    node->SetSelected(true);
    m_tree->SetFocusIndex(n);
    const std::string href = m_tree->GetParamItemRefs(item, n);
    m_tree->StartParamEdit(href, node, m_tree->GetParamRect(href));
  }

 private:
  TTreeNode* Node(int item) const { return m_tree->Items()->Item(item); }
  static QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
  TParamTreeview* m_tree;
};

}  // namespace

// A tree's addressing: nodes, each laid out from past its indentation, centred in its row.
class TParamTreeview::Host : public TParamControlHost<TParamTreeview> {
 public:
  // The core's mouse coordinates and repaints are tied to the viewport, where the nodes are drawn.
  explicit Host(TParamTreeview* tree) : TParamControlHost(tree, tree->viewport()), m_tree(tree) {}
  // An item handle is the node pointer itself; nullptr becomes kNoParamItem.
  static TParamItem Item(TTreeNode* node) { return node ? reinterpret_cast<TParamItem>(node) : kNoParamItem; }
  // Any handle not above zero means no node.
  static TTreeNode* Node(TParamItem item) { return item > 0 ? reinterpret_cast<TTreeNode*>(item) : nullptr; }

  TParamItem ItemAt(const TPoint& p) override {
    TTreeNode* node = m_tree->GetNodeAt(p.X, p.Y);
    // A node whose text rectangle is empty, as when it is out of view, counts as no item.
    return node && !node->DisplayRect(true).IsEmpty() ? Item(node) : kNoParamItem;
  }
  // The core forgets a node as it is deleted (Delete), so every node it holds exists.
  bool ItemExists(TParamItem item) override { return Node(item) != nullptr; }
  std::string ItemMarkup(TParamItem item) override { return Node(item)->Text(); }
  // The text is replaced outright, and the write is always reported as done.
  bool WriteItemMarkup(TParamItem item, const std::string& markup) override {
    Node(item)->SetText(markup);
    return true;
  }
  THTMLLayoutResult LayoutItem(TParamItem item, const TPoint& p, int rectAnchor) override {
    TTreeNode* node = Node(item);
    // Uses the same rectangle as IsParam, so the core's layout matches what is painted; a
    // rectAnchor of 0 or less becomes -1.
    const TRect R = m_tree->CentredTextRect(node, m_tree->TextRight(), 0, 0, Call::Measure);
    return m_tree->Run(Call::HitTest, m_tree->ControlCanvas(), node, R, p.X, p.Y, rectAnchor > 0 ? rectAnchor : -1, -1,
                       false);
  }
  TRect ItemRect(TParamItem item) override {
    // From the indentation edge on to the client's far edge.
    const TRect text = m_tree->Mirrored(Node(item)->DisplayRect(true));
    // Worked out in left-to-right coordinates and mirrored back, so in a right-to-left view it
    // runs from the client's near edge to the text.
    return m_tree->Mirrored(TRect(text.Left, text.Top, m_tree->ClientWidth(), text.Bottom));
  }
  TParamItem CurrentItem() override { return Item(m_tree->Selected()); }
  // The second argument is ignored: selecting a node here does the same either way.
  void SelectItem(TParamItem item, bool) override { m_tree->SetSelected(Node(item)); }
  TParamItem NextItem(TParamItem item) override {
    // kNoParamItem starts the walk at the first node; GetNext goes in absolute order and its
    // nullptr at the end becomes kNoParamItem.
    return Item(item == kNoParamItem ? m_tree->Items()->GetFirstNode() : Node(item)->GetNext());
  }
  int AccessIndex(TParamItem item) override { return Node(item)->AbsoluteIndex(); }
  bool Raise(TParamEvent& e) override { return RaiseParamEvent(m_tree, Node(e.item), e); }

 private:
  TParamTreeview* m_tree;
};

TParamTreeview::TParamTreeview(TComponent* AOwner, QWidget* parent) : TCustomTreeView(AOwner, parent) {
  // The core is built before anything below can reach it through Host.
  m_core = std::make_unique<TParamInteraction>(std::make_unique<Host>(this), TParamControlKind::TreeView, m_options,
                                               this);
  // Native tooltips are off; hints go through HintShow and the core instead.
  SetToolTips(false);
  SetItemHeight(16);
  // Native caption editing stays off; parameters are edited through the core.
  SetReadOnly(true);
  ParamAccessibleControlReady(
      this, [](QWidget* w) { return std::make_unique<TreeSource>(static_cast<TParamTreeview*>(w)); });
}

TParamTreeview::~TParamTreeview() {
  // The accessibility source is dropped first, so nothing asks the tree about nodes while it is
  // torn down.
  ParamAccessibleControlGone(this);
  // The core goes before the images, as its Host still points at this tree.
  m_core.reset();
  SetHTMLImages(nullptr);
}

std::string TParamTreeview::Version() const {
  return VersionString(GetVersionNr());
}

void TParamTreeview::SetHTMLImages(TImageList* v) {
  // The free notifications pair with Notification, which clears m_images if the image list is
  // freed first.
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = v;
  if (m_images) m_images->FreeNotification(this);
  Invalidate();
}

void TParamTreeview::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == m_images) m_images = nullptr;
  TCustomTreeView::Notification(AComponent, Operation);
}

void TParamTreeview::SetParamHint(bool v) {
  m_options.paramHint = v;
  // Turning paramHint on also turns ShowHint on; turning it off leaves ShowHint alone.
  if (v && !ShowHint()) SetShowHint(true);
}

std::string TParamTreeview::CaptionOf(const TTreeNode* Node) const {
  // The view measures, searches and shows tool tips on the plain text.
  std::string plain = HTMLStrip(Node->Text());
  // Capped at 255 bytes: a 300-byte plain text keeps its first 255.
  if (plain.size() > 255) plain.resize(255);
  return plain;
}

// ------------------------------------------------------------------- engine

TCanvas* TParamTreeview::ControlCanvas() {
  // The measuring canvas follows the widget's logical DPI, so a layout measured here matches the
  // painted one.
  if (m_measure.Canvas()->PixelsPerInchX() != logicalDpiX()) m_measure.SetPixelsPerInch(logicalDpiX());
  TCanvas* c = m_measure.Canvas();
  // The font is copied on every call, so a font change is picked up by the next measurement.
  c->Font()->Assign(*Font());
  return c;
}

THTMLDrawArgs TParamTreeview::EngineArgs(Call call, int focus, int hover, bool selectedShown) {
  // PaintMeasure and PaintDraw both count as painting; only PaintDraw draws.
  const bool paint = call == Call::PaintMeasure || call == Call::PaintDraw;
  const bool draw = call == Call::PaintDraw;
  // The measure during painting always gets hover colours, so its extent allows for them; the draw
  // uses them only with the hover option on.
  const bool hoverColours = call == Call::PaintMeasure || (draw && m_options.hover);
  THTMLDrawArgs a;
  a.Images = m_images;
  a.FocusIndex = focus;
  a.HoverIndex = hover;
  // Only a hit test with a focus index asks for an anchor rectangle; IsParam passes FocusParam() +
  // 1 here.
  a.RectAnchor = call == Call::HitTest && focus >= 0 ? focus : 0;
  // Layouts that do not draw use a fixed shadow offset of 2 and gray.
  a.ShadowOffset = draw ? m_shadowOffset : 2;
  a.LineSpacing = m_options.lineSpacing;
  a.BlinkOn = paint && selectedShown;
  a.HoverTracking = paint && m_options.hover;
  a.WordWrap = m_wordWrap;
  a.ButtonDown = m_core->MouseIsDown();
  a.ParamColor = kHitParamColor;
  if (call == Call::PaintMeasure) a.ParamColor = clGreen;
  // For example, a PaintDraw of a selected node with the selection shown gets the selection font
  // colour for parameters and BlinkOn set.
  if (draw) a.ParamColor = selectedShown ? m_selectionFontColor : m_paramColor;
  a.HoverColor = hoverColours ? m_hoverColor : clNone;
  a.HoverFontColor = hoverColours ? m_hoverFontColor : clNone;
  a.ShadowColor = draw ? m_shadowColor : clGray;
  a.PictureCache = &m_pictureCache;
  a.ThemeWindow = Handle();
  a.RightToLeft = layoutDirection() == Qt::RightToLeft;
  return a;
}

THTMLLayoutResult TParamTreeview::Run(Call call, TCanvas* canvas, TTreeNode* node, const TRect& r, int px, int py,
                                      int focus, int hover, bool selectedShown) {
  // Each call lays the node's current text out afresh; nothing is cached between calls.
  const THTMLLayout layout(canvas, node->Text(), r, EngineArgs(call, focus, hover, selectedShown));
  const TPoint point(px, py);
  switch (call) {
    case Call::PaintMeasure:
    case Call::Measure: return layout.Measure(point);
    case Call::HitTest:
    case Call::Hover: return layout.HitTest(point);
    // PaintDraw falls out of the switch to the Draw below.
    case Call::PaintDraw: break;
  }
  return layout.Draw(point);
}

TRect TParamTreeview::CentredTextRect(TTreeNode* node, int right, int px, int py, Call call) {
  // Worked out as in a left-to-right view, mirrored in a right-to-left one.
  TRect R = Mirrored(node->DisplayRect(true));
  R.Right = right;
  R.Left += 2;
  R = Mirrored(R);
  // Only Hover passes the point into the measure; the result's extent is what is used.
  const THTMLLayoutResult m = Run(Call::Measure, ControlCanvas(), node, R, call == Call::Hover ? px : 0,
                                  call == Call::Hover ? py : 0, -1, -1, false);
  // The top moves down by half the spare height: a 16-pixel row with text 12 high moves it by 2;
  // text taller than the row stays top-aligned.
  if (R.Height() > m.ExtentY) R.Top += (R.Height() - m.ExtentY) / 2;
  return R;
}

// ------------------------------------------------------------------- paint

void TParamTreeview::ItemPrePaint(TTreeNode*, TCustomDrawState, TColor& TextColor, TColor& BackColor) {
  // The native caption is drawn in the background colour: invisible.
  TextColor = Color();
  BackColor = Color();
}

void TParamTreeview::ItemPostPaint(TTreeNode* Node, TCanvas* c, const TRect& Row, TCustomDrawState State) {
  c->Font()->Assign(*Font());
  // The rectangles below are worked out as in a left-to-right view; M places
  // each where the view shows it (mirrored in a right-to-left one).
  const auto M = [this](const TRect& r) { return Mirrored(r); };
  TRect rc = Row;
  // For example, a level 2 node with ShowRoot on and Indent 19 starts (2 + 1) × 19 = 57 pixels in,
  // less the horizontal scroll.
  rc.Left += (ShowRoot() ? Node->Level() + 1 : Node->Level()) * Indent() - HorzScrollPos();
  // The text is laid out as the hit test lays it out: without word wrap on
  // one line that goes on past the client's edge (the view scrolls it).
  rc.Right = TextRight();
  const bool selected = (State & cdsSelected) != 0, focused = (State & cdsFocused) != 0;
  // S: the node is selected and the custom selection colours are in use.
  const bool S = selected && m_showSelection;
  // Measured in the row, then drawn in the rectangle the measure centres: two layouts, as their bounds differ.
  const THTMLLayoutResult m = Run(Call::PaintMeasure, c, Node, M(rc), 0, 0, -1, -1, S);
  TRect r = rc;
  if (focused) {
    // Covers the view's own focus frame.
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(Color());
    // Covers the view's own focus frame.
    c->Rectangle(M(r));
  }
  // The same centring as CentredTextRect, taken from the measured extent.
  if (r.Height() > m.ExtentY) r.Top += (r.Height() - m.ExtentY) / 2;
  if (selected) {
    // Past the bar's far end the row shows the tree's colour.
    const TColor brush = c->Brush()->Color();
    c->Brush()->SetColor(Color());
    // The last four client pixels of the row are filled with the tree's colour, past the selection
    // bar's end.
    c->FillRect(M(TRect(ClientWidth() - 4, rc.Top, ClientWidth(), rc.Bottom)));
    c->Brush()->SetColor(brush);
    if (m_showSelection) {
      c->Brush()->SetColor(m_selectionColor);
      c->Pen()->SetColor(m_selectionColor);
      c->Font()->SetColor(m_selectionFontColor);
    }
    // The bar runs from the text's left edge to four pixels short of the client edge; without
    // m_showSelection it keeps the brush the canvas came with.
    const TRect bar = M(TRect(rc.Left, rc.Top, ClientWidth() - 4, rc.Bottom));
    c->Rectangle(bar);
    // The frame colour is chosen against the colour the bar was just filled with.
    DrawFocusFrameOn(c, bar, ToQColor(c->Brush()->Color()));
    if (focused) {
      c->Brush()->SetColor(clBlack);
      c->Pen()->SetColor(clBlack);
    }
  } else {
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(Color());
    // An unselected row is cleared from the text's left edge to the client edge, wiping what the
    // native caption left.
    c->FillRect(M(TRect(rc.Left, rc.Top, ClientWidth(), rc.Bottom)));
  }
  r.Left += 1;
  if (S) {
    c->Brush()->SetColor(m_selectionColor);
    c->Pen()->SetColor(m_selectionColor);
  }
  // The cursor position in client coordinates lets the draw show hover and button-down states.
  const TPoint mouse = ScreenToClient(TPoint(QCursor::pos().x(), QCursor::pos().y()));
  // The focused parameter is drawn only on the focused node, and only with the focus border on.
  const int F = focused && m_showFocusBorder ? m_core->FocusParam() : -1;
  // Only the node under the mouse gets a hover index.
  const int H = Node == HoverNode() ? m_core->HoverIndex() : -1;
  Run(Call::PaintDraw, c, Node, M(r), mouse.X, mouse.Y, F, H, S);
}

void TParamTreeview::BeginUpdate() {
  // Nested calls count up; only the outermost turns updates off.
  if (m_updateCount++ == 0) setUpdatesEnabled(false);
}

void TParamTreeview::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (m_updateCount <= 0) return;
  if (--m_updateCount > 0) return;
  // Updates resume, with a full repaint, only when the outermost EndUpdate is reached.
  setUpdatesEnabled(true);
  Invalidate();
}

void TParamTreeview::Expand(TTreeNode* Node) {
  // The base may run handlers that destroy the widget, so the repaint waits until it is known to
  // be alive.
  const QPointer<QWidget> alive(this);
  TCustomTreeView::Expand(Node);
  if (alive) Invalidate();
}

void TParamTreeview::resizeEvent(QResizeEvent* e) {
  TCustomTreeView::resizeEvent(e);
  // Text rectangles reach the client's edge, so a resize changes every row.
  Invalidate();
}

void TParamTreeview::HorzScrolled(int Old) {
  TCustomTreeView::HorzScrolled(Old);
  // Every row's text is offset by the horizontal scroll position, so all of it is repainted.
  Invalidate();
}

void TParamTreeview::Change(TTreeNode* Node) {
  const QPointer<QWidget> alive(this);
  TCustomTreeView::Change(Node);
  // The focused parameter is kept within the new node's references: focus 3 on a node with 2
  // becomes 0.
  if (alive && Node && m_core->FocusParam() >= GetParamNodeRefCount(Node)) m_core->SetFocusParam(0);
}

void TParamTreeview::Delete(TTreeNode* Node) {
  TCustomTreeView::Delete(Node);
  // An open edit of a deleted node writes nowhere; its hover goes.
  m_core->ItemGone(Host::Item(Node));
}

// ---------------------------------------------------------------- hit test

std::string TParamTreeview::IsParam(int x, int y, bool GetFocusAnchor, TTreeNode*& Node, TRect& AnchorRect,
                                    TRect& ControlRect, std::string& ControlID, std::string& ControlType,
                                    std::string& ControlValue) {
  // With GetFocusAnchor the caller's Node is used as is, and x, y do not pick it.
  if (!GetFocusAnchor) Node = GetNodeAt(x, y);
  // A missing or hidden node returns empty and leaves the output rectangles and strings untouched.
  if (!Node || Node->DisplayRect(true).IsEmpty()) return std::string();
  const TRect R = CentredTextRect(Node, TextRight(), 0, 0, Call::Measure);
  const THTMLLayoutResult l =
      Run(Call::HitTest, ControlCanvas(), Node, R, x, y, GetFocusAnchor ? m_core->FocusParam() + 1 : -1, -1, false);
  AnchorRect = l.AnchorRect;
  ControlRect = l.ControlRect;
  ControlID = l.ControlID;
  ControlType = l.ControlType;
  ControlValue = l.ControlValue;
  // The href of the parameter hit, or empty when the point misses every parameter.
  return l.Hit ? l.HitAnchor.value_or(std::string()) : std::string();
}

// ------------------------------------------------------- node parameters

std::string TParamTreeview::GetNodeParameter(TTreeNode* Node, const std::string& href) {
  std::string value;
  // An absent node or href gives an empty string, the same as an empty value.
  if (!Node || !GetHREFValue(Node->Text(), href, value)) return std::string();
  // Entities in the stored value are decoded before it is returned.
  return ::InvHTMLPrep(value);
}

void TParamTreeview::SetNodeParameter(TTreeNode* Node, const std::string& href, const std::string& value) {
  // The write goes through the core rather than setting the node's text here.
  m_core->WriteParam(Host::Item(Node), href, value);
}

std::string TParamTreeview::GetParameter(const std::string& href) {
  TTreeNode* node = GetParamRefNode(href);
  // The first node in absolute order holding href answers.
  return node ? GetNodeParameter(node, href) : std::string();
}

void TParamTreeview::SetParameter(const std::string& href, const std::string& value) {
  if (TTreeNode* node = GetParamRefNode(href)) SetNodeParameter(node, href, value);
}

bool TParamTreeview::GetParamInfo(TTreeNode* Node, const std::string& href, std::string& hint, std::string& props,
                                  std::string& cls, std::string& value) {
  if (!Node) return false;
  return ExtractParamInfo(Node->Text(), href, cls, value, props, hint);
}

int TParamTreeview::GetParamRefCount() {
  int n = 0;
  // Counts every node, including those inside collapsed branches.
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) n += GetParamNodeRefCount(node);
  return n;
}

std::string TParamTreeview::GetParamRefs(int Index) {
  if (Index < 0) return std::string();
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    // Index is walked down node by node: with 2 references in the first node and 3 in the second,
    // Index 3 gives the second node's names[1].
    const std::vector<std::string> names = ParamRefsOf(node->Text()).names;
    if (Index < static_cast<int>(names.size())) return names[static_cast<size_t>(Index)];
    Index -= static_cast<int>(names.size());
  }
  return std::string();
}

// Item is an absolute index, as in TreeSource.
int TParamTreeview::GetParamItemRefCount(int Item) { return GetParamNodeRefCount(NodeAtAbsolute(Item)); }

int TParamTreeview::GetParamNodeRefCount(TTreeNode* Node) { return Node ? ParamRefsOf(Node->Text()).count : 0; }

std::string TParamTreeview::GetParamItemRefs(int Item, int Index) {
  TTreeNode* node = NodeAtAbsolute(Item);
  if (!node || Index < 0) return std::string();
  const std::vector<std::string> names = ParamRefsOf(node->Text()).names;
  if (Index < static_cast<int>(names.size())) return names[static_cast<size_t>(Index)];
  if (names.empty()) return std::string();
  // Past the last reference: the first one, focused.
  m_core->SetFocusParam(0);
  return names.front();
}

int TParamTreeview::GetParamNodeIndex(TTreeNode* Node, const std::string& href) {
  return Node ? ParamRefsOf(Node->Text()).IndexOf(href) : -1;
}

TTreeNode* TParamTreeview::GetParamRefNode(const std::string& href) {
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext())
    if (GetParamNodeIndex(node, href) != -1) return node;
  return nullptr;
}

int TParamTreeview::GetParamIndex(const std::string& href) {
  int base = 0;
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    // The result is a position in the flat numbering over all nodes that GetParamRefs uses: an
    // href at 1 in the second node, after 2 in the first, gives 3.
    const TParamRefs refs = ParamRefsOf(node->Text());
    const int at = refs.IndexOf(href);
    if (at >= 0) return base + at;
    base += static_cast<int>(refs.names.size());
  }
  return -1;
}

// The href is not used; the rectangle is that of the selected node's focused parameter, and empty
// when nothing is selected.
TRect TParamTreeview::GetParamRect(const std::string&) {
  TRect anchor, control;
  TTreeNode* node = Selected();
  if (!node) return anchor;
  std::string id, type, value;
  IsParam(0, 0, true, node, anchor, control, id, type, value);
  return anchor;
}

void TParamTreeview::EditParam(const std::string& href) {
  TTreeNode* node = GetParamRefNode(href);
  if (!node) return;
  const QPointer<QWidget> alive(this);
  SetSelected(node);
  if (!alive) return;
  // Expands the node alone, not its children; each step may run handlers, hence the checks that
  // the widget is still alive.
  node->Expand(false);
  if (!alive) return;
  // The rectangle of href itself: it becomes the focused parameter first.
  m_core->EditParam(Host::Item(node), href);
}

// -------------------------------------------------------------- edit cycle

void TParamTreeview::StartParamEdit(const std::string& href, TTreeNode* Node, TRect Rect) {
  // Each edit-cycle call below is handed on to the core with the node turned into its item handle.
  m_core->StartParamEdit(Host::Item(Node), href, Rect);
}

void TParamTreeview::StartParamDir(TTreeNode* Node, const std::string& href, const std::string& value, TRect Rect) {
  m_core->StartParamDir(Host::Item(Node), href, value, Rect);
}

void TParamTreeview::PrepareParam(const std::string& href, std::string& value) {
  m_core->Cycle()->PrepareParam(href, value);
}

void TParamTreeview::ControlUpdate(TObject* Sender, const std::string& href, const std::string& value) {
  m_core->Cycle()->ControlUpdate(Sender, href, value);
}

void TParamTreeview::AdvanceEdit(TObject* Sender) { m_core->Cycle()->AdvanceEdit(Sender); }

void TParamTreeview::HandlePopup(TObject* Sender) { m_core->Cycle()->HandlePopup(Sender); }

void TParamTreeview::UpdateParam(const std::string& href, const std::string& value) {
  // A value committed here goes through the edit cycle, as a finished edit does.
  m_core->Cycle()->CommitParam(href, value);
}

bool TParamTreeview::Editing() const { return m_core->Editing(); }
int TParamTreeview::FocusIndex() const { return m_core->FocusParam(); }
void TParamTreeview::SetFocusIndex(int v) { m_core->SetFocusParam(v); }
TTreeNode* TParamTreeview::HoverNode() const { return Host::Node(m_core->HoverItem()); }
int TParamTreeview::HoverAnchorIndex() const { return m_core->HoverIndex(); }
TRect TParamTreeview::HoverRect() const { return m_core->HoverRect(); }
int TParamTreeview::AnchorCount() const { return m_core->AnchorCount(); }
TTreeNode* TParamTreeview::EditedNode() const { return Host::Node(m_core->EditedItem()); }
TParamEditCycle* TParamTreeview::EditCycle() const { return m_core->Cycle(); }

// -------------------------------------------------------------------- mouse

void TParamTreeview::MouseLeave() {
  const QPointer<QWidget> alive(this);
  // The base runs first; the core then clears its hover state if the widget survived.
  TCustomTreeView::MouseLeave();
  if (alive) m_core->MouseLeave();
}

void TParamTreeview::MouseMove(TShiftState Shift, int X, int Y) {
  const QPointer<QWidget> alive(this);
  // The core sees each move first; when it returns false the base never sees the move.
  if (!m_core->MouseMove(TPoint(X, Y)) || !alive) return;
  TCustomTreeView::MouseMove(Shift, X, Y);
}

void TParamTreeview::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The node is looked up before the core runs, so the base step acts on the node under the click
  // as it was then.
  TTreeNode* node = GetNodeAt(X, Y);
  // The base handling is given to the core as a callback for it to run as part of its own handling
  // of the press.
  m_core->MouseDown(Button, TPoint(X, Y), [&] {
    const QPointer<QWidget> alive(this);
    TCustomTreeView::MouseDown(Button, Shift, X, Y);
    // The clicked node is in view: selecting it scrolls nothing.
    if (alive && Button == mbLeft && node) SelectInPlace(node);
  });
}

void TParamTreeview::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const QPointer<QWidget> alive(this);
  // The base finishes its release before the core ends the click or drag.
  TCustomTreeView::MouseUp(Button, Shift, X, Y);
  if (alive) m_core->MouseUp(Button, TPoint(X, Y));
}

// ----------------------------------------------------------------- keyboard

void TParamTreeview::KeyDown(unsigned short& Key, TShiftState Shift) {
  // The core sees each key before the tree does.
  m_core->KeyDownBefore(Key);
  TCustomTreeView::KeyDown(Key, Shift);
}

// Only Return is claimed from the tree's default key handling, so that KeyPress receives it.
bool TParamTreeview::WantSpecialKey(unsigned short Key) { return Key == VK_RETURN; }

void TParamTreeview::KeyPress(char& Key) {
  // Return on a node with parameters edits the focused one and goes no further.
  const QPointer<QWidget> alive(this);
  const bool edited = m_core->KeyPress(Key);
  if (!alive) return;
  if (edited) {
    // Clearing Key keeps the tree from also acting on the Return that opened the edit.
    Key = 0;
    return;
  }
  TCustomTreeView::KeyPress(Key);
}

// -------------------------------------------------------------------- hints

bool TParamTreeview::HintShow(THintInfo& info) {
  // The core decides the hint and gets the base tree's hint handling as a fallback.
  return m_core->HintShow(info, [&] { return TCustomTreeView::HintShow(info); });
}
