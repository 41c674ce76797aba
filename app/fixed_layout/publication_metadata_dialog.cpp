// app/fixed_layout/publication_metadata_dialog.cpp
#include "app/fixed_layout/publication_metadata_dialog.h"

#include "app/components/picture_fill.h"
#include "app/dialogs/dialog_fields.h"
#include "app/prose_covers/cover_picture_fetch.h"
#include "common/icons/icon.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace brevadine::app {

namespace {

// Builds the publication settings dialog and the card that previews its cover. show() creates the
// dialog with a shared answer slot and waits for it to close; the constructor fills the fields and
// attaches their checks. A pick in the drop-down goes through chooseCover, which sets
// m_coverAssetId and rebuilds the card, whose picture follows once it is fetched. apply()
// validates the text fields, writes the slot and only then closes, so the value is there when
// show() resumes.
constexpr int kLanguageWidth = 170;
constexpr int kDateWidth = 190;
constexpr int kThumbWidth = 54;
constexpr int kThumbHeight = 74;
constexpr int kCoverLabelWidth = 480;   // file names longer than the drop-down's text area end in an ellipsis

QLabel *sectionHeading(const QString &text, const BrevadineTheme &theme)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1px; color: %1;").arg(theme.primary.name()));
    return label;
}

// The field's widget names the field for tests and assistive tools alike.
DialogTextField *textField(const BrevadineDialog &dialog, const QString &label, const QString &hint, const char *key, const QString &text)
{
    auto *field = new DialogTextField(dialog, FieldDecoration{label, hint, std::nullopt});
    field->setObjectName(QString::fromLatin1(key));
    field->edit()->setObjectName(QString::fromLatin1(key));
    field->edit()->setText(text);
    return field;
}

// The row is created without a parent; it and its widgets get one when the caller adds it to a
// layout that sits on a widget. Only the wide field stretches, and top alignment keeps the two
// level when their heights differ.
QHBoxLayout *pair(QWidget *wide, QWidget *narrow, int narrowWidth)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    narrow->setFixedWidth(narrowWidth);
    row->addWidget(wide, 1, Qt::AlignTop);
    row->addWidget(narrow, 0, Qt::AlignTop);
    return row;
}

// The picture scaled to cover the thumbnail, with rounded corners.
QPixmap coverThumbnail(const QImage &image)
{
    QPixmap result(kThumbWidth, kThumbHeight);
    // A new pixmap's pixels are undefined, and the clip keeps the painter out of the corners, so
    // they must be made transparent beforehand.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kThumbWidth, kThumbHeight), 6, 6);
    painter.setClipPath(clip);
    painter.drawImage(QPointF(0, 0), coverFill(image, QSize(kThumbWidth, kThumbHeight)));
    return result;
}

} // namespace

// ---- the cover proof

CoverProof::CoverProof(ProviderContainer &container, const BrevadineTheme &theme, const protocol::IllustrationAsset &asset, QWidget *parent)
    : QFrame(parent), m_thumbnail(new QLabel(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("coverProof"));
    // The selector names this one frame: QLabel is a QFrame too, and a plain QFrame rule would put
    // the border around the labels inside the card as well.
    setStyleSheet(QStringLiteral("QFrame#coverProof { border: 1px solid %1; border-radius: 12px; }").arg(theme.fieldBorder.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(14);
    m_thumbnail->setObjectName(QStringLiteral("coverProofThumbnail"));
    m_thumbnail->setFixedSize(kThumbWidth, kThumbHeight);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(theme.fieldFill.name()));
    // Placeholder icon, which loadThumbnail replaces only once a picture has been fetched and
    // decoded.
    m_thumbnail->setPixmap(common::Icon(QStringLiteral("image_outlined"), theme.fieldHint, 24).pixmap());
    row->addWidget(m_thumbnail);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *name = new QLabel(this);
    name->setObjectName(QStringLiteral("coverProofName"));
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    // One line: a long name is cut, and never widens the dialog.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Measured with the bold font the label draws in, to at most 420 pixels; the tooltip below
    // keeps the full name.
    name->setText(QFontMetrics(bold).elidedText(asset.originalFileName, Qt::ElideRight, kCoverLabelWidth - 60));
    name->setToolTip(asset.originalFileName);
    column->addWidget(name);
    auto *size = new QLabel(QStringLiteral("%1 × %2 px").arg(asset.pixelWidth).arg(asset.pixelHeight), this);
    size->setObjectName(QStringLiteral("coverProofSize"));
    column->addWidget(size);
    // An alt text of nothing but blanks counts as missing. Icon, colour and wording below all
    // follow from this one flag.
    const bool altReady = asset.altText && !asset.altText->trimmed().isEmpty();
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    auto *statusIcon = new QLabel(this);
    const QColor statusColor = altReady ? theme.primary : theme.error;
    statusIcon->setPixmap(common::Icon(altReady ? QStringLiteral("check_circle_rounded") : QStringLiteral("warning_amber_rounded"), statusColor, 16).pixmap());
    statusRow->addWidget(statusIcon);
    m_status->setObjectName(QStringLiteral("coverProofStatus"));
    m_status->setText(altReady ? tr("Alt text ready") : tr("Alt text missing"));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(statusColor.name()));
    statusRow->addWidget(m_status);
    statusRow->addStretch(1);
    column->addLayout(statusRow);
    row->addLayout(column, 1);
    // The task is not awaited: the card stands at once with its placeholder and the picture comes
    // later.
    loadThumbnail(container, asset.storagePath);
}

// The path is taken by value so that the coroutine's frame owns it across the wait. The container
// is a reference and is read only before the first co_await.
QCoro::Task<> CoverProof::loadThumbnail(ProviderContainer &container, QString storagePath)
{
    // chooseCover may delete this card while the picture is being fetched. The guarded pointer
    // turns null then, and has to be tested after the wait before any member is touched.
    QPointer self(this);
    // Only from the permitted sources, within the downloads' time and size limits.
    const CoverImageSources sources = container.read(coverImageSourcesProvider);
    const ImageDownloadLimits limits = container.read(imageDownloadLimitsProvider);
    const std::optional<QByteArray> bytes = co_await fetchCoverPicture(storagePath, sources, limits);
    if (!self || !bytes)
        co_return;   // the placeholder stays
    // Bytes that are no readable image give a null QImage, and the placeholder stays as it does
    // after a failed fetch.
    const QImage image = QImage::fromData(*bytes);
    if (!image.isNull())
        m_thumbnail->setPixmap(coverThumbnail(image));
}

// ---- the dialog

FixedLayoutPublicationMetadataDialog::FixedLayoutPublicationMetadataDialog(ProviderContainer &container,
                                                                           const FixedLayoutPublicationMetadata &initial,
                                                                           QList<protocol::IllustrationAsset> assets,
                                                                           DialogAnswer<FixedLayoutPublicationMetadata> answer, QWidget *parent)
    : BrevadineDialog(container, tr("Publication settings"), kWidth, parent), m_assets(std::move(assets)), m_answer(std::move(answer)),
      m_coverAssetId(initial.coverAssetId),
      m_creator(textField(*this, tr("Creator"), tr("Author or credited creator"), "publication-creator", initial.creator.value_or(QString()))),
      m_language(textField(*this, tr("Language"), QStringLiteral("en-US"), "publication-language", initial.language)),
      m_publisher(textField(*this, tr("Publisher"), tr("Publishing imprint (optional)"), "publication-publisher",
                            initial.publisher.value_or(QString()))),
      m_isbn(textField(*this, tr("ISBN"), tr("ISBN-10 or ISBN-13"), "publication-isbn", initial.isbn.value_or(QString()))),
      m_date(textField(*this, tr("Publication date"), QStringLiteral("YYYY-MM-DD"), "publication-date",
                       initial.publicationDate ? fixedLayoutDateText(*initial.publicationDate) : QString())),
      m_cover(new DialogChoiceField(*this, FieldDecoration{tr("Digital cover"), {}, std::nullopt})), m_proofSlot(new QWidget)
{
    setObjectName(QStringLiteral("publicationSettingsDialog"));
    // A check returns the message to show, or an empty string to accept. The language is the one
    // text field that must be filled in, since the empty text fails the pattern.
    m_language->setCheck([](const QString &text) { return isValidFixedLayoutLanguage(text) ? QString() : tr("Enter a valid BCP 47 language tag."); });
    // Runs the function that apply() later takes the value from, and turns its exception into the
    // field's message, so check and result cannot disagree. An empty ISBN passes, as it normalizes
    // to none.
    m_isbn->setCheck([](const QString &text) {
        try {
            (void)normalizeFixedLayoutIsbn(text);
            return QString();
        } catch (const FixedLayoutFormatError &error) {
            return QString::fromUtf8(error.what());
        }
    });
    m_date->edit()->setInputMethodHints(Qt::ImhDate);
    // Works as the ISBN check does: an empty date is accepted as no date, and otherwise the
    // parser's own message is shown.
    m_date->setCheck([](const QString &text) {
        try {
            (void)parseFixedLayoutPublicationDate(text);
            return QString();
        } catch (const FixedLayoutFormatError &error) {
            return QString::fromUtf8(error.what());
        }
    });

    m_cover->setObjectName(QStringLiteral("publication-cover"));
    QComboBox *box = m_cover->box();
    box->setObjectName(QStringLiteral("publication-cover"));
    // Row 0 stands for no cover, so the asset at i sits in row i + 1; chooseCover counts back by
    // one.
    box->addItem(tr("No digital cover"));
    int current = 0;
    for (qsizetype i = 0; i < m_assets.size(); ++i) {
        const protocol::IllustrationAsset &asset = m_assets.at(i);
        box->addItem(box->fontMetrics().elidedText(asset.originalFileName, Qt::ElideRight, kCoverLabelWidth), asset.id.toString());
        // With current still 0 required, the first of several assets with the same id wins, which
        // is also the one selectedCover finds.
        if (m_coverAssetId && asset.id == *m_coverAssetId && current == 0)
            current = int(i) + 1;
    }
    // An initial cover that names no offered asset stays chosen (nothing the author did not pick
    // is cleared); the drop-down shows "No digital cover" and no proof card appears.
    box->setCurrentIndex(current);
    // activated comes only from the user, not from setCurrentIndex above, so the first card needs
    // the direct call further down. It also comes when the row already shown is picked again,
    // which lets the author clear an unknown cover by choosing "No digital cover".
    connect(box, &QComboBox::activated, this, &FixedLayoutPublicationMetadataDialog::chooseCover);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(14);
    column->addWidget(sectionHeading(tr("PUBLICATION IDENTITY"), theme()));
    column->addLayout(pair(m_creator, m_language, kLanguageWidth));
    column->addWidget(m_publisher);
    column->addLayout(pair(m_isbn, m_date, kDateWidth));
    column->addSpacing(6);
    column->addWidget(sectionHeading(tr("DIGITAL COVER"), theme()));
    auto *explanation =
        new QLabel(tr("Choose from this project’s illustration library. The cover appears in EPUB and preview, not in the print interior."));
    explanation->setObjectName(QStringLiteral("publicationCoverExplanation"));
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    column->addWidget(m_cover);
    // The slot needs its layout before the first chooseCover, which adds the card to it.
    auto *slot = new QVBoxLayout(m_proofSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_proofSlot);
    setContent(content);
    chooseCover(current);
    if (current == 0 && initial.coverAssetId)
        m_coverAssetId = initial.coverAssetId;   // chooseCover(0) cleared it; the unknown id is kept until the author picks

    setFirstFocus(m_creator->edit());
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *applyButton = addAction(tr("Apply"), true);
    applyButton->setObjectName(QStringLiteral("publicationApplyButton"));
    // Closes without writing the answer slot, so the edits are dropped.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(applyButton, &QPushButton::clicked, this, &FixedLayoutPublicationMetadataDialog::apply);
    for (DialogTextField *field : {m_creator, m_language, m_publisher, m_isbn, m_date}) {
        connect(field->edit(), &QLineEdit::returnPressed, this, &FixedLayoutPublicationMetadataDialog::apply);
        // Checked again only on Apply; a message about text the author has since changed goes.
        connect(field->edit(), &QLineEdit::textEdited, field, [field] { field->showMessage(QString()); });
    }
}

QCoro::Task<std::optional<FixedLayoutPublicationMetadata>> FixedLayoutPublicationMetadataDialog::show(
    ProviderContainer &container, QPointer<QWidget> parent, FixedLayoutPublicationMetadata initial, QList<protocol::IllustrationAsset> assets)
{
    // The parent may have been destroyed before this runs; with nothing to open the dialog over,
    // the outcome is the same as a cancel.
    if (!parent)
        co_return std::nullopt;
    // Dialog and coroutine share ownership of the slot, so the answer can be read after the wait
    // without reaching into the dialog.
    DialogAnswer<FixedLayoutPublicationMetadata> answer = std::make_shared<std::optional<FixedLayoutPublicationMetadata>>();
    auto *dialog = new FixedLayoutPublicationMetadataDialog(container, initial, std::move(assets), answer, parent);
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

const protocol::IllustrationAsset *FixedLayoutPublicationMetadataDialog::selectedCover() const
{
    if (!m_coverAssetId)
        return nullptr;
    for (const protocol::IllustrationAsset &asset : m_assets)
        if (asset.id == *m_coverAssetId)
            return &asset;
    // Reached when the initial cover's id is not among the offered assets: the id stays set
    // although there is no asset to show.
    return nullptr;
}

void FixedLayoutPublicationMetadataDialog::chooseCover(int index)
{
    // Row 3 takes m_assets.at(2); row 0 or a row past the list clears the choice.
    m_coverAssetId = index > 0 && index <= m_assets.size() ? std::optional(m_assets.at(index - 1).id) : std::nullopt;
    // The old card goes at once, which also takes it out of the slot's layout, so two cards never
    // stand there together. The first call finds a null pointer, which delete accepts.
    delete m_proof;
    m_proof = nullptr;
    if (const protocol::IllustrationAsset *asset = selectedCover()) {
        m_proof = new CoverProof(container(), theme(), *asset, m_proofSlot);
        m_proofSlot->layout()->addWidget(m_proof);
    }
    // A hidden widget takes neither room nor spacing in the column, so no gap is left when there
    // is no card.
    m_proofSlot->setVisible(m_proof != nullptr);
}

void FixedLayoutPublicationMetadataDialog::apply()
{
    bool valid = true;
    // validate() stands left of the && on purpose: the other way round, the first refusal would
    // short-circuit the remaining calls.
    for (DialogTextField *field : {m_creator, m_language, m_publisher, m_isbn, m_date})
        valid = field->validate() && valid;   // every field shows its message, not only the first
    // Nothing has been written so far, so a refusal leaves the dialog open and the answer slot as
    // it was. Beyond this point the ISBN and date functions, which throw on bad text, run on texts
    // their checks have already put through them.
    if (!valid)
        return;
    *m_answer = FixedLayoutPublicationMetadata{normalizeFixedLayoutOptionalText(m_creator->text()),
                                               m_language->trimmed(),
                                               normalizeFixedLayoutOptionalText(m_publisher->text()),
                                               normalizeFixedLayoutIsbn(m_isbn->text()),
                                               parseFixedLayoutPublicationDate(m_date->text()),
                                               m_coverAssetId};
    // Has to follow the write, since closing is what lets show() go on to read the slot.
    closeWith(true);
}

} // namespace brevadine::app

#include "moc_publication_metadata_dialog.cpp"
