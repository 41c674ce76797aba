// app/export/epub_export_dialog.cpp
#include "app/export/epub_export_dialog.h"

#include "app/components/cover_image.h"
#include "app/components/view_helpers.h"
#include "app/events/state_events.h"
#include "app/export/export_services.h"
#include "app/export/image_download.h"
#include "app/export/writer_worker.h"

#include "common/icons/icon.h"
#include "export/epub/epub_generator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace brevadine::app {
namespace {

// The softly tinted box under the front matter: e-readers number pages themselves.
QWidget *pageNumberNote()
{
    // The note is plain text with an icon and takes no input. Its parent comes later, when the
    // form it is handed to puts it in a layout.
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("pageNumberNote"));
    // The selector names the object because QLabel is itself a QFrame: a bare `QFrame` rule would
    // draw the border and tint around the icon and the text as well.
    box->setStyleSheet(QStringLiteral("QFrame#pageNumberNote { background: rgba(74, 111, 165, 0.08); border: 1px solid rgba(74, 111, 165, 0.18); "
                                      "border-radius: 10px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // The icon font's glyph: a circled-i character is missing from most system fonts and drew as a box.
    auto *symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("pageNumberNoteIcon"));
    // The same blue as the box's tint and border: 0x4A, 0x6F, 0xA5 is 74, 111, 165.
    symbol->setPixmap(common::Icon(QStringLiteral("info_outline"), QColor(0x4A, 0x6F, 0xA5), 16).pixmap());
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto *text = new QLabel(QObject::tr("Page numbers are not included in EPUB files. E-readers calculate pages automatically based on "
                                        "the reader's chosen font size and screen dimensions."));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 13px;"));
    row->addWidget(text, 1);
    return box;
}

} // namespace

std::optional<QString> epubCoverUrl(const protocol::Book &book, const CoverImageSources &sources)
{
    return coverImageUrl(book.frontCoverPath, sources);
}

EpubExportDialog::EpubExportDialog(ProviderContainer &container, QWidget *parent)
    : ProseExportDialog(container, tr("Export to EPUB"), parent)
{
    setPrimaryLabel(tr("Export EPUB"));
    buildForm({}, pageNumberNote());
}

QCoro::Task<> EpubExportDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new EpubExportDialog(container, parent);
    co_await dialog->run();
}

exporter::FormatSpec EpubExportDialog::adjustTheme(const exporter::FormatSpec &resolved) const
{
    // Only the line height is set in the patch, and copyWith returns a new spec, so `resolved`
    // itself stays as it was.
    exporter::FormatSpecPatch patch;
    patch.lineHeight = publishingTargetLineHeight(publishingTarget());
    return resolved.copyWith(patch);
}

// Runs in three steps: get a cover, write the book on a worker, save the file. The material is
// taken by value, so it lives in the coroutine's frame and stays valid across every suspension.
QCoro::Task<> EpubExportDialog::produce(DraftMaterial material)
{
    // The dialog may be closed or destroyed while a co_await is pending. After each one `self` is
    // tested first, and only then isShown(), which would touch a dead object otherwise; no member
    // may be used between the co_await and that test.
    QPointer self(this);
    setStatus(tr("Preparing cover") + QChar(0x2026));
    std::optional<DownloadedImage> cover;
    if (const std::optional<QString> url = epubCoverUrl(material.book, container().read(coverImageSourcesProvider))) {
        const ImageDownloadLimits limits = container().read(imageDownloadLimitsProvider);
        // The message is copied out of the handler, since the exception ends with it, and is shown
        // only after the check that the dialog is still there.
        std::optional<QString> failure;
        try {
            cover = co_await downloadImage(*url, limits);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!self || !isShown())
            co_return;
        if (failure)
            showNotice(tr("Cover image could not be downloaded (%1) \u2014 using the default cover.").arg(*failure));
    }
    // Reached without a cover in two ways: the book has no cover address, which passes without a
    // notice, or the download failed, which has shown one.
    if (!cover) {
        QByteArray fallback = co_await defaultCoverBytes();
        if (!self || !isShown())
            co_return;
        // The media type must match the bytes, as both go into the book together below.
        cover = DownloadedImage{std::move(fallback), QStringLiteral("image/png")};
    }

    setStatus(tr("Generating EPUB") + QChar(0x2026));
    exporter::EpubInput input;
    input.content = exporter::ProseBookInput{.authorName = material.authorName,
                                             .book = material.book,
                                             .chapters = material.chapters,
                                             .format = material.theme,
                                             .matterPages = material.matterPages,
                                             .parts = material.parts,
                                             .sceneBreakImage = material.ornament,
                                             .sceneContents = material.sceneContents};
    // Both paths above have filled `cover` by now, so it can be dereferenced without a test.
    input.coverImage = cover->bytes;
    input.coverMediaType = cover->mime;
    // The lambda holds its own copy of the input, so generating the book reads nothing from the
    // dialog, which may close meanwhile.
    const std::function<QByteArray()> write = [input] { return exporter::EpubGenerator::generate(input); };   // named: see writeOnWorker
    const QByteArray bytes = co_await writeOnWorker(write);
    if (!self || !isShown())
        co_return;

    const QString fileName = material.stem + QStringLiteral(".epub");
    const bool saved = co_await saveOutput(bytes, QStringLiteral("epub"), fileName);
    // When nothing was saved the dialog stays as it is: no event goes out and finishSaved is not
    // called.
    if (!self || !isShown() || !saved)
        co_return;
    finishSaved(std::make_shared<const EpubExportedEvent>(material.book.title, material.draft.name), fileName);
}

} // namespace brevadine::app
