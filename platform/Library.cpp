#include "platform/Library.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QSysInfo>
#include <QtGlobal>
#include <map>
#include <memory>

#include "platform/Classes.h"

// Loading goes through QLibrary everywhere. Two questions Qt does not answer
// are the operating system's own, kept to this one place: which file a
// symbol was defined in (GetProcAddress gives only the library's own
// symbols), and which file this library was loaded from (ModuleDirectory).
#if defined(Q_OS_WIN)
#include <windows.h>
#undef GetVersionEx  // a macro of <windows.h>; this file defines the library's own
#else
#include <dlfcn.h>  // dladdr: POSIX systems with a dynamic linker (Linux, the BSDs, macOS)
#endif

namespace paramcontrols {

namespace {

std::map<std::string, std::string>& Mappings() {
  // A name without a suffix: QLibrary adds the platform's prefix and suffix.
  static std::map<std::string, std::string> m = {{"UXTHEME.DLL", "paramuxtheme"}};
  return m;
}

// The file a loaded address belongs to, canonical; '' when unknown.
QString FileOf(const void* address) {
#if defined(Q_OS_WIN)
  ::HMODULE module = nullptr;  // the system's handle type, not this library's
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module))
    return {};
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return n ? QFileInfo(QString::fromWCharArray(path, static_cast<int>(n))).canonicalFilePath() : QString();
#else
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
#endif
}

}  // namespace

std::string ModuleDirectory() {
  const QString file = FileOf(reinterpret_cast<const void*>(&ModuleDirectory));
  if (file.isEmpty()) return "./";
  return QFileInfo(file).absolutePath().toStdString() + "/";
}

void SetLibraryMapping(const std::string& name, const std::string& path) {
  if (path.empty())
    Mappings().erase(UpperCase(name));
  else
    Mappings()[UpperCase(name)] = path;
}

HMODULE LoadLibraryA(const char* name) {
  if (!name) return nullptr;
  std::string file = name;
  auto it = Mappings().find(UpperCase(name));
  if (it != Mappings().end()) {
    file = it->second;
    if (QFileInfo(QString::fromStdString(file)).isRelative()) file = ModuleDirectory() + file;
  }
  auto library = std::make_unique<QLibrary>(QString::fromStdString(file));
  library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!library->load()) return nullptr;
  return library.release();
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  auto* library = static_cast<QLibrary*>(module);
  void* symbol = reinterpret_cast<void*>(library->resolve(name));
  if (!symbol) return nullptr;
  // Only what the library itself defines: the lookup also searches its dependencies.
  const QString own = QFileInfo(library->fileName()).canonicalFilePath();
  return !own.isEmpty() && FileOf(symbol) == own ? symbol : nullptr;
}

bool FreeLibrary(HMODULE module) {
  if (!module) return false;
  std::unique_ptr<QLibrary> library(static_cast<QLibrary*>(module));
  return library->unload();
}

bool GetVersionEx(OSVERSIONINFO* info) {
  if (!info || info->dwOSVersionInfoSize < 148) return false;
  const QStringList parts = QSysInfo::kernelVersion().split('.');
  info->dwMajorVersion = parts.size() > 0 ? parts[0].toUInt() : 0;
  info->dwMinorVersion = parts.size() > 1 ? parts[1].toUInt() : 0;
  info->dwBuildNumber = parts.size() > 2 ? parts[2].section('-', 0, 0).toUInt() : 0;
  return true;
}

}  // namespace paramcontrols
