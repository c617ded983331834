/*
 * Maps files, folders and file types to Qt icons in one process-wide table and hands out their
 * positions in it as icon indexes. SHGetFileInfo fills the table on demand and returns one of two
 * static lists, which differ only in pixel size (16 or 32). ImageList_Draw then paints a table
 * entry at its list's size.
 */
#include "platform/Shell.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <vector>

namespace paramcontrols {

struct TSystemImageList {
  int size;
};

namespace {

TSystemImageList smallList{16}, largeList{32};

// Every icon handed out gets an index; both sizes share them.
struct IconTable {
  std::vector<QIcon> icons;
  std::map<QString, int> byKey;
  // Returns the index stored for key and adds icon only for a new key; nothing here removes
  // entries, so an index stays valid for the process.
  int Index(const QString& key, const QIcon& icon) {
    auto it = byKey.find(key);
    if (it != byKey.end()) return it->second;
    icons.push_back(icon);
    byKey[key] = static_cast<int>(icons.size()) - 1;
    return static_cast<int>(icons.size()) - 1;
  }
};

IconTable& Table() {
  static IconTable table;
  return table;
}

QFileIconProvider& Provider() {
  static QFileIconProvider provider;
  return provider;
}

}  // namespace

bool FileExists(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() && !info.isDir();
}

bool DirectoryExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }

HSYSIMAGELIST SHGetFileInfo(const std::string& path, unsigned fileAttributes, SHFILEINFO* info, unsigned flags) {
  HSYSIMAGELIST list = (flags & SHGFI_SMALLICON) ? &smallList : &largeList;
  // Without SHGFI_SYSICONINDEX nothing is looked up; without info or a path, only the list comes
  // back and info is left alone.
  if (!(flags & SHGFI_SYSICONINDEX)) return nullptr;
  if (!info || path.empty()) return list;
  const QString name = QString::fromStdString(path);
  const QFileInfo fi(name);
  QIcon icon;
  QString key;
  // An existing path is keyed by its absolute path, so each file or folder gets its own index;
  // otherwise the key is the type, shared by every name of it.
  if (!(flags & SHGFI_USEFILEATTRIBUTES) && fi.exists()) {
    icon = Provider().icon(fi);
    key = fi.isDir() ? QStringLiteral("folder:") + fi.absoluteFilePath() : QStringLiteral("file:") + fi.absoluteFilePath();
  } else if (fileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    icon = Provider().icon(QFileIconProvider::Folder);
    key = QStringLiteral("type:folder");
  } else {
    // Matching goes by extension only, so the name need not exist.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull()) icon = Provider().icon(QFileIconProvider::File);
    key = QStringLiteral("type:") + mime.name();
  }
  info->iIcon = Table().Index(key, icon);
  return list;
}

bool ImageList_GetIconSize(HSYSIMAGELIST list, int* cx, int* cy) {
  if (!list) return false;
  if (cx) *cx = list->size;
  if (cy) *cy = list->size;
  return true;
}

// Any list reports the whole shared table, since both sizes use the same indexes.
int ImageList_GetImageCount(HSYSIMAGELIST list) { return list ? static_cast<int>(Table().icons.size()) : 0; }

bool ImageList_Draw(HSYSIMAGELIST list, int index, HDC dc, int x, int y, unsigned style) {
  if (!list || !dc || index < 0 || index >= static_cast<int>(Table().icons.size())) return false;
  QPainter* p = dc->Painter();
  const QRect place(x, y, list->size, list->size);
  // ILD_NORMAL paints the place in the window colour first; any other style leaves the background
  // as it is.
  if (style == ILD_NORMAL) p->fillRect(place, ToQColor(clWindow));
  // The icon's pixmap for the pixels it lands on: QIcon::paint asks the
  // painter's device, which is the widget (1x) when a widget is rendered into
  // a finer image. A pixmap smaller than the place stays centred, unscaled.
  const QSizeF ratio = PainterPixelRatio(p);
  const QPixmap pixmap =
      Table().icons[static_cast<size_t>(index)].pixmap(place.size(), std::max(ratio.width(), ratio.height()));
  if (pixmap.isNull()) return true;
  // Example: a 16-pixel place with a 12-pixel pixmap draws it at offsets 2 and 2; a larger pixmap
  // is bounded to the place and drawn into it.
  const QSize logical = pixmap.deviceIndependentSize().toSize().boundedTo(place.size());
  p->drawPixmap(QRect(place.topLeft() + QPoint((place.width() - logical.width()) / 2,
                                               (place.height() - logical.height()) / 2),
                      logical),
                pixmap);
  return true;
}

}  // namespace paramcontrols
