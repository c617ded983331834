/// @file
/// Run-time access to the visual-style library: loaded when this library is
/// loaded, its entry points kept in the variables below (nullptr when the
/// style library is not there).
#pragma once

#include "themes/ThemeApi.h"

///@{
/// The style library's entry point of the same name; nullptr when the library was not loaded.
extern TOpenThemeData OpenThemeData;
extern TCloseThemeData CloseThemeData;
extern TDrawThemeBackground DrawThemeBackground;
extern TDrawThemeText DrawThemeText;
extern TGetThemeBackgroundContentRect GetThemeBackgroundContentRect;
extern TGetThemeBackgroundExtent GetThemeBackgroundExtent;
extern TGetThemeTextExtent GetThemeTextExtent;
extern TGetThemeTextMetrics GetThemeTextMetrics;
extern TGetThemeBackgroundRegion GetThemeBackgroundRegion;
extern THitTestThemeBackground HitTestThemeBackground;
extern TDrawThemeEdge DrawThemeEdge;
extern TDrawThemeIcon DrawThemeIcon;
extern TIsThemePartDefined IsThemePartDefined;
extern TIsThemeBackgroundPartiallyTransparent IsThemeBackGroundPartiallyTransparent;
extern TGetThemeColor GetThemeColor;
extern TGetThemeMetric GetThemeMetric;
extern TGetThemeString GetThemeString;
extern TGetThemeBool GetThemeBool;
extern TGetThemeInt GetThemeInt;
extern TGetThemeEnumValue GetThemeEnumValue;
extern TGetThemePosition GetThemePosition;
extern TGetThemeFont GetThemeFont;
extern TGetThemeRect GetThemeRect;
extern TGetThemeMargins GetThemeMargins;
extern TGetThemeIntList GetThemeIntList;
extern TSetWindowTheme SetWindowTheme;
extern TGetThemeFilename GetThemeFilename;
extern TGetThemeSysColor GetThemeSysColor;
extern TGetThemeSysColorBrush GetThemeSysColorBrush;
extern TGetThemeSysBool GetThemeSysBool;
extern TGetThemeSysSize GetThemeSysSize;
extern TGetThemeSysFont GetThemeSysFont;
extern TGetThemeSysString GetThemeSysString;
extern TGetThemeSysInt GetThemeSysInt;
extern TIsThemeActive IsThemeActive;
extern TIsAppThemed IsAppThemed;
extern TGetWindowTheme GetWindowTheme;
extern TEnableThemeDialogTexture EnableThemeDialogTexture;
extern TIsThemeDialogTextureEnabled IsThemeDialogTextureEnabled;
extern TGetThemeAppProperties GetThemeAppProperties;
extern TSetThemeAppProperties SetThemeAppProperties;
extern TGetCurrentThemeName GetCurrentThemeName;
extern TGetThemeDocumentationProperty GetThemeDocumentationProperty;
extern TDrawThemeParentBackground DrawThemeParentBackground;
extern TEnableTheming EnableTheming;
///@}
/// Never looked up: always nullptr.
extern TDrawThemeBackgroundEx DrawThemeBackgroundEx;

/// Loads the style library once (a second call while loaded does nothing); a missing entry
/// point raises EAssertionFailed. Runs by itself when this library loads, and
/// ParXPVSFinalize when it unloads.
void ParXPVSInitialize(const char* libraryName = "UXTHEME.DLL");
/// Frees the style library; nothing when it is not loaded.
void ParXPVSFinalize();
/// True while the style library is loaded.
bool ParXPVSLoaded();
/// True when a theme is active: the library is loaded and says so.
bool ThemesActive();
