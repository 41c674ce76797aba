// app/plot/canvas_placement.cpp
#include "app/plot/canvas_placement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brevadine::app {
namespace {

using G = CanvasGeometry;

// The JSON reader refuses a whole text for one number too large for a double ("1e999"); such a
// number (or a malformed one) becomes null here, so that only its own entry is passed over.
QByteArray withOverflowsAsNull(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    // Digits inside a string, such as those of an id used as a key, must be copied unchanged, so
    // the scan has to know whether it is in one.
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The byte after a backslash is copied unseen, so an escaped quote does not end the
            // string early.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        // Outside strings only a number starts with a minus or a digit. The run is taken greedily:
        // "1-2" is read as one piece, fails to convert and becomes null.
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i + 1;
            while (end < text.size() && (QByteArrayView("0123456789.eE+-").contains(text[end])))
                ++end;
            const QByteArray number = text.mid(i, end - i);
            bool ok = false;
            const double value = number.toDouble(&ok);
            // {"a":[1e999,5],"b":[1,2]} turns into {"a":[null,5],"b":[1,2]}: the reader then drops
            // "a" for its null and keeps "b".
            out += ok && std::isfinite(value) ? number : QByteArray("null");
            // One short of the end, because the loop's own increment moves on to the first byte
            // after the number.
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

// Reads what storedText() writes: an object from card id to [x, y]. Text that is no JSON object
// gives an empty list; an entry that is not exactly two numbers is passed over without affecting
// the others.
std::vector<std::pair<QString, QPointF>> readCanvasPositions(const QString &text)
{
    std::vector<std::pair<QString, QPointF>> entries;
    const QJsonDocument document = QJsonDocument::fromJson(withOverflowsAsNull(text.toUtf8()));
    if (!document.isObject())
        return entries;
    const QJsonObject object = document.object();
    for (auto member = object.begin(); member != object.end(); ++member) {
        const QJsonArray pair = member.value().toArray();
        if (!member.value().isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            continue;
        const QPointF at(pair[0].toDouble(), pair[1].toDouble());
        if (std::isfinite(at.x()) && std::isfinite(at.y()))
            entries.emplace_back(member.key(), at);
    }
    return entries;
}

// m_positions holds the coordinates, m_placed the ids that have been laid out, and m_fresh those
// whose place was chosen by the layout. Callers that carry over a chosen place have to take the id
// out of m_fresh again.
void CanvasPlacement::place(const QString &id, QPointF at)
{
    m_positions.insert(id, at);
    m_placed.insert(id);
    m_fresh.insert(id);
}

// Discards all earlier places, dragged ones included. Chapters go in a row from left to right and
// each one's scenes in a column below it, indented; if a chapter were 300 wide with a gap of 60,
// the third would start 720 to the right of the first.
void CanvasPlacement::layoutAll(const PlotChapters &allChapters)
{
    m_positions.clear();
    m_placed.clear();
    m_fresh.clear();
    for (size_t i = 0; i < allChapters.size(); ++i) {
        const double x = G::kFirst + (G::kChapterWidth + G::kChapterGap) * double(i);
        place(allChapters[i].id.toString(), QPointF(x, G::kFirst));
        const std::vector<protocol::PlotScene> scenes = scenesInOrder(allChapters[i]);
        for (size_t j = 0; j < scenes.size(); ++j)
            place(scenes[j].id.toString(), QPointF(x + G::kSceneIndent, G::kFirst + G::kChapterHeight + G::kFirstSceneGap
                                                                            + (G::kSceneHeight + G::kSceneGap) * double(j)));
    }
}

void CanvasPlacement::applyStored(const std::vector<std::pair<QString, QPointF>> &stored,
                                  const std::function<QString(const QString &)> &serverIdOf)
{
    // A place stored under an id made offline first, then those stored under the server's id:
    // the latter were written since the swap and win. The plot may still name the card by the
    // id it was made under: that one keeps the place too.
    const auto take = [this](const QString &id, QPointF at) {
        // Only cards already laid out accept a stored place, so a layout has to come before
        // applyStored(); ids of cards that are gone are ignored. Leaving m_fresh marks the place
        // as stored.
        if (m_placed.contains(id)) {
            m_positions.insert(id, at);
            m_fresh.remove(id);
        }
    };
    // If "t" was swapped for "s", with t stored at (10, 20) and s at (30, 40), the first pass puts
    // s at (10, 20) and the second overwrites it with (30, 40). Without a serverIdOf function no
    // id counts as swapped.
    for (const bool swapped : {true, false})
        for (const auto &[storedId, at] : stored) {
            const QString id = serverIdOf ? serverIdOf(storedId) : storedId;
            if ((id != storedId) != swapped)
                continue;
            take(id, at);
            if (swapped)
                take(storedId, at);
        }
}

// Meant to follow applyStored(): cards that got no stored place still sit on the default grid,
// which may not suit the stored ones, so they are placed again relative to those.
void CanvasPlacement::placeUnstoredAgain(const PlotChapters &allChapters)
{
    if (m_fresh.size() == m_placed.size())
        return;   // nothing was stored: the first layout is the author's
    for (const QString &id : std::as_const(m_fresh)) {
        // They must leave m_positions as well, or clearOfCards() would push a scene away from its
        // own former spot and old chapter places would count towards the rightmost edge.
        m_positions.remove(id);
        m_placed.remove(id);
    }
    m_fresh.clear();
    insertNewNodes(allChapters);
}

// Gives a place to each chapter and scene that has none and leaves the others where they are.
// Returns whether it placed anything.
bool CanvasPlacement::insertNewNodes(const PlotChapters &allChapters)
{
    bool placedAny = false;
    for (const protocol::PlotChapter &chapter : allChapters) {
        const QString chapterId = chapter.id.toString();
        if (!m_placed.contains(chapterId)) {
            double x = G::kFirst;
            // A new chapter goes to the right of the rightmost card, scenes included, but back on
            // the top row. Chapters added in the same call line up, since each sees the places
            // given before it.
            if (!m_positions.isEmpty()) {
                x = -std::numeric_limits<double>::infinity();
                for (const QPointF &at : std::as_const(m_positions))
                    x = std::max(x, at.x());
                x += G::kChapterWidth + G::kChapterGap;
            }
            place(chapterId, QPointF(x, G::kFirst));
            placedAny = true;
        }
        const QPointF base = m_positions.value(chapterId, QPointF(G::kFirst, G::kFirst));
        const std::vector<protocol::PlotScene> scenes = scenesInOrder(chapter);
        for (const protocol::PlotScene &scene : scenes) {
            const QString sceneId = scene.id.toString();
            if (m_placed.contains(sceneId))
                continue;
            std::optional<double> lowest;
            // The lowest scene of the chapter counts wherever it stands horizontally, including
            // scenes placed earlier in this loop, so several new ones stack up instead of sharing
            // a spot.
            for (const protocol::PlotScene &other : scenes)
                if (const auto at = position(other.id.toString()); at && m_placed.contains(other.id.toString()))
                    lowest = std::max(lowest.value_or(at->y()), at->y());
            const double below = base.y() + G::kChapterHeight + G::kFirstSceneGap;
            // With the lowest scene at 400, a height of 100 and a gap of 20, the new one goes to
            // 520. The maximum keeps it below the chapter's card when all the scenes were dragged
            // above it.
            const double y = lowest ? std::max(*lowest + G::kSceneHeight + G::kSceneGap, below) : below;
            place(sceneId, clearOfCards(QPointF(base.x() + G::kSceneIndent, y), allChapters));
            placedAny = true;
        }
    }
    return placedAny;
}

QPointF CanvasPlacement::clearOfCards(QPointF at, const PlotChapters &allChapters) const
{
    QSet<QString> chapterIds;
    for (const protocol::PlotChapter &chapter : allChapters)
        chapterIds.insert(chapter.id.toString());
    // Each card it would cover pushes it down below that card; every push goes further down, so it ends.
    for (bool moved = true; moved;) {
        moved = false;
        const QRectF card(at, QSizeF(G::kSceneWidth, G::kSceneHeight));
        for (auto other = m_positions.constBegin(); other != m_positions.constEnd(); ++other) {
            const bool chapter = chapterIds.contains(other.key());
            const QRectF taken(*other, chapter ? QSizeF(G::kChapterWidth, G::kChapterHeight) : QSizeF(G::kSceneWidth, G::kSceneHeight));
            // Cards that merely touch do not intersect. After a push the scan starts over, since
            // the new spot may cover a card already passed in this round.
            if (card.intersects(taken)) {
                at.setY(taken.bottom() + G::kSceneGap);
                moved = true;
                break;
            }
        }
    }
    return at;
}

void CanvasPlacement::moveNode(const QString &id, QPointF viewDelta, double scale)
{
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!(scale > 0))
        return;
    // The drag is measured in view pixels: 30 of them at a scale of 0.5 move the card by 60 canvas
    // units. Taking the id out of m_fresh protects the new place from placeUnstoredAgain() and
    // renameIds().
    m_positions.insert(id, m_positions.value(id, QPointF(0, 0)) + viewDelta / scale);
    m_fresh.remove(id);
}

bool CanvasPlacement::renameIds(const std::vector<std::pair<QString, QString>> &temporaryToServer)
{
    bool renamed = false;
    for (const auto &[temporary, server] : temporaryToServer) {
        const auto at = m_positions.constFind(temporary);
        if (at == m_positions.constEnd() || (m_placed.contains(server) && !m_fresh.contains(server)))
            continue;   // nothing to carry over, or the card has been placed under its server id since
        // The card under its server id may have been placed anew already: the dragged place wins.
        // The temporary entry stays while the view lives: the plot may name the card by it a while longer.
        const QPointF kept = *at;
        place(server, kept);
        // Undoes the mark set by place(): a carried-over place is kept like a dragged one. It also
        // makes a second call with the same pair change nothing.
        m_fresh.remove(server);
        renamed = true;
    }
    return renamed;
}

bool CanvasPlacement::forgetCardsNotIn(const PlotChapters &allChapters, const QSet<QString> &keep)
{
    // `keep` lets the caller name ids to hold on to although the plot does not list them.
    QSet<QString> present = keep;
    for (const protocol::PlotChapter &chapter : allChapters) {
        present.insert(chapter.id.toString());
        for (const protocol::PlotScene &scene : scenesInOrder(chapter))
            present.insert(scene.id.toString());
    }
    bool forgot = false;
    for (auto at = m_positions.begin(); at != m_positions.end();) {
        if (present.contains(at.key())) {
            ++at;
            continue;
        }
        // Both sets are cleared of the id before the erase, while the iterator can still give its
        // key.
        m_placed.remove(at.key());
        m_fresh.remove(at.key());
        at = m_positions.erase(at);
        forgot = true;
    }
    return forgot;
}

std::optional<QPointF> CanvasPlacement::position(const QString &id) const
{
    const auto at = m_positions.constFind(id);
    return at == m_positions.constEnd() ? std::nullopt : std::optional(*at);
}

// Writes all positions, including those chosen by the layout, so on the next reading they count as
// stored. No cards give an empty object.
QString CanvasPlacement::storedText() const
{
    QJsonObject object;
    for (auto at = m_positions.constBegin(); at != m_positions.constEnd(); ++at)
        object.insert(at.key(), QJsonArray{at->x(), at->y()});
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<CanvasFit> CanvasPlacement::fitToScreen(QSizeF viewport) const
{
    // Without a card there is no box to fit, and a view without area gives no usable scale.
    if (m_positions.isEmpty() || !(viewport.width() > 0) || !(viewport.height() > 0))
        return std::nullopt;
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const QPointF &at : m_positions) {
        minX = std::min(minX, at.x());
        minY = std::min(minY, at.y());
        maxX = std::max(maxX, at.x());
        maxY = std::max(maxY, at.y());
    }
    // Every card counts as a chapter's box.
    const double w = maxX + G::kChapterWidth - minX;
    const double h = maxY + G::kChapterHeight - minY;
    // The 80 leaves 40 pixels free on each side, and the tighter direction decides. A view
    // narrower than 80 makes the ratio negative, which the clamp raises to the minimum scale.
    const double s = std::clamp(std::min((viewport.width() - 80) / w, (viewport.height() - 80) / h), G::kMinimumScale, G::kFitMaximumScale);
    // A canvas point p shows at p * s + offset. At scale 1, a box 300 wide starting at 100 in a
    // view of 1000 gets an offset of 350 - 100 = 250 and spans 350 to 650, which is centred.
    return CanvasFit{s, QPointF((viewport.width() - w * s) / 2 - minX * s, (viewport.height() - h * s) / 2 - minY * s)};
}

} // namespace brevadine::app
