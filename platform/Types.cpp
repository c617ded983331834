/*
 * Resolves TColor values to RGB and Qt colours, and supplies the integer and version helpers the
 * drawing code shares. A negative TColor whose top three bytes are FF0000 is a system colour, and
 * its low byte indexes a table of palette cells. ColorToRGB reads that cell from the palette a
 * TPaletteScope has installed on the current thread, else from the application palette, else takes
 * the table's fallback when no QGuiApplication exists. Each scope saves the pointer it replaces
 * and puts it back on destruction, so nested scopes must end in reverse order of creation.
 */
#include "platform/Types.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>

namespace paramcontrols {

namespace {

// One table row: the palette group and role that a system colour index reads once a palette is
// available.
struct SystemColour {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  TColor fallback;  // used before a QGuiApplication exists
};

// System colour index -> palette entry.
const SystemColour kSystemColours[] = {
    {QPalette::Active, QPalette::Button, 0xC8C8C8},            // 0 scroll bar
    {QPalette::Active, QPalette::Dark, 0x000000},              // 1 desktop
    {QPalette::Active, QPalette::Highlight, 0xD1B499},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight, 0xDBCDBF},       // 3 inactive caption
    {QPalette::Active, QPalette::Window, 0xF0F0F0},            // 4 menu
    {QPalette::Active, QPalette::Base, 0xFFFFFF},              // 5 window
    {QPalette::Active, QPalette::Shadow, 0x646464},            // 6 window frame
    {QPalette::Active, QPalette::WindowText, 0x000000},        // 7 menu text
    {QPalette::Active, QPalette::Text, 0x000000},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText, 0x000000},   // 9 caption text
    {QPalette::Active, QPalette::Window, 0xB4B4B4},            // 10 active border
    {QPalette::Inactive, QPalette::Window, 0xFCF7F4},          // 11 inactive border
    {QPalette::Active, QPalette::Dark, 0xABABAB},              // 12 application work space
    {QPalette::Active, QPalette::Highlight, 0xD77800},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},   // 14 highlight text
    {QPalette::Active, QPalette::Button, 0xF0F0F0},            // 15 button face
    {QPalette::Active, QPalette::Dark, 0xA0A0A0},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text, 0x6D6D6D},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText, 0x000000},        // 18 button text
    {QPalette::Inactive, QPalette::WindowText, 0x000000},      // 19 inactive caption text
    {QPalette::Active, QPalette::Light, 0xFFFFFF},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow, 0x696969},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight, 0xE3E3E3},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText, 0x000000},       // 23 info text
    {QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},       // 24 info background
    {QPalette::Active, QPalette::Button, 0xB5B5B5},            // 25 (unused index)
    {QPalette::Active, QPalette::Link, 0xCC6600},              // 26 hot light
    {QPalette::Active, QPalette::Highlight, 0xEAD1B9},         // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight, 0xF2E4D7},       // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight, 0xFF9933},         // 29 menu highlight
    {QPalette::Active, QPalette::Window, 0xF0F0F0},            // 30 menu bar
};

}  // namespace

namespace {
// The palette in force for the current thread, null outside every TPaletteScope; a scope on one
// thread leaves colours resolved on other threads unchanged.
thread_local const QPalette* t_palette = nullptr;
}

TPaletteScope::TPaletteScope(const QPalette& palette) : m_saved(t_palette) { t_palette = &palette; }
TPaletteScope::~TPaletteScope() { t_palette = m_saved; }

TColor ColorToRGB(TColor color) {
  // clNone and clDefault are positive, so they are caught before the RGB branch, which would turn
  // them into 0xFFFFFF and 0x000000.
  if (color == clNone || color == clDefault) return clBlack;
  // Masking drops any stray top byte, for example 0x01123456 gives 0x123456.
  if (color >= 0) return color & 0xFFFFFF;
  const unsigned index = static_cast<unsigned>(color) & 0xFF;
  // For example, clBtnFace (0xFF00000F) passes with index 15, the Button role. 0xFF00001F has
  // index 31, which is past the 31-entry table, and 0x80000005 fails the pattern; both give black.
  if ((static_cast<unsigned>(color) & 0xFFFFFF00u) != 0xFF000000u ||
      index >= std::size(kSystemColours))
    return clBlack;
  const SystemColour& sc = kSystemColours[index];
  // The scoped palette wins over the application's, so a control painting with its own palette
  // shows it.
  if (t_palette) return FromQColor(t_palette->color(sc.group, sc.role));
  // qGuiApp is null before a QGuiApplication is constructed, and the fallback avoids asking for a
  // palette then.
  if (!qGuiApp) return sc.fallback;
  return FromQColor(QGuiApplication::palette().color(sc.group, sc.role));
}

QColor ToQColor(TColor color) {
  // Tested before ColorToRGB, which would turn clNone into opaque black.
  if (color == clNone) return QColor(0, 0, 0, 0);
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

std::string VersionString(int nr) {
  const unsigned n = static_cast<unsigned>(nr);
  return std::to_string(n >> 24) + "." + std::to_string((n >> 16) & 0xFF) + "." + std::to_string((n >> 8) & 0xFF) +
         "." + std::to_string(n & 0xFF);
}

TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The 64-bit product cannot overflow for any two ints. For example, MulDiv(5, 3, 2) gives num
  // 15, q 7 and r 1; since 2*1 >= 2, q becomes 8. MulDiv(-5, 3, 2) truncates to -7 with r -1, and
  // because the signs differ it rounds to -8.
  const long long num = static_cast<long long>(a) * b;
  long long q = num / c;
  const long long r = num % c;
  // Round half away from zero.
  if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c))) q += ((num < 0) != (c < 0)) ? -1 : 1;
  // A genuine result of -1 cannot be told apart from this error value.
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

namespace {
// Only the variable's address matters: it gives HInstance a distinct non-null value.
char moduleTag;
}
const HINSTANCE HInstance = reinterpret_cast<HINSTANCE>(&moduleTag);

}  // namespace paramcontrols
