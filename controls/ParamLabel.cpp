/*
 * Implements a static-text widget that paints markup with editable parameters, frames it with
 * bevels and a border, and passes mouse, keyboard and hint handling to a TParamInteraction core.
 * The nested Host presents the whole label to that core as one item, numbered 0, whose markup is
 * m_html. Host lays the markup out on the m_measure bitmap for hit tests and parameter rectangles.
 * LabelSource answers accessibility queries through the label's own parameter methods. Markup
 * changes reach UpdateDisplText through m_html's OnChange. Paint draws with the same LayoutArgs as
 * hit testing and, with AutoSizing, resizes the label to the drawn extent plus 6 pixels.
 */
#include "controls/ParamLabel.h"

#include <QAccessible>
#include <QCursor>
#include <QPointer>

#include "controls/ParamAccessible.h"
#include "controls/ParamDispatch.h"
#include "controls/ParamInteraction.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// A 3-D frame of the given width: top and left in one colour, bottom and right
// in the other; the rectangle shrinks by the width.
void Frame3D(TCanvas* c, TRect& r, TColor topLeft, TColor bottomRight, int width) {
  // Each pass draws a one-pixel ring and shrinks the rectangle by one on every side, stopping
  // early once it is empty. For example, width 2 on a 10x10 rectangle paints rings at 10x10 and
  // 8x8 and leaves 6x6. The top and left strips end one pixel short, so the top-right and
  // bottom-left corners take the bottom-right colour.
  for (int i = 0; i < width && !r.IsEmpty(); ++i) {
    c->Brush()->SetColor(topLeft);
    c->FillRect(TRect(r.Left, r.Top, r.Right - 1, r.Top + 1));
    c->FillRect(TRect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
    c->Brush()->SetColor(bottomRight);
    c->FillRect(TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
    c->FillRect(TRect(r.Right - 1, r.Top, r.Right, r.Bottom));
    InflateRect(r, -1, -1);
  }
}

// What assistive technology is told of a label: its parameters and widgets.
class LabelSource : public TParamAccessSource {
 public:
  explicit LabelSource(TParamLabel* label) : m_label(label) {}
  // The item number is ignored everywhere in this source, since the label has one item. The lines
  // are joined without separators, as painted.
  std::string ItemMarkup(int) override { return m_label->GetDisplText(); }
  int ParamCount(int) override { return m_label->GetParamRefCount(); }
  std::string ParamHref(int, int n) override { return m_label->GetParamRefs(n); }
  bool ParamInfo(int, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    return m_label->GetParamInfo(href, value, cls, props, hint);
  }
  QRect ParamRect(int, int n) override {
    const TRect r = m_label->GetParamRect(m_label->GetParamRefs(n));
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  bool ParamFocused(int, int n) override { return m_label->hasFocus() && m_label->FocusParam() == n; }
  // HoverIndex is 1-based, so the first parameter (n = 0) is hovered when it returns 1.
  bool ParamHovered(int, int n) override { return m_label->HoverIndex() == n + 1; }
  // Sets the focused parameter before opening the editor by href, as EditParam does from the
  // public API.
  void PressParam(int, int n) override {
    m_label->SetFocusParam(n);
    m_label->EditParam(m_label->GetParamRefs(n));
  }

 private:
  TParamLabel* m_label;
};

// The label's events carry no item.
struct NoItem {};

}  // namespace

// The label's addressing: one item, its whole markup, laid out in the text rectangle.
class TParamLabel::Host : public TParamControlHost<TParamLabel> {
 public:
  explicit Host(TParamLabel* label) : TParamControlHost(label, label), m_label(label) {}
  // Every point maps to item 0, because the whole label is one item.
  TParamItem ItemAt(const TPoint&) override { return 0; }
  bool ItemExists(TParamItem item) override { return item == 0; }
  std::string ItemMarkup(TParamItem) override { return m_label->Markup(); }
  bool WriteItemMarkup(TParamItem, const std::string& markup) override {
    // SetText fires m_html's OnChange, which runs UpdateDisplText. The write is always reported as
    // successful.
    m_label->m_html.SetText(markup);
    return true;
  }
  THTMLLayoutResult LayoutItem(TParamItem, const TPoint& p, int rectAnchor) override {
    TParamLabel* l = m_label;
    // The DPI is reset only when it differs, so the off-screen layout uses the widget's logical
    // DPI.
    if (l->m_measure.Canvas()->PixelsPerInchX() != l->logicalDpiX()) l->m_measure.SetPixelsPerInch(l->logicalDpiX());
    TCanvas* c = l->m_measure.Canvas();
    c->Font()->Assign(*l->Font());
    THTMLDrawArgs args = l->LayoutArgs();
    // A positive rectAnchor asks for that anchor's rectangle and lays out with that anchor
    // focused. Otherwise the current focus parameter is used and the point is hit-tested.
    args.FocusIndex = rectAnchor > 0 ? rectAnchor : l->FocusParam();
    // This layout is never shown; only its hit-test result and rectangles are returned.
    args.BlinkOn = false;
    args.ParamColor = clWhite;
    args.ShadowColor = clNone;
    const THTMLLayout layout(c, l->GetDisplText(), l->TextRect(), args);
    THTMLLayoutResult r = rectAnchor > 0 ? layout.AnchorRect(rectAnchor, p) : layout.HitTest(p);
    // Each returned rectangle grows by one pixel per side; for example, (10,5,40,20) becomes
    // (9,4,41,21).
    if (r.RectAnchorIndex >= 0) InflateRect(r.AnchorRect, 1, 1);
    for (TRect& piece : r.AnchorRects) InflateRect(piece, 1, 1);
    return r;
  }
  TRect ItemRect(TParamItem) override { return m_label->ClientRect(); }
  TParamItem CurrentItem() override { return 0; }
  void SelectItem(TParamItem, bool) override {}
  // The item sequence has one member: starting from kNoParamItem yields 0, and 0 yields
  // kNoParamItem.
  TParamItem NextItem(TParamItem item) override { return item == kNoParamItem ? 0 : kNoParamItem; }
  int AccessIndex(TParamItem) override { return -1; }
  // Events carry NoItem because the label has no item of its own.
  bool Raise(TParamEvent& e) override { return RaiseParamEvent(m_label, NoItem{}, e); }

 private:
  TParamLabel* m_label;
};

// The caption is cleared because the label paints m_html, not its caption. OnChange is hooked
// before the core exists, and UpdateDisplText does not use m_core. The core is given the Host and
// m_options. The accessibility factory is registered last, once the label is complete.
TParamLabel::TParamLabel(TComponent* AOwner, QWidget* parent) : TStaticText(AOwner, parent) {
  SetCaption("");
  SetAutoSize(false);
  SetTabStop(false);
  resize(100, 32);
  m_html.OnChange = [this](TObject*) { UpdateDisplText(); };
  m_core = std::make_unique<TParamInteraction>(std::make_unique<Host>(this), TParamControlKind::Label, m_options, this);
  ParamAccessibleControlReady(
      this, [](QWidget* w) { return std::make_unique<LabelSource>(static_cast<TParamLabel*>(w)); });
}

// OnChange is detached so that later changes to m_html during destruction do not call back into
// the label. SetImages(nullptr) removes the label's free notification from the image list.
TParamLabel::~TParamLabel() {
  ParamAccessibleControlGone(this);
  m_html.OnChange = nullptr;
  SetImages(nullptr);
}

void TParamLabel::SetHTMLText(const TStringList& value) {
  m_html.Assign(value);
  // Called explicitly after Assign so that the geometry, repaint and accessibility updates always
  // follow.
  UpdateDisplText();
}

void TParamLabel::SetAutoSizing(bool v) {
  m_autoSizing = v;
  // Shrinks the dimension that alignment lets vary to 6 pixels, the frame margin. The next Paint
  // then grows it to the text's extent plus 6.
  if (v) {
    if (Align() == alLeft || Align() == alRight) SetWidth(6);
    if (Align() == alTop || Align() == alBottom) SetHeight(6);
  }
  Invalidate();
}

void TParamLabel::SetParamColor(TColor v) {
  if (v == m_paramColor) return;
  m_paramColor = v;
  Invalidate();
}

void TParamLabel::SetParamHint(bool v) {
  m_options.paramHint = v;
  // Turning ParamHint off leaves ShowHint as it is.
  if (v) SetShowHint(true);
}

std::string TParamLabel::Version() const {
  return VersionString(GetVersionNr());
}

void TParamLabel::EndUpdate() {
  // Unmatched calls are ignored, so the count never goes below zero. For example, after two
  // BeginUpdate calls, the first EndUpdate leaves 1 and does not repaint; the second reaches 0 and
  // invalidates.
  if (m_updateCount < 1) return;
  if (--m_updateCount == 0) Invalidate();
}

void TParamLabel::Loaded() {
  TStaticText::Loaded();
  // Inherited loading may set a caption from the form, so it is cleared again here.
  SetCaption("");
}

void TParamLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TStaticText::Notification(AComponent, Operation);
  // Only the removal of the current image list matters. The pointer is dropped so Paint never uses
  // a destroyed list.
  if (Operation == opRemove && AComponent == m_images) {
    m_images = nullptr;
    Invalidate();
  }
}

void TParamLabel::SetImages(TImageList* v) {
  // The free notification moves from the old list to the new one; nullptr detaches.
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = v;
  if (m_images) m_images->FreeNotification(this);
  Invalidate();
}

void TParamLabel::UpdateDisplText() {
  // sizeHint and heightForWidth depend on the text, so Qt layouts are asked to query again.
  // Accessibility clients are told that the name changed.
  updateGeometry();
  Invalidate();
  QAccessibleEvent e(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&e);
}

std::string TParamLabel::GetDisplText() {
  std::string s;
  // Unlike Markup(), which uses m_html.Text() for parameter parsing, the lines are joined with no
  // separators.
  for (int i = 0; i < m_html.Count(); ++i) s += m_html[i];
  return s;
}

TRect TParamLabel::TextRect() const {
  TRect r = ClientRect();
  // Shrinks in Paint's order. Example: a 100x32 client with a raised outer bevel of width 1,
  // border 2 and bsSingle loses 1+2+1+2 = 6 per side, giving 88x20.
  if (m_bevelOuter != bvNone) InflateRect(r, -m_bevelWidth, -m_bevelWidth);
  InflateRect(r, -m_borderWidth, -m_borderWidth);
  if (m_bevelInner != bvNone) InflateRect(r, -m_bevelWidth, -m_bevelWidth);
  if (m_bevelOuter != bvNone || m_bevelInner != bvNone) InflateRect(r, -m_bevelWidth, -m_bevelWidth);
  if (m_borderStyle == bsSingle) InflateRect(r, -m_borderWidth, -m_borderWidth);
  return r;
}

// --------------------------------------------------------------------- paint

void TParamLabel::Paint() {
  // Nothing is drawn while BeginUpdate calls are open; the final EndUpdate repaints.
  if (m_updateCount > 0) return;
  TCanvas* c = Canvas();
  if (!Transparent()) {
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
  }
  c->Font()->Assign(*Font());

  // Drawn from the outside in, each stage shrinking frame: outer bevel, plain border in the
  // background colour, inner bevel, then the black line around what is left.
  TRect frame = ClientRect();
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    // Lowered puts the shadow top-left. Raised and bvSpace put the highlight top-left.
    const bool lowered = cut == bvLowered;
    Frame3D(c, frame, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, m_bevelWidth);
  };
  bevel(m_bevelOuter);
  Frame3D(c, frame, Color(), Color(), m_borderWidth);
  bevel(m_bevelInner);
  if (m_borderStyle == bsSingle && m_borderWidth != 0) {
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(m_borderWidth);
    // With no brush, Rectangle draws only the outline.
    c->Brush()->SetColor(clNone);
    c->Rectangle(frame);
    c->Pen()->SetWidth(1);
  }
  c->Brush()->SetColor(Transparent() ? clNone : Color());

  TRect text = TextRect();
  // With AutoSizing, the text rectangle is widened by 65535 and deepened by 250 so the current
  // size does not limit the layout. The drawn extent then sets the new size.
  if (m_autoSizing) {
    // Room to grow on the side the lines run to (the left in a right-to-left label).
    if (Align() == alNone || Align() == alLeft || Align() == alRight) {
      if (layoutDirection() == Qt::RightToLeft)
        text.Left -= 65535;
      else
        text.Right += 65535;
    }
    if (Align() == alNone || Align() == alTop || Align() == alBottom) text.Bottom += 250;
  }
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  THTMLDrawArgs args = LayoutArgs();
  // A focus frame is drawn only while the widget holds the keyboard focus.
  args.FocusIndex = hasFocus() ? m_core->FocusParam() : -1;
  args.HoverIndex = m_core->HoverIndex();
  args.BlinkOn = false;
  args.ParamColor = m_paramColor;
  args.HoverColor = m_options.hover ? m_hoverColor : clNone;
  args.HoverFontColor = m_options.hover ? m_hoverFontColor : clNone;
  args.ShadowColor = m_shadowColor;
  const THTMLLayoutResult drawn = THTMLLayout(c, GetDisplText(), text, args).Draw(TPoint(mouse.x(), mouse.y()));
  // Kept for HyperLinkCount.
  m_hyperLinkCount = drawn.AnchorCount;
  const int extentX = drawn.ExtentX, extentY = drawn.ExtentY;

  if (m_autoSizing) {
    // Each dimension is compared before it is set, so a repaint that finds the size already right
    // does not resize again. For example, extentY 20 sets Height to 26.
    if ((Align() == alNone || Align() == alTop || Align() == alBottom) && extentY + 6 != Height())
      SetHeight(extentY + 6);
    if ((Align() == alNone || Align() == alLeft || Align() == alRight) && extentX + 6 != Width())
      SetWidth(extentX + 6);
  }
}

THTMLDrawArgs TParamLabel::LayoutArgs() const {
  THTMLDrawArgs a;
  a.Images = m_images;
  a.ShadowOffset = m_shadowOffset;
  a.HoverTracking = m_options.hover;
  // m_core is checked because it is null until the constructor creates it.
  a.ButtonDown = m_core && m_core->MouseIsDown();
  a.PictureCache = &m_pictureCache;
  // const_cast only because HandleOf takes a non-const label.
  a.ThemeWindow = HandleOf(const_cast<TParamLabel*>(this));
  a.LineSpacing = m_options.lineSpacing;
  a.RightToLeft = layoutDirection() == Qt::RightToLeft;
  return a;
}

TSize TParamLabel::Measure(int width) const {
  TCanvas* c = m_measure.Canvas();
  c->Font()->Assign(const_cast<TParamLabel*>(this)->m_state.font);
  const TRect frame = TextRect();
  // inset is the frame on both sides, so the layout width is width minus inset, at least 1, with
  // an effectively unbounded height. Example: width 200 with inset 12 lays out at 188; an extent
  // of 150x40 returns 162 wide, and 40 plus the vertical frame high.
  const int inset = Width() - frame.Width();
  THTMLDrawArgs args = LayoutArgs();
  args.BlinkOn = false;
  args.ButtonDown = false;
  args.ThemeWindow = nullptr;
  args.ParamColor = m_paramColor;
  args.ShadowColor = m_shadowColor;
  const THTMLLayoutResult measured =
      THTMLLayout(c, const_cast<TParamLabel*>(this)->GetDisplText(), TRect(0, 0, std::max(1, width - inset), 1 << 20),
                  args)
          .Measure();
  const int extentX = measured.ExtentX, extentY = measured.ExtentY;
  return TSize{extentX + inset, extentY + (Height() - frame.Height())};
}

QSize TParamLabel::sizeHint() const {
  // A width of 1 << 20 measures the markup without wrapping. The added 6 matches AutoSizing's
  // margin.
  const TSize s = Measure(1 << 20);
  return QSize(s.cx + 6, s.cy + 6);
}

int TParamLabel::heightForWidth(int width) const { return Measure(width).cy + 6; }

// ---------------------------------------------------------- interaction

bool TParamLabel::Editing() const { return m_core->Editing(); }
int TParamLabel::HoverIndex() const { return m_core->HoverIndex(); }
const std::string& TParamLabel::HoverAnchor() const { return m_core->HoverHref(); }
TParamEditCycle* TParamLabel::EditCycle() const { return m_core->Cycle(); }
int TParamLabel::FocusParam() const { return m_core->FocusParam(); }

void TParamLabel::MouseMove(TShiftState Shift, int X, int Y) {
  // The inherited handler may run application events that destroy the label, so the core is called
  // only if it still exists.
  const QPointer<QWidget> alive(this);
  TStaticText::MouseMove(Shift, X, Y);
  if (alive) m_core->MouseMove(TPoint(X, Y));
}

void TParamLabel::MouseLeave() {
  const QPointer<QWidget> alive(this);
  TStaticText::MouseLeave();
  if (alive) m_core->MouseLeave();
}

void TParamLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The core decides whether the inherited handling runs. That handling takes the focus only with
  // TabStop.
  m_core->MouseDown(Button, TPoint(X, Y), [&] {
    const QPointer<QWidget> alive(this);
    TStaticText::MouseDown(Button, Shift, X, Y);
    if (alive && TabStop()) SetFocus();
  });
}

void TParamLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const QPointer<QWidget> alive(this);
  TStaticText::MouseUp(Button, Shift, X, Y);
  if (alive) m_core->MouseUp(Button, TPoint(X, Y));
}

bool TParamLabel::WantSpecialKey(unsigned short Key) {
  return Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
}

void TParamLabel::KeyDown(unsigned short& Key, TShiftState Shift) {
  // The core sees the key both before and after the inherited handling. The second call happens
  // only if the label survived.
  m_core->KeyDownBefore(Key);
  const QPointer<QWidget> alive(this);
  TStaticText::KeyDown(Key, Shift);
  if (alive) m_core->KeyDownAfter(Key);
}

void TParamLabel::KeyPress(char& Key) {
  const QPointer<QWidget> alive(this);
  TStaticText::KeyPress(Key);
  if (alive) m_core->KeyPress(Key);
}

void TParamLabel::DoEnter() {
  TStaticText::DoEnter();
  if (TabStop()) Invalidate();
}

void TParamLabel::DoExit() {
  TStaticText::DoExit();
  if (TabStop()) Invalidate();
}

bool TParamLabel::HintShow(THintInfo& info) {
  // The inherited HintShow is passed as a fallback the core may call.
  return m_core->HintShow(info, [&] { return TStaticText::HintShow(info); });
}

// ------------------------------------------------------------- parameters

std::string TParamLabel::GetParam(const std::string& href) {
  std::string value;
  // A missing parameter gives an empty string; a found value is decoded by InvHTMLPrep.
  if (!GetHREFValue(Markup(), href, value)) return {};
  return InvHTMLPrep(value);
}

// Writes through the core into item 0.
void TParamLabel::SetParam(const std::string& href, const std::string& value) { m_core->WriteParam(0, href, value); }

int TParamLabel::GetParamRefCount() { return ParamRefsOf(Markup()).count; }

std::string TParamLabel::GetParamRefs(int index) {
  if (index < 0) return {};
  TParamRefs refs = ParamRefsOf(Markup());
  // The local list is discarded, so the name is moved out of it.
  return index < static_cast<int>(refs.names.size()) ? std::move(refs.names[index]) : std::string();
}

int TParamLabel::GetParamIndex(const std::string& href) {
  // References without a quoted name are named ''.
  const TParamRefs refs = ParamRefsOf(Markup());
  const int at = refs.IndexOf(href);
  // A non-empty href returns its index, or -1 when not found.
  if (at >= 0 || !href.empty()) return at;
  // Unnamed references are not in names. If count exceeds names.size(), '' maps to the index just
  // past the named ones; for example, count 3 with 2 names gives 2.
  return static_cast<int>(refs.names.size()) < refs.count ? static_cast<int>(refs.names.size()) : -1;
}

bool TParamLabel::GetParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                               std::string& hint) {
  // Cleared first so that a false return leaves all four outputs empty. ExtractParamInfo takes cls
  // before value.
  value.clear();
  cls.clear();
  props.clear();
  hint.clear();
  return ExtractParamInfo(Markup(), href, cls, value, props, hint);
}

// An unknown href gives index -1, which is passed on to the core.
TRect TParamLabel::GetParamRect(const std::string& href) { return m_core->ParamRect(0, GetParamIndex(href)); }

void TParamLabel::EditParam(const std::string& href) { StartParamEdit(href, GetParamRect(href)); }

void TParamLabel::StartParamEdit(const std::string& href, const TRect& rect) { m_core->StartParamEdit(0, href, rect); }

void TParamLabel::SetFocusParam(int index) {
  m_core->SetFocusParam(index);
  Invalidate();
  // Accessibility focus follows only while the widget has the keyboard focus.
  if (hasFocus()) ParamAccessibleFocusMoved(this, -1, index);
}
