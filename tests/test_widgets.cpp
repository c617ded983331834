/*
 * Checks the inline CONTROL widgets drawn by the markup renderer, and the run-time loading of the
 * visual-style library. The first test measures widget extents with measureOnly and hit-tests a
 * check box with hitTestOnly. The second draws a row of widgets plain and with the check box
 * pressed, then classic after loading a missing library. It then expects a throw for a library
 * lacking an entry point and finally restores the built-in library. Library state is global, so
 * the tests leave it as the library itself loads it.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "platform/Library.h"
#include "themes/ParXPVS.h"

using namespace paramcontrols;

namespace {

// Reloads the visual-style library from the given file ("" for the one built with the library).
void LoadThemeLibrary(const std::string& file) {
  // Finalize comes first: ParXPVSInitialize returns at once while loaded, so without it the new
  // mapping would never be used.
  ParXPVSFinalize();
  SetLibraryMapping("UXTHEME.DLL", file.empty() ? "paramuxtheme" : file);
  ParXPVSInitialize();
}

// Left to right: edit 60 wide, combo 70, check box, radio button, button 50. This puts the check
// box at 1 + 60 + 70 = 131.
const char* kWidgets =
    "<CONTROL TYPE=\"edit\" ID=\"e\" VALUE=\"text\" WIDTH=\"60\"><CONTROL TYPE=\"combo\" ID=\"c\" VALUE=\"pick\" "
    "WIDTH=\"70\"><CONTROL TYPE=\"check\" ID=\"k\" VALUE=\"TRUE\"><CONTROL TYPE=\"radio\" ID=\"r\" VALUE=\"false\">"
    "<CONTROL TYPE=\"button\" ID=\"b\" VALUE=\"Go\" WIDTH=\"50\">";

}  // namespace

TEST(Widgets, GeometryAndHitResults) {
  Surface s(400, 100);
  TCanvas* c = s.Canvas();
  const int gh = c->TextHeight("gh");
  DrawOptions o;
  o.measureOnly = true;
  const TRect bounds(0, 0, 400, 100);
  EXPECT_EQ(Render(c, "<CONTROL TYPE=\"button\" ID=\"b\" VALUE=\"Go\" WIDTH=\"70\">", bounds, o).extentX, 70);
  EXPECT_EQ(Render(c, "<CONTROL TYPE=\"button\" ID=\"b\" VALUE=\"Go\" WIDTH=\"70\">", bounds, o).extentY, 26);
  EXPECT_EQ(Render(c, "<CONTROL TYPE=\"combo\" ID=\"c\" WIDTH=\"70\">", bounds, o).extentY, 25);
  EXPECT_EQ(Render(c, "<CONTROL TYPE=\"edit\" ID=\"e\" WIDTH=\"70\">", bounds, o).extentY, gh + 6);
  EXPECT_EQ(Render(c, "<CONTROL TYPE=\"check\" ID=\"k\">", bounds, o).extentX, 16);
  EXPECT_EQ(Render(c, "<CONTROL TYPE=\"edit\" ID=\"e\">", bounds, o).extentX, 80) << "no WIDTH: a usable size";

  // A point on the check box: "ctrl" with the widget's attributes and its 16 x 16 rectangle.
  const int x = 1 + c->TextWidth("Keep ");
  DrawOptions hit;
  hit.hitTestOnly = true;
  hit.px = x + 8;
  hit.py = 8;
  DrawResult r = Render(c, "Keep <CONTROL TYPE=\"check\" ID=\"keep\" VALUE=\"true\"> it", bounds, hit);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.hitAnchor, "ctrl");
  EXPECT_EQ(r.controlId, "keep");
  EXPECT_EQ(r.controlValue, "true");
  EXPECT_EQ(r.controlType, "CHECK");
  EXPECT_EQ(r.controlRect, TRect(x, 0, x + 16, 16));
  // x + 30 lies past the box's right edge at x + 16, so nothing is hit and the control fields come
  // back cleared.
  hit.px = x + 30;
  r = Render(c, "Keep <CONTROL TYPE=\"check\" ID=\"keep\" VALUE=\"true\"> it", bounds, hit);
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.controlRect, TRect(0, 0, 0, 0));
  EXPECT_EQ(r.controlId, "");
}

TEST(Widgets, ThemedAndClassicDrawingAndTheLoader) {
  ASSERT_TRUE(ParXPVSLoaded()) << "loaded with the library";
  EXPECT_NE(IsThemeActive, nullptr);
  EXPECT_NE(EnableTheming, nullptr);
  EXPECT_NE(IsThemeBackGroundPartiallyTransparent, nullptr);
  EXPECT_EQ(DrawThemeBackgroundEx, nullptr) << "never looked up";
  const TIsThemeActive before = IsThemeActive;
  ParXPVSInitialize();
  EXPECT_EQ(IsThemeActive, before) << "a second start loads nothing";
  EXPECT_EQ(GetThemeColor(nullptr, 0, 0, 0, nullptr), E_NOTIMPL);

  auto draw = [](int px, int py, bool down) {
    Surface s(300, 40);
    DrawOptions o;
    o.px = px;
    o.py = py;
    o.buttonDown = down;
    Render(s.Canvas(), kWidgets, TRect(0, 0, 300, 40), o);
    return s.Image().copy();
  };
  const QImage themed = draw(-1, -1, false);
  // Pressing at (131 + 8, 20) with the button down must change only the check box's 16 pixel
  // column.
  const int checkLeft = 1 + 60 + 70;
  const QImage pressed = draw(checkLeft + 8, 20, true);
  EXPECT_NE(themed.copy(checkLeft, 0, 16, 30), pressed.copy(checkLeft, 0, 16, 30)) << "the pressed check box differs";
  EXPECT_EQ(themed.copy(0, 0, checkLeft, 30), pressed.copy(0, 0, checkLeft, 30));
  EXPECT_GT(Count(themed, IsNotWhite), 500);

  // LoadLibraryA fails for this path, so every entry point is set to nullptr and drawing falls
  // back to classic frame controls.
  LoadThemeLibrary("/nonexistent/theme-library.so");
  EXPECT_FALSE(ParXPVSLoaded());
  EXPECT_EQ(IsThemeActive, nullptr);
  EXPECT_EQ(OpenThemeData, nullptr);
  EXPECT_EQ(EnableTheming, nullptr);
  const QImage classic = draw(-1, -1, false);
  EXPECT_GT(Count(classic, IsNotWhite), 500);
  EXPECT_NE(themed, classic) << "classic frame controls replace the themed parts";

  EXPECT_THROW(LoadThemeLibrary(PARAM_THEME_MISSING_LIB), EAssertionFailed);
  // The loaded flag is set before the entry points are looked up, so the throw leaves the library
  // loaded, and it must be freed before reloading.
  ParXPVSFinalize();
  LoadThemeLibrary("");
  EXPECT_TRUE(ParXPVSLoaded());
  // The restored library draws pixel for pixel as before.
  EXPECT_EQ(draw(-1, -1, false), themed);
}
