// app/import/docx_import_dialog.cpp
#include "app/import/docx_import_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/events/import_export_events.h"
#include "app/import/file_questions.h"
#include "app/import/import_worker.h"
#include "app/import/section_plans.h"

#include <QFile>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>

namespace brevadine::app {

using importer::DocxParser;
using importer::DocxSection;

namespace {

// Lets the author pick a .docx file and turns it into sections for the shared import dialog.
// pickFile asks for the path, readDocx checks, parses and counts on a worker, and the result moves
// into m_sections and m_words, which stay in step index for index. The overrides answer from these
// two lists, and planner packs the sections for the import.
struct DocxRead
{
    std::vector<DocxSection> sections;
    std::vector<int> words;   // each section's, counted once
};

// Runs on a worker thread and must not touch widgets. A size, open or section failure is thrown as
// an ImportError.
DocxRead readDocx(const QString &path, importer::ParseControl *control)
{
    QFile file(path);
    // A missing file has size 0 and passes this test; the open below then reports it.
    if (file.size() > importer::kMaxDocxFileBytes)   // told before anything is read
        throw importer::ImportError(importer::tooLargeMessage(importer::kMaxDocxFileBytes));
    if (!file.open(QIODevice::ReadOnly))
        throw importer::ImportError(file.errorString());
    DocxRead read;
    read.sections = DocxParser::parse(file.readAll(), control);
    for (const DocxSection &section : read.sections) {
        if (!fitsOneSceneSave(section.deltaJson))   // refused here rather than half made by the import
            throw importer::ImportError(importer::sectionTooLargeMessage(section.title));
        read.words.push_back(section.wordCount());
    }
    return read;
}

} // namespace

DocxImportDialog::DocxImportDialog(ProviderContainer &container, QWidget *parent)
    : SectionImportDialog(container, tr("Import Word Document"), parent)
{
    auto *button = new ImportPickButton(theme(), "description", tr("Choose .docx File"));
    button->setObjectName(QStringLiteral("chooseDocx"));
    connect(button, &QPushButton::clicked, this, [this] { pickFile(); });
    setPickPage(importIntro(colors(), tr("Select a Microsoft Word document (.docx). Heading 1 paragraphs become chapters; "
                                         "Heading 2+ paragraphs become scenes.")),
                button);
    setFirstFocus(button);
    setFireImported([](ProviderContainer &state, const ImportReport &report) {
        AppEvent::fire<DocxImportedEvent>(state, report.bookTitle, qint64(report.sceneCount));
    });
}

QCoro::Task<> DocxImportDialog::show(ProviderContainer &container, QWidget *parent)
{
    co_await (new DocxImportDialog(container, parent))->run();
}

QString DocxImportDialog::defaultBookTitle(const QString &path)
{
    QString name = lastPathPart(path);
    // Removes one ending of five characters: Draft.DOCX gives Draft, and a file named just .docx
    // gives an empty title, which pickFile replaces by My Book.
    if (name.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive))
        name.chop(5);
    return name.trimmed();
}

QCoro::Task<> DocxImportDialog::pickFile()
{
    QPointer self(this);
    const FileQuestions questions = container().read(fileQuestionsProvider);
    const OpenFilesQuestion question{tr("Select Word Document"), {QStringLiteral("docx")}, false};
    QCoro::Task<QStringList> asked = questions.openFiles(this, question);
    const QStringList paths = co_await asked;
    // self is tested first because the dialog may have been deleted while the file question was
    // open. An empty answer ends the method without a message.
    if (!self || !self->isShown() || paths.isEmpty() || paths.front().isEmpty())
        co_return;
    const QString path = paths.front();
    // Shared with the worker's lambda, so the control stays alive for the parse even if the dialog
    // is deleted meanwhile.
    const std::shared_ptr<ReadingControl> control = startReading(lastPathPart(path));
    // Read, parsed and counted on the worker; the window only takes the result.
    QFuture<WorkerResult<DocxRead>> job = inWorker<DocxRead>([path, control] { return readDocx(path, control.get()); });
    WorkerResult<DocxRead> parsed = co_await job;
    if (!self || !self->finishReading(control))
        co_return;
    if (!parsed.value) {
        setPickError(tr("Failed to read file: ") + parsed.error);
        co_return;
    }
    m_sections = std::move(parsed.value->sections);
    m_words = std::move(parsed.value->words);
    if (!m_sections.empty()) {
        const QString title = defaultBookTitle(path);
        bookTitleField()->edit()->setText(title.isEmpty() ? tr("My Book") : title);
    }
    // Comes last, when the overrides already answer from the new lists; an empty result leaves the
    // title alone and passes 0.
    applyParsed(qsizetype(m_sections.size()), tr("No content found in the selected file."));
}

std::function<std::vector<SectionPlan>()> DocxImportDialog::planner() const
{
    // The function owns a copy of the sections, with the kinds chosen up to now, and does not use
    // the dialog when it runs.
    return [sections = m_sections] { return docxPlans(sections); };
}

} // namespace brevadine::app
