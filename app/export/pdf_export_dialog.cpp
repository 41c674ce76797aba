// app/export/pdf_export_dialog.cpp
#include "app/export/pdf_export_dialog.h"

#include "app/components/cover_image.h"
#include "app/components/view_helpers.h"
#include "app/events/state_events.h"
#include "app/export/export_rows.h"
#include "app/export/export_services.h"
#include "app/export/image_download.h"
#include "app/export/print_preview_dialog.h"
#include "app/prose_covers/cover_picture_fetch.h"
#include "app/export/writer_worker.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

#include "export/errors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace brevadine::app {
namespace {

using Output = PdfExportDialog::Output;

// One row per value of Output. rowOf() finds a row by position, so the rows carry no search logic
// of their own.
struct OutputRow
{
    Output output;
    const char *label;
    const char *fileEnding;
    // The standard row has a target only to fill the field: produce() reads it in the print
    // branch, which standard never enters.
    ProsePrintTarget target;   // for the print outputs
};
// The rows must stand in the order of the Output enum, as rowOf() uses the enum's value as the
// index: cover is 2 and so takes the third row. A new output needs its row at the matching place.
constexpr std::array kOutputs{
    OutputRow{Output::standard, "Manuscript PDF", ".pdf", ProsePrintTarget::interiorPdf},
    OutputRow{Output::interior, "Interior PDF", "-interior.pdf", ProsePrintTarget::interiorPdf},
    OutputRow{Output::cover, "Cover PDF", "-cover.pdf", ProsePrintTarget::coverPdf},
    OutputRow{Output::package, "Complete print package", "-print-package.zip", ProsePrintTarget::completePackage}};

// An enum value without a row makes at() throw std::out_of_range rather than read past the table.
const OutputRow &rowOf(Output output)
{
    return kOutputs.at(static_cast<size_t>(output));
}

// A check box with its text wrapped beside it and an optional smaller line under it; a click
// anywhere on the row toggles the box.
class CheckRow : public QWidget
{
public:
    // The layout makes the row the parent of the box and its labels, so the caller's pointer to
    // the box is good for as long as the row lives. An empty note adds no second line.
    CheckRow(QCheckBox *check, const QString &text, const QString &note)
        : m_check(check)
    {
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        check->setAccessibleName(text);
        row->addWidget(check, 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *label = new QLabel(text);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("font-size: 14px;"));
        column->addWidget(label);
        if (!note.isEmpty()) {
            auto *line = new QLabel(note);
            line->setWordWrap(true);
            line->setStyleSheet(QStringLiteral("font-size: 12px; color: rgba(30, 33, 54, 0.55);"));
            column->addWidget(line);
        }
        row->addLayout(column, 1);
    }

protected:
    // Accepting the press is what brings the release here: a plain QWidget ignores it, and both
    // would then go to the parent. A click on the box itself is handled by the box, so it is not
    // toggled twice.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_check->toggle();
    }

private:
    QCheckBox *m_check;
};

} // namespace

// The text comes back untranslated; showOutputs() passes the same table text through tr() for the
// list.
QString pdfOutputLabel(Output output)
{
    return QString::fromLatin1(rowOf(output).label);
}

QString pdfOutputFileName(const QString &stem, Output output)
{
    return stem + QString::fromLatin1(rowOf(output).fileEnding);
}

PdfExportDialog::PdfExportDialog(ProviderContainer &container, QWidget *parent)
    : ProseExportDialog(container, tr("Export to PDF"), parent), m_outputBox(new ExportDropdown(tr("Output"))),
      m_digitalCoverCheck(new QCheckBox), m_trimBox(new ExportDropdown(tr("Trim Size"))), m_printLayoutCheck(new QCheckBox)
{
    m_outputBox->box()->setObjectName(QStringLiteral("outputField"));
    m_trimBox->box()->setObjectName(QStringLiteral("trimSizeField"));
    m_digitalCoverCheck->setObjectName(QStringLiteral("digitalCoverField"));
    m_printLayoutCheck->setObjectName(QStringLiteral("printLayoutField"));
    // Kept as a member because showOutputs() hides and shows it, so it has to exist before the
    // first call to showOutputs() below.
    m_digitalCoverRow = new CheckRow(m_digitalCoverCheck, tr("Include digital cover page"),
                                     tr("Off by default; enable only when the recipient requests it."));
    connect(m_digitalCoverCheck, &QCheckBox::toggled, this, [this](bool on) { m_digitalCover = on; });
    connect(m_printLayoutCheck, &QCheckBox::toggled, this, [this](bool on) { m_printLayout = on; });

    QStringList sizes;
    for (const exporter::TrimSizeRow &row : exporter::trimSizeRows())
        sizes << exporter::label(row.size);
    // The enum's value is used as the selected index, which relies on trimSizeRows() being in the
    // order of TrimSize. The handler below goes the other way, from index to row, and leaves the
    // size alone for an index outside the rows.
    m_trimBox->setItems(sizes, static_cast<int>(m_trimSize), tr("Select trim size"));
    m_trimBox->setChange([this](int index) {
        if (index >= 0 && index < int(exporter::trimSizeRows().size()))
            m_trimSize = exporter::trimSizeRows()[size_t(index)].size;
    });

    auto *printLayout = new CheckRow(
        m_printLayoutCheck, tr("Print-book layout (gutter margins, running headers, outer page numbers, roman front matter)"), {});
    buildForm({m_outputBox, m_digitalCoverRow, m_trimBox, printLayout});
    showOutputs();
}

QCoro::Task<> PdfExportDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new PdfExportDialog(container, parent);
    co_await dialog->run();
}

// Brings the choices in line with the new target before the list is rebuilt. Returning to
// submission does not undo this: the output stays at interior and the digital cover stays off
// until they are picked again.
void PdfExportDialog::publishingTargetChanged()
{
    if (publishingTarget() != PublishingTarget::submission) {
        m_digitalCover = false;
        m_digitalCoverCheck->setChecked(false);
        if (m_output == Output::standard)
            m_output = Output::interior;   // the manuscript PDF is offered for submissions only
    }
    showOutputs();
}

// Rebuilds the output list, its handler, the cover row and the button from m_output and the
// target. It runs at construction and after each change of either.
void PdfExportDialog::showOutputs()
{
    // m_offered turns a position in the list back into an Output. The enum's value cannot do that,
    // as the list may lack its first entry: index 1 is interior for a submission, but cover for
    // other targets.
    m_offered.clear();
    for (const OutputRow &row : kOutputs)
        if (row.output != Output::standard || publishingTarget() == PublishingTarget::submission)
            m_offered.push_back(row.output);
    QStringList labels;
    // Stays -1 if the current output is not among those offered.
    int selected = -1;
    for (const Output each : m_offered) {
        if (each == m_output)
            selected = int(labels.size());
        labels << tr(rowOf(each).label);
    }
    m_outputBox->setItems(labels, selected, tr("Select PDF output"));
    m_outputBox->setChange([this](int index) {
        if (index < 0 || index >= int(m_offered.size()))
            return;
        m_output = m_offered.at(size_t(index));
        showOutputs();
    });
    // Hiding the row does not clear the tick: going from standard to interior and back finds it as
    // it was. That does not affect print files, since produce() reads it for the standard output
    // only.
    m_digitalCoverRow->setVisible(publishingTarget() == PublishingTarget::submission && m_output == Output::standard);
    setPrimaryLabel(m_output == Output::package ? tr("Export package") : tr("Export PDF"));
}

// Applies the dialog's choices over the resolved format in up to two patches, leaving the given
// spec as it was. The second patch is applied last, so its margins and page numbers win.
exporter::FormatSpec PdfExportDialog::adjustTheme(const exporter::FormatSpec &resolved) const
{
    exporter::FormatSpecPatch patch;
    patch.lineHeight = publishingTargetLineHeight(publishingTarget());
    patch.trimSize = m_trimSize;
    exporter::FormatSpec spec = resolved.copyWith(patch);
    if (!m_printLayout)
        return spec;
    exporter::FormatSpecPatch layout;
    layout.mirrorMargins = true;
    // In points, 72 to the inch: 1.25 inches inside and 0.75 outside. Together they are 144
    // points, the same as two one-inch margins, so the text keeps that width while shifting away
    // from the binding.
    layout.marginInsidePt = 90.0;
    layout.marginOutsidePt = 54.0;
    layout.marginTopPt = 72.0;
    layout.marginBottomPt = 72.0;
    layout.runningHeaderEnabled = true;
    layout.runningHeaderContent = exporter::RunningHeaderContent::authorTitle;
    layout.pageNumberPosition = exporter::PageNumberPosition::footerOuter;
    layout.frontMatterRomanNumerals = true;
    return spec.copyWith(layout);
}

QCoro::Task<> PdfExportDialog::produce(DraftMaterial material)
{
    // The dialog can be closed or deleted during any co_await below, so each is followed by a test
    // of self, then of isShown(). The order matters: isShown() may be called only while the dialog
    // still exists.
    QPointer self(this);
    // Copied once, so the branch, the file name and the extension agree whatever happens to
    // m_output during the waits.
    const Output output = m_output;
    const QString fileName = pdfOutputFileName(material.stem, output);
    QByteArray bytes;
    if (output == Output::standard) {
        setStatus(tr("Generating manuscript PDF") + QChar(0x2026));
        const bool withCover = m_digitalCover;
        std::optional<QByteArray> cover;
        if (withCover) {
            cover = co_await downloadDigitalCover(material.book);
            if (!self || !isShown())
                co_return;
        }
        // The shared pointer stays in the coroutine across the waits, keeping alive the loader and
        // cache that the generator is built on.
        const std::shared_ptr<PdfFonts> fonts = container().read(pdfFontsProvider);
        exporter::PdfGenerator generator(*fonts->loader, fonts->cache);
        exporter::PdfFaces faces = co_await generator.loadFaces(material.theme);   // the cache and loader stay on this thread
        if (!self || !isShown())
            co_return;
        exporter::ProsePdfInput input;
        input.authorName = material.authorName;
        input.book = material.book;
        // The chapters and scene contents are moved, as this branch needs them no more. The book
        // and draft are still read for the event at the end, so they must stay whole.
        input.chapters = std::move(material.chapters);
        input.spec = material.theme;
        input.frontMatter = material.matterPages;
        input.includeCover = withCover;
        input.parts = material.parts;
        input.sceneBreakImageBytes = material.ornament;
        input.sceneContents = std::move(material.sceneContents);
        input.coverImageBytes = cover;
        // A long book takes seconds: laid out on a worker, its chapters counted, stopped by Cancel or
        // by closing the dialog. Nothing is saved unless the whole file was made.
        const auto stop = std::make_shared<std::atomic_bool>(false);
        // destroyed is emitted after the dialog's own members are gone, so the lambda holds the
        // shared flag and nothing of the dialog.
        connect(this, &QObject::destroyed, qApp, [stop] { stop->store(true); });
        // The job owns its faces and input and does not touch the dialog. A write that yields no
        // result passes on as nullopt, which ends produce() before saving.
        const SteppedWrite write = [faces = std::move(faces), input = std::move(input)](const SteppedStep &step) {
            std::optional<exporter::ProsePdfResult> result = exporter::PdfGenerator::write(faces, input, step);
            return result ? std::optional(std::move(result->bytes)) : std::nullopt;
        };
        const std::function<void(int, int)> shown = [this](int done, int total) {
            if (isShown())
                setStatus(tr("Generating manuscript PDF (%1 / %2)").arg(done).arg(total) + QChar(0x2026));
        };
        setCancellable(true);
        std::optional<QByteArray> written = co_await writeOnWorker(write, stop, this, shown);
        if (!self || !isShown() || !written)
            co_return;
        setCancellable(false);
        bytes = std::move(*written);
    } else {
        const std::shared_ptr<ProsePrintService> service = container().read(prosePrintServiceProvider);
        const std::optional<QString> &design = material.book.printCoverJson;
        // A design of blanks alone counts as no design. A real design without the service gives
        // the first error; no design, or one for which coverAssetIds() returns nothing, gives the
        // second. An empty list of ids is accepted and downloads nothing.
        const bool hasDesign = design && !design->trimmed().isEmpty();
        std::optional<std::vector<protocol::Uuid>> wanted;
        if (hasDesign && !service)
            throw exporter::ExportError(tr("Print files need the cover designer, which this version of the application does not have."));
        if (hasDesign)
            wanted = service->coverAssetIds(design);
        if (!wanted)
            throw exporter::ExportError(tr("Design a print cover for this book before exporting print files."));
        setStatus(tr("Loading cover artwork") + QChar(0x2026));
        std::vector<PrintCoverAsset> assets = co_await downloadCoverAssets(material.book, *wanted);
        if (!self || !isShown())
            co_return;
        const ProsePrintTarget target = rowOf(output).target;
        setStatus(tr("Generating interior and cover") + QChar(0x2026));
        ProseInteriorInput input;
        input.book = material.book;
        input.draft = material.draft;
        input.chapters = material.chapters;
        input.sceneContents = material.sceneContents;
        input.frontMatter = material.matterPages;
        input.parts = material.parts;
        input.format = material.theme;
        input.sceneBreakImage = material.ornament;
        input.authorName = material.authorName;
        ProsePrintOutput printed = co_await service->generate(std::move(assets), *design, std::move(input), target);
        if (!self || !isShown())
            co_return;
        const bool save = co_await ProsePrintPreviewDialog::show(printed, target, parentWidget());
        if (!self || !isShown())
            co_return;
        // Declining in the preview saves nothing and returns to the form.
        if (!save) {
            backToSettings();
            co_return;
        }
        if (output == Output::package)
            bytes = printed.packageZip.value_or(QByteArray());
        else
            bytes = output == Output::cover ? printed.coverPdf : printed.interior.bytes;
    }
    const QString extension = output == Output::package ? QStringLiteral("zip") : QStringLiteral("pdf");
    // The event and the closing step follow only a save that reports success.
    const bool saved = co_await saveOutput(bytes, extension, fileName);
    if (!self || !isShown() || !saved)
        co_return;
    finishSaved(std::make_shared<const PdfExportedEvent>(material.book.title, material.draft.name), fileName);
}

// Without an address, or when the download gives nothing, the default cover is used, so a ticked
// cover page does not stop the export.
QCoro::Task<QByteArray> PdfExportDialog::downloadDigitalCover(protocol::Book book)
{
    const std::optional<QString> url = coverImageUrl(book.frontCoverPath, container().read(coverImageSourcesProvider));
    if (url) {
        const ImageDownloadLimits limits = container().read(imageDownloadLimitsProvider);
        if (std::optional<QByteArray> bytes = co_await downloadImageQuietly(*url, limits))
            co_return *bytes;
    }
    co_return co_await defaultCoverBytes();
}

// Returns the wanted assets in the order the project lists them, not in that of wanted. An id the
// project does not have is left out without an error.
QCoro::Task<std::vector<PrintCoverAsset>> PdfExportDialog::downloadCoverAssets(protocol::Book book, std::vector<protocol::Uuid> wanted)
{
    std::vector<PrintCoverAsset> found;
    if (wanted.empty())
        co_return found;
    QPointer self(this);
    // All that is needed from the container is read before the first wait, so the loop does not go
    // back to a dialog that may be gone.
    protocol::Client *client = container().read(clientProvider);
    const ImageDownloadLimits limits = container().read(imageDownloadLimitsProvider);
    const CoverImageSources sources = container().read(coverImageSourcesProvider);
    const protocol::RecordList<protocol::IllustrationAsset> assets = co_await client->pictureBook.getAssetsForProject(book.projectId);
    for (const protocol::IllustrationAsset &asset : assets) {
        if (std::ranges::find(wanted, asset.id) == wanted.end())
            continue;
        PrintCoverAsset entry;
        entry.assetId = asset.id;
        entry.altText = asset.altText;
        entry.bytes = co_await fetchCoverPicture(asset.storagePath, sources, limits);   // only from the permitted sources
        // The partial list is harmless: produce() makes its own test of the dialog after this call
        // and drops it.
        if (!self)
            co_return found;
        found.push_back(std::move(entry));
    }
    co_return found;
}

} // namespace brevadine::app
