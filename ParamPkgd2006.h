/// @file
/// The package: its name, description and the Register procedures of its
/// design-time units, for a designer or tool that installs it.
#pragma once

#include "paramcontrols_export.h"

#include "design/DesignIntf.h"

/// The package: its name, description and the Register procedures of the four controls.
PARAMCONTROLS_EXPORT const TPackageInfo& ParamPkgd2006Package();
