/// @file
/// Run-time access to the visual-style library: loaded when this library is
/// loaded, its entry points kept in the variables below (nullptr when the
/// style library is not there).
#pragma once

#include "paramcontrols_export.h"

#include "themes/ThemeApi.h"

namespace paramcontrols {

///@{
/// The style library's entry point of the same name; nullptr when the library was not loaded.
PARAMCONTROLS_EXPORT extern TOpenThemeData OpenThemeData;
PARAMCONTROLS_EXPORT extern TCloseThemeData CloseThemeData;
PARAMCONTROLS_EXPORT extern TDrawThemeBackground DrawThemeBackground;
PARAMCONTROLS_EXPORT extern TDrawThemeText DrawThemeText;
PARAMCONTROLS_EXPORT extern TGetThemeBackgroundContentRect GetThemeBackgroundContentRect;
PARAMCONTROLS_EXPORT extern TGetThemeBackgroundExtent GetThemeBackgroundExtent;
PARAMCONTROLS_EXPORT extern TGetThemeTextExtent GetThemeTextExtent;
PARAMCONTROLS_EXPORT extern TGetThemeTextMetrics GetThemeTextMetrics;
PARAMCONTROLS_EXPORT extern TGetThemeBackgroundRegion GetThemeBackgroundRegion;
PARAMCONTROLS_EXPORT extern THitTestThemeBackground HitTestThemeBackground;
PARAMCONTROLS_EXPORT extern TDrawThemeEdge DrawThemeEdge;
PARAMCONTROLS_EXPORT extern TDrawThemeIcon DrawThemeIcon;
PARAMCONTROLS_EXPORT extern TIsThemePartDefined IsThemePartDefined;
PARAMCONTROLS_EXPORT extern TIsThemeBackgroundPartiallyTransparent IsThemeBackGroundPartiallyTransparent;
PARAMCONTROLS_EXPORT extern TGetThemeColor GetThemeColor;
PARAMCONTROLS_EXPORT extern TGetThemeMetric GetThemeMetric;
PARAMCONTROLS_EXPORT extern TGetThemeString GetThemeString;
PARAMCONTROLS_EXPORT extern TGetThemeBool GetThemeBool;
PARAMCONTROLS_EXPORT extern TGetThemeInt GetThemeInt;
PARAMCONTROLS_EXPORT extern TGetThemeEnumValue GetThemeEnumValue;
PARAMCONTROLS_EXPORT extern TGetThemePosition GetThemePosition;
PARAMCONTROLS_EXPORT extern TGetThemeFont GetThemeFont;
PARAMCONTROLS_EXPORT extern TGetThemeRect GetThemeRect;
PARAMCONTROLS_EXPORT extern TGetThemeMargins GetThemeMargins;
PARAMCONTROLS_EXPORT extern TGetThemeIntList GetThemeIntList;
PARAMCONTROLS_EXPORT extern TSetWindowTheme SetWindowTheme;
PARAMCONTROLS_EXPORT extern TGetThemeFilename GetThemeFilename;
PARAMCONTROLS_EXPORT extern TGetThemeSysColor GetThemeSysColor;
PARAMCONTROLS_EXPORT extern TGetThemeSysColorBrush GetThemeSysColorBrush;
PARAMCONTROLS_EXPORT extern TGetThemeSysBool GetThemeSysBool;
PARAMCONTROLS_EXPORT extern TGetThemeSysSize GetThemeSysSize;
PARAMCONTROLS_EXPORT extern TGetThemeSysFont GetThemeSysFont;
PARAMCONTROLS_EXPORT extern TGetThemeSysString GetThemeSysString;
PARAMCONTROLS_EXPORT extern TGetThemeSysInt GetThemeSysInt;
PARAMCONTROLS_EXPORT extern TIsThemeActive IsThemeActive;
PARAMCONTROLS_EXPORT extern TIsAppThemed IsAppThemed;
PARAMCONTROLS_EXPORT extern TGetWindowTheme GetWindowTheme;
PARAMCONTROLS_EXPORT extern TEnableThemeDialogTexture EnableThemeDialogTexture;
PARAMCONTROLS_EXPORT extern TIsThemeDialogTextureEnabled IsThemeDialogTextureEnabled;
PARAMCONTROLS_EXPORT extern TGetThemeAppProperties GetThemeAppProperties;
PARAMCONTROLS_EXPORT extern TSetThemeAppProperties SetThemeAppProperties;
PARAMCONTROLS_EXPORT extern TGetCurrentThemeName GetCurrentThemeName;
PARAMCONTROLS_EXPORT extern TGetThemeDocumentationProperty GetThemeDocumentationProperty;
PARAMCONTROLS_EXPORT extern TDrawThemeParentBackground DrawThemeParentBackground;
PARAMCONTROLS_EXPORT extern TEnableTheming EnableTheming;
///@}
/// Never looked up: always nullptr.
PARAMCONTROLS_EXPORT extern TDrawThemeBackgroundEx DrawThemeBackgroundEx;

/// Loads the style library once (a second call while loaded does nothing); a missing entry
/// point raises EAssertionFailed. Runs by itself when this library loads, and
/// ParXPVSFinalize when it unloads.
PARAMCONTROLS_EXPORT void ParXPVSInitialize(const char* libraryName = "UXTHEME.DLL");
/// Frees the style library; nothing when it is not loaded.
PARAMCONTROLS_EXPORT void ParXPVSFinalize();
/// True while the style library is loaded.
PARAMCONTROLS_EXPORT bool ParXPVSLoaded();
/// True when a theme is active: the library is loaded and says so.
PARAMCONTROLS_EXPORT bool ThemesActive();

}  // namespace paramcontrols
