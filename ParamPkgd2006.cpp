// Start and stop of the library module, and the package's information.
#include "ParamPkgd2006.h"

#include "design/paramchklreg.h"
#include "design/paramlabreg.h"
#include "design/paramlstreg.h"
#include "design/paramtreeviewreg.h"
#include "markup/ParHTML.h"
#include "themes/ParXPVS.h"

using namespace paramcontrols;

namespace {

// Once per load: the visual-style library first, then the version flag. The
// check list's check-box metrics come from the application's style, which
// does not exist yet while the module loads; the check list measures them on
// first use instead. Unloading undoes the steps in reverse: only the theme
// library holds anything to release.
struct Module {
  Module() {
    ParXPVSInitialize();
    ComputeIsWinXP();
  }
  ~Module() { ParXPVSFinalize(); }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
} module;

}  // namespace

const TPackageInfo& ParamPkgd2006Package() {
  static const TPackageInfo package{
      "ParamPkgd2006",
      "Korvel Parameter Controls",
      {&paramlabreg::Register, &paramlstreg::Register, &paramchklreg::Register, &paramtreeviewreg::Register}};
  return package;
}
