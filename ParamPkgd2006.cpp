// Start and stop of the library module: the visual-style library is loaded
// first, then the version flag is computed; both are undone at unload.
#include "markup/ParHTML.h"
#include "themes/ParXPVS.h"

namespace {
struct Module {
  Module() {
    ParXPVSInitialize();
    ComputeIsWinXP();
  }
  ~Module() { ParXPVSFinalize(); }
} module;
}  // namespace
