// Loading shared libraries at run time. Library names of the original
// platform are mapped to the shared objects that stand in for them here
// ("UXTHEME.DLL" to the theme library this project builds).
#pragma once

#include <string>

using HMODULE = void*;

// nullptr when the library cannot be loaded.
HMODULE LoadLibraryA(const char* name);
void* GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);
// Maps a library name (compared without case) to a file; an empty path removes the mapping.
void SetLibraryMapping(const std::string& name, const std::string& path);
// Directory of this library's own module, with a trailing "/".
std::string ModuleDirectory();

// The operating system's version, for the checks that ask for one.
struct OSVERSIONINFO {
  unsigned dwOSVersionInfoSize = 148;
  unsigned dwMajorVersion = 0;
  unsigned dwMinorVersion = 0;
  unsigned dwBuildNumber = 0;
};
bool GetVersionEx(OSVERSIONINFO* info);
