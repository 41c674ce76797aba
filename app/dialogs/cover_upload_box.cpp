// app/dialogs/cover_upload_box.cpp
#include "app/dialogs/cover_upload_box.h"

#include "app/components/cover_image.h"
#include "app/components/view_helpers.h"
#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// The tile's frame and focus ring; its children draw the rest.
class CoverTile : public QAbstractButton
{
public:
    explicit CoverTile(QWidget *parent) : QAbstractButton(parent)
    {
        // The fixed size lets CoverUploadBox place the tile's children by plain coordinates
        // instead of a layout.
        setFixedSize(CoverUploadBox::kTileSize);
        setFocusPolicy(Qt::StrongFocus);
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hasFocus() ? QColor(0xFF5B6CB8) : QColor(0x33000000), hasFocus() ? 2 : 1));
        painter.setBrush(QColor(0xFFF1F2F8));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

// Builds all the tile's faces once, as overlapping children; present then only switches which are
// visible. The image is created first, so prompt, strip and spinner lie above it. m_tile must stay
// declared before the other widgets in the class, because it is passed to them as parent during
// initialization.
CoverUploadBox::CoverUploadBox(const QString &label, CoverImageSources sources, QWidget *parent)
    : QWidget(parent), m_sources(std::move(sources)), m_tile(new CoverTile(this)), m_image(new CoverImageView(m_tile)),
      m_upload(new QLabel(m_tile)), m_change(new QLabel(tr("Change"), m_tile)),
      m_spinner(new ProgressRing(22, 2.5, QColor(0xFF5B6CB8), m_tile))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, this);
    caption->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 700;"));
    column->addWidget(caption);
    column->addWidget(m_tile);
    m_tile->setAccessibleName(label);

    // One pixel in on every side, 88 × 122, so that the tile's frame stays visible around the
    // image.
    m_image->setGeometry(1, 1, kTileSize.width() - 2, kTileSize.height() - 2);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap add = common::Icon("add_photo_alternate", QColor(0xFF666B88), 24).pixmap();
    auto *uploadColumn = new QVBoxLayout(m_upload);
    uploadColumn->setContentsMargins(0, 0, 0, 0);
    uploadColumn->setSpacing(4);
    uploadColumn->addStretch();
    auto *icon = new QLabel(m_upload);
    icon->setPixmap(add);
    icon->setAlignment(Qt::AlignCenter);
    auto *word = new QLabel(tr("Upload"), m_upload);
    word->setObjectName(QStringLiteral("uploadWord"));
    word->setAlignment(Qt::AlignCenter);
    word->setStyleSheet(QStringLiteral("color: #666B88; font-size: 12px;"));
    uploadColumn->addWidget(icon);
    uploadColumn->addWidget(word);
    uploadColumn->addStretch();
    m_upload->setGeometry(m_tile->rect());
    m_change->setAlignment(Qt::AlignCenter);
    m_change->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 150); color: white; font-size: 11px; "
                                           "border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;"));
    // A strip along the bottom edge, from y = 100 to 124.
    m_change->setGeometry(0, kTileSize.height() - 24, kTileSize.width(), 24);
    // Centres the 22 pixel ring at (34, 51); the size must match the one given to the constructor.
    m_spinner->move((kTileSize.width() - 22) / 2, (kTileSize.height() - 22) / 2);
    // The children cover the tile, so without this they would be in the way of the clicks meant
    // for it.
    for (QWidget *each : {static_cast<QWidget *>(m_upload), static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_spinner)})
        each->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_tile, &QAbstractButton::clicked, this, &CoverUploadBox::pressed);
    // Starts as an empty tile that can be pressed, until the owner calls present with real values.
    present(std::nullopt, false, true);
}

// Shows exactly one of spinner, "Upload" and "Change". The choice follows the resolved address,
// not the path: a path for which coverImageUrl gives nothing counts as no cover.
void CoverUploadBox::present(const std::optional<QString> &path, bool uploading, bool tappable)
{
    const std::optional<QString> address = coverImageUrl(path, m_sources);
    // The old image is taken away during an upload, leaving the spinner alone on the tile.
    m_image->setAddress(uploading ? std::nullopt : address);
    m_spinner->setVisible(uploading);
    m_upload->setVisible(!uploading && !address);
    m_change->setVisible(!uploading && address);
    // A disabled button emits no clicked, so pressed stays silent too. This is independent of
    // uploading: a caller who wants no presses during an upload must pass false.
    m_tile->setEnabled(tappable);
    m_tile->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QString CoverUploadBox::caption() const
{
    // Asks about visibility relative to the tile, so the answer is right even while the
    // surrounding window is not shown.
    if (m_upload->isVisibleTo(m_tile))
        return tr("Upload");
    if (m_change->isVisibleTo(m_tile))
        return m_change->text();
    return {};
}

} // namespace brevadine::app
