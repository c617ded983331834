/// @file
/// Loading shared libraries at run time. Library names of the original
/// platform are mapped to the shared objects that stand in for them here
/// ("UXTHEME.DLL" to the theme library this project builds).
#pragma once

#include "paramcontrols_export.h"

#include <string>

namespace paramcontrols {

/// A loaded shared library, nullptr when none.
using HMODULE = void*;  // a QLibrary behind the scenes

/// Loads a shared library by name (or its mapped file, see SetLibraryMapping); nullptr when it cannot be loaded.
PARAMCONTROLS_EXPORT HMODULE LoadLibraryA(const char* name);
/// The address of a symbol the library itself defines (not one of its dependencies), nullptr when absent.
PARAMCONTROLS_EXPORT void* GetProcAddress(HMODULE module, const char* name);
/// Unloads a library that LoadLibraryA returned; false when that fails.
PARAMCONTROLS_EXPORT bool FreeLibrary(HMODULE module);
/// Maps a library name (compared without case) to a file; an empty path removes the mapping.
PARAMCONTROLS_EXPORT void SetLibraryMapping(const std::string& name, const std::string& path);
/// Directory of this library's own module, with a trailing "/".
PARAMCONTROLS_EXPORT std::string ModuleDirectory();

/// The operating system's version, for the checks that ask for one.
struct PARAMCONTROLS_EXPORT OSVERSIONINFO {
  /// Size of the structure as the caller knows it; GetVersionEx wants at least 148.
  unsigned dwOSVersionInfoSize = 148;
  /// Major version number.
  unsigned dwMajorVersion = 0;
  /// Minor version number.
  unsigned dwMinorVersion = 0;
  /// Build (patch) number.
  unsigned dwBuildNumber = 0;
};
/// Fills info with the kernel's version numbers; false for nullptr or a size below 148.
PARAMCONTROLS_EXPORT bool GetVersionEx(OSVERSIONINFO* info);

}  // namespace paramcontrols
