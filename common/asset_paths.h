// common/asset_paths.h: where the shipped assets are: "assets/" beside the program, else in
// the source tree the program was built from (a run from the build folder). The application
// and the local server find their fonts, images and configuration the same way.
#pragma once

#include <QString>

namespace brevadine::common {

// The path of a file under "assets/", such as "images/logo_new.png" or "fonts/x.ttf".
[[nodiscard]] QString assetPath(const QString &relative);

} // namespace brevadine::common
