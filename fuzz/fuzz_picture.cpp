// Arbitrary bytes as a picture file: load, select every frame, step the animation.
#include <QGuiApplication>
#include <cstdint>

#include "fuzz/FuzzApplication.h"
#include "pictures/PictureContainer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  THTMLPicture p;
  TMemoryStream s;
  s.WriteBuffer(data, static_cast<std::int64_t>(size));
  try {
    p.LoadFromStream(&s);
  } catch (const Exception&) {
    // Bad data ends in one of the loader's messages.
  }
  const int frames = p.GetFrameCount();
  for (int f = 1; f <= std::min(frames, 4) + 1; ++f) {
    try {
      p.SetFrame(f);
    } catch (const Exception&) {
    }
    p.GetFrameTime(f);
  }
  for (int i = 0; i < 8; ++i) {
    try {
      p.Step();
    } catch (const Exception&) {
    }
  }
  TMemoryStream out;
  p.SaveToStream(&out);
  if (out.Size() != static_cast<std::int64_t>(size)) __builtin_trap();  // the bytes as loaded
  return 0;
}
