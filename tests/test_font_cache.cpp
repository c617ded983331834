#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "platform/Graphics.h"

using namespace paramcontrols;

namespace {

const TFontEntry* EntryFor(TCanvas* canvas, int size) {
  canvas->Font()->SetSize(size);
  return &canvas->FontEntry();
}

}  // namespace

// Markup with more fonts than the cache holds must not lose the fonts it uses
// all the time: the cache drops the font used longest ago, one at a time.
TEST(FontCache, KeepsTheMostRecentlyUsedFonts) {
  // This canvas keeps its entries alive, so their addresses stay theirs.
  TBitmap keeper(4, 4);
  const TFontEntry* unused = EntryFor(keeper.Canvas(), 101);
  const TFontEntry* common = EntryFor(keeper.Canvas(), 102);

  TBitmap churn(4, 4);
  const int others = 2 * static_cast<int>(FontCacheCapacity);
  for (int i = 0; i < others; ++i) {
    EntryFor(churn.Canvas(), 110 + i);
    // Far more often than the cache fills, but not among the canvas's own last fonts.
    if (i % 16 == 0) EntryFor(churn.Canvas(), 102);
  }

  TBitmap fresh(4, 4);
  EXPECT_EQ(EntryFor(fresh.Canvas(), 102), common) << "used all along: still cached";
  EXPECT_NE(EntryFor(fresh.Canvas(), 101), unused) << "not used for longer than the cache holds: made anew";
}

// Markup that uses more fonts than the cache holds, paint after paint, must
// not make all its fonts anew on every paint: while fonts the cache dropped
// are asked for again, it grows instead of dropping others.
TEST(FontCache, GrowsWhileDroppedFontsAreAskedForAgain) {
  const int fonts = static_cast<int>(FontCacheCapacity) + 44;
  static_assert(FontCacheCapacity + 44 <= FontCacheMaxCapacity);
  TBitmap paint(4, 4);
  for (int i = 0; i < fonts; ++i) EntryFor(paint.Canvas(), 300 + i);
  // The second paint's entries, each kept alive by a canvas of its own.
  std::vector<std::unique_ptr<TBitmap>> keepers;
  std::vector<const TFontEntry*> second;
  for (int i = 0; i < fonts; ++i) {
    keepers.push_back(std::make_unique<TBitmap>(1, 1));
    second.push_back(EntryFor(keepers.back()->Canvas(), 300 + i));
  }
  int remade = 0;
  for (int i = 0; i < fonts; ++i) remade += EntryFor(paint.Canvas(), 300 + i) != second[static_cast<size_t>(i)];
  EXPECT_EQ(remade, 0);
}
