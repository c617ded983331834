/// @file
/// Pictures: THTMLPicture keeps an image file's bytes as loaded and decodes the
/// selected frame (animated GIFs step through their frames); an SVG drawing is
/// drawn from its vectors at the pixels of the target; named pictures
/// live in a TPictureContainer, URL pictures in a THTMLPictureCache, and
/// THTMLImage shows one picture in a window.
#pragma once

#include "paramcontrols_export.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Components.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

/// A remote picture's download progresses: the bytes received so far and in total.
using TDownloadProgressEvent = std::function<void(TObject* Sender, unsigned dwSize, unsigned dwTotSize)>;
/// Asked during a download; a handler that sets Cancel stops it.
using TDownloadCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
/// A download has ended.
using TDownloadCompleteEvent = std::function<void(TObject* Sender)>;
/// A download failed; err says why.
using TDownloadErrorEvent = std::function<void(TObject* Sender, const std::string& err)>;

class THTMLPicture;

/// Started for a remote picture; fetching is not part of the library, so it
/// does nothing and ends at once.
class PARAMCONTROLS_EXPORT TDownLoadThread {
 public:
  /// Starts, and at once ends, the download of picture's pending address.
  explicit TDownLoadThread(THTMLPicture* picture);
};

/// A picture of the markup: an image file's bytes as loaded, with the selected frame decoded.
class PARAMCONTROLS_EXPORT THTMLPicture : public TGraphic {
 public:
  /// An empty picture.
  THTMLPicture();
  ~THTMLPicture() override;

  /// Copies another picture's bytes, frame and source (the picture itself
  /// included: it keeps them); nullptr empties it. Other objects are ignored.
  void Assign(const TObject* Source);
  /// Decodes the selected frame from the kept bytes; raises Exception on bad data.
  /// Of an animation only that frame is decoded, at its own size.
  void LoadPicture();

  /// Draws the selected frame at rect's top-left at the canvas's resolution, or into rect when Stretch().
  void Draw(TCanvas* canvas, const TRect& rect) override;
  /// True while no picture has been decoded.
  bool Empty() const override { return m_empty; }
  /// The width in pixels at the picture's resolution; 0 when empty.
  int Width() const override;
  /// The height in pixels at the picture's resolution; 0 when empty.
  int Height() const override;
  /// Ignored: the size comes from the picture.
  void SetWidth(int) {}
  /// Ignored: the size comes from the picture.
  void SetHeight(int) {}

  /// Loads an image file (and a twice as fine "name@2x" copy of a still one); errors leave the picture empty.
  void LoadFromFile(const std::string& FileName);
  /// Loads the whole stream from its start; errors propagate and leave the picture
  /// empty (the bytes are kept as loaded).
  void LoadFromStream(TStream* Stream);
  /// Writes the kept bytes, as loaded.
  void SaveToStream(TStream* Stream) const;
  /// Loads the kept bytes of a stored form from Stream, without the change notification.
  void ReadData(TStream* Stream);
  /// Writes the kept bytes for a stored form (as SaveToStream).
  void WriteData(TStream* Stream) const { SaveToStream(Stream); }
  /// Loads a resource compiled into a module (HInstance: this library); a name is one
  /// entry of the library's resource folder, never a path. A missing name is
  /// skipped, a missing number raises EResNotFound.
  void LoadFromResourceName(paramcontrols::HINSTANCE Instance, const std::string& ResName);
  /// Loads the resource numbered ResID (the entry "#ResID"); EResNotFound when there is none.
  void LoadFromResourceID(paramcontrols::HINSTANCE Instance, int ResID);
  /// Loads `RES://name` and `FILE://path`; other addresses are recorded only (see Asynchronous).
  void LoadFromURL(const std::string& url);

  /// True when the kept bytes are a GIF file.
  bool IsGIFFile() const;
  /// An SVG drawing: its size is its default size in 96-dpi pixels, and it is
  /// drawn for the device's pixels (twice as many on a 2x screen), not scaled
  /// up from that size.
  bool IsVector() const { return m_vector != nullptr; }
  /// The number of frames of a GIF; -1 for any other picture.
  int GetFrameCount();
  /// The delay of frame n (from 1) in hundredths of a second; -1 when there is no such frame.
  int GetFrameTime(int n) const;
  /// The width of the whole animation (of a still picture: Width()); 0 when empty.
  int GetMaxWidth() const;
  /// The height of the whole animation (of a still picture: Height()); 0 when empty.
  int GetMaxHeight() const;
  /// The selected frame, counted from 1.
  int Frame() const { return m_frame; }
  /// Selects frame Value and decodes it; raises OnFrameChange.
  void SetFrame(int Value);
  /// Selects the next frame, the first after the last; LoadPicture decodes it.
  void FrameNext();
  /// Selects the previous frame, the last before the first; LoadPicture decodes it.
  void FramePrev();
  /// One animation tick (of 100 ms); true when the frame changed.
  bool Step();
  /// Whether Draw stretches the picture over the whole rectangle.
  bool Stretch() const { return m_stretch; }
  /// Switches stretching on or off.
  void SetStretch(bool v) { m_stretch = v; }
  /// Same as Stretch().
  bool GetStretched() const { return m_stretch; }
  /// Same as SetStretch().
  void SetStretched(bool v) { m_stretch = v; }

  /// The address LoadFromURL loaded or recorded; how a THTMLPictureCache finds the picture.
  const std::string& SourceID() const { return m_sourceID; }
  /// The remote address waiting for its download.
  const std::string& PendingURL() const { return m_pendingURL; }
  /// True once a download has been started.
  bool DownloadBusy() const { return m_downloadBusy; }
  /// The kept bytes of the image file, as loaded.
  const TMemoryStream& Data() const { return m_data; }
  /// The decoded picture of the selected frame (of a drawing: at its default size).
  const QImage& Image() const { return m_image; }
  /// The horizontal resolution (dots per inch) Width() is given at; 96 by default.
  int ResolutionX() const { return m_resX; }
  /// The vertical resolution (dots per inch) Height() is given at; 96 by default.
  int ResolutionY() const { return m_resY; }
  /// Sets the resolutions Width() and Height() are given at.
  void SetResolution(int x, int y) { m_resX = x; m_resY = y; }

  /// Raises OnDownLoadProgress.
  void DownLoadProgress(unsigned dwSize, unsigned dwTotSize);
  /// Raises OnDownLoadCancel.
  void DownLoadCancel(bool& Cancel);
  /// Raises OnDownLoadComplete.
  void DownLoadComplete();
  /// Raises OnDownLoadError.
  void DownLoadError(const std::string& err);

  /// Remote addresses start a (no-op) download when true; when false they are only recorded.
  bool Asynchronous = true;
  ///@{
  /// The selected frame's place and size inside the animation.
  std::uint16_t FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;
  ///@}
  ///@{
  /// The size of the whole animation; 0 for a picture that is not a GIF.
  std::uint16_t AnimationWidth = 0, AnimationHeight = 0;
  ///@}

  /// Raised when SetFrame has selected and decoded a frame.
  TNotifyEvent OnFrameChange;
  /// Raised as the download of a remote picture progresses.
  TDownloadProgressEvent OnDownLoadProgress;
  /// Raised during a download; a handler that sets Cancel stops it.
  TDownloadCancelEvent OnDownLoadCancel;
  /// Raised when a download has ended.
  TDownloadCompleteEvent OnDownLoadComplete;
  /// Raised when a download fails.
  TDownloadErrorEvent OnDownLoadError;

 private:
  void Changed();
  // The kept bytes were replaced: decodes them, and leaves the picture empty
  // when they do not decode.
  void DecodeNewData();
  // Where each frame's graphic control extension starts in the kept bytes.
  const std::vector<size_t>& FrameStarts() const;
  int Himetric(int pixels) const { return paramcontrols::MulDiv(pixels, 2540, 96); }
  // Loads the kept bytes as a drawing when they are SVG; false otherwise.
  bool LoadVector();
  // Draws into a rectangle of logical pixels; false when the drawing could not be rendered.
  bool DrawVector(QPainter* painter, const QRectF& target);

  TMemoryStream m_data;
  bool m_empty = true;
  bool m_stretch = false;
  QImage m_image;
  bool m_hasImage = false;
  // A twice as fine copy of a still picture ("name@2x.png" beside
  // "name.png"), drawn in its place on high-resolution screens.
  QImage m_image2x;
  // The drawing of an SVG picture, with its renderings by device size.
  struct TVectorSource;
  std::unique_ptr<TVectorSource> m_vector;
  int m_resX = 96, m_resY = 96;
  std::string m_pendingURL, m_sourceID;
  bool m_downloadBusy = false;
  int m_frame = 1;
  int m_frameCount = -1;
  int m_nextFrameTime = -1;
  int m_tickCount = -1;
  // Found once per data, so that stepping an animation costs one frame's decoding.
  mutable std::vector<size_t> m_frameStarts;
  mutable bool m_frameStartsKnown = false;
};

class TPictureCollection;

/// A named picture of a TPictureContainer.
class PARAMCONTROLS_EXPORT TPictureItem : public TCollectionItem {
 public:
  /// A new item, added to collection.
  explicit TPictureItem(TCollection* collection);
  /// Copies the name, tag and picture of Source, which must be a TPictureItem (else EInvalidCast).
  void Assign(const TCollectionItem& Source) override;
  /// The item's picture.
  THTMLPicture* Picture() { return &m_picture; }
  /// Copies Value into the item's picture.
  void SetPicture(const THTMLPicture* Value) { m_picture.Assign(Value); }
  /// The name markup refers to the picture by (letter case ignored).
  const std::string& Name() const { return m_name; }
  /// Renames the item.
  void SetName(const std::string& v) { m_name = v; }
  /// A number for the application's own use.
  int Tag() const { return m_tag; }
  /// Sets the number Tag returns.
  void SetTag(int v) { m_tag = v; }

 private:
  THTMLPicture m_picture;
  std::string m_name;
  int m_tag = 0;
};

/// The items of a TPictureContainer.
class PARAMCONTROLS_EXPORT TPictureCollection : public TCollection {
 public:
  /// An empty collection owned by AOwner.
  explicit TPictureCollection(TComponent* AOwner) : m_owner(AOwner) {}
  /// Appends a new item and returns it.
  TPictureItem* Add();
  /// Inserts a new item at Index and returns it.
  TPictureItem* Insert(int Index);
  /// The item at Index.
  TPictureItem* Items(int Index) const { return static_cast<TPictureItem*>(Item(Index)); }
  /// Copies Value into the item at Index.
  void SetItem(int Index, const TPictureItem& Value) { Items(Index)->Assign(Value); }
  TObject* GetOwner() const override { return m_owner; }
  /// One tick for every picture; true when any changed its frame.
  bool Animate();

 private:
  TComponent* m_owner;
};

/// Named pictures for the markup's `<IMG>` tags, shared by the controls that show them.
class PARAMCONTROLS_EXPORT TPictureContainer : public TComponent {
 public:
  /// An empty container owned by AOwner.
  explicit TPictureContainer(TComponent* AOwner = nullptr);
  /// The named pictures.
  TPictureCollection* Items() const { return m_items; }
  /// Puts another collection in place of the own one (nullptr: the own one again); it is never freed here.
  void SetItems(TPictureCollection* Value) { m_items = Value ? Value : m_own.get(); }
  /// The first picture whose name matches without regard to case, or nullptr.
  virtual THTMLPicture* FindPicture(const std::string& Name);
  /// The container's version, "1.0.0.0".
  std::string Version() const { return "1.0.0.0"; }
  /// The version as a number, 0x01000000.
  int GetVersionNr() const { return 0x01000000; }
  /// Ignored: the version is read-only (the setter keeps stored forms loading).
  void SetVersion(const std::string&) {}

 private:
  std::unique_ptr<TPictureCollection> m_own;
  TPictureCollection* m_items;
};

/// Pictures loaded from URLs, owned by the cache and found by their address.
class PARAMCONTROLS_EXPORT THTMLPictureCache : public TObject {
 public:
  ~THTMLPictureCache() override { ClearPictures(); }
  /// Adds an empty picture, owned by the cache, and returns it.
  THTMLPicture* AddPicture();
  /// The first picture whose source is exactly URL (letter case counts), or nullptr.
  THTMLPicture* FindPicture(const std::string& URL) const;
  /// The number of pictures.
  int Count() const { return static_cast<int>(m_pictures.size()); }
  /// The picture at Index; EListError when Index is out of range.
  THTMLPicture* GetPicture(int Index) const;
  /// Replaces the entry; the old picture is not freed.
  void SetPicture(int Index, THTMLPicture* Value);
  /// Frees every picture and empties the cache.
  void ClearPictures();
  /// One animation tick for every picture; true when any changed its frame.
  bool Animate();

 private:
  std::vector<THTMLPicture*> m_pictures;
};

/// Where a THTMLImage draws its picture: in a corner, centred, tiled or stretched over the control.
enum TPicturePosition { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpCenter, bpTiled, bpStretched };

/// A control that shows one picture, placed by PicturePosition.
class PARAMCONTROLS_EXPORT THTMLImage : public TGraphicControl {
 public:
  /// A 100 x 100 image control owned by AOwner, a child of parent.
  explicit THTMLImage(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// The picture shown; a change of it repaints the control.
  THTMLPicture* HTMLPicture() { return &m_picture; }
  /// Copies Value into the picture shown and repaints.
  void SetHTMLPicture(const THTMLPicture* Value);
  /// Where the picture is drawn in the control (top-left by default).
  TPicturePosition PicturePosition() const { return m_position; }
  /// Moves the picture and repaints.
  void SetPicturePosition(TPicturePosition Value);

  /// Raised when the picture's download fails, with the image as Sender.
  TDownloadErrorEvent OnDownLoadError;
  /// Raised when the picture's download has ended, with the image as Sender.
  TDownloadCompleteEvent OnDownLoadComplete;
  /// Raised during the picture's download; setting Cancel stops it.
  TDownloadCancelEvent OnDownLoadCancel;
  /// Raised as the picture's download progresses, with the image as Sender.
  TDownloadProgressEvent OnDownLoadProgress;

 protected:
  void Loaded() override;
  void Paint() override;
  bool EraseBackground(TCanvas*) override { return true; }

 private:
  THTMLPicture m_picture;
  TPicturePosition m_position = bpTopLeft;
};
