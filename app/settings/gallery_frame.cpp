// app/settings/gallery_frame.cpp
#include "app/settings/gallery_frame.h"

#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace brevadine::app {
namespace {

// Holds the search row and a stack of three result pages, and leaves the searching itself to
// whoever listens to its signal. The button or Enter emits the request; the listener reads the
// query, takes a number when it begins a search, and should check that number is still the latest
// before it shows tiles or a message. The page on top of the stack is the only record of whether a
// search is pending.
constexpr int kGap = 12;
constexpr int kResultsHeight = 420;

} // namespace

QString byLine(const std::optional<QString> &penName)
{
    // An empty pen name counts as a missing one, but one made of spaces is shown as it is.
    return QStringLiteral("by ") + (penName && !penName->isEmpty() ? *penName : QStringLiteral("Anonymous"));
}

GalleryFrame::GalleryFrame(int widestTile, int tileHeight, QWidget *parent)
    : QWidget(parent), m_widest(widestTile), m_tileHeight(tileHeight)
{
    setObjectName(QStringLiteral("galleryFrame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    fieldColumn->addWidget(new QLabel(tr("Search"), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("gallerySearch"));
    m_field->setPlaceholderText(tr("Search by name"));
    m_field->addAction(common::Icon(u"search", QColor(0x66, 0x6B, 0x88), 18), QLineEdit::LeadingPosition);
    fieldColumn->addWidget(m_field);
    row->addLayout(fieldColumn, 1);
    m_button = new QPushButton(tr("Search"), this);
    m_button->setObjectName(QStringLiteral("gallerySearchButton"));
    m_button->setProperty("dialogPrimary", true);
    // Inside a dialog an auto-default button also answers Enter, so one key press in the field
    // could ask for the search twice.
    m_button->setAutoDefault(false);
    row->addWidget(m_button, 0, Qt::AlignBottom);
    column->addLayout(row);

    m_results = new QStackedWidget(this);
    m_results->setFixedHeight(kResultsHeight);
    auto *pending = new QWidget(m_results);
    auto *pendingLayout = new QVBoxLayout(pending);
    pendingLayout->addWidget(new ProgressRing(28, 3, QColor(0x63, 0x66, 0xF1), pending), 0, Qt::AlignCenter);
    m_message = new QLabel(m_results);
    m_message->setObjectName(QStringLiteral("galleryMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_scroll = new QScrollArea(m_results);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setObjectName(QStringLiteral("galleryViewport"));
    m_scroll->viewport()->setStyleSheet(QStringLiteral("QWidget#galleryViewport { background: transparent; }"));
    // The order of adding sets the page numbers used below: 0 pending, 1 message, 2 tiles. The
    // first page added becomes current, so the frame counts as pending before any search has
    // begun.
    m_results->addWidget(pending);
    m_results->addWidget(m_message);
    m_results->addWidget(m_scroll);
    column->addWidget(m_results);

    connect(m_button, &QPushButton::clicked, this, &GalleryFrame::searchRequested);
    connect(m_field, &QLineEdit::returnPressed, this, &GalleryFrame::searchRequested);
}

std::optional<QString> GalleryFrame::query() const
{
    const QString text = m_field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

int GalleryFrame::beginSearch()
{
    m_results->setCurrentIndex(0);
    // Numbers start at 1 and only grow. If search 2 begins while 1 is still running, the answer to
    // 1 no longer matches and can be dropped. The previous tiles stay alive behind the ring until
    // new ones replace them.
    return ++m_latest;
}

bool GalleryFrame::isPending() const
{
    return m_results->currentIndex() == 0;
}

QString GalleryFrame::message() const
{
    // The label keeps its old text when another page is shown, so the page is checked first.
    return m_results->currentIndex() == 1 ? m_message->text() : QString();
}

void GalleryFrame::showMessage(const QString &text, bool failure)
{
    m_message->setText(text);
    m_message->setStyleSheet(failure ? QStringLiteral("color: #D32F2F;") : QStringLiteral("color: rgba(38, 42, 60, 0.55);"));
    m_results->setCurrentIndex(1);
}

void GalleryFrame::showTiles(const std::vector<QWidget *> &tiles)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("galleryGrid"));
    grid->setStyleSheet(QStringLiteral("QWidget#galleryGrid { background: transparent; }"));   // by name: the tiles keep their own
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    // Before the first layout the viewport may not have its real width yet; at 100 pixels or less
    // the frame's own width, less 16, is used.
    const int width = std::max(1, m_scroll->viewport()->width() > 100 ? m_scroll->viewport()->width() : this->width() - 16);
    // Rounding up keeps tiles no wider than the widest allowed. For a width of 900 and a widest
    // tile of 280, 912 / 292 is 3.1, so 4 columns of 216 each. The count is worked out only here
    // and does not follow a later resize.
    const int columns = std::max(1, int(std::ceil(double(width + kGap) / double(m_widest + kGap))));
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The grid now owns the tile and deletes it along with itself.
        tiles[i]->setParent(grid);
        tiles[i]->setFixedHeight(m_tileHeight);
        layout->addWidget(tiles[i], int(i) / columns, int(i) % columns);
    }
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    // The empty row after the last tiles takes the spare height and keeps them at the top: 5 tiles
    // in 4 columns fill rows 0 and 1, so row 2 stretches.
    layout->setRowStretch(int((tiles.size() + size_t(columns) - 1) / size_t(columns)), 1);
    m_scroll->setWidget(grid);   // the previous grid and its tiles go
    // Pointers handed out earlier by tiles() are dangling from here on, as the old tiles went with
    // their grid.
    m_tiles = tiles;
    m_results->setCurrentIndex(2);
}

} // namespace brevadine::app

#include "moc_gallery_frame.cpp"
