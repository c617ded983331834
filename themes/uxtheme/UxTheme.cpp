// The visual-style library: entry points with the names and signatures of
// the platform's theme API, drawing "button" and "combobox" parts with the
// application's Qt style. Entry points the controls do not use answer
// "not implemented".
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <string>

#include "themes/ThemeApi.h"

using namespace paramcontrols;

// EXPORT gives each entry point C linkage and default visibility, so a caller that loads this
// shared object can find it by the platform's plain function name.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

enum class ThemeClass { Button, ComboBox };
// An HTHEME handed out by this library points to one of these. OpenThemeData allocates it with new
// and CloseThemeData deletes it, so each handle must be closed exactly once.
struct ThemeData {
  ThemeClass cls;
};

// ASCII capitals get 32 added, so u"BUTTON" becomes "button". Every other code unit keeps only its
// low 7 bits. A null pointer gives an empty string.
std::string Lower(LPCWSTR s) {
  std::string out;
  for (; s && *s; ++s) out += (*s >= u'A' && *s <= u'Z') ? static_cast<char>(*s + 32) : static_cast<char>(*s & 0x7F);
  return out;
}

// QApplication::style needs a widget application. So this returns null when no application object
// exists or when it is only a QCoreApplication; every entry point that draws or reports theming
// checks this.
QStyle* AppStyle() { return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr; }

}  // namespace

// Theming counts as active whenever AppStyle finds a style; no other setting is consulted.
EXPORT BOOL IsThemeActive() { return AppStyle() != nullptr; }
EXPORT BOOL IsAppThemed() { return AppStyle() != nullptr; }

EXPORT HTHEME OpenThemeData(HWND, LPCWSTR pszClassList) {
  // A list of class names separated by ";": the first one known wins.
  const std::string list = Lower(pszClassList);
  // The test uses <= so that the empty segment after a trailing ";" is still examined. For
  // "Edit;ComboBox", "edit" matches nothing, start becomes 5, and "combobox" returns a ComboBox
  // handle. After the last segment start exceeds the size and the loop ends.
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    if (name == "button") return new ThemeData{ThemeClass::Button};
    if (name == "combobox") return new ThemeData{ThemeClass::ComboBox};
    start = end + 1;
  }
  // This is reached when no segment names a known class, including a null or empty list.
  return nullptr;
}

// Deleting a null pointer does nothing, so closing a null handle also returns S_OK.
EXPORT HRESULT CloseThemeData(HTHEME hTheme) {
  delete static_cast<ThemeData*>(hTheme);
  return S_OK;
}

EXPORT HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                   const RECT* pClipRect) {
  auto* theme = static_cast<ThemeData*>(hTheme);
  QStyle* style = AppStyle();
  if (!theme || !hdc || !pRect || !style) return E_INVALIDARG;
  // States: 1 normal, 2 hot, 3 pressed, 4 disabled; check boxes and radio
  // buttons repeat them for checked (5-8) and mixed (9-12).
  const int phase = (iStateId - 1) % 4;
  // The state number is split into a phase and a check value. For iStateId 6: phase (5 % 4) = 1,
  // which is hot, and check is 5 / 4 = 1, which is checked. For 11: phase 2, pressed and hot, and
  // check 2, mixed. For 0, C++ division gives phase -1, enabled and idle, and check 0.
  TStyledState state;
  state.enabled = phase != 3;
  state.hot = phase == 1 || phase == 2;
  state.pressed = phase == 2;
  state.check = (iStateId - 1) / 4;
  // Only these four class and part pairs map to a styled part. Any other pair returns before the
  // painter is touched.
  TStyledPart part;
  if (theme->cls == ThemeClass::Button && iPartId == BP_CHECKBOX)
    part = TStyledPart::CheckBox;
  else if (theme->cls == ThemeClass::Button && iPartId == BP_RADIOBUTTON)
    part = TStyledPart::RadioButton;
  else if (theme->cls == ThemeClass::Button && iPartId == BP_PUSHBUTTON)
    part = TStyledPart::PushButton;
  else if (theme->cls == ThemeClass::ComboBox && iPartId == CP_DROPDOWNBUTTON)
    part = TStyledPart::ComboButton;
  else
    return E_INVALIDARG;
  QPainter* p = hdc->Painter();
  // save and restore keep the clip from staying on the device context's painter after this call.
  // IntersectClip narrows any clip already set rather than replacing it.
  p->save();
  if (pClipRect) p->setClipRect(QRect(pClipRect->Left, pClipRect->Top, pClipRect->Width(), pClipRect->Height()), Qt::IntersectClip);
  DrawStyledPart(hdc, style, *pRect, part, state);
  p->restore();
  return S_OK;
}

// ------------------------------------------------------------ not implemented

EXPORT HRESULT DrawThemeText(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) { return E_NOTIMPL; }
// Each stub returns E_NOTIMPL, 0 or nullptr without reading its arguments, so callers see a
// failure and must take their own non-themed path.
EXPORT HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT*, RECT*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeBackgroundExtent(HTHEME, HDC, int, int, const RECT*, RECT*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeTextExtent(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeTextMetrics(HTHEME, HDC, int, int, TEXTMETRICW*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeBackgroundRegion(HTHEME, HDC, int, int, const RECT*, HRGN*) { return E_NOTIMPL; }
EXPORT HRESULT HitTestThemeBackground(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*) { return E_NOTIMPL; }
EXPORT HRESULT DrawThemeEdge(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*) { return E_NOTIMPL; }
EXPORT HRESULT DrawThemeIcon(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int) { return E_NOTIMPL; }
EXPORT BOOL IsThemePartDefined(HTHEME, int, int) { return 0; }
EXPORT BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return 0; }
#ifndef PARAM_THEME_OMIT_ENTRY
EXPORT HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_NOTIMPL; }
#endif
EXPORT HRESULT GetThemeMetric(HTHEME, HDC, int, int, int, int*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeString(HTHEME, int, int, int, LPWSTR, int) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeBool(HTHEME, int, int, int, BOOL*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeInt(HTHEME, int, int, int, int*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeEnumValue(HTHEME, int, int, int, int*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemePosition(HTHEME, int, int, int, POINT*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeFont(HTHEME, HDC, int, int, int, LOGFONTW*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeRect(HTHEME, int, int, int, RECT*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, RECT*, MARGINS*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeIntList(HTHEME, int, int, int, INTLIST*) { return E_NOTIMPL; }
EXPORT HRESULT SetWindowTheme(HWND, LPCWSTR, LPCWSTR) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeFilename(HTHEME, int, int, int, LPWSTR, int) { return E_NOTIMPL; }
EXPORT COLORREF GetThemeSysColor(HTHEME, int) { return 0; }
EXPORT HBRUSH GetThemeSysColorBrush(HTHEME, int) { return nullptr; }
EXPORT BOOL GetThemeSysBool(HTHEME, int) { return 0; }
EXPORT int GetThemeSysSize(HTHEME, int) { return 0; }
EXPORT HRESULT GetThemeSysFont(HTHEME, int, LOGFONTW*) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeSysString(HTHEME, int, LPWSTR, int) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeSysInt(HTHEME, int, int*) { return E_NOTIMPL; }
// No window is ever tied to a theme handle, so the answer is null for every window.
EXPORT HTHEME GetWindowTheme(HWND) { return nullptr; }
EXPORT HRESULT EnableThemeDialogTexture(HWND, DWORD) { return E_NOTIMPL; }
EXPORT BOOL IsThemeDialogTextureEnabled(HWND) { return 0; }
EXPORT DWORD GetThemeAppProperties() { return 0; }
// The flags are dropped, and GetThemeAppProperties returns 0 whatever was set.
EXPORT void SetThemeAppProperties(DWORD) {}
EXPORT HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_NOTIMPL; }
EXPORT HRESULT GetThemeDocumentationProperty(LPCWSTR, LPCWSTR, LPWSTR, int) { return E_NOTIMPL; }
EXPORT HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return E_NOTIMPL; }
EXPORT HRESULT EnableTheming(BOOL) { return E_NOTIMPL; }
// The Ex variant does not forward to DrawThemeBackground, so callers must use the plain entry
// point to draw.
EXPORT HRESULT DrawThemeBackgroundEx(HTHEME, HDC, int, int, const RECT*, const DTBGOPTS*) { return E_NOTIMPL; }
