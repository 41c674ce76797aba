// export/fixed_layout/comic_balloon_shape.h: the balloon shapes, held here, below the studio's
// layout format, so that the writers draw the outline the studio draws.
#pragma once

#include <QStringView>

namespace brevadine::exporter {

enum class ComicBalloonShape { speech, thought, whisper, shout };

// The export document's shape text; any text but the four names is a speech balloon.
[[nodiscard]] ComicBalloonShape comicBalloonShapeOf(QStringView name);

} // namespace brevadine::exporter
