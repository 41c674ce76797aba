// app/import/markdown_import_dialog.cpp
#include "app/import/markdown_import_dialog.h"

#include "app/events/import_export_events.h"
#include "app/import/file_questions.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QHBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace brevadine::app {

using importer::MarkdownFile;
using importer::MarkdownParser;
using importer::ParsedSection;

namespace {

using Sections = std::vector<ParsedSection>;

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace

MarkdownImportDialog::MarkdownImportDialog(ProviderContainer &container, QWidget *parent)
    : SectionImportDialog(container, tr("Import Markdown"), parent)
{
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto addButton = [&](const char *name, const QString &icon, const QString &label, QCoro::Task<> (MarkdownImportDialog::*pick)()) {
        auto *button = new ImportPickButton(theme(), icon, label);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, [this, pick] { (this->*pick)(); });
        row->addWidget(button);
        return button;
    };
    setFirstFocus(addButton("singleFile", "insert_drive_file", tr("Single File"), &MarkdownImportDialog::pickSingleFile));
    addButton("multipleFiles", "content_copy", tr("Multiple Files"), &MarkdownImportDialog::pickMultipleFiles);
    addButton("pickFolder", "folder", tr("Pick Folder"), &MarkdownImportDialog::pickFolder);
    setPickPage(importIntro(colors(), tr("Pick a single .md file, multiple files, or a folder containing .md files.")), buttons);
    setFireImported([](ProviderContainer &state, const ImportReport &report) {
        AppEvent::fire<MarkdownImportedEvent>(state, report.bookTitle, qint64(report.sceneCount));
    });
}

QCoro::Task<> MarkdownImportDialog::show(ProviderContainer &container, QWidget *parent)
{
    co_await (new MarkdownImportDialog(container, parent))->run();
}

QStringList MarkdownImportDialog::markdownFilesIn(const QString &folder)
{
    QStringList paths;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.filePath().endsWith(QStringLiteral(".md"), Qt::CaseInsensitive))
            paths << entry.filePath();
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return paths;
}

QCoro::Task<> MarkdownImportDialog::pickSingleFile()
{
    const QStringList paths = container().read(fileQuestionsProvider)
                                  .openFiles(this, OpenFilesQuestion{tr("Select Markdown File"), {QStringLiteral("md")}, false});
    if (!paths.isEmpty() && !paths.front().isEmpty())
        co_await loadSingleFile(paths.front());
}

QCoro::Task<> MarkdownImportDialog::pickMultipleFiles()
{
    QStringList paths = container().read(fileQuestionsProvider)
                            .openFiles(this, OpenFilesQuestion{tr("Select Markdown Files"), {QStringLiteral("md")}, true});
    paths.removeAll(QString());
    if (paths.size() == 1)
        co_await loadSingleFile(paths.front());
    else if (paths.size() > 1)
        co_await loadFiles(paths, tr("Failed to read files: "));
}

QCoro::Task<> MarkdownImportDialog::pickFolder()
{
    const std::optional<QString> folder =
        container().read(fileQuestionsProvider).pickFolder(this, tr("Select Folder with Markdown Files"));
    if (!folder)
        co_return;
    if (!QFileInfo(*folder).isDir()) {
        setPickError(tr("Failed to read folder: ") + tr("not a folder"));
        co_return;
    }
    const QStringList paths = markdownFilesIn(*folder);
    if (paths.isEmpty()) {
        setPickError(tr("No .md files found in the selected folder."));
        co_return;
    }
    co_await loadFiles(paths, tr("Failed to read folder: "));
}

QCoro::Task<> MarkdownImportDialog::loadSingleFile(QString path)
{
    QPointer self(this);
    QString text;
    try {
        text = readText(path);
    } catch (const std::exception &error) {
        setPickError(tr("Failed to read file: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    const QString fileName = lastPathPart(path);
    QFuture<WorkerResult<Sections>> job = inWorker<Sections>([text, fileName] { return MarkdownParser::parseFile(text, fileName); });
    const WorkerResult<Sections> parsed = co_await job;
    if (self && self->isShown())
        take(parsed, tr("Failed to read file: "));
}

QCoro::Task<> MarkdownImportDialog::loadFiles(QStringList paths, QString failurePrefix)
{
    QPointer self(this);
    std::vector<MarkdownFile> files;
    try {
        for (const QString &path : paths)
            files.push_back(MarkdownFile{lastPathPart(path), readText(path)});
    } catch (const std::exception &error) {
        setPickError(failurePrefix + QString::fromUtf8(error.what()));
        co_return;
    }
    QFuture<WorkerResult<Sections>> job = inWorker<Sections>([files] { return MarkdownParser::parseFiles(files); });
    const WorkerResult<Sections> parsed = co_await job;
    if (self && self->isShown())
        take(parsed, failurePrefix);
}

void MarkdownImportDialog::take(const WorkerResult<Sections> &parsed, const QString &failurePrefix)
{
    if (!parsed.value) {
        setPickError(failurePrefix + parsed.error);
        return;
    }
    m_sections = *parsed.value;
    applyParsed(qsizetype(m_sections.size()), tr("No content found in the selected file(s)."));
}

} // namespace brevadine::app
