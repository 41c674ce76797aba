// app/import/docx_import_dialog.cpp
#include "app/import/docx_import_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/events/import_export_events.h"
#include "app/import/file_questions.h"
#include "app/import/import_worker.h"

#include <QFile>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>

namespace brevadine::app {

using importer::DocxParser;
using importer::DocxSection;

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
    if (name.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive))
        name.chop(5);
    return name.trimmed();
}

QCoro::Task<> DocxImportDialog::pickFile()
{
    const FileQuestions questions = container().read(fileQuestionsProvider);
    const QStringList paths = questions.openFiles(this, OpenFilesQuestion{tr("Select Word Document"), {QStringLiteral("docx")}, false});
    if (paths.isEmpty() || paths.front().isEmpty())
        co_return;
    const QString path = paths.front();
    QPointer self(this);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setPickError(tr("Failed to read file: ") + file.errorString());
        co_return;
    }
    const QByteArray bytes = file.readAll();
    QFuture<WorkerResult<std::vector<DocxSection>>> job = inWorker<std::vector<DocxSection>>([bytes] { return DocxParser::parse(bytes); });
    const WorkerResult<std::vector<DocxSection>> parsed = co_await job;
    if (!self || !self->isShown())
        co_return;
    if (!parsed.value) {
        setPickError(tr("Failed to read file: ") + parsed.error);
        co_return;
    }
    m_sections = *parsed.value;
    if (!m_sections.empty()) {
        const QString title = defaultBookTitle(path);
        bookTitleField()->edit()->setText(title.isEmpty() ? tr("My Book") : title);
    }
    applyParsed(qsizetype(m_sections.size()), tr("No content found in the selected file."));
}

} // namespace brevadine::app
