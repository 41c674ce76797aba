// app/import/docx_import_dialog.h: a Word document imported into the current project: the
// author picks one .docx file, it is parsed on a worker (level-1 headings start chapters, deeper
// ones scenes), reviewed and imported into a new or an existing book and draft.
#pragma once

#include "app/import/section_import_dialog.h"
#include "import/docx/docx_parser.h"

namespace brevadine::app {

class DocxImportDialog : public SectionImportDialog
{
    Q_OBJECT
public:
    DocxImportDialog(ProviderContainer &container, QWidget *parent);
    // Completes when the dialog closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    // The book title a file suggests: its name without a final ".docx" in any case, trimmed.
    [[nodiscard]] static QString defaultBookTitle(const QString &path);

    QCoro::Task<> pickFile();

protected:
    [[nodiscard]] qsizetype sectionCount() const override { return qsizetype(m_sections.size()); }
    [[nodiscard]] QString sectionTitle(qsizetype index) const override { return m_sections[size_t(index)].title; }
    [[nodiscard]] int sectionWords(qsizetype index) const override { return m_words[size_t(index)]; }
    [[nodiscard]] importer::SectionKind kindOf(qsizetype index) const override { return m_sections[size_t(index)].kind; }
    void setKindOf(qsizetype index, importer::SectionKind kind) override { m_sections[size_t(index)].kind = kind; }
    [[nodiscard]] std::function<std::vector<SectionPlan>()> planner() const override;

private:
    std::vector<importer::DocxSection> m_sections;
    std::vector<int> m_words;   // counted on the worker: the list shows them for every row
};

} // namespace brevadine::app
