// The gallery's pages, one file each; each feeds the shared event log.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "platform/Graphics.h"

using GalleryLog = std::function<void(const std::string& line)>;

QWidget* MakeListBoxPage(TImageList* images, const GalleryLog& log);
QWidget* MakeCheckListPage(TImageList* images, const GalleryLog& log);
QWidget* MakeTreePage(TImageList* images, const GalleryLog& log);
QWidget* MakeTablePage(const GalleryLog& log);
