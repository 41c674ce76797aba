// app/import/scrivener_import_dialog.h: a Scrivener project (a ".scriv" folder or a ZIP of one)
// imported into the current project as a new book. The project is parsed on a worker; the
// preview shows its chapters and counts, takes the book title and draft name and whether the
// front matter and the research come along; Import then makes it all (scrivener_import.h).
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/import/import_report.h"
#include "app/import/import_widgets.h"
#include "app/import/reading_control.h"
#include "import/scrivener/scrivener_parser.h"

#include <QPointer>
#include <QTimer>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class DialogTextField;

class ScrivenerImportDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr double kWidth = 520;

    ScrivenerImportDialog(ProviderContainer &container, QWidget *parent);
    ~ScrivenerImportDialog() override;
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    QCoro::Task<> pickDirectory();
    QCoro::Task<> pickFile();
    QCoro::Task<> loadFromPath(QString path);

    [[nodiscard]] ImportPhase phase() const { return m_phase; }
    [[nodiscard]] QString pickError() const { return m_error->message(); }
    [[nodiscard]] QString statsLine() const;
    [[nodiscard]] QString progressLine() const { return m_progress->line(); }
    [[nodiscard]] DialogButton *importButton() const { return m_import; }
    [[nodiscard]] QCheckBox *frontMatterBox() const { return m_frontMatter; }
    [[nodiscard]] QCheckBox *researchBox() const { return m_research; }

private:
    void showPhase(ImportPhase phase);
    void showReadingProgress();
    void stopReading();
    void showPreview();
    void refreshImportButton();
    QCoro::Task<> runImport();

    ImportPhase m_phase = ImportPhase::pick;
    std::optional<importer::ScrivenerProject> m_project;
    int m_words = 0;   // the project's, counted on the worker with the parse
    QStackedWidget *m_pages;
    ImportErrorBox *m_error;
    DialogTextField *m_title;
    DialogTextField *m_draft;
    QWidget *m_chapterRows;
    QVBoxLayout *m_chapterColumn;
    QLabel *m_stats;
    QWidget *m_extras;
    QWidget *m_frontMatterRow;
    QWidget *m_researchRow;
    QLabel *m_frontMatterText;
    QLabel *m_researchText;
    QCheckBox *m_frontMatter;
    QCheckBox *m_research;
    ImportProgressView *m_progress;
    DialogButton *m_cancel;
    DialogButton *m_import;
    // The reading on the worker, with the name it reads; none once it has ended or was cancelled.
    std::shared_ptr<ReadingControl> m_reading;
    QString m_readingName;
    QTimer m_readingTimer;
    // The book and draft an earlier, failed try made: a retry fills them rather than making more.
    std::shared_ptr<ImportReport> m_made = std::make_shared<ImportReport>();
};

} // namespace brevadine::app
