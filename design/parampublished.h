/// @file
/// The published properties of the four parameter controls, by which the
/// design-time editors read and write them (they are published when the
/// library loads).
#pragma once

#include "paramcontrols_export.h"

namespace paramcontrols {
class TTreeNodes;
}
using paramcontrols::TTreeNodes;

/// Makes to a copy of from's nodes (texts and structure).
PARAMCONTROLS_EXPORT void AssignTreeNodes(TTreeNodes& to, const TTreeNodes& from);
