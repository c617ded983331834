/// @file
/// Types and function signatures of the visual-style library's entry points.
#pragma once

#include "paramcontrols_export.h"

#include <cstdint>

#include "platform/Graphics.h"
#include "platform/Types.h"

namespace paramcontrols {

/// The handle of a class's theme data, from OpenThemeData.
using HTHEME = void*;
/// A result code: S_OK, or a negative error code.
using HRESULT = std::int32_t;
/// A truth value: non-zero for true.
using BOOL = int;
/// An unsigned 32-bit value.
using DWORD = std::uint32_t;
/// An unsigned 16-bit value.
using WORD = std::uint16_t;
/// An unsigned int.
using UINT = unsigned;
/// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
/// A zero-terminated UTF-16 string the callee only reads.
using LPCWSTR = const char16_t*;
/// A UTF-16 buffer the callee writes into.
using LPWSTR = char16_t*;
/// The handle of a brush.
using HBRUSH = void*;
/// The handle of a region.
using HRGN = void*;
/// The handle of an image list.
using HIMAGELIST = void*;
/// A rectangle, as the framework's TRect.
using RECT = TRect;
/// A point, as the framework's TPoint.
using POINT = TPoint;
struct LOGFONTW;
struct TEXTMETRICW;
/// The margins of a part, in pixels.
struct PARAMCONTROLS_EXPORT MARGINS {
  ///@{
  /// The left, right, top and bottom margin.
  int cxLeftWidth, cxRightWidth, cyTopHeight, cyBottomHeight;
  ///@}
};
/// The list of numbers a theme property holds.
struct PARAMCONTROLS_EXPORT INTLIST {
  int iValueCount;  ///< How many of iValues hold a number.
  int iValues[402];  ///< The numbers.
};
/// The options of DrawThemeBackgroundEx.
struct PARAMCONTROLS_EXPORT DTBGOPTS {
  ///@{
  /// The size of this structure in bytes, and which options are set.
  DWORD dwSize, dwFlags;
  ///@}
  RECT rcClip;  ///< The rectangle drawing is clipped to.
};

// The Windows headers define these as macros of the same values: an
// application that includes them before this header gets those.
#ifndef S_OK
/// Success.
constexpr HRESULT S_OK = 0;
/// The entry point does not implement the request.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
/// An argument is missing or not valid.
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
#endif

/// Parts and states of the classes the library draws.
#ifndef BP_PUSHBUTTON
enum : int { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, CP_DROPDOWNBUTTON = 1 };
#endif

extern "C" {
///@{
/// The signature of the style library's entry point of the same name (without the leading T).
using TOpenThemeData = HTHEME (*)(HWND hwnd, LPCWSTR pszClassList);
using TCloseThemeData = HRESULT (*)(HTHEME hTheme);
using TDrawThemeBackground = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                         const RECT* pClipRect);
using TDrawThemeText = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText,
                                   int iCharCount, DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect);
using TGetThemeBackgroundContentRect = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                                   const RECT* pBoundingRect, RECT* pContentRect);
using TGetThemeBackgroundExtent = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                              const RECT* pContentRect, RECT* pExtentRect);
using TGetThemeTextExtent = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText,
                                        int iCharCount, DWORD dwTextFlags, const RECT* pBoundingRect,
                                        RECT* pExtentRect);
using TGetThemeTextMetrics = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, TEXTMETRICW* ptm);
using TGetThemeBackgroundRegion = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                              HRGN* pRegion);
using THitTestThemeBackground = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, DWORD dwOptions,
                                            const RECT* pRect, HRGN hrgn, POINT ptTest, WORD* pwHitTestCode);
using TDrawThemeEdge = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pDestRect,
                                   UINT uEdge, UINT uFlags, RECT* pContentRect);
using TDrawThemeIcon = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                   HIMAGELIST himl, int iImageIndex);
using TIsThemePartDefined = BOOL (*)(HTHEME hTheme, int iPartId, int iStateId);
using TIsThemeBackgroundPartiallyTransparent = BOOL (*)(HTHEME hTheme, int iPartId, int iStateId);
using TGetThemeColor = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor);
using TGetThemeMetric = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal);
using TGetThemeString = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, LPWSTR pszBuff,
                                    int cchMaxBuffChars);
using TGetThemeBool = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, BOOL* pfVal);
using TGetThemeInt = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal);
using TGetThemeEnumValue = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal);
using TGetThemePosition = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, POINT* pPoint);
using TGetThemeFont = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, LOGFONTW* pFont);
using TGetThemeRect = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, RECT* pRect);
using TGetThemeMargins = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, RECT* prc,
                                     MARGINS* pMargins);
using TGetThemeIntList = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, INTLIST* pIntList);
using TSetWindowTheme = HRESULT (*)(HWND hwnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList);
using TGetThemeFilename = HRESULT (*)(HTHEME hTheme, int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName,
                                      int cchMaxBuffChars);
using TGetThemeSysColor = COLORREF (*)(HTHEME hTheme, int iColorId);
using TGetThemeSysColorBrush = HBRUSH (*)(HTHEME hTheme, int iColorId);
using TGetThemeSysBool = BOOL (*)(HTHEME hTheme, int iBoolId);
using TGetThemeSysSize = int (*)(HTHEME hTheme, int iSizeId);
using TGetThemeSysFont = HRESULT (*)(HTHEME hTheme, int iFontId, LOGFONTW* plf);
using TGetThemeSysString = HRESULT (*)(HTHEME hTheme, int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars);
using TGetThemeSysInt = HRESULT (*)(HTHEME hTheme, int iIntId, int* piValue);
using TIsThemeActive = BOOL (*)();
using TIsAppThemed = BOOL (*)();
using TGetWindowTheme = HTHEME (*)(HWND hwnd);
using TEnableThemeDialogTexture = HRESULT (*)(HWND hwnd, DWORD dwFlags);
using TIsThemeDialogTextureEnabled = BOOL (*)(HWND hwnd);
using TGetThemeAppProperties = DWORD (*)();
using TSetThemeAppProperties = void (*)(DWORD dwFlags);
using TGetCurrentThemeName = HRESULT (*)(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                         int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars);
using TGetThemeDocumentationProperty = HRESULT (*)(LPCWSTR pszThemeName, LPCWSTR pszPropertyName,
                                                   LPWSTR pszValueBuff, int cchMaxValChars);
using TDrawThemeParentBackground = HRESULT (*)(HWND hwnd, HDC hdc, const RECT* prc);
using TEnableTheming = HRESULT (*)(BOOL fEnable);
using TDrawThemeBackgroundEx = HRESULT (*)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                           const DTBGOPTS* pOptions);
///@}
}

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TOpenThemeData;
using paramcontrols::TCloseThemeData;
using paramcontrols::TDrawThemeBackground;
using paramcontrols::TDrawThemeText;
using paramcontrols::TGetThemeBackgroundContentRect;
using paramcontrols::TGetThemeBackgroundExtent;
using paramcontrols::TGetThemeTextExtent;
using paramcontrols::TGetThemeTextMetrics;
using paramcontrols::TGetThemeBackgroundRegion;
using paramcontrols::THitTestThemeBackground;
using paramcontrols::TDrawThemeEdge;
using paramcontrols::TDrawThemeIcon;
using paramcontrols::TIsThemePartDefined;
using paramcontrols::TIsThemeBackgroundPartiallyTransparent;
using paramcontrols::TGetThemeColor;
using paramcontrols::TGetThemeMetric;
using paramcontrols::TGetThemeString;
using paramcontrols::TGetThemeBool;
using paramcontrols::TGetThemeInt;
using paramcontrols::TGetThemeEnumValue;
using paramcontrols::TGetThemePosition;
using paramcontrols::TGetThemeFont;
using paramcontrols::TGetThemeRect;
using paramcontrols::TGetThemeMargins;
using paramcontrols::TGetThemeIntList;
using paramcontrols::TSetWindowTheme;
using paramcontrols::TGetThemeFilename;
using paramcontrols::TGetThemeSysColor;
using paramcontrols::TGetThemeSysColorBrush;
using paramcontrols::TGetThemeSysBool;
using paramcontrols::TGetThemeSysSize;
using paramcontrols::TGetThemeSysFont;
using paramcontrols::TGetThemeSysString;
using paramcontrols::TGetThemeSysInt;
using paramcontrols::TIsThemeActive;
using paramcontrols::TIsAppThemed;
using paramcontrols::TGetWindowTheme;
using paramcontrols::TEnableThemeDialogTexture;
using paramcontrols::TIsThemeDialogTextureEnabled;
using paramcontrols::TGetThemeAppProperties;
using paramcontrols::TSetThemeAppProperties;
using paramcontrols::TGetCurrentThemeName;
using paramcontrols::TGetThemeDocumentationProperty;
using paramcontrols::TDrawThemeParentBackground;
using paramcontrols::TEnableTheming;
using paramcontrols::TDrawThemeBackgroundEx;
