// Stepping an animated GIF whose screen is large, measured in one run against
// decoding one frame alone. Prints times and ratios:
//   step to 100: Step from frame 99 to frame 100 of a 100-frame animation on a 4000 x 4000 screen
//   step to 1:   Step from frame 100 back to frame 1 (the animation wraps)
//   one frame:   QImageReader decoding a GIF that is only such a frame (the peer)
//   on screen:   QImageReader decoding one such frame on the animation's whole screen, what a
//                step costs when each frame is decoded onto the full canvas
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <chrono>
#include <cstdio>

#include "BenchSupport.h"
#include "pictures/PictureContainer.h"
#include "tests/GifMaker.h"

namespace {

constexpr int kScreen = 4000, kFrames = 100, kSide = 64;

QImage Decode(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.read();
}

// Microseconds of one Step that lands on frame `to`, the picture put on the
// frame before it first (not timed); the median over rounds of n steps.
struct StepTimer {
  std::vector<double> samples;
  bool Run(THTMLPicture& p, int to, int n) {
    const int from = to == 1 ? kFrames : to - 1;
    double total = 0;
    for (int i = 0; i < n; ++i) {
      p.SetFrame(from);
      const auto t0 = std::chrono::steady_clock::now();
      const bool changed = p.Step();
      total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      if (!changed || p.Frame() != to) return false;
    }
    samples.push_back(total / n);
    return true;
  }
  double Us() const {
    std::vector<double> v = samples;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  // Frames of 64 x 64 spread over the screen; a delay of one hundredth makes
  // every Step after the first few advance.
  std::vector<GifFrame> frames;
  for (int i = 0; i < kFrames; ++i)
    frames.push_back({(i * 397) % (kScreen - kSide), (i * 631) % (kScreen - kSide), kSide, kSide, 1, 1 + i % 3});
  const std::string gif = MakeGif(kScreen, kScreen, frames);
  const QByteArray alone = QByteArray::fromStdString(MakeGif(kSide, kSide, {{0, 0, kSide, kSide, 1, 2}}));
  const QByteArray onScreen = QByteArray::fromStdString(MakeGif(kScreen, kScreen, {frames[kFrames - 1]}));

  THTMLPicture picture;
  TMemoryStream stream;
  stream.WriteBuffer(gif.data(), static_cast<std::int64_t>(gif.size()));
  picture.LoadFromStream(&stream);
  for (int i = 0; i < 3; ++i) picture.Step();  // past the first frame's delay
  if (picture.GetFrameCount() != kFrames || Decode(alone).isNull() || Decode(onScreen).isNull()) {
    std::fprintf(stderr, "the test animation does not decode\n");
    return 1;
  }

  StepTimer toLast, toFirst;
  bench::Timer one, screen;
  const int rounds = 15;
  for (int r = 0; r < rounds; ++r) {
    if (!toLast.Run(picture, kFrames, 40) || !toFirst.Run(picture, 1, 40)) {
      std::fprintf(stderr, "Step did not reach the frame\n");
      return 1;
    }
    one.Run(40, [&] { Decode(alone); });
    if (r % 5 == 0) screen.Run(1, [&] { Decode(onScreen); });
  }
  std::printf("%d frames of %d x %d on a %d x %d screen, %zu bytes\n", kFrames, kSide, kSide, kScreen, kScreen,
              gif.size());
  std::printf("step to frame %d          %10.1f us\n", kFrames, toLast.Us());
  std::printf("step to frame 1            %10.1f us\n", toFirst.Us());
  std::printf("one frame alone (peer)     %10.1f us\n", one.Us());
  std::printf("one frame on the screen    %10.1f us\n", screen.Us());
  std::printf("ratio step to %d / step to 1 = %.2f  (goal <= 2)\n", kFrames, toLast.Us() / toFirst.Us());
  std::printf("ratio step to %d / one frame = %.2f  (goal <= 2)\n", kFrames, toLast.Us() / one.Us());
  return 0;
}
