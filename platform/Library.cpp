#include "platform/Library.h"

#include <dlfcn.h>
#include <link.h>

#include <QStringList>
#include <QSysInfo>
#include <map>

#include "platform/Classes.h"

namespace {
std::map<std::string, std::string>& Mappings() {
  static std::map<std::string, std::string> m = {{"UXTHEME.DLL", "libparamuxtheme.so"}};
  return m;
}
}  // namespace

std::string ModuleDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleDirectory), &info) && info.dli_fname) {
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) return path.substr(0, slash + 1);
  }
  return "./";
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
    if (file.find('/') == std::string::npos) file = ModuleDirectory() + file;
  }
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  void* symbol = dlsym(module, name);
  if (!symbol) return nullptr;
  // Only what the module itself defines: dlsym also searches its dependencies.
  link_map* map = nullptr;
  Dl_info info{};
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !dladdr(symbol, &info) || !info.dli_fname ||
      std::string(info.dli_fname) != map->l_name)
    return nullptr;
  return symbol;
}

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

bool GetVersionEx(OSVERSIONINFO* info) {
  if (!info || info->dwOSVersionInfoSize < 148) return false;
  const QStringList parts = QSysInfo::kernelVersion().split('.');
  info->dwMajorVersion = parts.size() > 0 ? parts[0].toUInt() : 0;
  info->dwMinorVersion = parts.size() > 1 ? parts[1].toUInt() : 0;
  info->dwBuildNumber = parts.size() > 2 ? parts[2].section('-', 0, 0).toUInt() : 0;
  return true;
}
