// Shell icons: the icon the desktop shows for a file, a folder or a file
// type, kept in a process-wide list of icons addressed by index.
#pragma once

#include <string>

#include "platform/Graphics.h"

enum : unsigned {
  SHGFI_LARGEICON = 0x0,
  SHGFI_SMALLICON = 0x1,
  SHGFI_USEFILEATTRIBUTES = 0x10,
  SHGFI_SYSICONINDEX = 0x4000,
};
enum : unsigned { FILE_ATTRIBUTE_NORMAL = 0x80, FILE_ATTRIBUTE_DIRECTORY = 0x10 };
enum : unsigned { ILD_NORMAL = 0, ILD_TRANSPARENT = 1 };

struct SHFILEINFO {
  int iIcon = -1;
};

// The system image list of one icon size.
struct TSystemImageList;
using HSYSIMAGELIST = TSystemImageList*;

// With SHGFI_SYSICONINDEX: fills info->iIcon with the icon index of path (an
// existing file or folder; with SHGFI_USEFILEATTRIBUTES any name, by its
// type) and returns the system image list of the size asked for.
HSYSIMAGELIST SHGetFileInfo(const std::string& path, unsigned fileAttributes, SHFILEINFO* info, unsigned flags);
bool ImageList_GetIconSize(HSYSIMAGELIST list, int* cx, int* cy);
bool ImageList_Draw(HSYSIMAGELIST list, int index, HDC dc, int x, int y, unsigned style);
int ImageList_GetImageCount(HSYSIMAGELIST list);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
