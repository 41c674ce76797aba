// app/import/markdown_import_dialog.cpp
#include "app/import/markdown_import_dialog.h"

#include "app/events/import_export_events.h"
#include "app/import/file_questions.h"
#include "app/import/section_plans.h"
#include "import/import_limits.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QLabel>
#include <QHBoxLayout>

#include <algorithm>

namespace brevadine::app {

using importer::MarkdownFile;
using importer::MarkdownParser;
using importer::ParsedSection;

namespace {

// Reads a file of the size still allowed; the sizes are told before anything is read.
QString readText(const QString &path, qint64 &allowed)
{
    // A file that does not exist has size 0, so it passes the size test and fails at the open
    // below, with the system's own reason.
    QFile file(path);
    if (file.size() > allowed)
        throw importer::ImportError(importer::tooLargeMessage(importer::kMaxMarkdownBytes));
    if (!file.open(QIODevice::ReadOnly))
        throw importer::ImportError(file.errorString());
    // The caller's allowance shrinks with each file read, so several files share one limit: after
    // a file of 3 MB the next may only be as large as what is left.
    allowed -= file.size();
    const QByteArray bytes = file.readAll();
    // Not UTF-8: an older editor's Latin-1 (Windows-1252 without its extra letters), read as it is
    // rather than with every accented letter turned into a replacement mark.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works only when its result is turned into a QString, so this line has to come
    // before hasError() is asked. One bad sequence anywhere sends the whole file to Latin-1, where
    // every byte is a character and nothing can fail.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A short section's rich text never comes near the limit: only a long one is converted to see.
bool fitsOneSave(const ParsedSection &section)
{
    // Passes a text of fewer characters than an eighth of the limit. If the limit were 8,000,000
    // bytes, 999,999 characters would give 3,999,996, below 4,000,000, and return here; one more
    // character would be converted and measured.
    if (qint64(section.text.size()) * 4 < importer::kMaxSceneSaveBytes / 2)
        return true;
    return fitsOneSceneSave(MarkdownParser::toRichDelta(section.text));
}

// Runs on the worker: a section the server would refuse is refused here, before anything is made.
MarkdownRead markdownImportDialogCounted(std::vector<ParsedSection> sections)
{
    // The argument is moved from here, so the loop goes over read.sections. Each section adds one
    // count in the same order, which lets sectionWords() use a section's index for its words.
    MarkdownRead read{std::move(sections), {}};
    for (const ParsedSection &section : read.sections) {
        // One section too large refuses the whole read, so the review never shows a part of the
        // files.
        if (!fitsOneSave(section))
            throw importer::ImportError(importer::sectionTooLargeMessage(section.title));
        read.words.push_back(section.wordCount());
    }
    return read;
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
        // The click drops the returned task; a QCoro task has already started and runs on by
        // itself, which is why each pick function guards its own use of the dialog. This lambda
        // outlives the constructor, so it takes `pick` by value.
        connect(button, &QPushButton::clicked, this, [this, pick] { (this->*pick)(); });
        row->addWidget(button);
        return button;
    };
    setFirstFocus(addButton("singleFile", "insert_drive_file", tr("Single File"), &MarkdownImportDialog::pickSingleFile));
    addButton("multipleFiles", "content_copy", tr("Multiple Files"), &MarkdownImportDialog::pickMultipleFiles);
    addButton("pickFolder", "folder", tr("Pick Folder"), &MarkdownImportDialog::pickFolder);
    setPickPage(importIntro(colors(), tr("Pick a single .md file, multiple files, or a folder containing .md files.")), buttons);
    // Captures nothing and works from its arguments alone, so it does not depend on the dialog
    // still being there.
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
    // The entries share one folder path, so in effect the names decide, and with them the order of
    // the sections: "Chapter 10.md" comes before "Chapter 2.md", and "B.md" before "a.md".
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return paths;
}

QCoro::Task<> MarkdownImportDialog::pickSingleFile()
{
    // The dialog may be destroyed while the question is open, so `self` is tested after the await
    // before any member is touched.
    QPointer self(this);
    // Held while the question is awaited: the answering function lives in it.
    const FileQuestions questions = container().read(fileQuestionsProvider);
    const OpenFilesQuestion question{tr("Select Markdown File"), {QStringLiteral("md")}, false};
    QCoro::Task<QStringList> asked = questions.openFiles(this, question);
    const QStringList paths = co_await asked;
    if (self && self->isShown() && !paths.isEmpty() && !paths.front().isEmpty())
        co_await loadSingleFile(paths.front());
}

QCoro::Task<> MarkdownImportDialog::pickMultipleFiles()
{
    QPointer self(this);
    // Held while the question is awaited: the answering function lives in it.
    const FileQuestions questions = container().read(fileQuestionsProvider);
    const OpenFilesQuestion question{tr("Select Markdown Files"), {QStringLiteral("md")}, true};
    QCoro::Task<QStringList> asked = questions.openFiles(this, question);
    QStringList paths = co_await asked;
    if (!self || !self->isShown())
        co_return;
    // Empty paths go first because the count decides how the rest is read: of an empty path and
    // "a.md" one file is left, and it is split on its headings instead of becoming a single
    // section. With none left nothing happens.
    paths.removeAll(QString());
    if (paths.size() == 1)
        co_await loadSingleFile(paths.front());
    else if (paths.size() > 1)
        co_await loadFiles(paths, tr("Failed to read files: "));
}

QCoro::Task<> MarkdownImportDialog::pickFolder()
{
    QPointer self(this);
    const FileQuestions questions = container().read(fileQuestionsProvider);   // held while awaited
    QCoro::Task<std::optional<QString>> asked = questions.pickFolder(this, tr("Select Folder with Markdown Files"));
    const std::optional<QString> folder = co_await asked;
    if (!self || !self->isShown() || !folder)
        co_return;
    // An empty path also ends here, since it is no directory; a question closed without an answer
    // has returned above without a message.
    if (!QFileInfo(*folder).isDir()) {
        setPickError(tr("Failed to read folder: ") + tr("not a folder"));
        co_return;
    }
    const QStringList paths = markdownFilesIn(*folder);
    // loadFiles() takes the front of the list, so an empty one must not reach it.
    if (paths.isEmpty()) {
        setPickError(tr("No .md files found in the selected folder."));
        co_return;
    }
    co_await loadFiles(paths, tr("Failed to read folder: "));
}

QCoro::Task<> MarkdownImportDialog::loadSingleFile(QString path)
{
    QPointer self(this);
    const QString fileName = lastPathPart(path);
    const std::shared_ptr<ReadingControl> control = startReading(fileName);
    // The worker gets copies of the path and name and a share of the control, never the dialog,
    // which may close while the file is parsed.
    QFuture<WorkerResult<MarkdownRead>> job = inWorker<MarkdownRead>([path, fileName, control] {
        qint64 allowed = importer::kMaxMarkdownBytes;
        const QString text = readText(path, allowed);
        return markdownImportDialogCounted(MarkdownParser::parseFile(text, fileName, control.get()));
    });
    WorkerResult<MarkdownRead> parsed = co_await job;
    // `self` must be tested before finishReading() is called on it; the result is dropped unless
    // both hold.
    if (self && self->finishReading(control))
        take(std::move(parsed), tr("Failed to read file: "));
}

QCoro::Task<> MarkdownImportDialog::loadFiles(QStringList paths, QString failurePrefix)
{
    QPointer self(this);
    // Needs at least one path: the first file's name stands for all of them while they are read.
    const std::shared_ptr<ReadingControl> control = startReading(lastPathPart(paths.front()));
    QFuture<WorkerResult<MarkdownRead>> job = inWorker<MarkdownRead>([paths, control] {
        // Each file becomes one section, so too many files can be refused before the first is
        // opened. Exactly kMaxSections files still pass.
        if (paths.size() > importer::kMaxSections)
            throw importer::ImportError(importer::tooManySectionsMessage());
        qint64 allowed = importer::kMaxMarkdownBytes;   // over all the files together
        std::vector<MarkdownFile> files;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Told before each file, so a cancel takes effect between two files. With four files
            // the third reports 2 of 4, which shows as 50 percent.
            control->step(i, paths.size());
            files.push_back(MarkdownFile{lastPathPart(paths[i]), readText(paths[i], allowed)});
        }
        return markdownImportDialogCounted(MarkdownParser::parseFiles(files));
    });
    WorkerResult<MarkdownRead> parsed = co_await job;
    if (self && self->finishReading(control))
        take(std::move(parsed), failurePrefix);
}

void MarkdownImportDialog::take(WorkerResult<MarkdownRead> parsed, const QString &failurePrefix)
{
    // A failed read leaves the sections and words of an earlier one as they were.
    if (!parsed.value) {
        setPickError(failurePrefix + parsed.error);
        return;
    }
    // Both lists are replaced together, as they are read by the same index. The count below is
    // taken from m_sections because the parse has been emptied by the move.
    m_sections = std::move(parsed.value->sections);
    m_words = std::move(parsed.value->words);
    applyParsed(qsizetype(m_sections.size()), tr("No content found in the selected file(s)."));
}

std::function<std::vector<SectionPlan>()> MarkdownImportDialog::planner() const
{
    // The function owns a copy of the sections with the kinds chosen so far: it can run without
    // the dialog, and a kind changed later does not reach it.
    return [sections = m_sections] { return markdownPlans(sections); };
}

} // namespace brevadine::app
