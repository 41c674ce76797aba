// app/import/section_import_dialog.h: the frame the Word and Markdown import dialogs share. Each
// picks and parses its input on its own pick page; from there on they are one design: the review
// page lists the sections found, each set to become a chapter, a scene or nothing, with the
// destination book and draft below; Import then walks the sections (manuscript_import.h) while the
// dialog shows the progress line, and closes with the summary notice.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/import/import_report.h"
#include "app/import/import_widgets.h"
#include "app/import/reading_control.h"
#include "app/import/section_plans.h"
#include "app/providers/providers.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>

class QComboBox;
class QScrollArea;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class DialogTextField;
struct PlannedSections;

// The rows of the review list, one under the other at one height.
class SectionRows : public QWidget
{
public:
    static constexpr int kMargin = 8;
    void clear();
    // How many rows the list holds, built or not: its height, so that the scroll bar covers
    // them all while only those in view are built.
    void setTotal(qsizetype total);
    void append(QWidget *row);
    void dropLast(qsizetype count);   // the last rows go; the others stay where they are
    [[nodiscard]] qsizetype count() const { return m_rows.size(); }
    [[nodiscard]] int rowHeight() const { return m_rowHeight; }
    [[nodiscard]] QSize sizeHint() const override;
protected:
    void resizeEvent(QResizeEvent *event) override;
private:
    QList<QWidget *> m_rows;
    qsizetype m_total = 0;
    int m_rowHeight = 0;
};

class SectionImportDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr double kWidth = 580;
    // Rows of the review list made per turn of the event loop: a long list builds while the
    // window goes on answering.
    static constexpr int kRowsPerTurn = 10;
    // Rows built past the last one in view and past the focused one, so that the wheel and Tab
    // find them ready. The rows below are built when scrolled to: a long document's thousands
    // of rows cost the window seconds to build, and each show, hide and close of the dialog
    // walked them all, on the thread that stores the import.
    static constexpr int kRowsAhead = 10;
    // Rows let go of at a time once the dialog has closed, before it goes itself: freeing
    // thousands at once held the window for most of a second, and freeing them while the import
    // ran took that second from the import, on the thread that stores it.
    static constexpr int kRowsDroppedPerTurn = 40;
    // A frame apart: what the import left going on (its activity entry, the tree read anew)
    // keeps most of the thread meanwhile.
    static constexpr std::chrono::milliseconds kRowsDroppedEvery{16};

    ~SectionImportDialog() override;

    [[nodiscard]] ImportPhase phase() const { return m_phase; }
    [[nodiscard]] QString pickError() const { return m_error->message(); }
    // The review page's pieces, for the author's keyboard and for tests.
    [[nodiscard]] QComboBox *kindBox(int row) const;   // none until that row is built
    [[nodiscard]] int rowsBuilt() const { return int(m_kindBoxes.size()); }
    // Whether the rows in view (and those just past them) are built.
    [[nodiscard]] bool listBuilt() const { return m_kindBoxes.size() >= rowsWanted(); }
    [[nodiscard]] QComboBox *bookBox() const { return m_bookBox; }
    [[nodiscard]] QComboBox *draftBox() const { return m_draftBox; }
    [[nodiscard]] DialogTextField *bookTitleField() const { return m_bookTitle; }
    [[nodiscard]] DialogTextField *draftNameField() const { return m_draftName; }
    [[nodiscard]] QString sectionsCaption() const;
    [[nodiscard]] QString progressLine() const;
    [[nodiscard]] DialogButton *importButton() const { return m_import; }

protected:
    SectionImportDialog(ProviderContainer &container, const QString &title, QWidget *parent);
    bool event(QEvent *event) override;

    // The pick page: the derived dialog's intro and buttons, with the error box below them.
    void setPickPage(QWidget *intro, QWidget *buttons);
    void setPickError(const QString &message) { m_error->setMessage(message); }

    // A parse's result, only while the dialog is shown: an empty one stays on pick with `emptyText`.
    void applyParsed(qsizetype count, const QString &emptyText);

    // Reading a picked input on a worker: the progress line with Cancel stands in for the pick
    // page. A read already running is cancelled. Cancel, or closing the dialog, cancels this one.
    [[nodiscard]] std::shared_ptr<ReadingControl> startReading(const QString &name);
    // Back to the pick page; false when the dialog has gone or this read was cancelled or
    // replaced meanwhile, so that its result is dropped.
    [[nodiscard]] bool finishReading(const std::shared_ptr<ReadingControl> &control);

    // What the derived dialog holds of its sections.
    [[nodiscard]] virtual qsizetype sectionCount() const = 0;
    [[nodiscard]] virtual QString sectionTitle(qsizetype index) const = 0;
    [[nodiscard]] virtual int sectionWords(qsizetype index) const = 0;
    [[nodiscard]] virtual importer::SectionKind kindOf(qsizetype index) const = 0;
    virtual void setKindOf(qsizetype index, importer::SectionKind kind) = 0;
    // What Import walks, worked out on a worker from a copy of the sections.
    [[nodiscard]] virtual std::function<std::vector<SectionPlan>()> planner() const = 0;
    // Fires the dialog's event once the walk has run to its end, even when the dialog has gone.
    using FireImported = std::function<void(ProviderContainer &container, const ImportReport &report)>;
    void setFireImported(FireImported fire) { m_fireImported = std::move(fire); }

private:
    void showPhase(ImportPhase phase);
    void buildRows();
    void buildMoreRows();
    void wantRowsInView();
    void wantRowsThrough(qsizetype row);
    [[nodiscard]] qsizetype rowsWanted() const { return std::min(sectionCount(), m_rowsWanted); }
    void dropMoreRows();
    void cancelReading();
    void showReadingProgress();
    void refreshCounts();
    void refreshDestination();
    void backToReview(const ImportReport &report);
    void chooseBook(int index);
    QCoro::Task<> runImport();
    void planAhead();
    [[nodiscard]] std::vector<importer::SectionKind> kindsNow() const;
    [[nodiscard]] std::optional<protocol::Project> currentProject() const;

    ImportPhase m_phase = ImportPhase::pick;
    QStackedWidget *m_pages;
    QWidget *m_pickPage;
    QVBoxLayout *m_pickColumn;
    ImportErrorBox *m_error;
    ImportDivider *m_sectionsDivider;
    QScrollArea *m_list;
    SectionRows *m_rows;
    QList<QComboBox *> m_kindBoxes;
    QList<QLabel *> m_titles;
    qsizetype m_rowsWanted = 0;                 // rows from the first that are to be built
    QTimer m_moreRows;                          // builds the next rows on the next turn
    QTimer m_fewerRows;                         // once closed, lets the next rows go a frame later
    std::shared_ptr<ReadingControl> m_reading;  // the read running, if any
    QString m_readingName;
    QTimer m_readingTimer;                      // shows the read's progress
    QComboBox *m_bookBox;
    DialogTextField *m_bookTitle;
    QComboBox *m_draftBox;
    DialogTextField *m_draftName;
    ImportProgressView *m_progress;
    DialogButton *m_cancel;
    DialogButton *m_import;
    // The destination: none is a new book or draft. Kept whole: an offline book is not yet in
    // the project's list of books.
    std::optional<protocol::Book> m_book;
    std::optional<protocol::Draft> m_draft;
    FireImported m_fireImported;
    Subscription m_projectWatch;
    // The plans worked out on a worker as soon as the review shows, with the kinds they were made
    // for: an Import that keeps those kinds does not wait for the work to begin only then.
    std::shared_ptr<PlannedSections> m_plannedAhead;
};

} // namespace brevadine::app
