#include "pictures/PictureContainer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <thread>

namespace {

std::uint16_t LE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A graphic control extension (0x21 0xF9, block size 4) followed directly by
// an image descriptor (0x2C) starts a frame.
bool FrameStartsAt(const std::uint8_t* d, size_t n, size_t p) {
  return d[p] == 0x21 && p + 9 < n && d[p + 1] == 0xF9 && d[p + 2] == 4 && d[p + 8] == 0x2C;
}

std::string UpperAscii(const std::string& s) { return UpperCase(s); }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TDownLoadThread::TDownLoadThread(THTMLPicture* picture) {
  (void)picture;
  std::thread([] {}).detach();
}

// --------------------------------------------------------------- THTMLPicture

THTMLPicture::THTMLPicture() = default;
THTMLPicture::~THTMLPicture() = default;

void THTMLPicture::Changed() {
  if (OnChange) OnChange(this);
}

void THTMLPicture::LoadPicture() {
  FrameLeft = FrameTop = 0;
  AnimationWidth = AnimationHeight = 0;
  const std::uint8_t* d = m_data.Memory();
  const size_t n = static_cast<size_t>(m_data.Size());
  QByteArray bytes;
  bool gifFrame = false;
  if (IsGIFFile() && GetFrameCount() > 0) {
    if (n >= 10) {
      AnimationWidth = LE16(d + 6);
      AnimationHeight = LE16(d + 8);
    }
    // The header part, then the selected frame and all after it.
    bytes.reserve(static_cast<qsizetype>(n));
    int counter = 1;
    bool skip = false;
    for (size_t p = 0; p < n; ++p) {
      if (FrameStartsAt(d, n, p)) {
        // The descriptor's eight bytes are read only where the file has them.
        if (counter == m_frame && p + 17 <= n) {
          FrameLeft = LE16(d + p + 9);
          FrameTop = LE16(d + p + 11);
          FrameWidth = LE16(d + p + 13);
          FrameHeight = LE16(d + p + 15);
          gifFrame = true;
        }
        ++counter;
        skip = m_frame >= counter;
      }
      if (!skip) bytes.append(static_cast<char>(d[p]));
    }
  } else {
    bytes = QByteArray(reinterpret_cast<const char*>(d), static_cast<qsizetype>(n));
  }
  m_image = QImage();
  m_hasImage = false;
  if (bytes.isEmpty()) throw Exception("Empty image stream created");
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) throw Exception("Could not create image stream");
  QImageReader reader(&buffer);
  if (!reader.canRead()) throw Exception("Could not load image. Invalid format");
  QImage image = reader.read();
  if (image.isNull()) throw Exception("Could not load image");
  // The reader paints a frame onto the whole animation: keep the frame's own area.
  if (gifFrame && FrameWidth > 0 && FrameHeight > 0 && FrameLeft + FrameWidth <= image.width() &&
      FrameTop + FrameHeight <= image.height() && image.size() != QSize(FrameWidth, FrameHeight))
    image = image.copy(FrameLeft, FrameTop, FrameWidth, FrameHeight);
  m_image = image;
  m_hasImage = true;
}

int THTMLPicture::Width() const { return m_hasImage ? MulDiv(Himetric(m_image.width()), m_resX, 2540) : 0; }
int THTMLPicture::Height() const { return m_hasImage ? MulDiv(Himetric(m_image.height()), m_resY, 2540) : 0; }

void THTMLPicture::Draw(TCanvas* canvas, const TRect& rect) {
  if (m_empty || !m_hasImage || !canvas) return;
  QPainter* p = canvas->Painter();
  if (m_stretch) {
    p->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), m_image);
    return;
  }
  const int w = MulDiv(Himetric(m_image.width()), GetDeviceCaps(canvas, LOGPIXELSX), 2540);
  const int h = MulDiv(Himetric(m_image.height()), GetDeviceCaps(canvas, LOGPIXELSY), 2540);
  if (w == m_image.width() && h == m_image.height())
    p->drawImage(rect.Left, rect.Top, m_image);
  else
    p->drawImage(QRect(rect.Left, rect.Top, w, h), m_image);
}

void THTMLPicture::LoadFromFile(const std::string& FileName) {
  try {
    TFileStream f(FileName, fmOpenRead);
    m_data.LoadFromStream(f);
    m_empty = false;
    LoadPicture();
    Changed();
  } catch (...) {
    m_empty = true;
  }
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  m_data.LoadFromStream(*Stream);
  m_empty = false;
  LoadPicture();
  Changed();
}

void THTMLPicture::SaveToStream(TStream* Stream) const {
  if (Stream) m_data.SaveToStream(*Stream);
}

void THTMLPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  m_data.LoadFromStream(*Stream);
  m_empty = false;
  LoadPicture();
}

namespace {
// Resources of this library live under ":/paramcontrols/"; names are looked up
// as given and upper-cased.
QByteArray ResourceBytes(HINSTANCE instance, const std::string& name, bool& found) {
  found = false;
  if (instance != HInstance) return {};
  for (const std::string& n : {name, UpperAscii(name)}) {
    QFile f(QString::fromStdString(":/paramcontrols/" + n));
    if (f.open(QIODevice::ReadOnly)) {
      found = true;
      return f.readAll();
    }
  }
  return {};
}
}  // namespace

void THTMLPicture::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName) {
  bool found = false;
  const QByteArray bytes = ResourceBytes(Instance, ResName, found);
  if (!found) return;
  TMemoryStream s;
  s.WriteBuffer(bytes.constData(), bytes.size());
  LoadFromStream(&s);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  bool found = false;
  const QByteArray bytes = ResourceBytes(Instance, "#" + std::to_string(ResID), found);
  if (!found) throw EResNotFound("Resource " + std::to_string(ResID) + " not found");
  TMemoryStream s;
  s.WriteBuffer(bytes.constData(), bytes.size());
  LoadFromStream(&s);
}

void THTMLPicture::LoadFromURL(const std::string& url) {
  const std::string upper = UpperAscii(url);
  if (StartsWith(upper, "RES://")) {
    m_sourceID = url;
    if (url.size() > 6) LoadFromResourceName(HInstance, url.substr(6));
  } else if (StartsWith(upper, "FILE://")) {
    m_sourceID = url;
    if (url.size() > 7) LoadFromFile(url.substr(7));
  } else if (!Asynchronous) {
    m_pendingURL = url;
    m_sourceID = url;
  } else if (!m_downloadBusy) {
    m_pendingURL = url;
    m_downloadBusy = true;
    TDownLoadThread thread(this);
  }
}

bool THTMLPicture::IsGIFFile() const {
  const std::uint8_t* d = m_data.Memory();
  return m_data.Size() >= 5 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8';
}

int THTMLPicture::GetFrameCount() {
  if (m_frameCount != -1) return m_frameCount;
  if (!IsGIFFile()) return -1;
  const std::uint8_t* d = m_data.Memory();
  const size_t n = static_cast<size_t>(m_data.Size());
  int count = 0;
  for (size_t p = 0; p < n; ++p) count += FrameStartsAt(d, n, p);
  m_frameCount = count;
  return count;
}

int THTMLPicture::GetFrameTime(int n) const {
  if (!IsGIFFile()) return -1;
  const std::uint8_t* d = m_data.Memory();
  const size_t size = static_cast<size_t>(m_data.Size());
  int frame = 0;
  for (size_t p = 0; p < size; ++p)
    if (FrameStartsAt(d, size, p) && ++frame == n) return LE16(d + p + 4);
  return -1;
}

int THTMLPicture::GetMaxWidth() const {
  if (!m_hasImage) return 0;
  return AnimationWidth ? AnimationWidth : Width();
}

int THTMLPicture::GetMaxHeight() const {
  if (!m_hasImage) return 0;
  return AnimationHeight ? AnimationHeight : Height();
}

void THTMLPicture::SetFrame(int Value) {
  m_frame = Value;
  if (m_data.Size() > 0) {
    LoadPicture();
    if (OnFrameChange) OnFrameChange(this);
  }
}

void THTMLPicture::FrameNext() { m_frame = m_frame < GetFrameCount() ? m_frame + 1 : 1; }

void THTMLPicture::FramePrev() { m_frame = m_frame > 1 ? m_frame - 1 : GetFrameCount(); }

bool THTMLPicture::Step() {
  if (GetFrameCount() < 2 || m_empty) return false;
  bool changed = false;
  if (m_nextFrameTime == -1) m_nextFrameTime = GetFrameTime(m_frame);
  if (m_tickCount * 10 >= m_nextFrameTime) {
    FrameNext();
    LoadPicture();
    m_nextFrameTime += GetFrameTime(m_frame);
    changed = true;
  }
  ++m_tickCount;
  return changed;
}

void THTMLPicture::Assign(const TObject* Source) {
  m_empty = true;
  m_image = QImage();
  m_hasImage = false;
  m_frameCount = m_nextFrameTime = m_tickCount = -1;
  SetFrame(1);
  if (!Source) {
    m_data.Clear();
    return;
  }
  const auto* other = dynamic_cast<const THTMLPicture*>(Source);
  if (!other || other == this) return;
  m_stretch = other->m_stretch;
  m_frame = other->m_frame;
  m_sourceID = other->m_sourceID;
  m_data.Clear();
  m_data.WriteBuffer(other->m_data.Memory(), other->m_data.Size());
  m_empty = false;
  LoadPicture();
  Changed();
}

void THTMLPicture::DownLoadProgress(unsigned dwSize, unsigned dwTotSize) {
  if (OnDownLoadProgress) OnDownLoadProgress(this, dwSize, dwTotSize);
}
void THTMLPicture::DownLoadCancel(bool& Cancel) {
  if (OnDownLoadCancel) OnDownLoadCancel(this, Cancel);
}
void THTMLPicture::DownLoadComplete() {
  if (OnDownLoadComplete) OnDownLoadComplete(this);
}
void THTMLPicture::DownLoadError(const std::string& err) {
  if (OnDownLoadError) OnDownLoadError(this, err);
}

// ------------------------------------------------- items, collection, container

TPictureItem::TPictureItem(TCollection* collection) : TCollectionItem(collection) {}

void TPictureItem::Assign(const TCollectionItem& Source) {
  const auto* item = dynamic_cast<const TPictureItem*>(&Source);
  if (!item) throw EInvalidCast("Invalid class typecast");
  if (item == this) return;
  m_name = item->m_name;
  m_tag = item->m_tag;
  m_picture.Assign(&item->m_picture);
}

TPictureItem* TPictureCollection::Add() { return new TPictureItem(this); }

TPictureItem* TPictureCollection::Insert(int Index) {
  auto* item = new TPictureItem(this);
  Move(item, Index);
  return item;
}

bool TPictureCollection::Animate() {
  bool changed = false;
  for (int i = 0; i < Count(); ++i) changed = Items(i)->Picture()->Step() || changed;
  return changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), m_own(std::make_unique<TPictureCollection>(this)), m_items(m_own.get()) {}

THTMLPicture* TPictureContainer::FindPicture(const std::string& Name) {
  if (!m_items) return nullptr;
  const std::string wanted = UpperAscii(Name);
  for (int i = 0; i < m_items->Count(); ++i)
    if (UpperAscii(m_items->Items(i)->Name()) == wanted) return m_items->Items(i)->Picture();
  return nullptr;
}

THTMLPicture* THTMLPictureCache::AddPicture() {
  m_pictures.push_back(new THTMLPicture());
  return m_pictures.back();
}

THTMLPicture* THTMLPictureCache::FindPicture(const std::string& URL) const {
  for (THTMLPicture* p : m_pictures)
    if (p && p->SourceID() == URL) return p;
  return nullptr;
}

THTMLPicture* THTMLPictureCache::GetPicture(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return m_pictures[static_cast<size_t>(Index)];
}

void THTMLPictureCache::SetPicture(int Index, THTMLPicture* Value) {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  m_pictures[static_cast<size_t>(Index)] = Value;
}

void THTMLPictureCache::ClearPictures() {
  for (THTMLPicture* p : m_pictures) delete p;
  m_pictures.clear();
}

bool THTMLPictureCache::Animate() {
  bool changed = false;
  for (THTMLPicture* p : m_pictures) changed = (p && p->Step()) || changed;
  return changed;
}

// ----------------------------------------------------------------- THTMLImage

THTMLImage::THTMLImage(TComponent* AOwner, QWidget* parent) : TGraphicControl(AOwner, parent) {
  m_picture.OnChange = [this](TObject*) { Invalidate(); };
  m_picture.OnDownLoadError = [this](TObject*, const std::string& err) {
    if (OnDownLoadError) OnDownLoadError(this, err);
  };
  m_picture.OnDownLoadComplete = [this](TObject*) {
    if (OnDownLoadComplete) OnDownLoadComplete(this);
  };
  m_picture.OnDownLoadCancel = [this](TObject*, bool& cancel) {
    if (OnDownLoadCancel) OnDownLoadCancel(this, cancel);
  };
  m_picture.OnDownLoadProgress = [this](TObject*, unsigned size, unsigned total) {
    if (OnDownLoadProgress) OnDownLoadProgress(this, size, total);
  };
  SetBounds(Left(), Top(), 100, 100);
}

void THTMLImage::SetHTMLPicture(const THTMLPicture* Value) {
  m_picture.Assign(Value);
  Invalidate();
}

void THTMLImage::SetPicturePosition(TPicturePosition Value) {
  if (Value == m_position) return;
  m_position = Value;
  Invalidate();
}

void THTMLImage::Loaded() {
  TGraphicControl::Loaded();
  m_picture.SetResolution(logicalDpiX(), logicalDpiY());
}

void THTMLImage::Paint() {
  TCanvas* c = Canvas();
  if (!c || m_picture.Empty()) return;
  const int W = Width(), H = Height(), w = m_picture.Width(), h = m_picture.Height();
  switch (m_position) {
    case bpTopLeft: c->Draw(0, 0, &m_picture); break;
    case bpTopRight: c->Draw(std::max(0, W - w), 0, &m_picture); break;
    case bpBottomLeft: c->Draw(0, std::max(0, H - h), &m_picture); break;
    case bpBottomRight: c->Draw(std::max(0, W - w), std::max(0, H - h), &m_picture); break;
    case bpCenter: c->Draw(std::max(0, W - w) / 2, std::max(0, H - h) / 2, &m_picture); break;
    case bpTiled:
      if (w <= 0 || h <= 0) break;  // nothing to tile
      for (int y = 0; y < H; y += h)
        for (int x = 0; x < W; x += w) c->Draw(x, y, &m_picture);
      break;
    case bpStretched: c->StretchDraw(TRect(0, 0, W, H), &m_picture); break;
  }
}
