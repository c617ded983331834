#include "controls/paramtreeview.h"

#include <QCursor>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <vector>

#include "controls/ParamAccessible.h"
#include "platform/Forms.h"

namespace {

constexpr std::string_view kHref = "HREF=";
constexpr std::string_view kHrefQuoted = "HREF=\"";

// Every "HREF=" of an upper-cased node text, quoted or not.
int HrefCount(const std::string& upper) {
  int n = 0;
  for (size_t p = upper.find(kHref); p != std::string::npos; p = upper.find(kHref, p + kHref.size())) ++n;
  return n;
}

// The double-quoted hrefs of a node text, upper-cased, in order.
std::vector<std::string> QuotedHrefs(const std::string& text) {
  const std::string upper = UpperCase(text);
  std::vector<std::string> names;
  for (size_t p = upper.find(kHrefQuoted); p != std::string::npos; p = upper.find(kHrefQuoted, p)) {
    p += kHrefQuoted.size();
    const size_t end = upper.find('"', p);
    names.push_back(upper.substr(p, end == std::string::npos ? std::string::npos : end - p));
  }
  return names;
}

int PositionOf(const std::vector<std::string>& names, const std::string& href) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], href)) return static_cast<int>(i);
  return -1;
}

constexpr TColor kHitParamColor = 0xFF0000;

// The focus frame of a selected row in black or white, whichever stands out
// more against the row's fill (an inverted frame all but vanishes on a
// mid-tone selection colour).
void DrawFocusFrameOn(TCanvas* c, const TRect& r, const QColor& fill) {
  const QRgb f = fill.rgb();
  c->DrawFocusRect(r, ContrastRatio(qRgb(0, 0, 0), f) >= ContrastRatio(qRgb(255, 255, 255), f) ? clBlack : clWhite);
}

// What assistive technology is told of a tree: its nodes in absolute order, each with its parameters.
class TreeSource : public TParamAccessSource {
 public:
  explicit TreeSource(TParamTreeview* tree) : m_tree(tree) {}
  bool IsTree() override { return true; }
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
    if (parent < 0) return m_tree->Items()->RootCount();
    TTreeNode* node = Node(parent);
    return node->Expanded() ? node->Count() : 0;
  }
  int ChildItem(int parent, int i) override {
    return (parent < 0 ? m_tree->Items()->Root(i) : Node(parent)->Item(i))->AbsoluteIndex();
  }
  int ItemRow(int item) override { return Node(item)->Index(); }
  int ItemOf(const QModelIndex& index) override {
    auto* node = static_cast<TTreeNode*>(index.internalPointer());
    return node ? node->AbsoluteIndex() : -1;
  }
  bool ItemExpanded(int item, bool& expandable) override {
    TTreeNode* node = Node(item);
    expandable = node->HasChildren();
    return expandable && node->Expanded();
  }
  int ParamCount(int item) override { return m_tree->GetParamNodeRefCount(Node(item)); }
  std::string ParamHref(int item, int n) override { return m_tree->GetParamItemRefs(item, n); }
  bool ParamInfo(int item, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    return m_tree->GetParamInfo(Node(item), href, hint, props, cls, value);
  }
  QRect ParamRect(int item, int n) override {
    // The tree reports the rectangle of a node's focused parameter.
    const int focus = m_tree->FocusIndex();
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
    return m_tree->HoverNode() == Node(item) && m_tree->HoverAnchorIndex() == n + 1;
  }
  void PressParam(int item, int n) override {
    TTreeNode* node = Node(item);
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

TParamTreeview::TParamTreeview(TComponent* AOwner, QWidget* parent) : TCustomTreeView(AOwner, parent) {
  SetToolTips(false);
  SetItemHeight(16);
  SetReadOnly(true);
  m_cycle = std::make_unique<TParamEditCycle>(static_cast<TParamCycleHost*>(this), this);
  m_savedCursor = Cursor();
  ParamAccessibleControlReady(
      this, [](QWidget* w) { return std::make_unique<TreeSource>(static_cast<TParamTreeview*>(w)); });
}

TParamTreeview::~TParamTreeview() {
  ParamAccessibleControlGone(this);
  m_cycle.reset();
  SetHTMLImages(nullptr);
}

std::string TParamTreeview::Version() const {
  return VersionString(GetVersionNr());
}

void TParamTreeview::SetHTMLImages(TImageList* v) {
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
  m_paramHint = v;
  if (v && !ShowHint()) SetShowHint(true);
}

std::string TParamTreeview::CaptionOf(const TTreeNode* Node) const {
  // The view measures, searches and shows tool tips on the plain text.
  std::string plain = HTMLStrip(Node->Text());
  if (plain.size() > 255) plain.resize(255);
  return plain;
}

// ------------------------------------------------------------------- engine

TCanvas* TParamTreeview::ControlCanvas() {
  if (m_measure.Canvas()->PixelsPerInchX() != logicalDpiX()) m_measure.SetPixelsPerInch(logicalDpiX());
  TCanvas* c = m_measure.Canvas();
  c->Font()->Assign(*Font());
  return c;
}

THTMLDrawArgs TParamTreeview::EngineArgs(Call call, int focus, int hover, bool selectedShown) {
  const bool paint = call == Call::PaintMeasure || call == Call::PaintDraw;
  const bool draw = call == Call::PaintDraw;
  const bool hoverColours = call == Call::PaintMeasure || (draw && m_hover);
  THTMLDrawArgs a;
  a.Images = m_images;
  a.FocusIndex = focus;
  a.HoverIndex = hover;
  a.RectAnchor = call == Call::HitTest && focus >= 0 ? focus : 0;
  a.ShadowOffset = draw ? m_shadowOffset : 2;
  a.LineSpacing = m_lineSpacing;
  a.BlinkOn = paint && selectedShown;
  a.HoverTracking = paint && m_hover;
  a.WordWrap = m_wordWrap;
  a.ButtonDown = m_mouseDown;
  a.ParamColor = kHitParamColor;
  if (call == Call::PaintMeasure) a.ParamColor = clGreen;
  if (draw) a.ParamColor = selectedShown ? m_selectionFontColor : m_paramColor;
  a.HoverColor = hoverColours ? m_hoverColor : clNone;
  a.HoverFontColor = hoverColours ? m_hoverFontColor : clNone;
  a.ShadowColor = draw ? m_shadowColor : clGray;
  a.PictureCache = &m_pictureCache;
  a.ThemeWindow = Handle();
  return a;
}

THTMLLayoutResult TParamTreeview::Run(Call call, TCanvas* canvas, TTreeNode* node, const TRect& r, int px, int py,
                                      int focus, int hover, bool selectedShown) {
  const THTMLLayout layout(canvas, node->Text(), r, EngineArgs(call, focus, hover, selectedShown));
  const TPoint point(px, py);
  switch (call) {
    case Call::PaintMeasure:
    case Call::Measure: return layout.Measure(point);
    case Call::HitTest:
    case Call::Hover: return layout.HitTest(point);
    case Call::PaintDraw: break;
  }
  return layout.Draw(point);
}

TRect TParamTreeview::CentredTextRect(TTreeNode* node, int right, int px, int py, Call call) {
  TRect R = node->DisplayRect(true);
  R.Right = right;
  R.Left += 2;
  const THTMLLayoutResult m = Run(Call::Measure, ControlCanvas(), node, R, call == Call::Hover ? px : 0,
                                  call == Call::Hover ? py : 0, -1, -1, false);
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
  TRect rc = Row;
  rc.Left += (ShowRoot() ? Node->Level() + 1 : Node->Level()) * Indent() - HorzScrollPos();
  // The text is laid out as the hit test lays it out: without word wrap on
  // one line that goes on past the client's edge (the view scrolls it).
  rc.Right = TextRight();
  const bool selected = (State & cdsSelected) != 0, focused = (State & cdsFocused) != 0;
  const bool S = selected && m_showSelection;
  // Measured in the row, then drawn in the rectangle the measure centres: two layouts, as their bounds differ.
  const THTMLLayoutResult m = Run(Call::PaintMeasure, c, Node, rc, 0, 0, -1, -1, S);
  TRect r = rc;
  if (focused) {
    // Covers the view's own focus frame.
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(Color());
    c->Rectangle(r);
  }
  if (r.Height() > m.ExtentY) r.Top += (r.Height() - m.ExtentY) / 2;
  if (selected) {
    // Right of the bar the row shows the tree's colour.
    const TColor brush = c->Brush()->Color();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(ClientWidth() - 4, rc.Top, ClientWidth(), rc.Bottom));
    c->Brush()->SetColor(brush);
    if (m_showSelection) {
      c->Brush()->SetColor(m_selectionColor);
      c->Pen()->SetColor(m_selectionColor);
      c->Font()->SetColor(m_selectionFontColor);
    }
    const TRect bar(rc.Left, rc.Top, ClientWidth() - 4, rc.Bottom);
    c->Rectangle(bar);
    DrawFocusFrameOn(c, bar, ToQColor(c->Brush()->Color()));
    if (focused) {
      c->Brush()->SetColor(clBlack);
      c->Pen()->SetColor(clBlack);
    }
  } else {
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(Color());
    c->FillRect(TRect(rc.Left, rc.Top, ClientWidth(), rc.Bottom));
  }
  r.Left += 1;
  if (S) {
    c->Brush()->SetColor(m_selectionColor);
    c->Pen()->SetColor(m_selectionColor);
  }
  const TPoint mouse = ScreenToClient(TPoint(QCursor::pos().x(), QCursor::pos().y()));
  const int F = focused && m_showFocusBorder ? m_focusIndex : -1;
  const int H = Node == m_hoverNode ? m_hoverAnchor : -1;
  Run(Call::PaintDraw, c, Node, r, mouse.X, mouse.Y, F, H, S);
}

void TParamTreeview::BeginUpdate() {
  if (m_updateCount++ == 0) setUpdatesEnabled(false);
}

void TParamTreeview::EndUpdate() {
  if (m_updateCount <= 0) return;
  if (--m_updateCount > 0) return;
  setUpdatesEnabled(true);
  Invalidate();
}

void TParamTreeview::Expand(TTreeNode* Node) {
  const QPointer<QWidget> alive(this);
  TCustomTreeView::Expand(Node);
  if (alive) Invalidate();
}

void TParamTreeview::resizeEvent(QResizeEvent* e) {
  TCustomTreeView::resizeEvent(e);
  Invalidate();
}

void TParamTreeview::HorzScrolled(int Old) {
  TCustomTreeView::HorzScrolled(Old);
  Invalidate();
}

void TParamTreeview::Change(TTreeNode* Node) {
  const QPointer<QWidget> alive(this);
  TCustomTreeView::Change(Node);
  if (alive && Node && m_focusIndex >= GetParamNodeRefCount(Node)) m_focusIndex = 0;
}

void TParamTreeview::Delete(TTreeNode* Node) {
  TCustomTreeView::Delete(Node);
  // An open edit of a deleted node writes nowhere.
  if (Node == m_editNode) m_editNode = nullptr;
  if (Node == m_pressedControlNode) m_pressedControlNode = nullptr;
  if (Node == m_hoverNode) {
    m_hoverNode = nullptr;
    m_hoverAnchor = -1;
  }
}

// ---------------------------------------------------------------- hit test

std::string TParamTreeview::IsParam(int x, int y, bool GetFocusAnchor, TTreeNode*& Node, TRect& AnchorRect,
                                    TRect& ControlRect, std::string& ControlID, std::string& ControlType,
                                    std::string& ControlValue) {
  if (!GetFocusAnchor) Node = GetNodeAt(x, y);
  if (!Node || Node->DisplayRect(true).IsEmpty()) return std::string();
  const TRect R = CentredTextRect(Node, TextRight(), 0, 0, Call::Measure);
  const THTMLLayoutResult l =
      Run(Call::HitTest, ControlCanvas(), Node, R, x, y, GetFocusAnchor ? m_focusIndex + 1 : -1, -1, false);
  AnchorRect = l.AnchorRect;
  ControlRect = l.ControlRect;
  ControlID = l.ControlID;
  ControlType = l.ControlType;
  ControlValue = l.ControlValue;
  m_anchorCount = l.AnchorCount;
  // The hover follows the mouse alone: only the mouse's hit test sets it.
  m_hitAnchorIndex = l.RectAnchorIndex;
  return l.Hit ? l.HitAnchor.value_or(std::string()) : std::string();
}

TRect TParamTreeview::ToHost(const TRect& r) const {
  const QPoint o = viewport()->pos();
  TRect t = r;
  OffsetRect(t, o.x(), o.y());
  return t;
}

// ------------------------------------------------------- node parameters

std::string TParamTreeview::GetNodeParameter(TTreeNode* Node, const std::string& href) {
  std::string value;
  if (!Node || !GetHREFValue(Node->Text(), href, value)) return std::string();
  return ::InvHTMLPrep(value);
}

void TParamTreeview::SetNodeParameter(TTreeNode* Node, const std::string& href, const std::string& value) {
  if (!Node) return;
  std::string text = Node->Text();
  SetHREFValue(text, href, ::HTMLPrep(value));
  Node->SetText(text);
  ParamAccessibleValueChanged(this, Node->AbsoluteIndex(), href);
}

std::string TParamTreeview::GetParameter(const std::string& href) {
  TTreeNode* node = GetParamRefNode(href);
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
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) n += GetParamNodeRefCount(node);
  return n;
}

std::string TParamTreeview::GetParamRefs(int Index) {
  if (Index < 0) return std::string();
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    const std::vector<std::string> names = QuotedHrefs(node->Text());
    if (Index < static_cast<int>(names.size())) return names[static_cast<size_t>(Index)];
    Index -= static_cast<int>(names.size());
  }
  return std::string();
}

int TParamTreeview::GetParamItemRefCount(int Item) { return GetParamNodeRefCount(NodeAtAbsolute(Item)); }

int TParamTreeview::GetParamNodeRefCount(TTreeNode* Node) { return Node ? HrefCount(UpperCase(Node->Text())) : 0; }

std::string TParamTreeview::GetParamItemRefs(int Item, int Index) {
  TTreeNode* node = NodeAtAbsolute(Item);
  if (!node || Index < 0) return std::string();
  const std::vector<std::string> names = QuotedHrefs(node->Text());
  if (Index < static_cast<int>(names.size())) return names[static_cast<size_t>(Index)];
  if (names.empty()) return std::string();
  // Past the last reference: the first one, focused.
  m_focusIndex = 0;
  return names.front();
}

int TParamTreeview::GetParamNodeIndex(TTreeNode* Node, const std::string& href) {
  return Node ? PositionOf(QuotedHrefs(Node->Text()), href) : -1;
}

TTreeNode* TParamTreeview::GetParamRefNode(const std::string& href) {
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext())
    if (GetParamNodeIndex(node, href) != -1) return node;
  return nullptr;
}

int TParamTreeview::GetParamIndex(const std::string& href) {
  int base = 0;
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    const std::vector<std::string> names = QuotedHrefs(node->Text());
    const int at = PositionOf(names, href);
    if (at >= 0) return base + at;
    base += static_cast<int>(names.size());
  }
  return -1;
}

TRect TParamTreeview::GetParamRect(const std::string&) {
  TRect anchor, control;
  TTreeNode* node = Selected();
  if (!node) return anchor;
  std::string id, type, value;
  IsParam(0, 0, true, node, anchor, control, id, type, value);
  return anchor;
}

void TParamTreeview::EditParam(const std::string& href) {
  // An edit started from the handlers of one that is starting is refused:
  // that one keeps its node and its editor.
  if (m_inStart) return;
  TTreeNode* node = GetParamRefNode(href);
  if (!node) return;
  const QPointer<QWidget> alive(this);
  SetSelected(node);
  if (!alive) return;
  node->Expand(false);
  if (!alive) return;
  // The rectangle of href itself: it becomes the focused parameter first.
  m_focusIndex = GetParamNodeIndex(node, href);
  StartParamEdit(href, node, GetParamRect(href));
}

// -------------------------------------------------------------- edit cycle

void TParamTreeview::StartParamEdit(const std::string& href, TTreeNode* Node, TRect Rect) {
  // Refused while another start runs (from its handlers): every write of
  // that edit goes into its own node.
  if (href.empty() || !Node || m_inStart) return;
  if (!m_cycle->FlushCommits()) return;  // the edit before this one still writes into its own node
  std::string hint, props, cls, value;
  GetParamInfo(Node, href, hint, props, cls, value);
  m_editNode = Node;
  m_editOpen = true;
  m_inStart = true;
  const QPointer<QWidget> alive(this);
  m_cycle->StartParamEdit(href, ToHost(Rect));
  if (!alive) return;
  m_inStart = false;
  if (!m_editing) m_editOpen = false;
  if (UpperCase(cls) == "TOGGLE") {
    ResetHover();
    Repaint();
  }
}

void TParamTreeview::StartParamDir(TTreeNode* Node, const std::string& href, const std::string& value, TRect Rect) {
  if (!Node || m_inStart) return;
  if (!m_cycle->FlushCommits()) return;
  m_editNode = Node;
  m_editOpen = true;
  const QPointer<QWidget> alive(this);
  m_cycle->StartParamDir(href, value, ToHost(Rect));
  if (alive) m_editOpen = m_editing;
}

void TParamTreeview::ResetHover() {
  m_hoverRect = TRect(0, 0, 0, 0);
  m_hoverNode = nullptr;
  m_hoverAnchor = -1;
}

void TParamTreeview::HostSetEditing(bool editing) {
  m_editing = editing;
  // An editor that opens (again) writes into the node of its edit.
  if (editing) m_editOpen = true;
  if (!editing && !m_inStart) m_editOpen = false;
  // The hover follows the mouse again, wherever it went meanwhile.
  if (!editing) QTimer::singleShot(0, this, [this] { FollowMouse(); });
}

void TParamTreeview::PrepareParam(const std::string& href, std::string& value) { m_cycle->PrepareParam(href, value); }

void TParamTreeview::ControlUpdate(TObject* Sender, const std::string& href, const std::string& value) {
  m_cycle->ControlUpdate(Sender, href, value);
}

void TParamTreeview::AdvanceEdit(TObject* Sender) { m_cycle->AdvanceEdit(Sender); }

void TParamTreeview::HandlePopup(TObject* Sender) { m_cycle->HandlePopup(Sender); }

void TParamTreeview::UpdateParam(const std::string& href, const std::string& value) {
  TTreeNode* node = Target();
  if (!node) {
    Invalidate();
    return;
  }
  std::string old;
  GetHREFValue(node->Text(), href, old);
  const std::string encoded = ::HTMLPrep(value);
  const QPointer<QWidget> alive(this);
  if (OnParamSelect) OnParamSelect(this, node, href, encoded);
  // The handler may have deleted the node.
  if (!alive || Target() != node) return;
  std::string text = node->Text();
  SetHREFValue(text, href, encoded);
  node->SetText(text);
  ParamAccessibleValueChanged(this, node->AbsoluteIndex(), href);
  if (!alive) return;
  if (old != encoded && OnParamChanged) OnParamChanged(this, node, href, old, encoded);
}

void TParamTreeview::HostPlaceEditor(const std::string& cls, const TRect& R, TPoint& at, int& width, int minWidth) {
  // Every editor opens over its own parameter: near the right edge it is
  // narrowed to end 4 px short of it.
  const int L = R.Left;
  auto rule = [&](int minimum, int extra) {
    if (std::max(16, R.Width()) + L > Width()) return Width() - L - 4;
    return std::max(minimum, R.Width()) + extra;
  };
  if (cls == "DATE" || cls == "TIME") {
    at = TPoint(L + 2, R.Top - 2);
    width = rule(std::max(64, minWidth), 0);
  } else if (cls == "SPIN") {
    at = TPoint(L + 2, R.Top - 2);
    width = rule(16, 16);
  } else if (cls == "EDIT") {
    at = TPoint(L + 2, R.Top - 2);
    width = rule(16, 0);
  } else if (cls == "MASK") {
    at = TPoint(L, R.Top - 2);
    width = rule(16, 16);
  } else if (cls == "LIST" || cls == "DIR") {
    at = TPoint(L, R.Bottom);
  } else if (cls == "MENU") {
    at = TPoint(L, R.Top + 2);
  } else if (cls == "CUSTOM") {
    at = TPoint(L + 2, R.Top - 2);
    width = R.Width();
  }
}

bool TParamTreeview::HostParamInfo(const std::string& href, std::string& value, std::string& cls,
                                   std::string& props, std::string& hint) {
  return GetParamInfo(Target(), href, hint, props, cls, value);
}

bool TParamTreeview::HostRawValue(const std::string& href, std::string& value) {
  TTreeNode* node = Target();
  return node && GetHREFValue(node->Text(), href, value);
}

std::string TParamTreeview::HostGetParam(const std::string& href) {
  std::string value;
  HostRawValue(href, value);
  return value;
}

void TParamTreeview::HostSetParam(const std::string& href, const std::string& value) {
  // A chosen menu entry is written as it stands.
  TTreeNode* node = Target();
  if (!node) return;
  std::string text = node->Text();
  SetHREFValue(text, href, value);
  node->SetText(text);
  ParamAccessibleValueChanged(this, node->AbsoluteIndex(), href);
}

std::string TParamTreeview::HostNextParam() {
  // After the parameter just edited, wherever the selection has gone meanwhile.
  TTreeNode* edited = m_editNode ? m_editNode : Selected();
  if (!edited) return std::string();
  const std::string current = GetParamItemRefs(edited->AbsoluteIndex(), m_focusIndex);
  const int i = GetParamIndex(current);
  const std::string next = GetParamRefs(i < GetParamRefCount() - 1 ? i + 1 : 0);
  if (next.empty()) return next;
  TTreeNode* node = GetParamRefNode(next);
  const QPointer<QWidget> alive(this);
  SetSelected(node);
  if (!alive) return std::string();  // an OnChange handler freed the tree
  m_focusIndex = GetParamNodeIndex(node, next);
  m_editNode = node;
  m_editOpen = true;
  return next;
}

bool TParamTreeview::HostParamClick(const std::string& href, std::string& value) {
  OnParamClick(this, Target(), href, value);
  return true;
}

void TParamTreeview::HostParamEditStart(const std::string& href, std::string& value) {
  const QPointer<QWidget> alive(this);
  if (OnParamPrepare) OnParamPrepare(this, Target(), href, value);
  if (alive && OnParamEditStart) OnParamEditStart(this, Target(), href, value);
}

void TParamTreeview::HostParamEditDone(const std::string& href, std::string& value) {
  if (OnParamEditDone) OnParamEditDone(this, Target(), href, value);
}

bool TParamTreeview::HostParamQuery(const std::string& href, std::string& value) {
  if (!OnParamQuery) return false;
  OnParamQuery(this, Target(), href, value);
  return true;
}

void TParamTreeview::HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) {
  if (OnParamPopup) OnParamPopup(this, Target(), href, values, doPopup);
}

void TParamTreeview::HostParamList(const std::string& href, TStringList* values, bool& doPopup) {
  if (OnParamList) OnParamList(this, Target(), href, values, doPopup);
}

void TParamTreeview::HostParamSelect(const std::string& href, const std::string& value) {
  if (OnParamSelect) OnParamSelect(this, Target(), href, value);
}

void TParamTreeview::HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) {
  if (OnParamChanged) OnParamChanged(this, Target(), href, oldValue, newValue);
}

bool TParamTreeview::HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                                         const TRect& editRect) {
  if (!OnParamCustomEdit) return false;
  OnParamCustomEdit(this, Target(), href, value, props, editRect);
  return true;
}

// -------------------------------------------------------------------- mouse

void TParamTreeview::InvalidateHover() {
  if (m_hover) InvalidateRect(m_hoverRect, true);
}

void TParamTreeview::LeaveParam() {
  if (m_lastNode < 0) return;
  TTreeNode* node = NodeAtAbsolute(m_lastNode);
  const std::string href = m_lastHref;
  m_lastHref.clear();
  m_lastNode = -1;
  if (OnParamExit) OnParamExit(this, node, href, GetNodeParameter(node, href));
}

void TParamTreeview::FollowMouse() {
  if (m_editing) return;
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  if (viewport()->rect().contains(at) && viewport()->isVisible())
    MouseMove(0, at.x(), at.y());
  else
    MouseLeave();
}

void TParamTreeview::MouseLeave() {
  const QPointer<QWidget> alive(this);
  TCustomTreeView::MouseLeave();
  if (!alive || m_editing) return;
  if (Cursor() == crHandPoint) SetCursor(m_savedCursor);
  LeaveParam();
  if (!alive) return;
  InvalidateHover();
  m_hoverNode = nullptr;
  m_hoverAnchor = -1;
  m_hoverRect = TRect(0, 0, 0, 0);
}

void TParamTreeview::MouseMove(TShiftState Shift, int X, int Y) {
  if (m_editing) return TCustomTreeView::MouseMove(Shift, X, Y);
  const QPointer<QWidget> alive(this);
  if (TTreeNode* node = GetNodeAt(X, Y)) {
    TRect anchor, control;
    std::string id, type, value;
    std::string href = IsParam(X, Y, false, node, anchor, control, id, type, value);
    m_hoverAnchor = m_hitAnchorIndex;
    if (href == "ctrl") href.clear();
    if (href != m_lastHref) Application->CancelHint();
    if (href.empty() && m_hoverNode && m_hoverNode != node && m_hover) {
      InvalidateHover();
      m_hoverNode = nullptr;
    }
    if (id.empty() && !m_hotControlId.empty()) {
      InvalidateRect(m_hotControlRect, true);
      m_hotControlId.clear();
    }
    if (!id.empty() && id != m_hotControlId) {
      InvalidateRect(control, true);
      m_hotControlId = id;
      m_hotControlRect = control;
    }
    // The hover rectangle: the text as wide as the control.
    const TRect R = CentredTextRect(node, TextRight(), X, Y, Call::Hover);
    const THTMLLayoutResult h = Run(Call::HitTest, ControlCanvas(), node, R, X, Y, -1, -1, false);
    const std::string hAnchor = h.HitAnchor.value_or(std::string());
    if (!href.empty()) {
      if (m_hover && (node != m_hoverNode || h.AnchorRect != m_hoverRect)) InvalidateHover();
      m_hoverNode = node;
      if (Cursor() != crHandPoint) {
        m_savedCursor = Cursor();
        SetCursor(crHandPoint);
        if (m_hover) InvalidateRect(h.AnchorRect, true);
        m_hoverRect = h.AnchorRect;
      }
      const int absolute = href != m_lastHref || hAnchor != m_lastHref ? node->AbsoluteIndex() : m_lastNode;
      if (hAnchor != m_lastHref && absolute != m_lastNode && OnParamEnter) {
        std::string stored;
        GetHREFValue(node->Text(), hAnchor, stored);
        OnParamEnter(this, node, hAnchor, stored);
        if (!alive) return;
      }
      m_lastHref = href;
      m_lastNode = absolute;
    } else if (Cursor() == crHandPoint) {
      SetCursor(m_savedCursor);
      LeaveParam();
      if (!alive) return;
      m_hoverAnchor = -1;
      InvalidateHover();
    }
  } else if (Cursor() == crHandPoint || m_lastNode >= 0) {
    LeaveParam();
    if (!alive) return;
    Application->CancelHint();
    SetCursor(m_savedCursor);
    m_hoverNode = nullptr;
    m_hoverAnchor = -1;
    InvalidateHover();
  }
  TCustomTreeView::MouseMove(Shift, X, Y);
}

void TParamTreeview::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TTreeNode* node = GetNodeAt(X, Y);
  const QPointer<QWidget> alive(this);
  TCustomTreeView::MouseDown(Button, Shift, X, Y);
  if (!alive || Button != mbLeft) return;
  m_mouseDown = true;
  m_pressedControlId.clear();
  m_pressedControlNode = nullptr;
  if (!node) return;
  // The clicked node is in view: selecting it scrolls nothing.
  SelectInPlace(node);
  if (!alive) return;
  TRect anchor, control;
  std::string id, type, value;
  const std::string href = IsParam(X, Y, false, node, anchor, control, id, type, value);
  if (!id.empty()) {
    InvalidateRect(control, true);
    m_pressedControlRect = control;
    m_pressedControlId = id;
    m_pressedControlNode = node;
  } else {
    m_pressedControlRect = TRect(-1, -1, -1, -1);
  }
  if (!href.empty() && href != "ctrl") StartParamEdit(href, node, anchor);
}

void TParamTreeview::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const QPointer<QWidget> alive(this);
  TCustomTreeView::MouseUp(Button, Shift, X, Y);
  if (!alive || Button != mbLeft) return;
  m_mouseDown = false;
  TTreeNode* node = GetNodeAt(X, Y);
  if (!node) return;
  TRect anchor, control;
  std::string id, type, value;
  IsParam(X, Y, false, node, anchor, control, id, type, value);
  // A widget is clicked when the press and the release were both on it.
  const bool pressed = !id.empty() && id == m_pressedControlId && node == m_pressedControlNode;
  m_pressedControlId.clear();
  m_pressedControlNode = nullptr;
  if (!id.empty() && !pressed) {
    if (m_pressedControlRect.Left != -1) InvalidateRect(m_pressedControlRect, true);
  } else if (!id.empty()) {
    if (type == "CHECK") {
      BeginUpdate();
      std::string text = node->Text();
      SetControlValue(text, id, UpperCase(value) != "TRUE" ? "TRUE" : "FALSE");
      node->SetText(text);
      EndUpdate();
    }
    if (OnControlClick) OnControlClick(this, X, Y, node, id, type, value);
    if (!alive) return;
    if (m_pressedControlRect.Left != -1) InvalidateRect(m_pressedControlRect, true);
  }
  m_pressedControlRect = TRect(-1, -1, -1, -1);
}

// ----------------------------------------------------------------- keyboard

void TParamTreeview::KeyDown(unsigned short& Key, TShiftState Shift) {
  TTreeNode* node = Selected();
  if ((Key == VK_LEFT || Key == VK_RIGHT) && node) {
    const TRect text = node->DisplayRect(true);
    TTreeNode* at = nullptr;
    TRect anchor, control;
    std::string id, type, value;
    IsParam(text.Left + 2, text.Top + 2, false, at, anchor, control, id, type, value);
    if (m_anchorCount > 1) {
      bool moved = false;
      if (Key == VK_LEFT && m_focusIndex > 0) {
        --m_focusIndex;
        moved = true;
      } else if (Key == VK_RIGHT && m_focusIndex < m_anchorCount - 1) {
        ++m_focusIndex;
        moved = true;
      }
      if (moved) {
        Key = 0;
        InvalidateRect(TRect(text.Left, text.Top, ClientWidth(), text.Bottom), true);
        ParamAccessibleFocusMoved(this, node->AbsoluteIndex(), m_focusIndex);
      }
    }
  }
  TCustomTreeView::KeyDown(Key, Shift);
}

void TParamTreeview::KeyPress(char& Key) {
  TTreeNode* node = Selected();
  if (Key == '\r' && node && UpperCase(node->Text()).find(kHref) != std::string::npos) {
    Key = 0;
    const std::string href = GetParamItemRefs(node->AbsoluteIndex(), m_focusIndex);
    StartParamEdit(href, node, GetParamRect(href));
    return;
  }
  TCustomTreeView::KeyPress(Key);
}

// -------------------------------------------------------------------- hints

bool TParamTreeview::HintShow(THintInfo& info) {
  if (!m_paramHint || m_editing) return TCustomTreeView::HintShow(info);
  TTreeNode* node = nullptr;
  TRect anchor, control;
  std::string id, type, value;
  const std::string href = IsParam(info.CursorPos.X, info.CursorPos.Y, false, node, anchor, control, id, type, value);
  std::string text;
  if (!href.empty() && href != "ctrl") {
    std::string hint, props, cls, v;
    GetParamInfo(node, href, hint, props, cls, v);
    text = hint.empty() ? href : hint;
  }
  if (text.empty()) return TCustomTreeView::HintShow(info);
  const TPoint screen = ClientToScreen(info.CursorPos);
  info.HintPos = TPoint(screen.X + 10, screen.Y - 10);
  info.CursorRect = anchor;
  bool show = true;
  std::string hintValue = text;
  const QPointer<QWidget> alive(this);
  if (OnParamHint) OnParamHint(this, node, text, hintValue, show);
  // A handler that freed the tree: no hint for it.
  if (!alive) return false;
  info.HintStr = hintValue;
  return show;
}
