// Randomized, seeded event sequences against every control (see
// tests/randomized/Randomized.h): a few fixed seeds of a fixed number of steps
// each, run in both passes of ./test.sh. tools/randomized.sh runs new seeds
// for minutes per control, and shrinks what it finds.
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/SysUtils.h"
#include "tests/randomized/Randomized.h"

namespace {

// The budget of ./test.sh: these seeds, this many steps each, per control.
constexpr std::uint64_t kSeeds[] = {1, 2, 3};
constexpr int kSteps = 150;

std::string Report(const std::string& control, std::uint64_t seed, const std::vector<randomized::Step>& steps,
                   const randomized::Failure& f) {
  const std::vector<randomized::Step> upTo(steps.begin(),
                                           steps.begin() + std::min<std::ptrdiff_t>(f.step + 1, std::ssize(steps)));
  const std::string text = randomized::ToText(upTo);
  return "control " + control + ", seed " + std::to_string(seed) + ", after step " + std::to_string(f.step) +
         (f.step >= 0 ? " (" + randomized::Describe(steps[static_cast<size_t>(f.step)]) + ")" : std::string()) +
         ": " + f.what + "\n  last events:\n" + f.context + "  replay: build/tests/paramrandom replay " + control +
         " " + std::to_string(seed) + " '" + text + "'\n  shrink: tools/randomized.sh --shrink " + control + " " +
         std::to_string(seed) + " '" + text + "'";
}

void RunControl(const std::string& control) {
  LoadFormatSettings(QLocale::c());
  for (const std::uint64_t seed : kSeeds) {
    const std::vector<randomized::Step> steps = randomized::Generate(seed, kSteps);
    if (const auto f = randomized::RunSteps(control, seed, steps)) ADD_FAILURE() << Report(control, seed, steps, *f);
  }
}

// A step list found by a long run, shrunk, replayed as one row.
void Replay(const std::string& control, std::uint64_t seed, const std::string& text) {
  LoadFormatSettings(QLocale::c());
  std::vector<randomized::Step> steps;
  std::string error;
  ASSERT_TRUE(randomized::FromText(text, steps, &error)) << error;
  if (const auto f = randomized::RunSteps(control, seed, steps)) ADD_FAILURE() << Report(control, seed, steps, *f);
}

}  // namespace

TEST(Randomized, Label) { RunControl("label"); }
TEST(Randomized, ListBox) { RunControl("listbox"); }
TEST(Randomized, CheckList) { RunControl("checklist"); }
TEST(Randomized, TreeView) { RunControl("treeview"); }

// The engine itself: steps read back from their text, and the shrinker keeps
// only what a failure needs.
TEST(Randomized, StepsRoundTripAndShrink) {
  const auto steps = randomized::Generate(42, 300);
  EXPECT_EQ(randomized::Generate(42, 300), steps) << "a seed gives the same steps every time";
  std::vector<randomized::Step> back;
  ASSERT_TRUE(randomized::FromText(randomized::ToText(steps), back));
  EXPECT_EQ(back, steps);
  EXPECT_FALSE(randomized::FromText("click:1:2", back));
  EXPECT_FALSE(randomized::FromText("jump:1:2:3", back));
  // A "failure" that needs two particular steps, in order.
  const randomized::Step first = steps[17], second = steps[230];
  const auto failing = [&](const std::vector<randomized::Step>& s) {
    const auto a = std::find(s.begin(), s.end(), first);
    return a != s.end() && std::find(a + 1, s.end(), second) != s.end();
  };
  const auto shrunk = randomized::Shrink(steps, failing);
  EXPECT_TRUE(failing(shrunk));
  EXPECT_LE(shrunk.size(), 2u);
}
