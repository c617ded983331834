/// @file
/// Shell icons: the icon the desktop shows for a file, a folder or a file
/// type, kept in a process-wide list of icons addressed by index.
#pragma once

#include "paramcontrols_export.h"

#include <string>

#include "platform/Graphics.h"

namespace paramcontrols {

// <windows.h> defines these as macros of the same values: an application that
// includes it before this header gets those.
#ifndef SHGFI_SMALLICON
enum : unsigned {
  /// Flags of SHGetFileInfo: the icon size, look-up by type only, the icon index wanted.
  SHGFI_LARGEICON = 0x0,
  SHGFI_SMALLICON = 0x1,
  SHGFI_USEFILEATTRIBUTES = 0x10,
  SHGFI_SYSICONINDEX = 0x4000,
};
#endif
/// Attributes SHGetFileInfo goes by with SHGFI_USEFILEATTRIBUTES: a file or a folder.
#ifndef FILE_ATTRIBUTE_NORMAL
enum : unsigned { FILE_ATTRIBUTE_NORMAL = 0x80, FILE_ATTRIBUTE_DIRECTORY = 0x10 };
#endif
/// Styles of ImageList_Draw: on a square of the window colour, or transparent.
#ifndef ILD_NORMAL
enum : unsigned { ILD_NORMAL = 0, ILD_TRANSPARENT = 1 };
#endif

/// What SHGetFileInfo reports.
struct PARAMCONTROLS_EXPORT SHFILEINFO {
  /// Index of the icon in the system image list, -1 when none.
  int iIcon = -1;
};

struct TSystemImageList;
/// The system image list of one icon size.
using HSYSIMAGELIST = TSystemImageList*;

/// With SHGFI_SYSICONINDEX: fills info->iIcon with the icon index of path (an
/// existing file or folder; with SHGFI_USEFILEATTRIBUTES any name, by its
/// type) and returns the system image list of the size asked for.
PARAMCONTROLS_EXPORT HSYSIMAGELIST SHGetFileInfo(const std::string& path, unsigned fileAttributes, SHFILEINFO* info, unsigned flags);
/// The list's icon size (16 or 32 pixels square); false without a list.
PARAMCONTROLS_EXPORT bool ImageList_GetIconSize(HSYSIMAGELIST list, int* cx, int* cy);
/// Draws icon index at (x, y); false for an unknown index or without a list or canvas.
PARAMCONTROLS_EXPORT bool ImageList_Draw(HSYSIMAGELIST list, int index, HDC dc, int x, int y, unsigned style);
/// Number of icons handed out so far (the sizes share the indexes).
PARAMCONTROLS_EXPORT int ImageList_GetImageCount(HSYSIMAGELIST list);

/// True when path names an existing file that is not a folder.
PARAMCONTROLS_EXPORT bool FileExists(const std::string& path);
/// True when path names an existing folder.
PARAMCONTROLS_EXPORT bool DirectoryExists(const std::string& path);

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TSystemImageList;
