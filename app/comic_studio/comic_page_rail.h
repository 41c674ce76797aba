// app/comic_studio/comic_page_rail.h: the rail at the studio's left: one tile per spread with its
// page count, the selected one highlighted, reordered by dragging a tile, and "Add spread".
#pragma once

#include "app/comic_studio/comic_autosave.h"

#include <QWidget>

#include <optional>

namespace brevadine::app {

class ComicReorderList;

// The spreads by sortOrder with the one at `from` moved to `to`, renumbered from 0.
[[nodiscard]] ComicSpreads comicSpreadsMoved(const ComicSpreads &spreads, int from, int to);

class ComicPageRail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 168;
    explicit ComicPageRail(QWidget *parent = nullptr);

    void setSpreads(const ComicSpreads &spreads, const std::optional<protocol::Uuid> &selectedSpreadId);
    [[nodiscard]] ComicReorderList *tiles() const { return m_tiles; }

Q_SIGNALS:
    void selectSpread(const protocol::Uuid &spreadId);
    void addSpread();
    // The tile shown at `from` dropped at `to`, both counted in the order of the tiles.
    void moveSpread(int from, int to);

private:
    QList<protocol::Uuid> m_shown;   // the spreads' ids in tile order: no copy of what they hold

    ComicReorderList *m_tiles;
};

} // namespace brevadine::app
