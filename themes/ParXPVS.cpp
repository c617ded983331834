/*
 * Keeps one function-pointer variable per entry of ThemeEntries.h, expanding that list three times
 * through THEME_ENTRY: to define the variables, to null them and to look them up.
 * ParXPVSInitialize loads the library and fills them, and ParXPVSFinalize frees it. The loaded
 * flag makes repeated calls of either do nothing.
 */
#include "themes/ParXPVS.h"

#include "platform/Library.h"

namespace paramcontrols {

#define THEME_ENTRY(var, name) T##var var = nullptr;
// The variable for IsThemeBackgroundPartiallyTransparent is spelled with a capital G.
using TIsThemeBackGroundPartiallyTransparent = TIsThemeBackgroundPartiallyTransparent;
#include "themes/ThemeEntries.h"
#undef THEME_ENTRY
TDrawThemeBackgroundEx DrawThemeBackgroundEx = nullptr;

namespace {
bool loaded = false;
HMODULE module = nullptr;
}  // namespace

void ParXPVSInitialize(const char* libraryName) {
  if (loaded) return;
  module = LoadLibraryA(libraryName);
  if (!module) {
    // Nothing to call: every entry point reads nullptr.
#define THEME_ENTRY(var, name) var = nullptr;
#include "themes/ThemeEntries.h"
#undef THEME_ENTRY
    loaded = false;
    return;
  }
  // Set before the lookups, so after a throw the module stays loaded and ParXPVSFinalize can still
  // free it.
  loaded = true;
#define THEME_ENTRY(var, name)                                                   \
  var = reinterpret_cast<T##var>(GetProcAddress(module, name));                 \
  if (!var) throw EAssertionFailed("Assertion failure (ParXPVS)");
#include "themes/ThemeEntries.h"
#undef THEME_ENTRY
}

void ParXPVSFinalize() {
  if (!loaded) return;
  FreeLibrary(module);
  module = nullptr;
  loaded = false;
}

bool ParXPVSLoaded() { return loaded; }

bool ThemesActive() { return loaded && IsThemeActive && IsThemeActive(); }

}  // namespace paramcontrols
