// app/picture_studio/spread_thumbnail_rail.h: the picture studio's left-hand rail: the book's
// spreads as miniatures of their pages, in sort order, the selected one highlighted, a press
// choosing a spread, and "Add spread" at the foot. The miniatures are drawn from the layout
// alone: page backgrounds, illustrations cropped from their assets (decoded at tile size) and
// every other element as a block of its colour. The rail holds no state of the book; only the
// spreads in view are painted, so a long book costs no more than the few tiles shown.
#pragma once

#include "app/theme/brevadine_theme.h"
#include "picture_books/picture_book_editing.h"
#include "protocol/definitions/illustration.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QPushButton;
class QScrollArea;

namespace brevadine::app {

class PictureBookImages;

struct SpreadRailInputs
{
    picture_books::Spreads spreads;
    std::optional<protocol::Uuid> selectedSpreadId;   // as the studio stores it: no fallback
    QHash<QString, protocol::IllustrationAsset> assets;
};

// The miniatures' colour: "#" and six hexadecimal digits, else none.
[[nodiscard]] std::optional<QColor> thumbnailColor(const std::optional<QString> &text);
// The page count shown: the page list's length, else 2 for a "facing" spread and 1 otherwise.
[[nodiscard]] qsizetype spreadPageCount(const protocol::PictureBookSpread &spread);

class SpreadThumbnailRail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kItemHeight = 78;   // the 58-high preview and 10 inside on each side
    static constexpr int kItemGap = 10;
    static constexpr QSize kPreview{82, 58};

    SpreadThumbnailRail(PictureBookImages *images, const BrevadineTheme &theme, QWidget *parent = nullptr);

    void setInputs(SpreadRailInputs inputs);
    [[nodiscard]] const SpreadRailInputs &inputs() const { return m_inputs; }

    // The spreads in the order listed, and where the item of the one at `index` is, in rail coordinates.
    [[nodiscard]] const picture_books::Spreads &listed() const { return m_listed; }
    [[nodiscard]] QRect itemRect(int index) const;
    // "Spread 2" and "3 pages" of the item at `index`, and its preview's accessible label.
    [[nodiscard]] QString itemTitle(int index) const;
    [[nodiscard]] QString itemCount(int index) const;
    [[nodiscard]] QString previewLabel(int index) const;
    [[nodiscard]] QPushButton *addButton() const { return m_add; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget *listView() const;   // where itemRect lies

signals:
    void spreadSelected(const brevadine::protocol::PictureBookSpread &spread);
    void addSpreadRequested();

private:
    class SpreadList;

    PictureBookImages *m_images;
    BrevadineTheme m_theme;
    SpreadRailInputs m_inputs;
    picture_books::Spreads m_listed;
    SpreadList *m_list;
    QScrollArea *m_scroll;
    QPushButton *m_add;
};

} // namespace brevadine::app
