/*
 * Loads picture bytes kept in m_data (GIF frames, SVG drawings and anything else a Qt image reader
 * decodes), draws them onto a canvas at the device's resolution, and groups pictures in a
 * collection, a URL cache and an image control. Each loader fills m_data, clears
 * m_frameStartsKnown and calls DecodeNewData, which runs LoadPicture. For a GIF, LoadPicture picks
 * frame m_frame from the offsets FrameStarts scans and joins a patched header to that frame's
 * bytes through SplicedBytes. A drawing goes through LoadVector into a TVectorSource. Draw then
 * uses m_image, the finer m_image2x or a vector rendering, and Step moves animations on by ticks.
 */
#include "pictures/PictureContainer.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#ifdef PARAM_HAVE_QTSVG
#include <QSvgRenderer>
#endif
#include <algorithm>
#include <cstring>
#include <thread>

using namespace paramcontrols;

namespace {

// Reads a little-endian 16-bit field, as GIF stores sizes, offsets and delays: the bytes 0x40 0x01
// give 320.
std::uint16_t LE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A graphic control extension (0x21 0xF9, block size 4) followed directly by
// an image descriptor (0x2C) starts a frame.
bool FrameStartsAt(const std::uint8_t* d, size_t n, size_t p) {
  // The caller keeps p below n, and p + 9 < n makes bytes p+1 to p+8 readable. The extension is
  // eight bytes long (introducer, label, size, four data bytes, terminator), so the descriptor's
  // 0x2C sits at p+8.
  return d[p] == 0x21 && p + 9 < n && d[p + 1] == 0xF9 && d[p + 2] == 4 && d[p + 8] == 0x2C;
}

std::string UpperAscii(const std::string& s) { return UpperCase(s); }

// Reads a few bytes of its own followed by a stretch of memory it does not
// own, so that a frame is decoded without copying the rest of the file.
class SplicedBytes : public QIODevice {
 public:
  // The head is owned here; the tail points into the picture's kept bytes, which must outlive this
  // device.
  SplicedBytes(QByteArray head, const std::uint8_t* tail, qint64 tailSize)
      : m_head(std::move(head)), m_tail(reinterpret_cast<const char*>(tail)), m_tailSize(tailSize) {}
  // Not sequential, so the reader may seek back, for instance after canRead has peeked at the
  // header.
  bool isSequential() const override { return false; }
  qint64 size() const override { return m_head.size() + m_tailSize; }

 protected:
  // Each pass of the loop copies from one side of the seam. With an 800-byte head, a read at 790
  // of 30 bytes takes 10 from the head, then 20 from the tail's start.
  qint64 readData(char* data, qint64 maxSize) override {
    // Opened unbuffered: pos() is where this read starts.
    qint64 at = pos(), done = 0;
    while (done < maxSize && at < size()) {
      const bool inHead = at < m_head.size();
      const char* from = inHead ? m_head.constData() + at : m_tail + (at - m_head.size());
      const qint64 count = std::min(maxSize - done, inHead ? m_head.size() - at : size() - at);
      std::memcpy(data + done, from, static_cast<size_t>(count));
      done += count;
      at += count;
    }
    return done;
  }
  // Writes are refused: the device is only ever opened for reading.
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray m_head;
  const char* m_tail;
  qint64 m_tailSize;
};

// rfind at position 0 only tests the prefix, so the search never runs past the start.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Renderings of a drawing larger than this many device pixels are not kept:
// they are drawn straight onto the painter (or scaled from the default size).
constexpr qint64 kMaxKeptRendering = 2048 * 2048;
// A drawing's default size is rendered once when loaded: no larger than the
// image readers' own allocation limit (256 MB).
constexpr qint64 kMaxVectorPixels = 64 * 1024 * 1024;

}  // namespace

// An SVG drawing: its bytes, the renderer and the renderings of the last few
// device sizes it was drawn at, the most recent first.
struct THTMLPicture::TVectorSource {
  // An owned copy of the drawing's bytes; the renderer is built from them.
  QByteArray bytes;
#ifdef PARAM_HAVE_QTSVG
  std::unique_ptr<QSvgRenderer> renderer;
#endif
  std::vector<QImage> renderings;

  // With QtSvg the whole drawing is painted onto a transparent image of exactly that size.
  // Otherwise an image plugin decodes it scaled. A size that cannot be allocated gives a null
  // image, which callers treat as failure.
  QImage Render(QSize size) const {
#ifdef PARAM_HAVE_QTSVG
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter);
    return image;
#else
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    reader.setScaledSize(size);
    return reader.read();
#endif
  }

  // The list of renderings is kept most recent first, with at most four. From [A,B,C,D], asking
  // for C gives [C,A,B,D]; asking for a new E drops D and gives [E,C,A,B]. The returned reference
  // is good only until the next call.
  const QImage& Rendering(QSize size) {
    auto it = std::find_if(renderings.begin(), renderings.end(), [&](const QImage& i) { return i.size() == size; });
    if (it == renderings.end()) {
      if (renderings.size() >= 4) renderings.pop_back();
      renderings.insert(renderings.begin(), Render(size));
    } else {
      std::rotate(renderings.begin(), it, it + 1);
    }
    return renderings.front();
  }
};

TDownLoadThread::TDownLoadThread(THTMLPicture* picture) {
  (void)picture;
  std::thread([] {}).detach();
}

// --------------------------------------------------------------- THTMLPicture

THTMLPicture::THTMLPicture() = default;
THTMLPicture::~THTMLPicture() = default;

// Notifies the owner, for example THTMLImage, which repaints.
void THTMLPicture::Changed() {
  if (OnChange) OnChange(this);
}

// The frame offsets and animation size are reset first, so a still picture reports none.
void THTMLPicture::LoadPicture() {
  FrameLeft = FrameTop = 0;
  AnimationWidth = AnimationHeight = 0;
  const std::uint8_t* d = m_data.Memory();
  const size_t n = static_cast<size_t>(m_data.Size());
  // What the decoder reads: a few patched bytes of our own, then the kept
  // bytes from tailFrom to tailTo (the whole file unless a frame is picked).
  QByteArray head;
  size_t tailFrom = 0, tailTo = n;
  bool frameAlone = false;
  // m_frame counts from 1; a GIF whose scan found no frame is decoded whole.
  if (IsGIFFile() && GetFrameCount() > 0) {
    if (n >= 10) {
      AnimationWidth = LE16(d + 6);
      AnimationHeight = LE16(d + 8);
    }
    const std::vector<size_t>& starts = FrameStarts();
    // Everything before the first frame: header, screen descriptor, global colours, extensions.
    const size_t headerEnd = starts.empty() ? n : starts.front();
    if (m_frame >= 1 && static_cast<size_t>(m_frame) > starts.size()) {
      tailTo = headerEnd;  // no such frame: the header part alone
    } else if (m_frame >= 1) {
      // p is where the chosen frame's control extension starts.
      const size_t p = starts[static_cast<size_t>(m_frame) - 1];
      // The descriptor's eight bytes are read only where the file has them.
      const bool described = p + 17 <= n;
      if (described) {
        FrameLeft = LE16(d + p + 9);
        FrameTop = LE16(d + p + 11);
        FrameWidth = LE16(d + p + 13);
        FrameHeight = LE16(d + p + 15);
      }
      // The header is copied, so patching it never touches the kept bytes.
      head = QByteArray(reinterpret_cast<const char*>(d), static_cast<qsizetype>(headerEnd));
      tailFrom = p;
      // headerEnd >= 10 makes the screen size at bytes 6 to 9 part of the head.
      if (described && headerEnd >= 10 && FrameWidth > 0 && FrameHeight > 0) {
        // The frame on a screen of its own size at the origin: the decoder
        // then paints only the frame, whatever the size of the animation.
        auto put16 = [&](qsizetype at, int v) {
          head[at] = static_cast<char>(v & 0xFF);
          head[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        };
        put16(6, FrameWidth);
        put16(8, FrameHeight);
        // The 17 bytes are the control extension (8), the 0x2C and the descriptor's position and
        // size; headerEnd+9 and +11 are the frame's left and top inside this copy. A 40x30 frame
        // at (100,50) becomes a 40x30 screen with the frame at (0,0), while FrameLeft and FrameTop
        // keep 100 and 50.
        head.append(reinterpret_cast<const char*>(d + p), 17);
        put16(static_cast<qsizetype>(headerEnd) + 9, 0);
        put16(static_cast<qsizetype>(headerEnd) + 11, 0);
        // The tail resumes at the descriptor's flags byte, so the decoder reads one continuous
        // stream.
        tailFrom = p + 17;
        frameAlone = true;
      }
    }
  }
  // Cleared before decoding, so a throw below leaves no stale picture behind.
  m_image = QImage();
  m_image2x = QImage();
  m_vector.reset();
  m_hasImage = false;
  if (head.isEmpty() && tailTo == tailFrom) throw Exception("Empty image stream created");
  // Only whole files that are not GIF are tried as drawings; LoadVector returns false for anything
  // else, which then falls through to the image reader.
  if (head.isEmpty() && !IsGIFFile() && LoadVector()) return;
  SplicedBytes bytes(head, d + tailFrom, static_cast<qint64>(tailTo - tailFrom));
  if (!bytes.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw Exception("Could not create image stream");
  QImageReader reader(&bytes);
  if (!reader.canRead()) throw Exception("Could not load image. Invalid format");
  QImage image = reader.read();
  if (image.isNull()) throw Exception("Could not load image");
  // With an animation 100 wide and a frame 40 wide at left 80, visibleW is clamp(20, 0, 40) = 20,
  // so 20 columns are kept. A frame starting at 100 or beyond yields a null image.
  if (frameAlone && AnimationWidth > 0 && AnimationHeight > 0) {
    // Only the part of the frame that lies on the animation's screen shows.
    const int visibleW = std::clamp(AnimationWidth - FrameLeft, 0, image.width());
    const int visibleH = std::clamp(AnimationHeight - FrameTop, 0, image.height());
    if (visibleW != image.width() || visibleH != image.height())
      image = visibleW > 0 && visibleH > 0 ? image.copy(0, 0, visibleW, visibleH) : QImage();
  }
  m_image = image;
  m_hasImage = true;
}

// fromRawData wraps m_data without copying; the probe buffer only reads the format from the start
// of the bytes.
bool THTMLPicture::LoadVector() {
  const QByteArray raw =
      QByteArray::fromRawData(reinterpret_cast<const char*>(m_data.Memory()), static_cast<qsizetype>(m_data.Size()));
  QByteArray peek = raw;
  QBuffer probe(&peek);
  if (!probe.open(QIODevice::ReadOnly)) return false;
  const QByteArray format = QImageReader(&probe).format();
  bool svg = format == "svg" || format == "svgz";
#ifdef PARAM_HAVE_QTSVG
  // Without the SVG image plugin no reader names the format: an <svg> element
  // near the start still makes a drawing.
  if (format.isEmpty()) svg = raw.left(4096).contains("<svg");
#endif
  if (!svg) return false;
  auto vector = std::make_unique<TVectorSource>();
  vector->bytes = QByteArray(raw.constData(), raw.size());  // the picture's bytes may be replaced later
  QSize size;
#ifdef PARAM_HAVE_QTSVG
  vector->renderer = std::make_unique<QSvgRenderer>(vector->bytes);
  if (!vector->renderer->isValid()) throw Exception("Could not load image. Invalid SVG drawing");
  size = vector->renderer->defaultSize();
#else
  QBuffer buffer(&vector->bytes);
  buffer.open(QIODevice::ReadOnly);
  size = QImageReader(&buffer).size();
#endif
  // A drawing that reports no default size is refused.
  if (size.isEmpty()) throw Exception("Could not load image. The drawing has no size");
  // 8192 by 8192 is exactly 67,108,864 pixels and passes; 8193 by 8192 is refused.
  if (qint64(size.width()) * size.height() > kMaxVectorPixels)
    throw Exception("Could not load image. The drawing is too large");
  // The default-size rendering is m_image: Width and Height measure it, and DrawVector uses it
  // when the device size matches.
  QImage image = vector->Render(size);
  if (image.isNull()) throw Exception("Could not load image");
  m_image = image;
  m_vector = std::move(vector);
  m_hasImage = true;
  return true;
}

// Returns false when the caller should scale m_image instead. The device size is the target times
// the painter's ratio: a 100x50 target at ratio 2 needs 200x100 pixels.
bool THTMLPicture::DrawVector(QPainter* painter, const QRectF& target) {
  const QSizeF ratio = PainterPixelRatio(painter);
  const QSize device(qRound(target.width() * ratio.width()), qRound(target.height() * ratio.height()));
  // An empty target draws nothing and counts as done.
  if (device.isEmpty()) return true;
  if (device == m_image.size()) {
    painter->drawImage(target, m_image);
    return true;
  }
  if (qint64(device.width()) * device.height() > kMaxKeptRendering) {
#ifdef PARAM_HAVE_QTSVG
    m_vector->renderer->render(painter, target);
    return true;
#else
    return false;
#endif
  }
  const QImage& image = m_vector->Rendering(device);
  if (image.isNull()) return false;
  painter->drawImage(target, image);
  return true;
}

// Scales the image's Himetric measure to m_resX dots per inch, 2540 being hundredths of a
// millimetre per inch; 0 without an image.
int THTMLPicture::Width() const { return m_hasImage ? MulDiv(Himetric(m_image.width()), m_resX, 2540) : 0; }
int THTMLPicture::Height() const { return m_hasImage ? MulDiv(Himetric(m_image.height()), m_resY, 2540) : 0; }

// Stretched pictures fill the rectangle; the others keep their natural size at the canvas's
// resolution, placed at its top left.
void THTMLPicture::Draw(TCanvas* canvas, const TRect& rect) {
  if (m_empty || !m_hasImage || !canvas) return;
  QPainter* p = canvas->Painter();
  // The painter's own ratio: a widget rendered into a finer image paints on
  // a device (the widget) that reports 1x.
  const QSizeF ratio = PainterPixelRatio(p);
  // The finer copy is used only when one exists and the painter reports a ratio above 1.
  const bool fine = !m_image2x.isNull() && (ratio.width() > 1.0 || ratio.height() > 1.0);
  if (m_stretch) {
    const QRect target(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (m_vector && DrawVector(p, target)) return;
    p->drawImage(target, fine ? m_image2x : m_image);
    return;
  }
  // The natural size is measured at the canvas's own dots per inch, which may differ from the
  // resolution Width uses.
  const int w = MulDiv(Himetric(m_image.width()), GetDeviceCaps(canvas, LOGPIXELSX), 2540);
  const int h = MulDiv(Himetric(m_image.height()), GetDeviceCaps(canvas, LOGPIXELSY), 2540);
  if (m_vector && DrawVector(p, QRect(rect.Left, rect.Top, w, h))) return;
  // Falls back from the finer copy to a plain pixel copy when sizes agree, and to a scaled draw
  // otherwise.
  if (fine)
    p->drawImage(QRect(rect.Left, rect.Top, w, h), m_image2x);  // the same place, finer pixels
  else if (w == m_image.width() && h == m_image.height())
    p->drawImage(rect.Left, rect.Top, m_image);
  else
    p->drawImage(QRect(rect.Left, rect.Top, w, h), m_image);
}

void THTMLPicture::DecodeNewData() {
  m_frameStartsKnown = false;
  m_empty = false;
  try {
    LoadPicture();
  } catch (...) {
    // Nothing half-loaded: bytes that do not decode make no picture.
    m_empty = true;
    // Rethrown: LoadFromFile swallows the error, while the stream loaders pass it on to their
    // callers.
    throw;
  }
}

// Any failure here, from opening the file to decoding it, leaves the picture empty and sends no
// change notice.
void THTMLPicture::LoadFromFile(const std::string& FileName) {
  try {
    TFileStream f(FileName, fmOpenRead);
    m_frameStartsKnown = false;
    m_data.LoadFromStream(f);
    DecodeNewData();
    // A finer copy beside a still picture, used where the screen is finer.
    const size_t dot = FileName.find_last_of('.');
    const size_t slash = FileName.find_last_of("/\\");
    // (A drawing is drawn at any resolution as it is.)
    if (m_hasImage && !m_vector && GetFrameCount() <= 1 && dot != std::string::npos &&
        (slash == std::string::npos || dot > slash)) {
      QImage fine(QString::fromStdString(FileName.substr(0, dot) + "@2x" + FileName.substr(dot)));
      if (fine.size() == m_image.size() * 2) m_image2x = fine;
    }
    Changed();
  } catch (...) {
    m_empty = true;
  }
}

// Unlike LoadFromFile, decoding errors reach the caller, and Changed runs only after a successful
// decode.
void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  m_frameStartsKnown = false;
  m_data.LoadFromStream(*Stream);
  DecodeNewData();
  Changed();
}

void THTMLPicture::SaveToStream(TStream* Stream) const {
  if (Stream) m_data.SaveToStream(*Stream);
}

// As LoadFromStream, but with no change notice.
void THTMLPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  m_frameStartsKnown = false;
  m_data.LoadFromStream(*Stream);
  DecodeNewData();
}

namespace {
// Resources of this library are the files of the folder ":/paramcontrols";
// names are looked up as given and upper-cased. A name is matched against the
// folder's entries, never joined into a path: "..", "/" or "./" reach nothing.
QByteArray ResourceBytes(HINSTANCE instance, const std::string& name, bool& found) {
  found = false;
  // Only this library's own instance has resources; any other gives nothing found.
  if (instance != HInstance) return {};
  const QDir folder(QStringLiteral(":/paramcontrols"));
  const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
  // The name as given is tried first, then upper-cased; the first entry that exists and opens
  // wins.
  for (const std::string& n : {name, UpperAscii(name)}) {
    const QString entry = QString::fromStdString(n);
    if (!entries.contains(entry, Qt::CaseSensitive)) continue;
    QFile f(folder.filePath(entry));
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
  // A missing name is ignored here, while LoadFromResourceID throws for a missing number.
  if (!found) return;
  TMemoryStream s;
  s.WriteBuffer(bytes.constData(), bytes.size());
  LoadFromStream(&s);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  bool found = false;
  // Numbers are looked up as "#" and the digits: 12 is the entry "#12".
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

// The "GIF8" signature decides, and a file needs at least five bytes.
bool THTMLPicture::IsGIFFile() const {
  const std::uint8_t* d = m_data.Memory();
  return m_data.Size() >= 5 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8';
}

// Every byte offset is tested once, and the list is cached until a loader clears
// m_frameStartsKnown.
const std::vector<size_t>& THTMLPicture::FrameStarts() const {
  if (!m_frameStartsKnown) {
    m_frameStarts.clear();
    if (IsGIFFile()) {
      const std::uint8_t* d = m_data.Memory();
      const size_t n = static_cast<size_t>(m_data.Size());
      for (size_t p = 0; p < n; ++p)
        if (FrameStartsAt(d, n, p)) m_frameStarts.push_back(p);
    }
    m_frameStartsKnown = true;
  }
  return m_frameStarts;
}

// m_frameCount caches the count, -1 meaning not yet known; pictures that are not GIF report -1.
int THTMLPicture::GetFrameCount() {
  if (m_frameCount != -1) return m_frameCount;
  if (!IsGIFFile()) return -1;
  m_frameCount = static_cast<int>(FrameStarts().size());
  return m_frameCount;
}

// n counts from 1; the delay is the 16-bit field at p+4 of the control extension, which Step
// compares with ten times its tick count.
int THTMLPicture::GetFrameTime(int n) const {
  if (!IsGIFFile()) return -1;
  const std::vector<size_t>& starts = FrameStarts();
  if (n < 1 || static_cast<size_t>(n) > starts.size()) return -1;
  return LE16(m_data.Memory() + starts[static_cast<size_t>(n) - 1] + 4);
}

// The animation's screen width from the GIF header when one was read, otherwise the picture's own
// width.
int THTMLPicture::GetMaxWidth() const {
  if (!m_hasImage) return 0;
  return AnimationWidth ? AnimationWidth : Width();
}

int THTMLPicture::GetMaxHeight() const {
  if (!m_hasImage) return 0;
  return AnimationHeight ? AnimationHeight : Height();
}

// Reloads at once and tells OnFrameChange; a number beyond the count decodes the header alone in
// LoadPicture.
void THTMLPicture::SetFrame(int Value) {
  m_frame = Value;
  if (m_data.Size() > 0) {
    LoadPicture();
    if (OnFrameChange) OnFrameChange(this);
  }
}

// Wraps around: with three frames, 3 goes to 1, and FramePrev takes 1 to 3.
void THTMLPicture::FrameNext() { m_frame = m_frame < GetFrameCount() ? m_frame + 1 : 1; }

void THTMLPicture::FramePrev() { m_frame = m_frame > 1 ? m_frame - 1 : GetFrameCount(); }

// The deadline adds up each frame's delay, so ticks are measured from the start. With a first
// delay of 20 and ticks from 0, ticks 0 and 1 fail, tick 2 gives 20 >= 20, the next frame loads
// and the deadline grows by that frame's delay. Returns true only when the frame changed.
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
  const auto* other = dynamic_cast<const THTMLPicture*>(Source);
  // Taken before the reset below, so that a picture given itself keeps its frame.
  const int frame = other ? other->m_frame : 1;
  // The reset runs for every source: a null one empties the picture, and one of another type
  // leaves it reset and empty.
  m_empty = true;
  m_image = QImage();
  m_hasImage = false;
  m_frameCount = m_nextFrameTime = m_tickCount = -1;
  SetFrame(1);
  if (!Source) {
    m_frameStartsKnown = false;
    m_data.Clear();
    m_vector.reset();
    return;
  }
  if (!other) return;
  // Set directly, with no reload; DecodeNewData below decodes that frame.
  m_frame = frame;
  // A picture given itself keeps its bytes and decodes them again.
  if (other != this) {
    m_stretch = other->m_stretch;
    m_sourceID = other->m_sourceID;
    m_frameStartsKnown = false;
    m_data.Clear();
    m_data.WriteBuffer(other->m_data.Memory(), other->m_data.Size());
  }
  DecodeNewData();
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

// Items of another type throw; assigning an item to itself does nothing.
void TPictureItem::Assign(const TCollectionItem& Source) {
  const auto* item = dynamic_cast<const TPictureItem*>(&Source);
  if (!item) throw EInvalidCast("Invalid class typecast");
  if (item == this) return;
  m_name = item->m_name;
  m_tag = item->m_tag;
  m_picture.Assign(&item->m_picture);
}

TPictureItem* TPictureCollection::Add() { return new TPictureItem(this); }

// The item is created at the end, then moved to Index.
TPictureItem* TPictureCollection::Insert(int Index) {
  auto* item = new TPictureItem(this);
  Move(item, Index);
  return item;
}

bool TPictureCollection::Animate() {
  bool changed = false;
  // Step is called before the ||, so every item advances even after one has changed.
  for (int i = 0; i < Count(); ++i) changed = Items(i)->Picture()->Step() || changed;
  return changed;
}

// m_items starts out pointing at the owned collection; FindPicture still guards a null m_items.
TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), m_own(std::make_unique<TPictureCollection>(this)), m_items(m_own.get()) {}

// Names are compared upper-cased and the first match wins.
THTMLPicture* TPictureContainer::FindPicture(const std::string& Name) {
  if (!m_items) return nullptr;
  const std::string wanted = UpperAscii(Name);
  for (int i = 0; i < m_items->Count(); ++i)
    if (UpperAscii(m_items->Items(i)->Name()) == wanted) return m_items->Items(i)->Picture();
  return nullptr;
}

// The cache keeps what it creates here and deletes every stored picture in ClearPictures.
THTMLPicture* THTMLPictureCache::AddPicture() {
  m_pictures.push_back(new THTMLPicture());
  return m_pictures.back();
}

// SourceID must match URL exactly, case included; the first match wins.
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
  // Value is stored as given.
  m_pictures[static_cast<size_t>(Index)] = Value;
}

void THTMLPictureCache::ClearPictures() {
  for (THTMLPicture* p : m_pictures) delete p;
  m_pictures.clear();
}

bool THTMLPictureCache::Animate() {
  bool changed = false;
  // Null entries are skipped, and each picture still steps, since Step comes before the ||.
  for (THTMLPicture* p : m_pictures) changed = (p && p->Step()) || changed;
  return changed;
}

// ----------------------------------------------------------------- THTMLImage

THTMLImage::THTMLImage(TComponent* AOwner, QWidget* parent) : TGraphicControl(AOwner, parent) {
  // Each event of the picture is passed on with the control as sender.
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
  // Keeps the position and gives a default 100 by 100 size.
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
  // The picture's resolution follows the widget's logical dots per inch, so Width and Height match
  // the screen.
  m_picture.SetResolution(logicalDpiX(), logicalDpiY());
}

void THTMLImage::Paint() {
  TCanvas* c = Canvas();
  if (!c || m_picture.Empty()) return;
  // Offsets are clamped at 0, so a picture larger than the control stays at its left or top edge:
  // in a control 100 wide, a picture 40 wide sits at 60 when top right and at 30 when centred.
  const int W = Width(), H = Height(), w = m_picture.Width(), h = m_picture.Height();
  switch (m_position) {
    case bpTopLeft: c->Draw(0, 0, &m_picture); break;
    case bpTopRight: c->Draw(std::max(0, W - w), 0, &m_picture); break;
    case bpBottomLeft: c->Draw(0, std::max(0, H - h), &m_picture); break;
    case bpBottomRight: c->Draw(std::max(0, W - w), std::max(0, H - h), &m_picture); break;
    case bpCenter: c->Draw(std::max(0, W - w) / 2, std::max(0, H - h) / 2, &m_picture); break;
    case bpTiled:
      // Tiling steps by w and h, so a zero size would never advance the loops.
      if (w <= 0 || h <= 0) break;  // nothing to tile
      for (int y = 0; y < H; y += h)
        for (int x = 0; x < W; x += w) c->Draw(x, y, &m_picture);
      break;
    case bpStretched: c->StretchDraw(TRect(0, 0, W, H), &m_picture); break;
  }
}
