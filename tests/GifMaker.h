// Builds small GIF files for the tests: a four-colour palette, frames of one
// colour each, optionally without graphic control extensions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GifFrame {
  int left, top, width, height;
  int delay;   // hundredths of a second
  int colour;  // palette index 0..3: white, red, green, blue
};

inline std::string MakeGif(int screenW, int screenH, const std::vector<GifFrame>& frames, bool controlBlocks = true) {
  std::string g = "GIF89a";
  auto u16 = [&](int v) {
    g += static_cast<char>(v & 0xFF);
    g += static_cast<char>((v >> 8) & 0xFF);
  };
  u16(screenW);
  u16(screenH);
  g += static_cast<char>(0x81);  // global table of 4 colours
  g += '\0';
  g += '\0';
  const unsigned char palette[12] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  g.append(reinterpret_cast<const char*>(palette), 12);
  for (const GifFrame& f : frames) {
    if (controlBlocks) {
      g += "\x21\xF9\x04";
      g += '\0';
      u16(f.delay);
      g += '\0';
      g += '\0';
    }
    g += '\x2C';
    u16(f.left);
    u16(f.top);
    u16(f.width);
    u16(f.height);
    g += '\0';
    g += '\x02';  // minimum code size: clear = 4, end = 5, 3-bit codes
    // Codes stay 3 bits wide: a clear code after every two pixels keeps the table small.
    std::vector<int> codes;
    const int pixels = f.width * f.height;
    for (int i = 0; i < pixels; ++i) {
      if (i % 2 == 0) codes.push_back(4);
      codes.push_back(f.colour);
    }
    codes.push_back(5);
    std::string data;
    unsigned bits = 0, count = 0;
    for (int c : codes) {
      bits |= static_cast<unsigned>(c) << count;
      count += 3;
      while (count >= 8) {
        data += static_cast<char>(bits & 0xFF);
        bits >>= 8;
        count -= 8;
      }
    }
    if (count) data += static_cast<char>(bits & 0xFF);
    for (size_t i = 0; i < data.size(); i += 255) {
      const size_t n = std::min<size_t>(255, data.size() - i);
      g += static_cast<char>(n);
      g.append(data, i, n);
    }
    g += '\0';
  }
  g += '\x3B';
  return g;
}
