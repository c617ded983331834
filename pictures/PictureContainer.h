// Pictures: THTMLPicture keeps an image file's bytes as loaded and decodes the
// selected frame (animated GIFs step through their frames); named pictures
// live in a TPictureContainer, URL pictures in a THTMLPictureCache, and
// THTMLImage shows one picture in a window.
#pragma once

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

using TDownloadProgressEvent = std::function<void(TObject* Sender, unsigned dwSize, unsigned dwTotSize)>;
using TDownloadCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
using TDownloadCompleteEvent = std::function<void(TObject* Sender)>;
using TDownloadErrorEvent = std::function<void(TObject* Sender, const std::string& err)>;

class THTMLPicture;

// Started for a remote picture; fetching is not part of the library, so it
// does nothing and ends at once.
class TDownLoadThread {
 public:
  explicit TDownLoadThread(THTMLPicture* picture);
};

class THTMLPicture : public TGraphic {
 public:
  THTMLPicture();
  ~THTMLPicture() override;

  // Copies another picture's bytes, frame and source (the picture itself
  // included: it keeps them); nullptr empties it. Other objects are ignored.
  void Assign(const TObject* Source);
  // Decodes the selected frame from the kept bytes; raises Exception on bad data.
  // Of an animation only that frame is decoded, at its own size.
  void LoadPicture();

  void Draw(TCanvas* canvas, const TRect& rect) override;
  bool Empty() const override { return m_empty; }
  int Width() const override;
  int Height() const override;
  void SetWidth(int) {}
  void SetHeight(int) {}

  // Errors are swallowed: the picture stays empty.
  void LoadFromFile(const std::string& FileName);
  // The whole stream from its start; errors propagate and leave the picture
  // empty (the bytes are kept as loaded).
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream) const { SaveToStream(Stream); }
  // A resource compiled into a module (HInstance: this library); a name is one
  // entry of the library's resource folder, never a path. A missing name is
  // skipped, a missing number raises EResNotFound.
  void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName);
  void LoadFromResourceID(HINSTANCE Instance, int ResID);
  // "RES://name" and "FILE://path" load; other addresses are recorded only.
  void LoadFromURL(const std::string& url);

  bool IsGIFFile() const;
  int GetFrameCount();
  int GetFrameTime(int n) const;
  int GetMaxWidth() const;
  int GetMaxHeight() const;
  int Frame() const { return m_frame; }
  void SetFrame(int Value);
  void FrameNext();
  void FramePrev();
  // One animation tick (of 100 ms); true when the frame changed.
  bool Step();
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool v) { m_stretch = v; }
  bool GetStretched() const { return m_stretch; }
  void SetStretched(bool v) { m_stretch = v; }

  const std::string& SourceID() const { return m_sourceID; }
  const std::string& PendingURL() const { return m_pendingURL; }
  bool DownloadBusy() const { return m_downloadBusy; }
  const TMemoryStream& Data() const { return m_data; }
  // The decoded picture of the selected frame.
  const QImage& Image() const { return m_image; }
  int ResolutionX() const { return m_resX; }
  int ResolutionY() const { return m_resY; }
  void SetResolution(int x, int y) { m_resX = x; m_resY = y; }

  void DownLoadProgress(unsigned dwSize, unsigned dwTotSize);
  void DownLoadCancel(bool& Cancel);
  void DownLoadComplete();
  void DownLoadError(const std::string& err);

  // Remote addresses start a (no-op) download when true; when false they are only recorded.
  bool Asynchronous = true;
  // The selected frame's place and size inside the animation.
  std::uint16_t FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;
  std::uint16_t AnimationWidth = 0, AnimationHeight = 0;

  TNotifyEvent OnFrameChange;
  TDownloadProgressEvent OnDownLoadProgress;
  TDownloadCancelEvent OnDownLoadCancel;
  TDownloadCompleteEvent OnDownLoadComplete;
  TDownloadErrorEvent OnDownLoadError;

 private:
  void Changed();
  // The kept bytes were replaced: decodes them, and leaves the picture empty
  // when they do not decode.
  void DecodeNewData();
  // Where each frame's graphic control extension starts in the kept bytes.
  const std::vector<size_t>& FrameStarts() const;
  int Himetric(int pixels) const { return MulDiv(pixels, 2540, 96); }

  TMemoryStream m_data;
  bool m_empty = true;
  bool m_stretch = false;
  QImage m_image;
  bool m_hasImage = false;
  // A twice as fine copy of a still picture ("name@2x.png" beside
  // "name.png"), drawn in its place on high-resolution screens.
  QImage m_image2x;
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

class TPictureItem : public TCollectionItem {
 public:
  explicit TPictureItem(TCollection* collection);
  // Source must be a TPictureItem, else EInvalidCast.
  void Assign(const TCollectionItem& Source) override;
  THTMLPicture* Picture() { return &m_picture; }
  void SetPicture(const THTMLPicture* Value) { m_picture.Assign(Value); }
  const std::string& Name() const { return m_name; }
  void SetName(const std::string& v) { m_name = v; }
  int Tag() const { return m_tag; }
  void SetTag(int v) { m_tag = v; }

 private:
  THTMLPicture m_picture;
  std::string m_name;
  int m_tag = 0;
};

class TPictureCollection : public TCollection {
 public:
  explicit TPictureCollection(TComponent* AOwner) : m_owner(AOwner) {}
  TPictureItem* Add();
  TPictureItem* Insert(int Index);
  TPictureItem* Items(int Index) const { return static_cast<TPictureItem*>(Item(Index)); }
  void SetItem(int Index, const TPictureItem& Value) { Items(Index)->Assign(Value); }
  TObject* GetOwner() const override { return m_owner; }
  // One tick for every picture; true when any changed its frame.
  bool Animate();

 private:
  TComponent* m_owner;
};

class TPictureContainer : public TComponent {
 public:
  explicit TPictureContainer(TComponent* AOwner = nullptr);
  // The named pictures. SetItems puts another collection in place of the own
  // one (nullptr: the own one again); the container never frees it.
  TPictureCollection* Items() const { return m_items; }
  void SetItems(TPictureCollection* Value) { m_items = Value ? Value : m_own.get(); }
  // The first picture whose name matches without regard to case, or nullptr.
  virtual THTMLPicture* FindPicture(const std::string& Name);
  std::string Version() const { return "1.0.0.0"; }
  int GetVersionNr() const { return 0x01000000; }
  void SetVersion(const std::string&) {}

 private:
  std::unique_ptr<TPictureCollection> m_own;
  TPictureCollection* m_items;
};

// Pictures loaded from URLs, owned by the cache and found by their address.
class THTMLPictureCache : public TObject {
 public:
  ~THTMLPictureCache() override { ClearPictures(); }
  THTMLPicture* AddPicture();
  // The first picture whose source is exactly URL (letter case counts), or nullptr.
  THTMLPicture* FindPicture(const std::string& URL) const;
  int Count() const { return static_cast<int>(m_pictures.size()); }
  THTMLPicture* GetPicture(int Index) const;
  // Replaces the entry; the old picture is not freed.
  void SetPicture(int Index, THTMLPicture* Value);
  void ClearPictures();
  bool Animate();

 private:
  std::vector<THTMLPicture*> m_pictures;
};

enum TPicturePosition { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpCenter, bpTiled, bpStretched };

class THTMLImage : public TGraphicControl {
 public:
  explicit THTMLImage(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  THTMLPicture* HTMLPicture() { return &m_picture; }
  void SetHTMLPicture(const THTMLPicture* Value);
  TPicturePosition PicturePosition() const { return m_position; }
  void SetPicturePosition(TPicturePosition Value);

  TDownloadErrorEvent OnDownLoadError;
  TDownloadCompleteEvent OnDownLoadComplete;
  TDownloadCancelEvent OnDownLoadCancel;
  TDownloadProgressEvent OnDownLoadProgress;

 protected:
  void Loaded() override;
  void Paint() override;
  bool EraseBackground(TCanvas*) override { return true; }

 private:
  THTMLPicture m_picture;
  TPicturePosition m_position = bpTopLeft;
};
