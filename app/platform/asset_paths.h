// app/platform/asset_paths.h: the shipped assets, found as common/asset_paths.h says.
#pragma once

#include "common/asset_paths.h"

namespace brevadine::app {

using common::assetPath;

} // namespace brevadine::app
