// app/import/markdown_import_dialog.h: Markdown imported into the current project: one file
// (split on its headings and rules), several files or the .md files directly inside a folder
// (one section per file), parsed on a worker, reviewed and imported as the Word dialog does. A
// section's text is split into scenes on its horizontal rules.
#pragma once

#include "app/import/import_worker.h"
#include "app/import/section_import_dialog.h"
#include "import/markdown/markdown_parser.h"

namespace brevadine::app {

// A parse's sections with their word counts, counted once on the worker.
struct MarkdownRead
{
    std::vector<importer::ParsedSection> sections;
    std::vector<int> words;
};

class MarkdownImportDialog : public SectionImportDialog
{
    Q_OBJECT
public:
    MarkdownImportDialog(ProviderContainer &container, QWidget *parent);
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    QCoro::Task<> pickSingleFile();
    QCoro::Task<> pickMultipleFiles();
    QCoro::Task<> pickFolder();

    // The files of a folder that are read: direct entries whose name ends in ".md" in any case,
    // sorted by full path in character-code order.
    [[nodiscard]] static QStringList markdownFilesIn(const QString &folder);

protected:
    [[nodiscard]] qsizetype sectionCount() const override { return qsizetype(m_sections.size()); }
    [[nodiscard]] QString sectionTitle(qsizetype index) const override { return m_sections[size_t(index)].title; }
    [[nodiscard]] int sectionWords(qsizetype index) const override { return m_words[size_t(index)]; }
    [[nodiscard]] importer::SectionKind kindOf(qsizetype index) const override { return m_sections[size_t(index)].kind; }
    void setKindOf(qsizetype index, importer::SectionKind kind) override { m_sections[size_t(index)].kind = kind; }
    [[nodiscard]] std::function<std::vector<SectionPlan>()> planner() const override;

private:
    QCoro::Task<> loadSingleFile(QString path);
    QCoro::Task<> loadFiles(QStringList paths, QString failurePrefix);
    void take(WorkerResult<MarkdownRead> parsed, const QString &failurePrefix);

    std::vector<importer::ParsedSection> m_sections;
    std::vector<int> m_words;
};

} // namespace brevadine::app
