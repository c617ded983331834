#include "controls/ParamLabel.h"

#include <QAccessible>
#include <QCursor>
#include <QPointer>

#include "controls/ParamAccessible.h"
#include "platform/Forms.h"

namespace {

// A 3-D frame of the given width: top and left in one colour, bottom and right
// in the other; the rectangle shrinks by the width.
void Frame3D(TCanvas* c, TRect& r, TColor topLeft, TColor bottomRight, int width) {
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
  bool ParamHovered(int, int n) override { return m_label->HoverIndex() == n + 1; }
  void PressParam(int, int n) override {
    m_label->SetFocusParam(n);
    m_label->EditParam(m_label->GetParamRefs(n));
  }

 private:
  TParamLabel* m_label;
};

}  // namespace

TParamLabel::TParamLabel(TComponent* AOwner, QWidget* parent) : TStaticText(AOwner, parent) {
  SetCaption("");
  SetAutoSize(false);
  SetTabStop(false);
  resize(100, 32);
  m_html.OnChange = [this](TObject*) { UpdateDisplText(); };
  m_cycle = std::make_unique<TParamEditCycle>(static_cast<TParamCycleHost*>(this), this);
  ParamAccessibleControlReady(
      this, [](QWidget* w) { return std::make_unique<LabelSource>(static_cast<TParamLabel*>(w)); });
}

TParamLabel::~TParamLabel() {
  ParamAccessibleControlGone(this);
  m_html.OnChange = nullptr;
  SetImages(nullptr);
}

void TParamLabel::SetHTMLText(const TStringList& value) {
  m_html.Assign(value);
  UpdateDisplText();
}

void TParamLabel::SetAutoSizing(bool v) {
  m_autoSizing = v;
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
  m_paramHint = v;
  if (v) SetShowHint(true);
}

std::string TParamLabel::Version() const {
  return VersionString(GetVersionNr());
}

void TParamLabel::EndUpdate() {
  if (m_updateCount < 1) return;
  if (--m_updateCount == 0) Invalidate();
}

void TParamLabel::Loaded() {
  TStaticText::Loaded();
  SetCaption("");
}

void TParamLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TStaticText::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == m_images) {
    m_images = nullptr;
    Invalidate();
  }
}

void TParamLabel::SetImages(TImageList* v) {
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = v;
  if (m_images) m_images->FreeNotification(this);
  Invalidate();
}

void TParamLabel::UpdateDisplText() {
  updateGeometry();
  Invalidate();
  QAccessibleEvent e(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&e);
}

std::string TParamLabel::GetDisplText() {
  std::string s;
  for (int i = 0; i < m_html.Count(); ++i) s += m_html[i];
  return s;
}

TRect TParamLabel::TextRect() const {
  TRect r = ClientRect();
  if (m_bevelOuter != bvNone) InflateRect(r, -m_bevelWidth, -m_bevelWidth);
  InflateRect(r, -m_borderWidth, -m_borderWidth);
  if (m_bevelInner != bvNone) InflateRect(r, -m_bevelWidth, -m_bevelWidth);
  if (m_bevelOuter != bvNone || m_bevelInner != bvNone) InflateRect(r, -m_bevelWidth, -m_bevelWidth);
  if (m_borderStyle == bsSingle) InflateRect(r, -m_borderWidth, -m_borderWidth);
  return r;
}

// --------------------------------------------------------------------- paint

void TParamLabel::Paint() {
  if (m_updateCount > 0) return;
  TCanvas* c = Canvas();
  if (!Transparent()) {
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
  }
  c->Font()->Assign(*Font());

  TRect frame = ClientRect();
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    const bool lowered = cut == bvLowered;
    Frame3D(c, frame, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, m_bevelWidth);
  };
  bevel(m_bevelOuter);
  Frame3D(c, frame, Color(), Color(), m_borderWidth);
  bevel(m_bevelInner);
  if (m_borderStyle == bsSingle && m_borderWidth != 0) {
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(m_borderWidth);
    c->Brush()->SetColor(clNone);
    c->Rectangle(frame);
    c->Pen()->SetWidth(1);
  }
  c->Brush()->SetColor(Transparent() ? clNone : Color());

  TRect text = TextRect();
  if (m_autoSizing) {
    if (Align() == alNone || Align() == alLeft || Align() == alRight) text.Right += 65535;
    if (Align() == alNone || Align() == alTop || Align() == alBottom) text.Bottom += 250;
  }
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  THTMLDrawArgs args = LayoutArgs();
  args.FocusIndex = hasFocus() ? m_focusParam : -1;
  args.HoverIndex = m_hoverIndex;
  args.BlinkOn = false;
  args.ParamColor = m_paramColor;
  args.HoverColor = m_hover ? m_hoverColor : clNone;
  args.HoverFontColor = m_hover ? m_hoverFontColor : clNone;
  args.ShadowColor = m_shadowColor;
  const THTMLLayoutResult drawn = THTMLLayout(c, GetDisplText(), text, args).Draw(TPoint(mouse.x(), mouse.y()));
  m_hyperLinkCount = drawn.AnchorCount;
  const int extentX = drawn.ExtentX, extentY = drawn.ExtentY;

  if (m_autoSizing) {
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
  a.HoverTracking = m_hover;
  a.ButtonDown = m_mouseIsDown;
  a.PictureCache = &m_pictureCache;
  a.ThemeWindow = HandleOf(const_cast<TParamLabel*>(this));
  a.LineSpacing = m_lineSpacing;
  return a;
}

TSize TParamLabel::Measure(int width) const {
  TCanvas* c = m_measure.Canvas();
  c->Font()->Assign(const_cast<TParamLabel*>(this)->m_state.font);
  const TRect frame = TextRect();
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
  const TSize s = Measure(1 << 20);
  return QSize(s.cx + 6, s.cy + 6);
}

int TParamLabel::heightForWidth(int width) const { return Measure(width).cy + 6; }

// ------------------------------------------------------------------ hit test

TParamLabel::HitResult TParamLabel::IsParam(int x, int y, int focus, bool wantRect) {
  if (m_measure.Canvas()->PixelsPerInchX() != logicalDpiX()) m_measure.SetPixelsPerInch(logicalDpiX());
  TCanvas* c = m_measure.Canvas();
  c->Font()->Assign(*Font());
  THTMLDrawArgs args = LayoutArgs();
  args.FocusIndex = focus;
  args.BlinkOn = false;
  args.ParamColor = clWhite;
  args.ShadowColor = clNone;
  const THTMLLayout layout(c, GetDisplText(), TextRect(), args);
  // The engine numbers anchors from 1 when asked for a rectangle.
  const THTMLLayoutResult found = wantRect ? layout.AnchorRect(focus, TPoint(x, y)) : layout.HitTest(TPoint(x, y));
  m_mouseIndex = found.RectAnchorIndex;
  HitResult r;
  if (found.Hit) r.anchor = found.HitAnchor.value_or(std::string());
  r.controlRect = found.ControlRect;
  r.controlId = found.ControlID;
  r.controlValue = found.ControlValue;
  r.controlType = found.ControlType;
  TRect anchorRect = found.RectAnchorIndex >= 0 ? found.AnchorRect : TRect();
  InflateRect(anchorRect, 1, 1);
  r.anchorRect = anchorRect;
  if (r.anchor == "ctrl") r.anchor.clear();  // a widget, not a parameter
  return r;
}

// ------------------------------------------------------------------- mouse

void TParamLabel::MouseMove(TShiftState Shift, int X, int Y) {
  TStaticText::MouseMove(Shift, X, Y);
  // The enter and exit handlers may free the label: nothing follows them then.
  const QPointer<QWidget> alive(this);
  const HitResult hit = IsParam(X, Y, m_focusParam, false);
  if (hit.anchor != m_hintAnchor) Application->CancelHint();
  m_hintAnchor = hit.anchor;

  if (hit.controlId.empty() && !m_hoverControlId.empty()) {
    InvalidateRectErase(m_hoverControlRect);
    m_hoverControlId.clear();
  } else if (!hit.controlId.empty() && hit.controlId != m_hoverControlId) {
    InvalidateRectErase(hit.controlRect);
    m_hoverControlId = hit.controlId;
    m_hoverControlRect = hit.controlRect;
  }

  if (!hit.anchor.empty()) {
    if (!m_editing) m_hoverIndex = m_mouseIndex;
    if (m_hover && (hit.anchor != m_hoverAnchor || hit.anchorRect != m_hoverRect || m_mouseIndex == -1))
      InvalidateRectErase(hit.anchorRect);
    if (hit.anchor != m_hoverAnchor) {
      const TRect before = m_hoverRect;
      m_hoverAnchor = hit.anchor;
      m_hoverRect = hit.anchorRect;
      if (m_paramHint) Application->CancelHint();
      if (Cursor() == crDefault) SetCursor(crHandPoint);
      if (m_hover) InvalidateRectErase(before);
      if (OnParamEnter) OnParamEnter(this, hit.anchor, GetParam(hit.anchor));
      if (!alive) return;
    }
    m_hoverAnchor = hit.anchor;
    m_hoverRect = hit.anchorRect;
  } else if (Cursor() == crHandPoint) {
    const std::string left = m_hoverAnchor;
    SetCursor(crDefault);
    if (m_hover) InvalidateRectErase(m_hoverRect);
    m_hoverAnchor.clear();
    m_hoverIndex = -1;
    if (OnParamExit) OnParamExit(this, left, GetParam(left));
  }
}

void TParamLabel::MouseLeave() {
  TStaticText::MouseLeave();
  if (m_hover && m_mouseIndex != -1) InvalidateRectErase(m_hoverRect);
  m_mouseIndex = -1;
  m_hoverIndex = -1;
  const std::string left = m_hoverAnchor;
  m_hoverAnchor.clear();
  if (!left.empty() && OnParamExit) OnParamExit(this, left, GetParam(left));  // may free the label
}

void TParamLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TStaticText::MouseDown(Button, Shift, X, Y);
  if (TabStop()) SetFocus();
  const HitResult hit = IsParam(X, Y, m_focusParam, false);
  m_mouseIsDown = true;
  if (!hit.controlId.empty()) {
    InvalidateRectErase(hit.controlRect);
    m_pressedControlRect = hit.controlRect;
  } else {
    m_pressedControlRect = TRect(-1, -1, -1, -1);
  }
  m_pressedControlId = hit.controlId;
  if (!hit.anchor.empty()) StartParamEdit(hit.anchor, hit.anchorRect);
}

void TParamLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TStaticText::MouseUp(Button, Shift, X, Y);
  m_mouseIsDown = false;
  const HitResult hit = IsParam(X, Y, m_focusParam, false);
  const TRect pressed = m_pressedControlRect;
  const std::string pressedId = m_pressedControlId;
  m_pressedControlRect = TRect(-1, -1, -1, -1);
  m_pressedControlId.clear();
  if (pressed.Left != -1) InvalidateRectErase(pressed);
  // As a button does: the widget the button went down on, released over it.
  if (hit.controlId.empty() || hit.controlId != pressedId) return;
  if (hit.controlType == "CHECK") {
    std::string markup = Markup();
    if (SetControlValue(markup, hit.controlId, UpperCase(hit.controlValue) == "TRUE" ? "FALSE" : "TRUE"))
      m_html.SetText(markup);
  }
  if (OnControlClick) OnControlClick(this, X, Y, hit.controlId, hit.controlType, hit.controlValue);  // may free the label
}

// ---------------------------------------------------------------- keyboard

bool TParamLabel::WantSpecialKey(unsigned short Key) {
  return Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
}

void TParamLabel::KeyDown(unsigned short& Key, TShiftState Shift) {
  TStaticText::KeyDown(Key, Shift);
  if ((Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN) && TabStop()) {
    if (Key == VK_LEFT || Key == VK_UP)
      m_focusParam = m_focusParam <= 0 ? m_hyperLinkCount - 1 : m_focusParam - 1;
    else
      m_focusParam = m_focusParam >= m_hyperLinkCount - 1 ? 0 : m_focusParam + 1;
    Invalidate();
    Key = 0;
    ParamAccessibleFocusMoved(this, -1, m_focusParam);
  } else if (Key == VK_F2 && m_focusParam != -1) {
    EditParam(GetParamRefs(m_focusParam));
  }
}

void TParamLabel::KeyPress(char& Key) {
  TStaticText::KeyPress(Key);
  if ((Key == '\r' || Key == ' ') && m_focusParam != -1 && GetParamRefCount() > 0) EditParam(GetParamRefs(m_focusParam));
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
  if (!m_paramHint || m_editing) return TStaticText::HintShow(info);
  const HitResult hit = IsParam(info.CursorPos.X, info.CursorPos.Y, m_focusParam, false);
  if (hit.anchor.empty()) return TStaticText::HintShow(info);
  std::string value, cls, props, hint;
  GetParamInfo(hit.anchor, value, cls, props, hint);
  std::string text = hint.empty() ? hit.anchor : hint;
  if (text.empty()) return TStaticText::HintShow(info);
  const TPoint screen = ClientToScreen(info.CursorPos);
  info.HintPos = TPoint(screen.X + 10, screen.Y - 10);
  bool show = true;
  std::string hintValue = text;
  if (OnParamHint) OnParamHint(this, text, hintValue, show);
  info.HintStr = hintValue;
  info.CursorRect = hit.anchorRect;
  return show;
}

// ------------------------------------------------------------- parameters

std::string TParamLabel::GetParam(const std::string& href) {
  std::string value;
  if (!GetHREFValue(Markup(), href, value)) return {};
  return InvHTMLPrep(value);
}

void TParamLabel::SetParam(const std::string& href, const std::string& value) {
  std::string markup = Markup();
  if (!SetHREFValue(markup, href, HTMLPrep(value))) return;
  m_html.SetText(markup);
  ParamAccessibleValueChanged(this, -1, href);
}

namespace {

// The label's parameter references in one scan of the markup: every "HREF="
// counts, quoted or not; the quoted ones give their names, in order.
struct ParamRefs {
  int count = 0;
  std::vector<std::string> names;
};

ParamRefs ScanParamRefs(const std::string& markup) {
  const std::string m = UpperCase(markup);
  ParamRefs refs;
  for (size_t p = m.find("HREF="); p != std::string::npos; p = m.find("HREF=", p + 6)) ++refs.count;
  for (size_t p = m.find("HREF=\""); p != std::string::npos; p = m.find("HREF=\"", p)) {
    p += 6;
    const size_t end = m.find('"', p);
    refs.names.push_back(end == std::string::npos ? std::string() : m.substr(p, end - p));
  }
  return refs;
}

}  // namespace

int TParamLabel::GetParamRefCount() { return ScanParamRefs(Markup()).count; }

std::string TParamLabel::GetParamRefs(int index) {
  if (index < 0) return {};
  ParamRefs refs = ScanParamRefs(Markup());
  return index < static_cast<int>(refs.names.size()) ? std::move(refs.names[index]) : std::string();
}

int TParamLabel::GetParamIndex(const std::string& href) {
  const ParamRefs refs = ScanParamRefs(Markup());
  for (int i = 0; i < refs.count; ++i)
    if (SameText(i < static_cast<int>(refs.names.size()) ? refs.names[i] : std::string(), href)) return i;
  return -1;
}

bool TParamLabel::GetParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                               std::string& hint) {
  value.clear();
  cls.clear();
  props.clear();
  hint.clear();
  return ExtractParamInfo(Markup(), href, cls, value, props, hint);
}

TRect TParamLabel::GetParamRect(const std::string& href) {
  // The engine numbers anchors from 1 when asked for a rectangle.
  return IsParam(0, 0, GetParamIndex(href) + 1, true).anchorRect;
}

void TParamLabel::EditParam(const std::string& href) { StartParamEdit(href, GetParamRect(href)); }

std::string TParamLabel::HostNextParam() {
  const int count = GetParamRefCount();
  return GetParamRefs(m_focusParam >= count - 1 ? 0 : m_focusParam + 1);
}

void TParamLabel::SetFocusParam(int index) {
  m_focusParam = index;
  Invalidate();
  if (hasFocus()) ParamAccessibleFocusMoved(this, -1, index);
}

// ------------------------------------------------------------- host events

bool TParamLabel::HostParamClick(const std::string& href, std::string& value) {
  if (!OnParamClick) return false;
  OnParamClick(this, href, value);
  return true;
}

void TParamLabel::HostParamEditStart(const std::string& href, std::string& value) {
  if (OnParamEditStart) OnParamEditStart(this, href, value);
}

void TParamLabel::HostParamEditDone(const std::string& href, std::string& value) {
  if (OnParamEditDone) OnParamEditDone(this, href, value);
}

bool TParamLabel::HostParamQuery(const std::string& href, std::string& value) {
  if (!OnParamQuery) return false;
  OnParamQuery(this, href, value);
  return true;
}

void TParamLabel::HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) {
  if (OnParamPopup) OnParamPopup(this, href, values, doPopup);
}

void TParamLabel::HostParamList(const std::string& href, TStringList* values, bool& doPopup) {
  if (OnParamList) OnParamList(this, href, values, doPopup);
}

void TParamLabel::HostParamSelect(const std::string& href, const std::string& value) {
  if (OnParamSelect) OnParamSelect(this, href, value);
}

void TParamLabel::HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) {
  if (OnParamChanged) OnParamChanged(this, href, oldValue, newValue);
}

bool TParamLabel::HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                                      const TRect& editRect) {
  if (!OnParamCustomEdit) return false;
  OnParamCustomEdit(this, href, value, props, editRect);
  return true;
}
