// app/illustrations/illustration_asset_browser.cpp
#include "app/illustrations/illustration_asset_browser.h"

#include "app/components/press_keys.h"
#include "app/illustrations/illustration_picture.h"
#include "app/picture_studio/picture_book_images.h"
#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using protocol::IllustrationAsset;
using protocol::RecordList;

namespace {

// Shows a project's pictures as a scrolling grid of tiles and passes clicks on to callbacks given
// at construction. New data enters through setInputs, which sorts it, compares it with what is
// shown and has the tiles rebuilt only on a difference. Rebuilding creates the tiles and their tab
// order, then runs the layout step; a change of viewport width runs that step alone. A callback
// can lead back into setInputs and so delete the very tile that called it, which is why tiles work
// on copies.
constexpr int kCaptionHeight = 48;   // the name and size lines under the picture
constexpr double kRadius = 10;

// An icon has no text of its own, so the tip also becomes the accessible name; headerButton finds
// buttons by it too.
QToolButton *iconButton(const QString &icon, const QString &tip, QColor colour, int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, colour, size));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(true);
    return button;
}

// What the tiles show of an asset: a changed name, size or address makes them again.
bool sameTiles(const RecordList<IllustrationAsset> &a, const RecordList<IllustrationAsset> &b)
{
    // The comparison goes by position, so a changed order or length also counts as different.
    // altText belongs here because a tile hands its own copy of the asset to the edit action, and
    // a kept tile would pass on the old text. A further field that tiles show or pass on has to be
    // added.
    return std::ranges::equal(a, b, [](const IllustrationAsset &x, const IllustrationAsset &y) {
        return x.id == y.id && x.originalFileName == y.originalFileName && x.storagePath == y.storagePath &&
               x.pixelWidth == y.pixelWidth && x.pixelHeight == y.pixelHeight && x.altText == y.altText;
    });
}

} // namespace

// ---- tile

IllustrationTile::IllustrationTile(IllustrationAsset asset, PictureBookImages *images, const BrevadineTheme &theme,
                                   const IllustrationBrowserActions &actions, QWidget *parent)
    : QWidget(parent), m_asset(std::move(asset)), m_images(images), m_theme(theme), m_select(actions.select)
{
    setObjectName(QStringLiteral("illustrationTile"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_asset.originalFileName);
    // The label gets no text yet: the name is shortened to the tile's width, which resizeEvent
    // knows. Plain text format keeps a file name containing tags from being rendered as rich text.
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 12px; background: transparent;").arg(m_theme.onSurface.name()));
    m_size = new QLabel(QStringLiteral("%1 × %2").arg(m_asset.pixelWidth).arg(m_asset.pixelHeight), this);
    m_size->setObjectName(QStringLiteral("illustrationSize"));
    m_size->setStyleSheet(QStringLiteral("color: #6B6E80; font-size: 11px; background: transparent;"));
    m_altText = iconButton(QStringLiteral("short_text_rounded"), tr("Edit alt text"), m_theme.onSurface, 16, this);
    m_delete = iconButton(QStringLiteral("delete_outline_rounded"), tr("Delete illustration"), m_theme.onSurface, 16, this);
    // Each action gets a copy of the asset: it may make the tiles again, this one with them.
    connect(m_altText, &QToolButton::clicked, this, [this, edit = actions.editAltText] {
        if (const IllustrationAsset asset = m_asset; edit)
            edit(asset);
    });
    connect(m_delete, &QToolButton::clicked, this, [this, remove = actions.remove] {
        if (const IllustrationAsset asset = m_asset; remove)
            remove(asset);
    });
}

void IllustrationTile::place()
{
    // Copies, and nothing of the tile touched after: placing may make the tiles again.
    const IllustrationBrowserActions::AssetAction select = m_select;
    const IllustrationAsset asset = m_asset;
    // Calling an empty std::function throws, so a tile without a select action ignores the press.
    if (select)
        select(asset);
}

QRect IllustrationTile::pictureRect() const { return QRect(0, 0, width(), std::max(0, height() - kCaptionHeight)); }

bool IllustrationTile::showsBrokenImage() const
{
    return m_images->state(m_asset.storagePath) == PictureBookImages::State::failed;
}

// For a tile 143 wide and 183 high, the picture takes 135 and the caption starts at y 135. The
// buttons stand at x 87 and 113, and the name runs from 8 to 83, 4 short of the first. The size
// line starts at 29 below the caption's top, just where the buttons end (3 + 26).
void IllustrationTile::resizeEvent(QResizeEvent *)
{
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to reach the caption's
    // first row.
    const int top = pictureRect().bottom() + 1;
    const int buttons = 2 * 26;
    // The buttons stand beside the name, which elides; the size has the caption's whole width
    // below them: beside them a narrow tile cut it ("1280 × 8").
    m_altText->setGeometry(width() - buttons - 4, top + 3, 26, 26);
    m_delete->setGeometry(width() - 26 - 4, top + 3, 26, 26);
    const int textWidth = std::max(0, width() - buttons - 16);
    m_name->setGeometry(8, top + 6, textWidth, 18);
    // Elided from the asset's full name, not from the label's text, so a tile that grows wider
    // shows more of the name again.
    m_name->setText(m_name->fontMetrics().elidedText(m_asset.originalFileName, Qt::ElideRight, textWidth));
    m_size->setGeometry(8, top + 29, std::max(0, width() - 16), 16);
}

void IllustrationTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), m_theme.surface);
    paintIllustrationCover(painter, pictureRect(), m_asset, *m_images, devicePixelRatioF());
    // The clip rounds the corners of the fill and the picture; it is dropped before the border so
    // that it can't trim the stroke.
    painter.setClipping(false);
    painter.setPen(QPen(hasFocus() ? m_theme.fieldFocusedBorder : QColor(0xE2, 0xE3, 0xEC), hasFocus() ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by 1 so that the 2 px focus pen, centred on this line, stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
}

void IllustrationTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The tile that got the press also gets the release, wherever the pointer is by then, so
    // dragging off the tile before letting go cancels the click. The two buttons consume their own
    // clicks, while the labels let theirs through to the tile.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        place();
}

void IllustrationTile::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event)) {
        place();
        // Returns at once, since place() may have deleted this tile and the base handler would
        // then run on a dead object.
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- browser

IllustrationAssetBrowser::IllustrationAssetBrowser(PictureBookImages *images, const BrevadineTheme &theme, IllustrationBrowserActions actions,
                                                   QWidget *parent)
    : QWidget(parent), m_images(images), m_theme(theme), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("illustrationAssetBrowser"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The caption has a line of its own: beside the four buttons a panel of 320 px or less cut it.
    auto *caption = new QLabel(tr("ILLUSTRATIONS"), this);
    caption->setObjectName(QStringLiteral("illustrationLibraryCaption"));
    caption->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1.4px; color: #6B6E80;"));
    caption->setContentsMargins(12, 10, 12, 0);
    column->addWidget(caption);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 6, 12, 8);
    header->setSpacing(0);
    header->addStretch(1);
    // Called only within this constructor, so capturing by reference holds; connect stores its own
    // copy of the action. Which of these buttons exist is settled here once, whereas the upload
    // action is tested at each click.
    const auto generation = [&](const std::function<void()> &action, const char *icon, const QString &tip) {
        if (!action)
            return;
        QToolButton *button = iconButton(QString::fromLatin1(icon), tip, m_theme.primary, 18, this);
        button->setFixedSize(32, 32);
        // An alpha of 30 out of 255 tints the button at about 12 %. HexArgb is needed to carry it,
        // as plain name() drops the alpha.
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 8px; } QToolButton:focus { border: 2px solid %2; }")
                                  .arg(QColor(m_theme.primary.red(), m_theme.primary.green(), m_theme.primary.blue(), 30).name(QColor::HexArgb),
                                       m_theme.fieldFocusedBorder.name()));
        connect(button, &QToolButton::clicked, this, action);
        header->addWidget(button);
        header->addSpacing(8);
    };
    generation(m_actions.generate, "auto_awesome_outlined", tr("Generate with AI"));
    generation(m_actions.illustratePage, "add_photo_alternate_outlined", tr("Illustrate this page"));
    generation(m_actions.generateAll, "collections_outlined", tr("Generate all pages"));
    m_upload = iconButton(QStringLiteral("upload_rounded"), tr("Upload illustration"), m_theme.primary, 18, this);
    m_upload->setObjectName(QStringLiteral("uploadIllustrationButton"));
    m_upload->setFixedSize(32, 32);
    connect(m_upload, &QToolButton::clicked, this, [this] { if (m_actions.upload) m_actions.upload(); });
    m_spinner = new ProgressRing(18, 2, m_theme.primary, m_upload);
    // Centred in the 32 px button: (32 - 18) / 2 = 7. As a child of the button it takes the place
    // of the icon, which setInputs clears during an upload.
    m_spinner->setGeometry(7, 7, 18, 18);
    m_spinner->hide();
    header->addWidget(m_upload);
    column->addLayout(header);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("illustrationError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setContentsMargins(12, 0, 12, 8);
    m_error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(m_theme.error.name()));
    m_error->hide();
    column->addWidget(m_error);

    m_body = new QStackedWidget(this);
    m_empty = new QWidget(m_body);
    m_empty->setObjectName(QStringLiteral("emptyIllustrationLibrary"));
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(common::Icon(QStringLiteral("collections_outlined"), QColor(0x9A, 0x9C, 0xAE), 38).pixmap());
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(tr("Your illustration library is empty."), m_empty);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    emptyColumn->addWidget(text);
    auto *first = new QPushButton(common::Icon(QStringLiteral("upload_rounded"), m_theme.primary, 18), tr("Upload an illustration"), m_empty);
    first->setObjectName(QStringLiteral("uploadFirstIllustration"));
    first->setStyleSheet(QStringLiteral("QPushButton { background: #E8EAFB; color: %1; border: none; border-radius: 8px; padding: 8px 14px; font-weight: 600; }"
                                        "QPushButton:focus { border: 2px solid %2; }")
                             .arg(m_theme.primary.name(), m_theme.fieldFocusedBorder.name()));
    connect(first, &QPushButton::clicked, this, [this] { if (m_actions.upload) m_actions.upload(); });
    emptyColumn->addWidget(first, 0, Qt::AlignHCenter);
    // Stretches of 1 above and 2 below put a third of the spare height over the group, so it sits
    // above the middle.
    emptyColumn->addStretch(2);
    m_body->addWidget(m_empty);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("illustrationGrid"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_gridHost = new QWidget;
    // The scroll area takes ownership of the host. It is not told to resize it, so layoutTiles
    // must set the host's size itself.
    m_scroll->setWidget(m_gridHost);
    m_scroll->viewport()->installEventFilter(this);   // the tiles follow the viewport's width
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);
    // Updating the host also repaints the tiles on it, so a newly loaded picture appears without
    // the tiles being made again.
    connect(m_images, &PictureBookImages::arrived, this, [this] { m_gridHost->update(); });
}

QToolButton *IllustrationAssetBrowser::headerButton(const QString &tooltip) const
{
    // The search is recursive and also meets the tiles' own buttons, which the parent test leaves
    // out. Tooltips are translated, so the caller must pass the translated text; nullptr comes
    // back when no header button carries it.
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->toolTip() == tooltip && !qobject_cast<IllustrationTile *>(button->parentWidget()))
            return button;
    return nullptr;
}

RecordList<IllustrationAsset> IllustrationAssetBrowser::newestFirst(RecordList<IllustrationAsset> assets)
{
    // The swapped operands sort in descending order. Being stable, the sort keeps assets of equal
    // time in their incoming order, so the same list handed in twice compares as unchanged.
    std::stable_sort(assets.begin(), assets.end(), [](const IllustrationAsset &a, const IllustrationAsset &b) { return b.createdAt < a.createdAt; });
    return assets;
}

void IllustrationAssetBrowser::setInputs(const RecordList<IllustrationAsset> &assets, bool uploading, const std::optional<QString> &errorText)
{
    // The upload state and the error are applied before the early return below, because they can
    // change while the assets stay the same.
    m_upload->setEnabled(!uploading);
    m_upload->setIcon(uploading ? QIcon() : QIcon(common::Icon(QStringLiteral("upload_rounded"), m_theme.primary, 18)));
    m_spinner->setVisible(uploading);
    m_error->setVisible(errorText.has_value());
    m_error->setText(errorText.value_or(QString()));
    RecordList<IllustrationAsset> sorted = newestFirst(assets);
    // Without m_everSet, a first call with an empty list would equal the initial m_assets and
    // never reach rebuildTiles.
    if (m_everSet && sameTiles(sorted, m_assets))
        return;
    m_everSet = true;
    m_assets = std::move(sorted);
    rebuildTiles();
}

void IllustrationAssetBrowser::rebuildTiles()
{
    // Deletes at once rather than through the event loop, so a tile whose action led here is gone
    // when that action returns. The list is cleared straight after, as its pointers dangle.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const IllustrationAsset &asset : m_assets) {
        auto *tile = new IllustrationTile(asset, m_images, m_theme, m_actions, m_gridHost);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
        m_tiles.push_back(tile);
    }
    // The tab order follows the grid: each tile, then its two buttons.
    QWidget *previous = m_upload;
    for (IllustrationTile *tile : m_tiles) {
        setTabOrder(previous, tile);
        setTabOrder(tile, tile->altTextButton());
        setTabOrder(tile->altTextButton(), tile->deleteButton());
        previous = tile->deleteButton();
    }
    m_body->setCurrentWidget(m_assets.empty() ? m_empty : static_cast<QWidget *>(m_scroll));
    layoutTiles();
}

void IllustrationAssetBrowser::layoutTiles()
{
    const int width = m_scroll->viewport()->width();
    // A viewport 320 wide gives (320 - 24 - 10) / 2 = 143 per tile and a height of 183, with
    // columns at x 12 and 165. The floor of 40 keeps the size positive when the viewport is very
    // narrow.
    const int tileWidth = std::max(40, (width - 2 * kMargin - (kColumns - 1) * kSpacing) / kColumns);
    const int tileHeight = int(tileWidth / IllustrationTile::kWidthToHeight);
    for (qsizetype n = 0; n < m_tiles.size(); ++n) {
        const int row = int(n / kColumns);
        const int column = int(n % kColumns);
        m_tiles[n]->setGeometry(kMargin + column * (tileWidth + kSpacing), row * (tileHeight + kSpacing), tileWidth, tileHeight);
    }
    // Rounds up, so 5 tiles make 3 rows and none make 0; the max below then prevents a negative
    // gap.
    const int rows = int((m_tiles.size() + kColumns - 1) / kColumns);
    // The first row starts at y 0 and the margin is added only at the bottom: 3 rows of 183 come
    // to 549 + 20 + 12 = 581. If this height brings up a scroll bar that narrows the viewport, the
    // event filter lays the tiles out again.
    m_gridHost->resize(width, rows * tileHeight + std::max(0, rows - 1) * kSpacing + kMargin);
}

bool IllustrationAssetBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutTiles();
    // The resize is only observed: the base filter lets the event go on to the viewport.
    return QWidget::eventFilter(watched, event);
}

} // namespace brevadine::app

#include "moc_illustration_asset_browser.cpp"
