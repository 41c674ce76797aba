// app/cover_composer/cover_template_gallery.cpp
#include "app/cover_composer/cover_template_gallery.h"

#include "app/components/press_keys.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using exporter::CoverTemplate;
using exporter::CoverTemplateKey;
using exporter::CoverTemplates;

namespace {

// The same colour is written as #5B6CB8 in the style sheets below, so a change here has to be made
// there too.
const QColor kPrimary(0x5B, 0x6C, 0xB8);

// The name is copied by its length, since a string_view need not end in a null character. The
// result becomes part of a card's object name, which that card's style sheet also uses as a
// selector.
QString keyName(CoverTemplateKey key)
{
    const std::string_view name = exporter::coverEnumName(key);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

// The FF put in front fills the alpha byte of Qt's AARRGGBB value: "#5B6CB8" becomes "FF5B6CB8"
// and reads as 0xFF5B6CB8. Text with a character that is not a hex digit fails to parse, and eight
// digits become ten with the prefix and overflow the 32-bit value; both give white.
QColor coverPreviewColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    const uint value = (QStringLiteral("FF") + digits).toUInt(&ok, 16);
    return ok ? QColor::fromRgba(value) : QColor(Qt::white);
}

// ---- the miniature

CoverTemplatePreview::CoverTemplatePreview(const CoverTemplate &entry, QWidget *parent) : QWidget(parent), m_entry(entry)
{
    // The hint of 56 x 76 leaves room around the 48 x 68 front: that box starts at (4, 3) and ends
    // at (52, 71), and its shadow, two units lower, ends at 73.
    setFixedSize(sizeHint());
}

// Paints from back to front: shadow, front colour with a thin outline, then a picture icon if the
// template needs artwork, and last the bars that stand for title, subtitle line and creator. The
// sizes are fixed numbers inside the 56 x 76 widget.
void CoverTemplatePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(4, 3, 48, 68);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 20));   // the faint shadow below
    painter.drawRoundedRect(box.translated(0, 2), 4, 4);
    painter.setBrush(coverPreviewColor(m_entry.frontColor));
    painter.setPen(QPen(QColor(0, 0, 0, 38), 0.8));
    painter.drawRoundedRect(box, 4, 4);
    // The outline pen is put away so that the bars below are plain filled blocks.
    painter.setPen(Qt::NoPen);

    const QColor title = coverPreviewColor(m_entry.titleColor);
    QColor faded = title;
    faded.setAlphaF(0.7f);
    const bool centred = m_entry.titleAlignment == exporter::CoverTextAlignment::center;
    // Places a bar by the template's title alignment, the creator bar included. The box runs from
    // x = 4 to 52 with its centre at 28, so a centred bar 28 wide covers 14 to 42, while a
    // left-aligned one 34 wide covers 10 to 44.
    const auto bar = [&](double top, double width, double height, const QColor &color) {
        const double left = centred ? box.center().x() - width / 2 : box.left() + 6;
        painter.setBrush(color);
        painter.drawRect(QRectF(left, top, width, height));
    };
    double top = box.top() + 8;
    if (m_entry.requiresAsset) {
        const QRectF icon(centred ? box.center().x() - 8 : box.left() + 6, top, 16, 16);
        common::Icon("image", faded, 16).paint(painter, icon);
        // The icon takes 16 units and a gap of 4, which moves the title bar from 11 down to 31 and
        // the fainter bar under it from 17 to 37. The creator bar hangs from the bottom edge and
        // does not move.
        top += 20;
    }
    // A blank template has no text to suggest, so it shows a word in place of the bars and returns
    // before they are drawn. Text is drawn with the pen, which therefore has to be set again here.
    if (m_entry.isBlank) {
        QFont font = painter.font();
        font.setPointSizeF(8);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(0xFFBDBDBD));
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("Empty"));
        return;
    }
    bar(top, centred ? 28 : 34, 4, title);
    bar(top + 6, centred ? 20 : 24, 3, faded);
    bar(box.bottom() - 9, centred ? 18 : 22, 3, coverPreviewColor(m_entry.creatorColor));
}

// ---- a card

CoverTemplateCard::CoverTemplateCard(const CoverTemplate &entry, bool available, QWidget *parent)
    : QFrame(parent), m_entry(entry), m_available(available), m_check(new QLabel(this))
{
    // The object name has to be set before the first setSelected call, which reads it back to
    // build the style sheet selector. The card keeps a reference to the template and not a copy,
    // so the record must outlive the card.
    setObjectName(QStringLiteral("cover-template-card-") + keyName(entry.key));
    setFocusPolicy(available ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(entry.name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(new CoverTemplatePreview(entry, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *nameRow = new QHBoxLayout;
    auto *name = new QLabel(entry.name, this);
    name->setStyleSheet(QStringLiteral("font-weight: 700; background: transparent; border: none;"));
    m_check->setPixmap(common::Icon("check_circle", kPrimary, 16).pixmap());
    m_check->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    nameRow->addWidget(name);
    nameRow->addWidget(m_check);
    nameRow->addStretch();
    auto *description = new QLabel(entry.description, this);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("font-size: 12px; background: transparent; border: none;"));
    texts->addLayout(nameRow);
    texts->addWidget(description);
    texts->addStretch();
    row->addLayout(texts, 1);
    if (!available) {
        // The colour is appended to each label's existing style, so the weight and size set above
        // stay in force.
        for (QLabel *label : {name, description})
            label->setStyleSheet(label->styleSheet() + QStringLiteral(" color: rgba(27, 29, 46, 0.4);"));
    }
    // Starts the card unselected: this hides the check mark and writes the first frame style. It
    // comes last because it relies on the object name and on m_available.
    setSelected(false);
}

// Changes appearance and nothing else; which template is selected is held by the gallery, whose
// refresh calls this for its cards. The selector names this one frame, so the border does not
// spread to the labels inside, which are QFrames too. An unavailable card gets a half-transparent
// background.
void CoverTemplateCard::setSelected(bool selected)
{
    m_check->setVisible(selected);
    const QString name = objectName();
    if (selected)
        setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid #5B6CB8; border-radius: 10px; background: rgba(221, 225, 255, 0.3); }").arg(name));
    else
        setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #C6C7D6; border-radius: 10px; background: rgba(247, 247, 252, %2); }"
                                     " QFrame#%1:focus { border: 1px solid #5B6CB8; }")
                          .arg(name, m_available ? QStringLiteral("1") : QStringLiteral("0.5")));
}

// The card does not mark itself as selected. It emits chosen, the gallery stores the key, and the
// gallery's refresh then updates the cards together.
void CoverTemplateCard::mousePressEvent(QMouseEvent *event)
{
    if (m_available && event->button() == Qt::LeftButton)
        emit chosen();
}

void CoverTemplateCard::keyPressEvent(QKeyEvent *event)
{
    if (m_available && pressesFocusedItem(*event)) {
        emit chosen();
        return;
    }
    // Keys the card does not use go to the base class, so that Tab, Escape and the like still work
    // in the surrounding dialog.
    QFrame::keyPressEvent(event);
}

// ---- the gallery

CoverTemplateGallery::CoverTemplateGallery(QList<protocol::IllustrationAsset> assets,
                                           std::function<void(const CoverTemplateSelection &)> apply,
                                           std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_assets(std::move(assets)), m_apply(std::move(apply)), m_close(std::move(close)),
      m_applyButton(new QPushButton(common::Icon("check", Qt::white, 18), tr("Apply template"), this))
{
    setObjectName(QStringLiteral("cover-template-gallery"));
    // The first asset is preselected, so Full-Bleed Artwork can be applied as soon as its card is
    // chosen. The member is read here because the constructor's parameter has already been moved
    // from.
    if (!m_assets.isEmpty())
        m_assetId = m_assets.front().id.toString();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *mosaic = new QLabel(this);
    mosaic->setPixmap(common::Icon("auto_awesome_mosaic", kPrimary, 18).pixmap());
    auto *caption = new QLabel(tr("TEMPLATES & PRESETS"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1px; color: #5B6CB8;"));
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("cover-close-gallery"));
    closeButton->setIcon(common::Icon("close", QColor(0x45, 0x46, 0x5A), 18));
    closeButton->setToolTip(tr("Close gallery"));
    closeButton->setAccessibleName(tr("Close gallery"));
    connect(closeButton, &QToolButton::clicked, this, [this] { m_close(); });
    header->addWidget(mosaic);
    header->addWidget(caption);
    header->addStretch();
    header->addWidget(closeButton);
    column->addLayout(header);

    auto *hint = new QLabel(tr("Choose a starter layout. You can customize all colors, fonts, and elements after applying."), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #5A5C72; font-size: 12px;"));
    column->addWidget(hint);

    // A card is unavailable when its template needs artwork and the project has none. The key is
    // captured by value, so the click handler does not depend on the loop variable.
    for (const CoverTemplate &entry : CoverTemplates::all()) {
        auto *card = new CoverTemplateCard(entry, !(entry.requiresAsset && m_assets.isEmpty()), this);
        connect(card, &CoverTemplateCard::chosen, this, [this, key = entry.key] { choose(key); });
        m_cards << card;
        column->addWidget(card);
        // What follows in the loop belongs to a template that needs artwork and lands directly
        // under its card: a notice when there are no assets, otherwise the artwork selector. In
        // the first case m_artwork stays null, which refresh checks for.
        if (!entry.requiresAsset)
            continue;
        if (m_assets.isEmpty()) {
            auto *notice = new QLabel(tr("Upload or add illustration assets to use this template"), this);
            notice->setObjectName(QStringLiteral("cover-template-asset-notice"));
            notice->setWordWrap(true);
            notice->setStyleSheet(QStringLiteral("color: #93000A; background: #FFDAD6; border-radius: 8px; padding: 8px;"));
            column->addWidget(notice);
            continue;
        }
        m_artwork = new QComboBox(this);
        m_artwork->setObjectName(QStringLiteral("cover-template-artwork-selector"));
        m_artwork->setAccessibleName(tr("Front cover artwork"));
        m_artwork->setToolTip(tr("Front cover artwork"));
        for (const protocol::IllustrationAsset &asset : m_assets)
            m_artwork->addItem(asset.originalFileName, asset.id.toString());
        // activated fires when the author picks an entry and not when code sets the index. The
        // setCurrentIndex call in refresh therefore does not lead back into this handler.
        connect(m_artwork, &QComboBox::activated, this, [this](int index) {
            const QString id = m_artwork->itemData(index).toString();
            if (!id.isEmpty())
                m_assetId = id;
            refresh();
        });
        column->addWidget(m_artwork);
    }

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cover-cancel-template-button"));
    cancel->setProperty("dialogSecondary", true);   // the dialog's style writes it in its ink, beside the filled Apply
    connect(cancel, &QPushButton::clicked, this, [this] { m_close(); });
    m_applyButton->setObjectName(QStringLiteral("cover-apply-template-button"));
    m_applyButton->setStyleSheet(QStringLiteral("QPushButton { background: #5B6CB8; color: white; border-radius: 8px; padding: 8px; font-weight: 600; }"
                                                " QPushButton:disabled { background: #C6C7D6; }"));
    connect(m_applyButton, &QPushButton::clicked, this, [this] {
        if (canApply())
            m_apply(selection());
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(m_applyButton, 1);
    column->addLayout(buttons);
    column->addStretch();
    // Brings the new widgets in line with the starting state: the classic card is marked, the
    // artwork selector is hidden and Apply is enabled. It needs the cards, the selector and the
    // button to exist already.
    refresh();
}

// The artwork id is included for Full-Bleed Artwork alone. m_assetId itself survives a switch to
// another template, so going to Classic and back finds the same picture still picked.
CoverTemplateSelection CoverTemplateGallery::selection() const
{
    CoverTemplateSelection chosen{m_key, std::nullopt};
    if (m_key == CoverTemplateKey::fullBleedArtwork)
        chosen.assetId = m_assetId;
    return chosen;
}

// Full-Bleed Artwork is the one template with a condition: the project must have assets and a
// non-empty id must be picked. The Apply button's state and its click handler both ask here.
bool CoverTemplateGallery::canApply() const
{
    return m_key != CoverTemplateKey::fullBleedArtwork || (!m_assets.isEmpty() && m_assetId && !m_assetId->isEmpty());
}

// Checks availability itself, because it is public and can be called without a card. For a
// template that needs artwork in a project without any, it returns before touching the state, so
// the earlier choice stands.
void CoverTemplateGallery::choose(CoverTemplateKey key)
{
    const CoverTemplate &entry = CoverTemplates::byKey(key);
    if (entry.requiresAsset && m_assets.isEmpty())
        return;
    m_key = key;
    if (entry.requiresAsset && !m_assetId)
        m_assetId = m_assets.front().id.toString();
    refresh();
}

// Derives everything visible from m_key and m_assetId, so code that changes either one has to call
// this afterwards.
void CoverTemplateGallery::refresh()
{
    for (CoverTemplateCard *card : m_cards)
        card->setSelected(card->entry().key == m_key);
    if (m_artwork) {
        m_artwork->setVisible(m_key == CoverTemplateKey::fullBleedArtwork);
        // An id that is not in the list gives -1 from findData, which leaves the selector with no
        // current entry, just as having no id does.
        m_artwork->setCurrentIndex(m_assetId ? m_artwork->findData(*m_assetId) : -1);
    }
    m_applyButton->setEnabled(canApply());
}

} // namespace brevadine::app

#include "moc_cover_template_gallery.cpp"
