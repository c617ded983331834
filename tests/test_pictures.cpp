#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "GifMaker.h"
#include "pictures/PictureContainer.h"
#include "platform/Shell.h"

using namespace paramcontrols;

namespace {

// Loads a picture from an in-memory copy of the bytes, so a test needs no file on disk.
void LoadBytes(THTMLPicture& p, const std::string& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  p.LoadFromStream(&s);
}

// A 20 x 16 animation: frame 1 covers it all with delay 10, frame 2 is 5 x 6 at (3,4) with delay
// 20, and frame 3 is 4 x 4 at (10,2) with delay 30.
std::string ThreeFrames() {
  return MakeGif(20, 16, {{0, 0, 20, 16, 10, 1}, {3, 4, 5, 6, 20, 2}, {10, 2, 4, 4, 30, 3}});
}

// Draws markup with a picture cache and container, as a control's paint does.
DrawResult DrawWith(Surface& s, const std::string& markup, THTMLPictureCache* cache, TPictureContainer* container) {
  // Uses the whole surface as bounds. The DrawResult fields are passed as outputs, so the caller
  // reads the extent, hit anchor and control data from the returned value.
  DrawResult r;
  const TRect bounds(0, 0, s.Image().width(), s.Image().height());
  r.result = HTMLDrawEx(s.Canvas(), markup, bounds, nullptr, -1, -1, -1, -1, 1, false, false, false, false, true, true,
                        true, false, false, 1.0, clBlue, clNone, clNone, clGray, r.hitAnchor, r.plain, r.focused,
                        r.extentX, r.extentY, r.anchors, r.rectIndex, r.anchorRect, r.controlRect, r.controlId,
                        r.controlValue, r.controlType, cache, container, nullptr, 0);
  return r;
}

// Reuses the test temp directory, so the same name overwrites the earlier file. The QFile closes
// when it leaves scope, which puts the bytes on disk before the path is returned.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + name;
  QFile f(QString::fromStdString(path));
  f.open(QIODevice::WriteOnly);
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path;
}

}  // namespace

TEST(Picture, AnimatedGifSelectsAndOffsetsFrames) {
  THTMLPicture p;
  LoadBytes(p, ThreeFrames());
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(p.GetFrameCount(), 3);
  EXPECT_EQ(p.GetFrameTime(1), 10);
  EXPECT_EQ(p.GetFrameTime(3), 30);
  // Frame numbers start at 1, and a number past the last frame gives -1.
  EXPECT_EQ(p.GetFrameTime(4), -1);
  EXPECT_EQ(p.Width(), 20);
  EXPECT_EQ(p.GetMaxWidth(), 20);
  EXPECT_EQ(p.GetMaxHeight(), 16);
  int changes = 0;
  p.OnFrameChange = [&](TObject*) { ++changes; };
  // Selecting a frame fires OnFrameChange once. The picture then holds only that frame's 5 x 6
  // area, while FrameLeft and FrameTop keep its offset and GetMaxWidth keeps the animation's size.
  p.SetFrame(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p.FrameLeft, 3);
  EXPECT_EQ(p.FrameTop, 4);
  // The decoded picture is the frame's own area, in its colour.
  EXPECT_EQ(p.Width(), 5);
  EXPECT_EQ(p.Height(), 6);
  EXPECT_EQ(QColor(p.Image().pixel(2, 2)), QColor(0, 255, 0));
  EXPECT_EQ(p.GetMaxWidth(), 20) << "the animation's size";
  // Drawn by the engine at its offset inside the animation.
  THTMLPictureCache cache;
  THTMLPicture* cached = cache.AddPicture();
  cached->LoadFromURL("FILE://" + WriteTemp("anim.gif", ThreeFrames()));
  cached->SetFrame(2);
  Surface s(100, 40);
  TRect bounds(0, 0, 100, 40);
  DrawResult r;
  r.result = HTMLDrawEx(s.Canvas(), "<IMG src=\"" + cached->SourceID() + "\">", bounds, nullptr, -1, -1, -1, -1, 1,
                        false, false, false, false, true, true, true, false, false, 1.0, clBlue, clNone, clNone,
                        clGray, r.hitAnchor, r.plain, r.focused, r.extentX, r.extentY, r.anchors, r.rectIndex,
                        r.anchorRect, r.controlRect, r.controlId, r.controlValue, r.controlType, &cache, nullptr,
                        nullptr, 0);
  // The laid-out width is the animation's 20, not the frame's 5.
  EXPECT_EQ(r.extentX, 20);
  // Frame 2 is 5 x 6 at (3,4), so its green ink spans x 1+3 to 1+3+5 = 9 and y 4 to 4+6 = 10.
  EXPECT_EQ(InkBox(s.Image(), Near(0, 255, 0, 10)), TRect(1 + 3, 4, 1 + 8, 10));
  // The src equals the cached picture's SourceID, so the engine reuses that entry and does not add
  // a second one.
  EXPECT_EQ(cache.Count(), 1) << "the address was loaded once";
}

// A frame of an animation is drawn alone, at the animation's place plus the
// frame's offset; the picture holds that frame only (the part of it on the
// animation's screen).
TEST(Picture, AnimationFramesAreDrawnAloneAtTheirOffsets) {
  // Each row gives the frames of a 20 x 10 animation, the frame to select, and where its ink must
  // fall. A frame reaching past the screen is cut to it: 12 x 6 at (10,5) becomes 10 x 5, ending
  // at (20,10).
  struct Row {
    const char* name;
    std::vector<GifFrame> frames;  // of a 20 x 10 animation
    int frame;
    TRect inked;  // relative to the animation's top-left corner
  };
  const std::vector<Row> rows = {
      {"a frame inside the screen", {{0, 0, 20, 10, 10, 1}, {10, 5, 10, 5, 10, 2}}, 2, TRect(10, 5, 20, 10)},
      {"the first frame at an offset", {{10, 5, 10, 5, 10, 2}, {0, 0, 20, 10, 10, 1}}, 1, TRect(10, 5, 20, 10)},
      {"a frame reaching past the screen", {{0, 0, 20, 10, 10, 1}, {10, 5, 12, 6, 10, 2}}, 2, TRect(10, 5, 20, 10)},
      {"after a smaller first frame", {{0, 0, 4, 4, 10, 1}, {3, 2, 6, 3, 10, 2}}, 2, TRect(3, 2, 9, 5)},
      {"the last of three", {{0, 0, 20, 10, 10, 1}, {2, 2, 4, 4, 10, 3}, {15, 1, 3, 8, 10, 2}}, 3,
       TRect(15, 1, 18, 9)},
  };
  // One container item is reused by every row, and each LoadBytes replaces its bytes.
  TPictureContainer container;
  THTMLPicture* pic = container.Items()->Add()->Picture();
  container.Items()->Items(0)->SetName("anim");
  // Where the engine puts the animation's top-left corner: a frame covering all of it.
  Surface s(100, 40);
  // Draws a frame covering the whole animation first to learn where the engine places its corner,
  // so the rows do not depend on the engine's margins.
  LoadBytes(*pic, MakeGif(20, 10, {{0, 0, 20, 10, 10, 1}}));
  DrawWith(s, "<IMG src=\"anim\">", nullptr, &container);
  const TRect whole = InkBox(s.Image(), IsNotWhite);
  ASSERT_EQ(whole.Width(), 20);
  ASSERT_EQ(whole.Height(), 10);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoadBytes(*pic, MakeGif(20, 10, row.frames));
    pic->SetFrame(row.frame);
    // The picture's width is the visible part of the selected frame: 10 in the third row, not the
    // 12 stored in the GIF.
    EXPECT_EQ(pic->Width(), row.inked.Width()) << "the frame, not the animation";
    EXPECT_EQ(pic->Height(), row.inked.Height());
    s.Reset();
    const DrawResult r = DrawWith(s, "<IMG src=\"anim\">", nullptr, &container);
    EXPECT_EQ(r.extentX, 20) << "the animation's width";
    // The expected box is the animation's corner found above, shifted by the row's frame
    // rectangle.
    EXPECT_EQ(InkBox(s.Image(), IsNotWhite),
              TRect(whole.Left + row.inked.Left, whole.Top + row.inked.Top, whole.Left + row.inked.Right,
                    whole.Top + row.inked.Bottom));
  }
}

// Every way of giving a picture new bytes forgets where the old bytes' frames were.
TEST(Picture, NewBytesBringTheirOwnFrames) {
  // This GIF has only two frames. Frame 2 sits at left 7, is 2 wide and has delay 50, so each
  // value differs from ThreeFrames.
  const std::string other = MakeGif(20, 16, {{0, 0, 20, 16, 40, 1}, {7, 1, 2, 2, 50, 2}});
  THTMLPicture source;
  LoadBytes(source, other);
  struct Row {
    const char* name;
    std::function<void(THTMLPicture&)> load;
  };
  const std::vector<Row> rows = {
      {"LoadFromStream", [&](THTMLPicture& p) { LoadBytes(p, other); }},
      {"LoadFromFile", [&](THTMLPicture& p) { p.LoadFromFile(WriteTemp("other.gif", other)); }},
      {"ReadData",
       [&](THTMLPicture& p) {
         TMemoryStream s;
         s.WriteBuffer(other.data(), static_cast<std::int64_t>(other.size()));
         p.ReadData(&s);
       }},
      {"Assign", [&](THTMLPicture& p) { p.Assign(&source); }},
  };
  // Each row first shows frame 2 of ThreeFrames (left 3), then loads new bytes. The new frame 2
  // must report 7, width 2 and delay 50, and frame 3 must no longer exist.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    THTMLPicture p;
    LoadBytes(p, ThreeFrames());
    p.SetFrame(2);
    ASSERT_EQ(p.FrameLeft, 3);
    row.load(p);
    p.SetFrame(2);
    EXPECT_EQ(p.FrameLeft, 7);
    EXPECT_EQ(p.Width(), 2);
    EXPECT_EQ(p.GetFrameTime(2), 50);
    EXPECT_EQ(p.GetFrameTime(3), -1);
  }
}

TEST(Picture, StepFollowsTheFrameDelays) {
  THTMLPicture p;
  LoadBytes(p, ThreeFrames());
  std::vector<int> frames;
  // Makes eight calls. A call that changes nothing is recorded as 0, and a change records the new
  // frame number.
  for (int tick = -1; tick <= 6; ++tick) {
    const bool changed = p.Step();
    frames.push_back(changed ? p.Frame() : 0);
  }
  // Ticks -1 .. 6: frame 2 at tick 1, frame 3 at tick 3, back to 1 at tick 6.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 2, 0, 3, 0, 0, 1}));
  // Frame 1 covers the whole animation, so its offset is 0.
  EXPECT_EQ(p.FrameLeft, 0);
  // Moving back from frame 1 wraps to frame 3, and moving on from frame 3 wraps to frame 1.
  p.FramePrev();
  EXPECT_EQ(p.Frame(), 3) << "wraps to the last";
  p.FrameNext();
  EXPECT_EQ(p.Frame(), 1);
}

TEST(Picture, WhatCountsAsAnAnimation) {
  THTMLPicture single, plain, tiny, lower;
  // A single timed frame is counted, but Step never changes it.
  LoadBytes(single, MakeGif(8, 8, {{0, 0, 8, 8, 10, 1}}));
  EXPECT_EQ(single.GetFrameCount(), 1);
  EXPECT_FALSE(single.Step());
  // As the expectation message says, these frames have no control blocks. They count as 0 frames,
  // yet the picture still decodes to its full 8 pixels.
  LoadBytes(plain, MakeGif(8, 8, {{0, 0, 8, 8, 10, 1}, {0, 0, 8, 8, 10, 2}}, false));
  EXPECT_EQ(plain.GetFrameCount(), 0) << "frames without control blocks are not counted";
  EXPECT_EQ(plain.Width(), 8) << "decoded whole";
  EXPECT_FALSE(plain.Step());
  // Four bytes are too few, and the lowercase signature is refused. After such a failed load
  // IsGIFFile is false and GetFrameCount is -1.
  TMemoryStream four;
  four.WriteBuffer("GIF8", 4);
  EXPECT_THROW(tiny.LoadFromStream(&four), Exception);
  EXPECT_FALSE(tiny.IsGIFFile());
  TMemoryStream low;
  low.WriteBuffer("gif89a", 6);
  EXPECT_THROW(lower.LoadFromStream(&low), Exception);
  EXPECT_FALSE(lower.IsGIFFile());
  EXPECT_EQ(lower.GetFrameCount(), -1);
}

TEST(Picture, TruncatedGifFrameDescriptorIsNotReadPastTheEnd) {
  // A control block whose image descriptor is cut off after its first bytes.
  std::string cut = ThreeFrames();
  // Starts searching past the start of the data so that the match found is the second frame's
  // control block. The assert guards against a GIF layout that has no such block.
  const size_t second = cut.find("\x21\xF9\x04", 30);
  ASSERT_NE(second, std::string::npos);
  // Keeps that control block but only the first bytes of the image descriptor after it.
  cut.resize(second + 12);
  THTMLPicture p;
  TMemoryStream s;
  s.WriteBuffer(cut.data(), static_cast<std::int64_t>(cut.size()));
  // Either the load or the frame change may throw, and the checks below must hold in both cases.
  try {
    p.LoadFromStream(&s);
    p.SetFrame(2);
  } catch (const Exception&) {
    // Decoding may fail; reading past the data must not happen.
  }
  // Both control blocks are counted. FrameLeft stays 0 because the descriptor that would carry
  // frame 2's offset is never read.
  EXPECT_EQ(p.GetFrameCount(), 2);
  EXPECT_EQ(p.FrameLeft, 0) << "the missing descriptor is not read";
}

TEST(Picture, ErrorsHaveTheirMessages) {
  THTMLPicture p;
  TMemoryStream empty;
  try {
    // An empty stream and unrecognised bytes each throw with their own message. FAIL marks the
    // case where nothing is thrown.
    p.LoadFromStream(&empty);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Empty image stream created");
  }
  TMemoryStream junk;
  junk.WriteBuffer("not a picture at all", 20);
  try {
    p.LoadFromStream(&junk);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Could not load image. Invalid format");
  }
  THTMLPicture file;
  // Unlike LoadFromStream, LoadFromFile does not throw for a missing or undecodable file; it
  // leaves the picture empty with width 0.
  file.LoadFromFile("/nonexistent/picture.png");
  EXPECT_TRUE(file.Empty());
  file.LoadFromFile(WriteTemp("broken.png", "\x89PNG broken"));
  EXPECT_TRUE(file.Empty()) << "errors are swallowed";
  EXPECT_EQ(file.Width(), 0);
}

TEST(Picture, SourcesAndRawBytes) {
  THTMLPicture res;
  // The scheme and name match in any letter case, and the 12-wide SAMPLE resource loads while
  // SourceID keeps the address as written.
  res.LoadFromURL("res://sample");
  EXPECT_FALSE(res.Empty());
  EXPECT_EQ(res.SourceID(), "res://sample") << "letter case kept";
  EXPECT_EQ(res.Width(), 12);
  THTMLPicture missing;
  // An unknown name given by address only leaves the picture empty, but an unknown numeric ID
  // throws EResNotFound. ID 101 is a 20-wide picture.
  missing.LoadFromURL("RES://NOSUCH");
  EXPECT_TRUE(missing.Empty());
  EXPECT_THROW(missing.LoadFromResourceID(HInstance, 999), EResNotFound);
  missing.LoadFromResourceID(HInstance, 101);
  EXPECT_EQ(missing.Width(), 20);

  const std::string gif = ThreeFrames();
  THTMLPicture file;
  file.LoadFromURL("FILE://" + WriteTemp("three.gif", gif));
  EXPECT_FALSE(file.Empty());
  file.SetFrame(3);
  TMemoryStream out;
  // WriteData returns the loaded bytes unchanged, even though frame 3 is shown.
  file.WriteData(&out);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())), gif)
      << "the bytes as loaded, whatever frame is shown";

  THTMLPicture web;
  // A synchronous load of an unreachable address leaves the picture empty but records SourceID.
  // The default asynchronous load instead reports DownloadBusy, keeps SourceID empty and holds the
  // address in PendingURL.
  web.Asynchronous = false;
  web.LoadFromURL("http://example.invalid/a.png");
  EXPECT_TRUE(web.Empty());
  EXPECT_EQ(web.SourceID(), "http://example.invalid/a.png");
  THTMLPicture async;
  async.LoadFromURL("http://example.invalid/a.png");
  EXPECT_TRUE(async.DownloadBusy());
  EXPECT_EQ(async.SourceID(), "");
  EXPECT_EQ(async.PendingURL(), "http://example.invalid/a.png");

  THTMLPicture copy;
  // Assign copies the shown frame and the bytes. Assigning nullptr empties the picture and drops
  // its data, and a non-picture source leaves it empty.
  copy.Assign(&file);
  EXPECT_EQ(copy.Frame(), 3);
  EXPECT_EQ(copy.Data().Size(), file.Data().Size());
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(copy.Data().Size(), 0);
  TStringList notAPicture;
  copy.Assign(&notAPicture);
  EXPECT_TRUE(copy.Empty());
}

// What a picture holds after Assign from each kind of source.
TEST(Picture, AssignTakesAPicturesBytesAndFrame) {
  const std::string gif = ThreeFrames();
  const std::string url = "FILE://" + WriteTemp("assigned.gif", gif);
  THTMLPicture sample;
  sample.LoadFromURL("RES://SAMPLE");
  TStringList notAPicture;
  // width is only checked when the picture is not empty, since an empty one has no frame to
  // measure.
  struct Row {
    const char* name;
    std::function<const TObject*(THTMLPicture& self)> source;
    bool empty;
    int frame;
    std::int64_t bytes;
    int width;  // of the frame shown, when not empty
    std::string sourceID;
  };
  // Self-assignment keeps frame 3, which is 4 wide. Assigning nullptr drops the bytes, while a
  // non-picture source empties the picture but keeps them. The two emptying rows also keep the old
  // SourceID.
  const std::vector<Row> rows = {
      {"another picture", [&](THTMLPicture&) { return &sample; }, false, 1, sample.Data().Size(), 12,
       "RES://SAMPLE"},
      {"the picture itself", [](THTMLPicture& self) { return &self; }, false, 3,
       static_cast<std::int64_t>(gif.size()), 4, url},
      {"nothing", [](THTMLPicture&) { return nullptr; }, true, 1, 0, 0, url},
      {"an object that is no picture", [&](THTMLPicture&) { return &notAPicture; }, true, 1,
       static_cast<std::int64_t>(gif.size()), 0, url},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    THTMLPicture p;
    p.LoadFromURL(url);
    p.SetFrame(3);
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    p.Assign(row.source(p));
    EXPECT_EQ(p.Empty(), row.empty);
    EXPECT_EQ(p.Frame(), row.frame);
    EXPECT_EQ(p.Data().Size(), row.bytes);
    if (!row.empty) {
      EXPECT_EQ(p.Width(), row.width);
    }
    EXPECT_EQ(p.SourceID(), row.sourceID);
    // OnChange fires once when the result holds a picture, and not at all when Assign empties it.
    EXPECT_EQ(changes, row.empty ? 0 : 1);
  }
}

// A resource name is the name of one entry of the library's own resource
// folder; anything else is not found, like any unknown name.
TEST(Picture, ResourceNamesAreEntriesOfTheLibrarysFolder) {
  // A real resource outside the library's folder exists, so the "../" row would load it if names
  // could leave that folder.
  ASSERT_TRUE(QFile::exists(":/qt-project.org/qmessagebox/images/qtlogo-64.png")) << "a resource that is not ours";
  struct Row {
    std::string url;
    int width;  // 0: not found
  };
  // Only SAMPLE (in any case) and #101 are found. Extra slashes, dot segments, paths into other
  // folders, prefixes such as SAMP and the empty name all find nothing.
  const std::vector<Row> rows = {
      {"RES://SAMPLE", 12},
      {"res://sample", 12},
      {"RES://#101", 20},
      {"RES://../qt-project.org/qmessagebox/images/qtlogo-64.png", 0},
      {"RES:///SAMPLE", 0},
      {"RES://SAMPLE/", 0},
      {"RES://./SAMPLE", 0},
      {"RES://../paramcontrols/SAMPLE", 0},
      {"RES://SAMPLE/.", 0},
      {"RES://.", 0},
      {"RES://..", 0},
      {"RES:///", 0},
      {"RES://SAMP", 0},
      {"RES://", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    THTMLPicture p;
    EXPECT_NO_THROW(p.LoadFromURL(row.url));
    EXPECT_EQ(p.Empty(), row.width == 0);
    EXPECT_EQ(p.Width(), row.width);
    // SourceID keeps the address as written, even when nothing was found.
    EXPECT_EQ(p.SourceID(), row.url);
    if (row.url.size() > 6) {
      THTMLPicture byName;
      EXPECT_NO_THROW(byName.LoadFromResourceName(HInstance, row.url.substr(6)));
      EXPECT_EQ(byName.Width(), row.width);
    }
  }
}

TEST(Picture, DrawsAtNaturalSizeUnlessStretched) {
  THTMLPicture p;
  p.LoadFromResourceName(HInstance, "SAMPLE");  // 12 x 10, blue-ish
  Surface s(60, 60);
  // Without Stretch the 3 x 3 target is ignored and the 12 x 10 picture is drawn from (5,5),
  // giving ink up to (17,15).
  s.Canvas()->StretchDraw(TRect(5, 5, 8, 8), &p);
  EXPECT_EQ(InkBox(s.Image(), IsNotWhite), TRect(5, 5, 17, 15));
  s.Reset();
  p.SetStretch(true);
  // With Stretch on, the picture fills the 40 x 20 target exactly.
  s.Canvas()->StretchDraw(TRect(5, 5, 45, 25), &p);
  EXPECT_EQ(InkBox(s.Image(), IsNotWhite), TRect(5, 5, 45, 25));
}

TEST(PictureStore, ContainerAndCacheLookups) {
  TPictureContainer container;
  TPictureItem* a = container.Items()->Add();
  a->SetName("Logo");
  TPictureItem* b = container.Items()->Add();
  b->SetName("LOGO");
  // Names match without regard to case, and the first item added wins, so "logo" finds "Logo" and
  // not "LOGO".
  EXPECT_EQ(container.FindPicture("logo"), a->Picture());
  EXPECT_EQ(container.FindPicture("none"), nullptr);
  EXPECT_EQ(container.Version(), "1.0.0.0");
  EXPECT_EQ(container.Items()->GetOwner(), &container);
  TPictureCollection other(nullptr);
  // After another collection is handed over, the container's own items are not found; after
  // nullptr is handed over, they are found again.
  container.SetItems(&other);
  EXPECT_EQ(container.FindPicture("logo"), nullptr);
  container.SetItems(nullptr);
  EXPECT_EQ(container.FindPicture("logo"), a->Picture()) << "its own collection is kept";

  struct OtherItem : TCollectionItem {
    using TCollectionItem::TCollectionItem;
    void Assign(const TCollectionItem&) override {}
  } stranger(nullptr);
  // Assign from an item of another type throws instead of copying.
  EXPECT_THROW(a->Assign(stranger), EInvalidCast);

  THTMLPictureCache cache;
  THTMLPicture* one = cache.AddPicture();
  one->LoadFromURL("RES://SAMPLE");
  THTMLPicture* two = cache.AddPicture();
  two->LoadFromURL("res://sample");
  // Cache addresses compare with exact case, unlike container names: two spellings make two
  // entries, and a third spelling finds neither.
  EXPECT_EQ(cache.FindPicture("RES://SAMPLE"), one);
  EXPECT_EQ(cache.FindPicture("res://sample"), two);
  EXPECT_EQ(cache.FindPicture("Res://Sample"), nullptr);
  EXPECT_FALSE(cache.Animate()) << "no animations";
  THTMLPicture* anim = cache.AddPicture();
  LoadBytes(*anim, ThreeFrames());
  bool any = false;
  // Animate is called three times because the first ticks of an animation may not change its
  // frame, as the Step test shows. any collects whether some call did.
  for (int i = 0; i < 3; ++i) any = cache.Animate() || any;
  EXPECT_TRUE(any);
}

TEST(PictureStore, EngineFindsNamedAndUrlPicturesOnly) {
  TPictureContainer container;
  TPictureItem* item = container.Items()->Add();
  item->SetName("logo");
  item->Picture()->LoadFromResourceName(HInstance, "SAMPLE");
  THTMLPictureCache cache;
  Surface s(200, 50);
  auto extent = [&](const std::string& m) {
    DrawResult r;
    HTMLDrawEx(s.Canvas(), m, TRect(0, 0, 200, 50), nullptr, -1, -1, -1, -1, 1, false, true, false, false, true, true,
               true, false, false, 1.0, clBlue, clNone, clNone, clGray, r.hitAnchor, r.plain, r.focused, r.extentX,
               r.extentY, r.anchors, r.rectIndex, r.anchorRect, r.controlRect, r.controlId, r.controlValue,
               r.controlType, &cache, &container, nullptr, 0);
    return r.extentX;
  };
  // LOGO finds the container item without regard to case and lays out at its 12 pixels. A width
  // attribute of 30 overrides that size, and an unreachable http address takes no width.
  EXPECT_EQ(extent("<IMG src=\"LOGO\">"), 12);
  EXPECT_EQ(extent("<IMG src=\"logo\" width=\"30\" height=\"20\">"), 30);
  EXPECT_EQ(extent("<IMG src=\"C:logo\">"), 0) << "a drive path finds nothing";
  EXPECT_EQ(extent("<IMG src=\"RES://SAMPLE\">"), 12);
  EXPECT_EQ(extent("<IMG src=\"http://example.invalid/x.png\">"), 0);
  // Two addresses were cached. Naming the same address twice in one markup adds no entry and lays
  // out 12 + 12 = 24.
  EXPECT_EQ(cache.Count(), 2) << "each address is added once";
  EXPECT_EQ(extent("<IMG src=\"RES://SAMPLE\"><IMG src=\"RES://SAMPLE\">"), 24);
  EXPECT_EQ(cache.Count(), 2);
}

// Bytes that do not decode make an empty picture, also inside a cache: the
// address stays cached (it is not loaded again on every paint), draws
// nothing and does not animate.
TEST(PictureStore, APictureThatDoesNotDecodeIsCachedEmpty) {
  THTMLPicture direct;
  TMemoryStream broken;
  // Only the first 40 bytes of a two-frame GIF, too few to decode.
  const std::string bytes = MakeGif(8, 8, {{0, 0, 8, 8, 10, 1}, {0, 0, 8, 8, 10, 2}}).substr(0, 40);
  broken.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // The load throws, but the picture keeps the bytes it was given.
  EXPECT_THROW(direct.LoadFromStream(&broken), Exception);
  EXPECT_TRUE(direct.Empty());
  EXPECT_EQ(direct.Data().Size(), static_cast<std::int64_t>(bytes.size())) << "the bytes as loaded";

  THTMLPictureCache cache;
  Surface s(100, 40);
  const std::string markup = "<IMG src=\"RES://BROKEN\">x";  // a GIF of two frames without image data
  // Measures "x" alone as a reference; the markup with the broken image must lay out to the same
  // width, so the image takes none.
  const int plain = DrawWith(s, "x", &cache, nullptr).extentX;
  EXPECT_EQ(DrawWith(s, markup, &cache, nullptr).extentX, plain);
  THTMLPicture* pic = cache.FindPicture("RES://BROKEN");
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(pic->Empty());
  EXPECT_EQ(pic->Width(), 0);
  // The frame table is read even though no frame decodes, and ticking it changes nothing.
  EXPECT_EQ(pic->GetFrameCount(), 2);
  for (int tick = 0; tick < 4; ++tick) {  // past the first frame's delay
    bool changed = true;
    EXPECT_NO_THROW(changed = cache.Animate());
    EXPECT_FALSE(changed);
  }
  DrawWith(s, markup, &cache, nullptr);
  // A redraw finds the cached empty entry and does not add the address again.
  EXPECT_EQ(cache.Count(), 1);
}

TEST(PictureStore, ImageListPicturesScaleWithTheResolution) {
  TImageList images(16, 16);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  images.Add(red);
  for (int dpi : {96, 120}) {
    Surface s(200, 60, dpi);
    DrawOptions o;
    o.images = &images;
    o.measureOnly = true;
    // The 16-pixel list is laid out scaled to the resolution: 16 * 96 / 96 = 16 and 16 * 120 / 96
    // = 20.
    EXPECT_EQ(Render(s.Canvas(), "<IMG src=\"IDX:0\">", TRect(0, 0, 200, 60), o).extentX, 16 * dpi / 96);
    EXPECT_EQ(Render(s.Canvas(), "<IMG src=\"IDX:1\">", TRect(0, 0, 200, 60), o).extentX, 0) << "no such image";
    o.measureOnly = false;
    Render(s.Canvas(), "x<IMG src=\"idx:0\">", TRect(0, 0, 200, 60), o);
    EXPECT_EQ(InkBox(s.Image(), Near(255, 0, 0, 0)).Height(), 16) << "drawn at the list's own size";
  }
  // Without an image list, an IDX source takes no width.
  Surface s;
  DrawOptions o;
  o.images = nullptr;
  o.measureOnly = true;
  EXPECT_EQ(Render(s.Canvas(), "<IMG src=\"IDX:0\">", TRect(0, 0, 200, 60), o).extentX, 0);
}

TEST(PictureStore, PicturesWrapAndHitInsideAnchors) {
  TImageList images(40, 20);
  QImage blue(40, 20, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  images.Add(blue);
  Surface s(200, 100);
  DrawOptions o;
  o.images = &images;
  const int w = s.Canvas()->TextWidth("words ");
  // Too wide for the rest of the line: the picture moves to the next one.
  TRect narrow(0, 0, w + 30, 100);
  DrawResult r = Render(s.Canvas(), "words <IMG src=\"IDX:0\">", narrow, o);
  EXPECT_EQ(r.extentY, s.Canvas()->TextHeight("gh") + 20);
  // Wider than the whole line: it stays, and the text after it moves on.
  TRect tiny(0, 0, 30, 100);
  // At 30 pixels the picture is wider than any line, so wrapping would not help; it stays on the
  // first line after the x.
  r = Render(s.Canvas(), "x<IMG src=\"IDX:0\">", tiny, o);
  EXPECT_EQ(r.extentY, 20) << "even after text on the same line";
  r = Render(s.Canvas(), "<IMG src=\"IDX:0\">x", tiny, o);
  EXPECT_EQ(r.extentX, 40);
  EXPECT_EQ(r.extentY, 20 + s.Canvas()->TextHeight("gh"));
  // A picture inside an anchor is hit like its text.
  o.hitTestOnly = true;
  // Aims 20 pixels into the picture, which follows "see ", and 10 down, which is mid-height of its
  // 20 pixels.
  o.px = 1 + s.Canvas()->TextWidth("see ") + 20;
  o.py = 10;
  r = Render(s.Canvas(), "see <a href=\"pic\"><IMG src=\"IDX:0\"></a>", TRect(0, 0, 200, 100), o);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.hitAnchor, "pic");
}

TEST(PictureStore, ImageControlPlacements) {
  // Builds a pw x ph red PNG, loads it into a 100-wide THTMLImage, and renders it onto a white 100
  // x 100 shot.
  auto paint = [](TPicturePosition pos, int pw, int ph) {
    THTMLImage image;
    QImage img(pw, ph, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    TMemoryStream s;
    s.WriteBuffer(bytes.constData(), bytes.size());
    image.HTMLPicture()->LoadFromStream(&s);
    image.SetPicturePosition(pos);
    EXPECT_EQ(image.Width(), 100);
    QImage shot(100, 100, QImage::Format_RGB32);
    shot.fill(Qt::white);
    image.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
  };
  // Centring 30 x 40 in 100 x 100 starts at ((100-30)/2, (100-40)/2) = (35,30).
  EXPECT_EQ(InkBox(paint(bpBottomRight, 30, 40), IsNotWhite), TRect(70, 60, 100, 100));
  EXPECT_EQ(InkBox(paint(bpCenter, 30, 40), IsNotWhite), TRect(35, 30, 65, 70));
  EXPECT_EQ(InkBox(paint(bpCenter, 150, 120), IsNotWhite), TRect(0, 0, 100, 100)) << "a larger picture at 0,0";
  const QImage tiled = paint(bpTiled, 30, 40);
  // Tiles of 30 x 40 need 4 columns and 3 rows to cover 100 x 100, so every pixel is inked.
  EXPECT_EQ(Count(tiled, IsNotWhite), 100 * 100) << "4 x 3 copies, the last ones clipped";
  EXPECT_EQ(InkBox(paint(bpStretched, 30, 40), IsNotWhite), TRect(0, 0, 30, 40)) << "natural size without Stretch";
}

TEST(PictureStore, BodyBackgroundTilesAndPrintingScalesImageLists) {
  THTMLPictureCache cache;
  Surface s(100, 60);
  DrawResult r;
  const TRect bounds(10, 10, 50, 40);
  // The background tiles SAMPLE over (10,10,50,40), must ink exactly that box, and must leave no
  // clip on the canvas afterwards.
  HTMLDrawEx(s.Canvas(), "<BODY background=\"RES://SAMPLE\">", bounds, nullptr, -1, -1, -1, -1, 1, false, false, false,
             false, true, true, true, false, false, 1.0, clBlue, clNone, clNone, clGray, r.hitAnchor, r.plain,
             r.focused, r.extentX, r.extentY, r.anchors, r.rectIndex, r.anchorRect, r.controlRect, r.controlId,
             r.controlValue, r.controlType, &cache, nullptr, nullptr, 0);
  EXPECT_EQ(InkBox(s.Image(), IsNotWhite), bounds) << "tiled over the rectangle and clipped to it";
  EXPECT_FALSE(s.Canvas()->HasClip());

  TImageList images(16, 16);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  images.Add(red);
  Surface p(100, 60);
  // Passes a scale of 2.0, so the 16-pixel list image is drawn 32 pixels wide and high.
  HTMLDrawEx(p.Canvas(), "<IMG src=\"IDX:0\">", TRect(0, 0, 100, 60), &images, -1, -1, -1, -1, 1, false, false, true,
             false, true, true, true, false, false, 2.0, clBlue, clNone, clNone, clGray, r.hitAnchor, r.plain,
             r.focused, r.extentX, r.extentY, r.anchors, r.rectIndex, r.anchorRect, r.controlRect, r.controlId,
             r.controlValue, r.controlType, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(InkBox(p.Image(), Near(255, 0, 0, 0)), TRect(1, 0, 33, 32)) << "printed at twice the size";
}

TEST(PictureStore, ShellIconsBySizeAndResolution) {
  for (int dpi : {96, 120}) {
    Surface s(200, 60, dpi);
    DrawOptions o;
    o.measureOnly = true;
    const TRect bounds(0, 0, 200, 60);
    // Small shell icons are 16 pixels and large ones 32, both scaled by dpi / 96: 20 and 40 at
    // 120.
    EXPECT_EQ(Render(s.Canvas(), "<IMG src=\"SSYS:/tmp\">", bounds, o).extentX, 16 * dpi / 96);
    EXPECT_EQ(Render(s.Canvas(), "<IMG src=\"LSYS:report.pdf\">", bounds, o).extentX, 32 * dpi / 96);
    o.measureOnly = false;
    Render(s.Canvas(), "<IMG src=\"SSYS:notes.txt\">", bounds, o);
    EXPECT_GT(Count(s.Image(), IsNotWhite), 20) << "an icon for a file of that type";
  }
  SHFILEINFO a, b;
  // SHGFI_USEFILEATTRIBUTES lets the call work from the name alone, so the files need not exist.
  SHGetFileInfo("one.txt", FILE_ATTRIBUTE_NORMAL, &a, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  SHGetFileInfo("two.txt", FILE_ATTRIBUTE_NORMAL, &b, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  EXPECT_EQ(a.iIcon, b.iIcon) << "one icon per file type";
  EXPECT_GE(a.iIcon, 0);
}

// On a screen twice as fine, a picture with a "@2x" copy beside it is drawn
// from that copy in the same logical place, not scaled up from its own pixels.
TEST(Picture, AFinerCopyIsDrawnOnAFinerScreen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The coarse picture is plain blue and the fine one a one-pixel checkerboard. Neighbouring
  // device pixels can only differ if the fine copy was drawn.
  QImage coarse(16, 16, QImage::Format_RGB32);
  coarse.fill(Qt::blue);
  QImage fine(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) fine.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  ASSERT_TRUE(coarse.save(dir.filePath("icon.png")));
  ASSERT_TRUE(fine.save(dir.filePath("icon@2x.png")));
  // The markup names only the coarse file; the @2x file lies beside it.
  const std::string markup = "<IMG src=\"FILE://" + dir.filePath("icon.png").toStdString() + "\">";

  for (const double ratio : {1.0, 2.0}) {
    // The target has ratio times the logical size in pixels, and the device pixel ratio makes
    // painting use logical units.
    QImage target(int(60 * ratio), int(40 * ratio), QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::white);
    {
      QPainter painter(&target);
      TCanvas canvas(&painter);
      canvas.Font()->SetName("DejaVu Sans");
      THTMLPictureCache cache;
      std::string hit, plain, focused, id, value, type;
      int ex = 0, ey = 0, anchors = 0, rectIndex = -1;
      TRect anchorRect, controlRect;
      HTMLDrawEx(&canvas, markup, TRect(0, 0, 60, 40), nullptr, -1, -1, -1, -1, 1, false, false, false, false, true,
                 true, true, false, false, 1.0, clBlue, clNone, clNone, clGray, hit, plain, focused, ex, ey, anchors,
                 rectIndex, anchorRect, controlRect, id, value, type, &cache, nullptr, nullptr, 0);
      EXPECT_EQ(ex, 16) << "laid out in logical pixels";
    }
    // Inside the picture: the fine copy's one-pixel checks, or the plain blue.
    const QPoint at(int(5 * ratio), int(5 * ratio));
    const QRgb a = target.pixel(at), b = target.pixel(at + QPoint(1, 0));
    if (ratio > 1) {
      EXPECT_NE(a, b) << "drawn at the device's resolution";
      EXPECT_EQ(qBlue(a) == 255 && qRed(a) == 0, false) << "not the coarse picture";
    } else {
      EXPECT_EQ(QColor(a), QColor(Qt::blue));
    }
  }
}
