// Pictures, shell icons, embedded widgets and list bullets: their sizes,
// their drawing, and what the point on them reports.

#include "markup/engine/InlineObjects.h"

#include <cmath>

#include "markup/engine/Attributes.h"
#include "pictures/PictureContainer.h"
#include "platform/Library.h"
#include "themes/ParXPVS.h"

using namespace paramcontrols;

namespace markup {

bool Engine::PlaceInline(const InlineObject& object, const TRect& r, Pass pass) {
  const TSize size = object.Size();
  // On a line laid out in pieces, the measuring pass records the object as a piece in logical
  // order. The second pass takes the pieces back in that same order, each already given its x by
  // PlacePieces.
  if (bidiLine) {
    // A piece of its own: measured and recorded, then drawn where it was put.
    if (pass == Pass::Measure) {
      if (object.Wraps() && r.Width() < size.cx + lineWidth && size.cx < r.Width()) {
        objectWrap = true;
        return false;
      }
      Piece piece;
      piece.width = size.cx;
      piece.height = size.cy;
      // An object that stands in the text as a character takes the text index at its tag; a bullet
      // takes -1.
      piece.index = object.InText() ? bidi->Index(tagAt) : -1;
      piece.image = inAnchor ? object.Picture() : 0;
      AddPiece(piece);
    } else {
      const Piece* piece = TakePiece();
      // Draw and the hit test read penX and objectLeft, so both move to the placed x. Past the
      // last piece, the logical position serves.
      objectLeft = penX = piece ? piece->x : r.Left + lineWidth;
      if (pass == Pass::Draw) object.Draw(*this, r);
      if (PointOnObject(size.cx, size.cy, r)) object.OnPoint(*this, r);
    }
    lineWidth += size.cx;
    if (size.cy > lineHeight) lineHeight = size.cy;
    return true;
  }
  // Left to right, the object sits at the logical pen position, and penX advances by its width.
  objectLeft = r.Left + lineWidth;
  if (pass == Pass::Draw) object.Draw(*this, r);
  if (PointOnObject(size.cx, size.cy, r)) object.OnPoint(*this, r);
  // The measuring pass decides where lines break; the second pass follows it.
  if (object.Wraps() && pass == Pass::Measure && r.Width() < size.cx + lineWidth && size.cx < r.Width()) {
    objectWrap = true;
    return false;
  }
  lineWidth += size.cx;
  penX += size.cx;
  if (size.cy > lineHeight) lineHeight = size.cy;
  return true;
}

THTMLPicture* Engine::ResolvePicture(const std::string& ref) {
  // A name without a colon is looked up in the container. A name with a colon but no "://"
  // resolves to nothing.
  if (ref.find(':') == std::string::npos) return pictureContainer ? pictureContainer->FindPicture(ref) : nullptr;
  if (ref.find("://") == std::string::npos || !pictureCache) return nullptr;
  // A URL missing from the cache is added and loaded synchronously, so its size is known for this
  // layout. The result is whatever the cache then finds under ref.
  if (!pictureCache->FindPicture(ref)) {
    THTMLPicture* added = pictureCache->AddPicture();
    added->Asynchronous = false;
    try {
      added->LoadFromURL(ref);
    } catch (const Exception&) {
      // A picture that does not decode stays in the cache, empty.
    }
  }
  return pictureCache->FindPicture(ref);
}

// ------------------------------------------------------------ pictures

void PictureObject::OnPoint(Engine& e, const TRect&) const {
  // Only a picture inside an anchor reports the point, giving the anchor's id and the picture's
  // number.
  if (!e.inAnchor) return;
  e.objectHit = true;
  e.hitAnchor = e.anchorId;
  e.hoveredImage = m_counter;
}

ImageListPicture::ImageListPicture(const Engine& e, int counter, int index) : PictureObject(counter), m_index(-1) {
  if (!e.images || index >= e.images->Count()) return;  // nothing drawn, no room taken
  m_index = index;
  // Sizes are scaled from 96 dots per inch to the canvas: a 16-pixel image at 144 dpi takes 24.
  m_size.cx = MulDiv(e.images->Width(), GetDeviceCaps(e.cv, LOGPIXELSX), 96);
  m_size.cy = MulDiv(e.images->Height(), GetDeviceCaps(e.cv, LOGPIXELSY), 96);
}

void ImageListPicture::Draw(Engine& e, const TRect& r) const {
  if (m_index < 0) return;
  // On screen the image is drawn at its own size; when printed, its bitmap is stretched by
  // imageScale.
  if (!e.printing) {
    e.images->Draw(e.cv, e.penX, r.Top, m_index, true);
    return;
  }
  TBitmap bmp;
  e.images->GetBitmap(m_index, &bmp);
  PrintBitmap(e.cv,
              TRect(e.penX, r.Top, e.penX + static_cast<int>(std::lround(e.images->Width() * e.imageScale)),
                    r.Top + static_cast<int>(std::lround(e.images->Height() * e.imageScale))),
              &bmp);
}

ShellIconPicture::ShellIconPicture(const Engine& e, int counter, bool large, std::string reference)
    : PictureObject(counter), m_large(large), m_reference(std::move(reference)) {
  // This call only measures: with Draw false nothing is drawn. The icon's size is then scaled to
  // the canvas's resolution.
  const TSize icon = DrawShellIcon(e.cv, 0, 0, e.imageScale, e.printing, false, m_large, m_reference);
  m_size.cx = MulDiv(icon.cx, GetDeviceCaps(e.cv, LOGPIXELSX), 96);
  m_size.cy = MulDiv(icon.cy, GetDeviceCaps(e.cv, LOGPIXELSY), 96);
}

void ShellIconPicture::Draw(Engine& e, const TRect& r) const {
  DrawShellIcon(e.cv, e.penX, r.Top, e.imageScale, e.printing, true, m_large, m_reference);
}

StoredPicture::StoredPicture(const Engine& e, int counter, THTMLPicture* pic, int width, int height)
    : PictureObject(counter), m_pic(pic && !pic->Empty() ? pic : nullptr), m_width(width), m_height(height) {
  // An empty picture is treated as none: it is neither sized nor drawn.
  if (!m_pic) return;
  // WIDTH and HEIGHT are used only when both are at least 1; otherwise the picture's largest frame
  // gives the size.
  const bool sized = m_width >= 1 && m_height >= 1;
  m_size.cx = MulDiv(sized ? m_width : m_pic->GetMaxWidth(), GetDeviceCaps(e.cv, LOGPIXELSX), 96);
  m_size.cy = MulDiv(sized ? m_height : m_pic->GetMaxHeight(), GetDeviceCaps(e.cv, LOGPIXELSY), 96);
}

void StoredPicture::Draw(Engine& e, const TRect& r) const {
  if (!m_pic) return;
  TCanvas* cv = e.cv;
  const int x = e.penX, top = r.Top;
  if (m_width < 1 || m_height < 1) {
    // An animation first gets the entry's background over its largest frame area, then the brush
    // colour is put back. The frame is drawn at its own offset.
    if (m_pic->GetFrameCount() > 1) {
      // An animation's frames may not cover its whole area.
      const TColor brush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
      cv->Pen()->SetColor(e.entryBg);
      cv->Brush()->SetColor(e.entryBg);
      cv->Rectangle(x, top, x + m_pic->GetMaxWidth(), top + m_pic->GetMaxHeight());
      cv->Brush()->SetColor(brush);
    }
    cv->Draw(x + m_pic->FrameLeft, top + m_pic->FrameTop, m_pic);
  } else {
    // The width and height given in the tag stretch the picture.
    const bool stretch = m_pic->Stretch();
    // Stretching is switched on just for this draw, then set back to the picture's own setting.
    m_pic->SetStretch(true);
    cv->StretchDraw(TRect(x, top, x + m_width, top + m_height), m_pic);
    m_pic->SetStretch(stretch);
  }
}

// ------------------------------------------------------------ embedded widgets

WidgetObject::WidgetObject(const Engine& e, TControlTag tag) : m_tag(std::move(tag)) {
  const std::string& type = m_tag.Type;
  int given = 0;
  // A WIDTH that reads as a whole number of at least 0 gives the width, with the height of a line
  // of text plus 6.
  if (ReadWholeNumber(m_tag.Width, given) && given >= 0) {
    m_size = TSize{given, e.cv->TextHeight("gh") + 6};
  } else if (type == "EDIT" || type == "COMBO" || type == "BUTTON" || type == "TOOLBTN") {
    // No usable WIDTH: a size that shows the widget.
    m_size = TSize{type == "TOOLBTN" ? 26 : 80, e.cv->TextHeight("gh") + 6};
  }
  // These heights, and the 16 by 16 of check boxes and radio buttons, override the size set above,
  // WIDTH included for the latter.
  if (type == "BUTTON" || type == "TOOLBTN") m_size.cy = 26;
  else if (type == "COMBO") m_size.cy = 25;
  else if (type == "CHECK" || type == "RADIO") m_size = TSize{16, 16};
}

void WidgetObject::OnPoint(Engine& e, const TRect& r) const {
  // A widget reports the point whether or not it sits in an anchor, under the name "ctrl". It also
  // reports its rectangle at objectLeft and its tag's value, id and type.
  e.objectHit = true;
  e.hitAnchor = "ctrl";
  e.hoveredImage = e.imageCounter;
  const int left = e.objectLeft;
  e.controlRect = TRect(left, r.Top, left + m_size.cx, r.Top + m_size.cy);
  e.controlValue = m_tag.Value;
  e.controlId = m_tag.ID;
  e.controlType = m_tag.Type;
}

void WidgetObject::Draw(Engine& e, const TRect&) const {
  const TControlTag& tag = m_tag;
  const int width = m_size.cx, height = m_size.cy;
  TCanvas* cv = e.cv;
  TImageList* images = e.images;
  // L is the pen, B the bottom of the working line and H the line's height; parts are placed
  // upwards from B.
  const int L = e.penX, B = e.workingBottom, H = e.lineHeight;
  // The widget is hot when the point lies inside its box, with the left and top edges exclusive. A
  // widget 80 wide at L = 10 is hot for px 11 to 89.
  const bool hot = L < e.px && e.px <= L + width - 1 && B - height < e.py && e.py <= B - 1;
  const bool checked = UpperCase(tag.Value) == "TRUE";
  const TColor savedBrush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
  auto themedPart = [&](const char16_t* cls, int part, int state, const TRect& box) {
    HTHEME theme = OpenThemeData(e.themeWindow, cls);
    // Without theme data for the class, the caller falls back to the classic frame control.
    if (!theme) return false;
    DrawThemeBackground(theme, cv, part, state, &box, nullptr);
    CloseThemeData(theme);
    return true;
  };
  auto frame = [&] {
    cv->Pen()->SetColor(clGray);
    cv->Pen()->SetWidth(1);
    cv->Brush()->SetColor(clNone);
    cv->Rectangle(L, B - H + 3, L + width, B + 1);
  };
  auto text = [&](TRect box, unsigned flags) { DrawText(cv, tag.Value, box, flags); };

  if (tag.Type == "EDIT") {
    frame();
    text(TRect(L + 2, B - H + 4, L + width, B), 0);
  } else if (tag.Type == "COMBO") {
    frame();
    text(TRect(L + 2, B - H + 6, L + width - 17, B), 0);
    const TRect button(L + width - 19, B - H + 6, L + width - 3, B - 2);
    if (!(e.themed && themedPart(u"combobox", CP_DROPDOWNBUTTON, hot ? 2 : 1, button)))
      DrawFrameControl(cv, button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  } else if (tag.Type == "CHECK" || tag.Type == "RADIO") {
    const bool check = tag.Type == "CHECK";
    const TRect box = check ? TRect(L + 2, B - 15, L + 15, B) : TRect(L + 2, B - 14, L + 14, B);
    // The state is 1, or 2 when hot, or 3 when hot with the button down, plus 4 when the value is
    // TRUE. A checked box under the point with the button down gives 7.
    const int state = (checked ? 4 : 0) + (hot && e.buttonDown ? 3 : hot ? 2 : 1);
    if (!(e.themed && themedPart(u"button", check ? BP_CHECKBOX : BP_RADIOBUTTON, state, box)))
      DrawFrameControl(cv, box, DFC_BUTTON,
                       (check ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO) | DFCS_FLAT | (checked ? unsigned(DFCS_CHECKED) : 0u));
  } else if (tag.Type == "BUTTON" || tag.Type == "TOOLBTN") {
    const TRect button(L + 2, B - 22, L + width - 2, B);
    const bool pressed = hot && e.buttonDown;
    if (!(e.themed && themedPart(u"button", BP_PUSHBUTTON, pressed ? 3 : hot ? 2 : 1, button)))
      DrawFrameControl(cv, button, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? unsigned(DFCS_PUSHED) : 0u));
    if (tag.Type == "BUTTON") {
      TRect caption = button;
      InflateRect(caption, -2, -2);
      text(caption, DT_CENTER);
    } else if (!tag.Value.empty() && images) {
      // A tool button's value is an image index. The image is centred across the button and
      // shifted one pixel right and down whenever buttonDown is set.
      const int index = ReadNumber(tag.Value);
      const int x = button.Left + (width - images->Width() - 2) / 2 + (e.buttonDown ? 1 : 0);
      images->Draw(cv, x, button.Top + (e.buttonDown ? 4 : 3), index, true);
    }
  }
  // The frame leaves the brush at clNone; the colour saved on entry is put back.
  cv->Brush()->SetColor(savedBrush);
}

// ------------------------------------------------------------ list bullets

namespace {
const char kBullet[] = "\xE2\x80\xA2";  // the bullet of odd list levels
}

BulletObject::BulletObject(int level) : m_level(level) {
  // The bullet takes twelve pixels per list level, so level 3 is 36 wide. It never wraps and
  // stands for no character, so its piece gets index -1.
  m_size.cx = level * 12;
  m_wraps = false;
  m_inText = false;
}

void BulletObject::Draw(Engine& e, const TRect& r) const {
  // Odd levels use the bullet mark; even levels use "o".
  const std::string_view bullet = m_level % 2 == 1 ? std::string_view(kBullet) : std::string_view("o");
  // Right to left the item's text ends at the bullet's left: the mark ends 12 pixels right of it.
  const int left = e.rtlLine ? e.penX + 12 - e.cv->TextWidth(bullet) : e.penX + m_size.cx - 12;
  // The box reaches the line's right edge and the working bottom.
  TRect mark(left, r.Top, r.Right, e.workingBottom);
  DrawText(e.cv, bullet, mark, 0);
}

}  // namespace markup
