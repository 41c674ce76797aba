// app/tools/cover_art_history.cpp
#include "app/tools/cover_art_history.h"

#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/theme/theme_fonts.h"
#include "app/tools/cover_art_picture.h"
#include "app/tools/cover_art_views.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace brevadine::app {

using protocol::CoverArtGeneratorHistory;

namespace {

// Shows past cover generations as a scrolling list of tiles that can be restored or removed
// through callbacks the owner supplies. The panel switches between a loading, an empty and a list
// page; when the entries' ids change it rebuilds the list, making tiles in small batches on the
// event loop while worker threads decode the thumbnails one after another. Both paths share a
// round number: a rebuild raises it, and a batch or decode still carrying the old number stops. A
// thumbnail and its tile are matched by position in the entry list, so either may be ready first.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Entry text is shown literally: with QLabel's automatic format, a book title such as
    // "<b>Dawn</b>" would lose its tags and turn bold.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *plainLabel(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

// One sheet for all the tiles of the list: a sheet of each tile's own would be parsed and
// polished fifty times over while the list fills.
QString tileSheet(const QColor &accent)
{
    // %1 is the accent and %2 the accent at 12% opacity, for the badge's background. The resting
    // tile already has a 1px transparent border, so hover and focus only colour it and the
    // contents don't shift. The selectors go by object name, so the names set in the tile's
    // constructor must match these.
    return QStringLiteral("QFrame#coverArtHistoryTile { background: rgba(255, 255, 255, 140); border: 1px solid transparent; border-radius: 12px; }"
                          "QFrame#coverArtHistoryTile[hovered=\"true\"] { background: white; border: 1px solid %1; }"
                          "QFrame#coverArtHistoryTile:focus { border: 1px solid %1; }"
                          "QLabel#historySettings { font-size: 13px; font-weight: 700; color: #262A3C; }"
                          "QLabel#historyBook, QLabel#historyPalette { font-size: 12px; color: #666B88; }"
                          "QLabel#historyDate { font-size: 11px; color: #8A8FA8; }"
                          "QLabel#historyBackBadge { font-size: 10px; font-weight: 700; color: %1; background: %2; border-radius: 6px; padding: 1px 6px; }")
        .arg(cssColor(accent), cssColor(withOpacity(accent, 0.12)));
}

constexpr int kTilesPerTurn = 8;   // made per turn of the event loop, so that a long list never stalls it

QToolButton *iconButton(const char *icon, const QString &tip, const QColor &color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // Icon-only buttons have no text for a screen reader to speak. Without a tip the icon's name
    // stands in: the panel's narrow close button passes an empty tip and is announced as "close".
    button->setAccessibleName(tip.isEmpty() ? QString::fromLatin1(icon) : tip);
    button->setIcon(common::Icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Builds the whole tile at once, with an empty picture frame that setThumbnail() fills later. Both
// callbacks must be set, since the click handlers call them without checking.
CoverArtHistoryTile::CoverArtHistoryTile(const CoverArtGeneratorHistory &entry, QColor accent, std::function<void()> restore,
                                         std::function<void()> remove, QWidget *parent)
    : QFrame(parent), m_accent(accent)
{
    setObjectName(QStringLiteral("coverArtHistoryTile"));
    setProperty("historyId", entry.id.toString());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    m_thumbnail = new CoverPictureFrame(CoverPictureFrame::Fit::fill, kThumbnailWidth, 400, this);
    m_thumbnail->setObjectName(QStringLiteral("historyThumbnail"));
    // The null image still comes with the aspect ratio the entry's size implies, so the next line
    // can fix the frame's final height now. The list then doesn't jump as pictures arrive.
    m_thumbnail->setPicture(QImage(), coverAspectRatio(entry.imageSize));
    m_thumbnail->setFixedSize(kThumbnailWidth, m_thumbnail->heightForWidth(kThumbnailWidth));
    row->addWidget(m_thumbnail, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    m_settings = plainLabel(historySettingsLine(entry), this);
    m_settings->setObjectName(QStringLiteral("historySettings"));
    m_settings->setWordWrap(true);
    first->addWidget(m_settings, 1);
    m_badge = plainLabel(tr("Back Cover"), this);
    m_badge->setObjectName(QStringLiteral("historyBackBadge"));
    m_badge->setVisible(entry.isBackCover);
    first->addWidget(m_badge, 0, Qt::AlignTop);
    column->addLayout(first);
    m_bookRow = new QWidget(this);
    auto *bookLine = new QHBoxLayout(m_bookRow);
    bookLine->setContentsMargins(0, 0, 0, 0);
    bookLine->setSpacing(4);
    auto *bookIcon = new QLabel(m_bookRow);
    bookIcon->setPixmap(common::Icon("menu_book", QColor(0x66, 0x6B, 0x88), 14).pixmap());
    bookLine->addWidget(bookIcon);
    const QString book = historyBookLine(entry);
    m_book = plainLabel(book, m_bookRow);
    m_book->setObjectName(QStringLiteral("historyBook"));
    m_book->setMinimumWidth(40);
    m_book->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // cut, not grown
    // The label may be cut to the space left over, so the tooltip carries the full line.
    m_book->setToolTip(book);
    bookLine->addWidget(m_book, 1);
    // An entry without a book line loses the whole row, icon included, rather than leaving a lone
    // icon. bookLine() reads this hidden state back.
    m_bookRow->setVisible(!book.isEmpty());
    column->addWidget(m_bookRow);
    QLabel *palette = plainLabel(historyPaletteLine(entry), this);
    palette->setObjectName(QStringLiteral("historyPalette"));
    column->addWidget(palette);
    m_date = plainLabel(historyDateText(entry.createdAt), this);
    m_date->setObjectName(QStringLiteral("historyDate"));
    column->addWidget(m_date);
    column->addStretch();
    row->addLayout(column, 1);

    m_restore = iconButton("restore", tr("Restore image & settings"), accent, this);
    m_restore->setObjectName(QStringLiteral("historyRestore"));
    connect(m_restore, &QToolButton::clicked, this, [restore = std::move(restore)] { restore(); });
    row->addWidget(m_restore, 0, Qt::AlignTop);
    m_delete = iconButton("delete_outline", tr("Delete"), QColor(0x8A, 0x4A, 0x4A), this);
    m_delete->setObjectName(QStringLiteral("historyDelete"));
    connect(m_delete, &QToolButton::clicked, this, [remove = std::move(remove)] { remove(); });
    row->addWidget(m_delete, 0, Qt::AlignTop);
    // The tile takes the keyboard so that its buttons come into reach without a pointer; they
    // show while the keyboard is on the tile or on one of them.
    setFocusPolicy(Qt::StrongFocus);
    // The tile filters its own events too, so one handler sees focus changes on the tile and on
    // both buttons.
    installEventFilter(this);
    m_restore->installEventFilter(this);
    m_delete->installEventFilter(this);
    restyle();
    refreshButtons();
}

// Swaps in the decoded picture but keeps the aspect ratio set at construction, because the frame's
// size was fixed from it.
void CoverArtHistoryTile::setThumbnail(const QImage &image)
{
    m_hasThumbnail = true;
    m_thumbnail->setPicture(image, m_thumbnail->aspectRatio());
}

void CoverArtHistoryTile::setNarrow(bool narrow)
{
    m_narrow = narrow;
    refreshButtons();
}

QString CoverArtHistoryTile::settingsLine() const { return m_settings->text(); }
// isHidden() tells whether the row itself was hidden. isVisible() would also be false while the
// tile or a parent is off screen, and would report no book for an entry that has one.
QString CoverArtHistoryTile::bookLine() const { return m_bookRow->isHidden() ? QString() : m_book->text(); }
QString CoverArtHistoryTile::dateLine() const { return m_date->text(); }
bool CoverArtHistoryTile::showsBackBadge() const { return !m_badge->isHidden(); }

// The single place that decides whether the two buttons show; hover, focus and width changes all
// end here. A narrow panel shows them at all times, otherwise the pointer or the keyboard focus
// must be on the tile.
void CoverArtHistoryTile::refreshButtons()
{
    const QWidget *focused = QApplication::focusWidget();
    const bool focusWithin = focused && (focused == this || isAncestorOf(focused));
    const bool shown = m_narrow || m_hovered || focusWithin;
    m_restore->setVisible(shown);
    m_delete->setVisible(shown);
}

// Watches without consuming: the base class result lets the event go on to its target. When Tab
// moves from the tile to its restore button, the tile's FocusOut finds that button already focused
// inside the tile, so the buttons stay up instead of vanishing under the keyboard.
bool CoverArtHistoryTile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        refreshButtons();   // the application's focus widget is the new one by now
    return QFrame::eventFilter(watched, event);
}

void CoverArtHistoryTile::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    m_hovered = true;
    restyle();
    refreshButtons();
}

void CoverArtHistoryTile::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    m_hovered = false;
    restyle();
    refreshButtons();
}

// Carries the hover state into the "hovered" property that the list's style sheet selects on. An
// unset property reads as false, so the call in the constructor returns at once.
void CoverArtHistoryTile::restyle()
{
    if (property("hovered").toBool() == m_hovered)
        return;
    setProperty("hovered", m_hovered);
    // Qt doesn't re-evaluate property selectors when a dynamic property changes; unpolishing and
    // polishing again makes the new border and background take effect.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// Builds the header and the three pages once; later calls only switch pages and replace the list's
// contents. The handlers call the actions unchecked, so each one used must be set.
CoverArtHistoryPanel::CoverArtHistoryPanel(QColor accent, QColor ink, QColor soft, Actions actions, QWidget *parent)
    : QWidget(parent), m_accent(accent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("coverArtHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(8);
    m_configure = iconButton("tune", tr("Configure"), ink, header);
    m_configure->setObjectName(QStringLiteral("historyConfigure"));
    connect(m_configure, &QToolButton::clicked, this, [this] { m_actions.configure(); });
    row->addWidget(m_configure);
    auto *title = new QLabel(tr("Generation History"), header);
    title->setObjectName(QStringLiteral("historyTitle"));
    title->setFont(displayFont(18));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ink)));
    row->addWidget(title, 1);
    auto *close = new QPushButton(tr("Close"), header);
    close->setObjectName(QStringLiteral("historyClose"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 6px 14px; font-weight: 600; color: %2; background: transparent; }"
                                        "QPushButton:focus { border-width: 2px; }")
                             .arg(cssColor(withOpacity(accent, 0.6)), cssColor(accent)));
    connect(close, &QPushButton::clicked, this, [this] { m_actions.close(); });
    m_wideClose = close;
    row->addWidget(close);
    // Both close buttons exist from the start and run the same action; setNarrow() shows one of
    // them at a time.
    m_narrowClose = iconButton("close", QString(), ink, header);
    m_narrowClose->setObjectName(QStringLiteral("historyCloseIcon"));
    connect(m_narrowClose, &QToolButton::clicked, this, [this] { m_actions.close(); });
    row->addWidget(m_narrowClose);
    column->addWidget(header);
    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 24);"));
    column->addWidget(rule);

    // The order in which pages are added is their index, and showEntries() relies on it: 0
    // loading, 1 empty, 2 list.
    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    loading->setObjectName(QStringLiteral("historyLoading"));
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new ProgressRing(32, 3, accent, loading), 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    m_body->addWidget(loading);
    auto *empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    auto *emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(common::Icon("history", withOpacity(soft, 0.5), 44).pixmap());
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    QLabel *none = plainLabel(tr("No history yet"), QStringLiteral("font-size: 14px; color: %1;").arg(cssColor(soft)), empty);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch();
    m_body->addWidget(empty);
    m_list = new QScrollArea(m_body);
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selectors reach the scroll area and, through its viewport, the container named
    // historyTiles. A bare background rule would cascade to the tiles as well.
    m_list->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#historyTiles { background: transparent; }"));
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);
    // Has to come last, as it touches the header buttons created above. No tiles exist yet, so its
    // loop does nothing here.
    setNarrow(false);
}

// Returns the close button that is showing in the present layout, so the answer changes with
// setNarrow(). The cast gives both branches one type.
QWidget *CoverArtHistoryPanel::closeButton() const
{
    return m_narrow ? static_cast<QWidget *>(m_narrowClose) : m_wideClose;
}

// Tiles already made are updated here; those still to come read m_narrow when makeTiles() creates
// them.
void CoverArtHistoryPanel::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_configure->setVisible(narrow);
    m_wideClose->setVisible(!narrow);
    m_narrowClose->setVisible(narrow);
    for (CoverArtHistoryTile *tile : m_tiles)
        tile->setNarrow(narrow);
}

// The page's object name serves as its identifier: historyLoading, historyEmpty or historyList.
QString CoverArtHistoryPanel::bodyPage() const
{
    return m_body->currentWidget()->objectName();
}

void CoverArtHistoryPanel::showEntries(bool loading, const std::vector<CoverArtGeneratorHistory> &entries)
{
    // The entries are ignored while loading and the tiles stay in place behind the page, so a
    // reload that yields the same ids brings them back with their pictures.
    if (loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (entries.empty()) {
        rebuild(entries);
        m_body->setCurrentIndex(1);
        return;
    }
    std::vector<QString> ids;
    ids.reserve(entries.size());
    for (const CoverArtGeneratorHistory &entry : entries)
        ids.push_back(entry.id.toString());
    // Only ids and their order are compared. The same list again keeps tiles, scroll position and
    // running decodes; one id added, removed or moved rebuilds everything.
    if (ids != m_shownIds)
        rebuild(entries);
    m_body->setCurrentIndex(2);
}

void CoverArtHistoryPanel::rebuild(const std::vector<CoverArtGeneratorHistory> &entries)
{
    // Raised before anything is torn down, so that batches and decodes of the earlier list see a
    // foreign round and stop.
    ++m_round;
    // The vector holds plain pointers to tiles that setWidget() is about to delete with the old
    // container, so it is emptied first.
    m_tiles.clear();
    m_shownIds.clear();
    // Sized for all entries up front, so a finished decode can store its picture at its index even
    // when that tile isn't made yet.
    m_thumbnails.assign(entries.size(), QImage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("historyTiles"));
    content->setStyleSheet(tileSheet(m_accent));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 14, 20, 20);
    m_column->setSpacing(10);
    // The stretch stays the last item and keeps a short list at the top.
    m_column->addStretch();
    m_list->setWidget(content);   // the earlier tiles go with it
    for (const CoverArtGeneratorHistory &entry : entries)
        m_shownIds.push_back(entry.id.toString());
    // Counts the thumbnails of this round still to be decoded; an empty list leaves it at 0.
    m_pending = qsizetype(entries.size());
    if (entries.empty())
        return;
    m_toMake = entries;
    makeTiles(m_round);
    decodeThumbnails(entries, m_round);
}

// Makes the next batch and queues itself until the list is complete. The number of tiles made is
// also the index of the next entry: 20 entries take three turns of 8, 8 and 4, the first of them
// directly inside rebuild().
void CoverArtHistoryPanel::makeTiles(quint64 round)
{
    if (round != m_round)
        return;   // other tiles stand there now
    QWidget *content = m_list->widget();
    for (int made = 0; made < kTilesPerTurn && m_tiles.size() < m_toMake.size(); ++made) {
        const CoverArtGeneratorHistory &entry = m_toMake[m_tiles.size()];
        // Each callback captures its own copy of the entry, because m_toMake is cleared after the
        // last batch while the tiles live on.
        auto *tile = new CoverArtHistoryTile(
            entry, m_accent, [this, entry] { m_actions.restore(entry); }, [this, entry] { m_actions.remove(entry); }, content);
        tile->setNarrow(m_narrow);
        // Covers a decode that overtook its tile: if picture 10 is ready while 8 tiles stand, it
        // waits in m_thumbnails and is picked up here in the next turn.
        if (!m_thumbnails[m_tiles.size()].isNull())
            tile->setThumbnail(m_thumbnails[m_tiles.size()]);
        // Inserts just before the stretch: with three tiles the layout counts four items, so the
        // fourth tile goes in at index 3.
        m_column->insertWidget(m_column->count() - 1, tile);
        m_tiles.push_back(tile);
    }
    // A zero timer lets waiting events run between batches. With the panel as context, the call is
    // dropped if the panel is destroyed first.
    if (m_tiles.size() < m_toMake.size())
        QTimer::singleShot(0, this, [this, round] { makeTiles(round); });
    else
        m_toMake.clear();
}

// Decodes one picture at a time off the GUI thread and hands each over on return. The entries are
// taken by value because the coroutine outlives the call that started it, and a reference could
// dangle after the first co_await.
QCoro::Task<> CoverArtHistoryPanel::decodeThumbnails(std::vector<CoverArtGeneratorHistory> entries, quint64 round)
{
    QPointer<CoverArtHistoryPanel> self(this);
    // Thumbnails are decoded in device pixels to stay sharp on scaled screens; a fractional result
    // is rounded up. It is read here, before the first suspension, while the panel surely exists.
    const int width = qCeil(CoverArtHistoryTile::kThumbnailWidth * devicePixelRatioF());
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString base64 = entries[i].imageBase64;
        // A picture that is no PNG leaves its tile's frame empty.
        const QFuture<QImage> decoding = QtConcurrent::run([base64, width] {
            // Caught inside the worker, since an exception leaving it would be rethrown by the
            // future and end the loop before the remaining pictures were decoded.
            try {
                return decodeCoverArtThumbnail(base64, width);
            } catch (const CoverArtPictureError &) {
                return QImage();
            }
        });
        co_await decoding;
        const QImage thumbnail = decoding.result();
        // The panel may have been destroyed during the wait, so the pointer is tested before any
        // member is read. Leaving early doesn't touch m_pending, which by then counts for the
        // newer round.
        if (!self || self->m_round != round)
            co_return;   // the panel went, or shows other tiles now
        m_thumbnails[i] = thumbnail;   // a tile made later takes it from here
        if (!thumbnail.isNull() && i < m_tiles.size())
            m_tiles[i]->setThumbnail(thumbnail);
        // A picture that failed to decode counts as done too, so the count reaches 0 once every
        // entry was tried.
        --m_pending;
    }
}

} // namespace brevadine::app

#include "moc_cover_art_history.cpp"
