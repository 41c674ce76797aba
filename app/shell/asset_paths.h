// app/shell/asset_paths.h: where the shipped assets are: "assets/" beside the program, else in
// the source tree the program was built from (a run from the build folder).
#pragma once

#include <QString>

namespace brevadine::app {

// The path of a file under "assets/", such as "images/logo_new.png" or "config.json".
[[nodiscard]] QString assetPath(const QString &relative);

} // namespace brevadine::app
