// app/screenplay/screenplay_imports.cpp
#include "app/screenplay/screenplay_imports.h"

#include "app/components/snack_bar.h"
#include "app/import/fdx_import_dialog.h"
#include "app/import/file_questions.h"
#include "app/state/screenplay_actions.h"
#include "app/state/tab_host.h"
#include "export/screenplay/docx_screenplay_codec.h"
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/fountain_codec.h"
#include "export/screenplay/markdown_screenplay_codec.h"
#include "protocol/client/notice_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace brevadine::app {

namespace {

// Brings a script file of one of four kinds into a project and opens the result in a tab.
// importScript() asks for the file, reads it whole and turns its text or bytes into blocks for
// ScreenplayActions, except for FDX, which is test-read and then handed as text to a review
// dialog. Each failure becomes one snack bar message, put together from a prefix and the reason.
// The rows here are indexed by the numeric value of ScriptImportKind, so their order must follow
// that enum.
const std::array<ScriptImportRow, 4> kScreenplayImportsRows{{
    {ScriptImportKind::docx, "Select Word screenplay", {QStringLiteral("docx")}, "Imported Word Script"},
    {ScriptImportKind::markdown, "Select Markdown screenplay", {QStringLiteral("md"), QStringLiteral("markdown")},
     "Imported Markdown Script"},
    {ScriptImportKind::fountain, "Select Fountain file", {QStringLiteral("fountain"), QStringLiteral("txt")}, "Imported Fountain Script"},
    {ScriptImportKind::fdx, "Select Final Draft file", {QStringLiteral("fdx")}, ""},
}};

// Thrown for a file that cannot be imported, with the author's words.
class ImportRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportRefused(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll() reports no failure itself and returns whatever it got, so without this test a
    // broken read would import as a shortened script.
    if (file.error() != QFileDevice::NoError)
        throw ImportRefused(file.errorString().toStdString());
    return bytes;
}

// Text files must be UTF-8 text: a binary or another encoding would import as garbage.
QString utf8Text(const QByteArray &bytes)
{
    // Stateless, as the whole file comes in one call: a character cut off at the end counts as an
    // error instead of being kept for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens on assignment to a QString, and hasError() below means something only
    // after it.
    QString text = decoder(bytes);
    // A zero character is valid UTF-8, so the decoder lets it through; plain English text saved as
    // UTF-16 is full of them and is caught here.
    if (decoder.hasError() || text.contains(QChar(0)))
        throw ImportRefused("this file is not UTF-8 text");
    // A byte order mark left in front would become part of the first line and could keep it from
    // being recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Carries over type and text only; the ids of the decoded blocks are left behind.
QList<ScreenplayActions::ImportedBlock> importedBlocks(const screenplay::ScriptDocument &script)
{
    QList<ScreenplayActions::ImportedBlock> blocks;
    blocks.reserve(script.blocks.size());
    for (const screenplay::ScriptBlock &block : script.blocks)
        blocks.push_back({screenplay::elementTypeName(block.type), block.text});
    return blocks;
}

void tell(const QPointer<QWidget> &view, const QString &text)
{
    if (view)
        SnackBar::show(view, text, 0xFF30344B, std::chrono::seconds(6));
}

// If the workspace has gone, the document stays imported and just no tab opens.
void openDocument(const QPointer<TabHost> &workspace, const protocol::ScreenplayDocument &document)
{
    if (workspace)
        workspace->openTab(WorkspaceTab(WorkspaceTabKind::screenplayDocument, document.id.toString(), document.title));
}

} // namespace

const ScriptImportRow &scriptImportRow(ScriptImportKind kind)
{
    return kScreenplayImportsRows[std::size_t(kind)];
}

// Removes one extension of the chosen kind, in any letter case: "Pilot.MD" gives "Pilot", and
// "Pilot.fountain.txt" gives "Pilot.fountain". A bare ".docx" leaves nothing and takes the row's
// default title, which for FDX is empty.
QString importedScriptTitle(ScriptImportKind kind, const QString &fileName)
{
    // Indexed by kind like the rows above, so the order has to stay the same in both.
    static const std::array<QRegularExpression, 4> kExtensions{
        QRegularExpression(QStringLiteral("\\.docx$"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("\\.(md|markdown)$"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("\\.(fountain|txt)$"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("\\.fdx$"), QRegularExpression::CaseInsensitiveOption),
    };
    QString title = fileName;
    title.remove(kExtensions[std::size_t(kind)]);
    return title.trimmed().isEmpty() ? QString::fromLatin1(scriptImportRow(kind).defaultTitle) : title;
}

QCoro::Task<> importScript(ProviderContainer &container, QPointer<QWidget> view, QPointer<TabHost> workspace,
                           protocol::Uuid projectId, ScriptImportKind kind)
{
    const ScriptImportRow &row = scriptImportRow(kind);
    const FileQuestions questions = container.read(fileQuestionsProvider);
    OpenFilesQuestion question{QObject::tr(row.dialogTitle), row.extensions, false};
    QCoro::Task<QStringList> asking = questions.openFiles(view, question);
    const QStringList paths = co_await std::move(asking);
    // No path means the question was cancelled, which ends quietly; so does a view that was closed
    // in the meantime.
    if (paths.isEmpty() || paths.front().isEmpty() || !view)
        co_return;
    const QString path = paths.front();
    const QString fileName = lastPathPart(path);
    // The opening of any failure message. The FDX branch empties it once its own wording takes
    // over.
    QString failure = QObject::tr("Could not import %1: ").arg(fileName);
    try {
        const QByteArray bytes = readWhole(path);
        if (bytes.isEmpty())
            throw ImportRefused("the file is empty");
        if (kind == ScriptImportKind::fdx) {
            // Outside the inner try, so a file in another encoding is told with the general prefix
            // and not as an unreadable FDX file.
            QString xml = utf8Text(bytes);
            // Read here first, so that a file the review cannot read is told before any dialog.
            // A file whose title page names no title is named after the file.
            try {
                (void)screenplay::FdxCodec::decodeWithReview(xml.toUtf8());
                xml = screenplay::FdxCodec::titledAs(xml, importedScriptTitle(kind, fileName));
            } catch (const std::exception &error) {
                // The new message is complete in itself; with the prefix kept, the author would
                // read two openings in a row.
                failure.clear();
                throw ImportRefused(QObject::tr("Could not read this FDX file: %1").arg(QString::fromUtf8(error.what())).toStdString());
            }
            // From here on a failure is shown by its notice text alone.
            failure.clear();
            // Holds the container by reference and may be called as long as the review is open, so
            // the container must outlive that dialog.
            FdxImportDialog::ImportFunction import = [&container, projectId](QString text, protocol::StringMap resolutions) {
                return ScreenplayActions::importFdx(container, projectId, std::move(resolutions), std::move(text));
            };
            QCoro::Task<std::optional<protocol::ScreenplayDocument>> reviewing = FdxImportDialog::show(container, view, import, xml);
            const std::optional<protocol::ScreenplayDocument> imported = co_await std::move(reviewing);
            // No document means that the review ended without an import, and then no tab opens.
            if (imported && view)
                openDocument(workspace, *imported);
            co_return;
        }
        screenplay::ScriptDocument script;
        QString titlePage;
        if (kind == ScriptImportKind::docx) {
            script = screenplay::DocxScreenplayCodec::decode(bytes);
        } else if (kind == ScriptImportKind::markdown) {
            script = screenplay::MarkdownScreenplayCodec::decode(utf8Text(bytes));
        } else {
            const QString text = utf8Text(bytes);
            script = screenplay::FountainCodec::decode(text);
            // Only Fountain fills the title page, from the same text as the blocks; for Word and
            // Markdown it stays empty and the second save below is skipped.
            titlePage = screenplay::FountainCodec::titlePageOf(text).toJson();
        }
        // Used for all three kinds in spite of its name, since the file has already been decoded
        // into plain blocks.
        QCoro::Task<protocol::ScreenplayDocument> importing =
            ScreenplayActions::importFountain(container, projectId, importedBlocks(script), importedScriptTitle(kind, fileName));
        protocol::ScreenplayDocument imported = co_await std::move(importing);
        if (!titlePage.isEmpty()) {
            // Comes second because it needs the id that the import has just given. Its answer
            // replaces the first one, so the tab opens with the document as last saved.
            QCoro::Task<protocol::ScreenplayDocument> saving = ScreenplayActions::saveTitlePage(container, imported.id, titlePage);
            imported = co_await std::move(saving);
        }
        if (view)
            openDocument(workspace, imported);
    } catch (const ImportRefused &refused) {
        // This handler must stand before the general one, which would catch ImportRefused as well.
        // The text of a refusal is already worded for the author and is shown as it is, while
        // other exceptions go through noticeText().
        tell(view, failure + QString::fromUtf8(refused.what()));
    } catch (const std::exception &) {
        tell(view, failure + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app
