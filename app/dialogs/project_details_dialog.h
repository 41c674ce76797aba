// app/dialogs/project_details_dialog.h: the project overview: the project's books with their
// details (each opens the book editor), its writing progress and counts, and the way to the
// project editor. A modal panel with a frame of its own; the caller computes the progress and
// counts from the project's tree, the overview loads and counts only the books.
#pragma once

#include "app/providers/providers.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "protocol/records.h"

#include <QDialog>

#include <QCoroTask>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class ProviderContainer;

struct ProjectOverviewFigures
{
    QString genreLine;
    QString wordProgressText;
    double progress = 0;   // words written over the word target
    qint64 chapterCount = 0;
    qint64 sceneCount = 0;
};

class ProjectDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    ProjectDetailsDialog(ProviderContainer &container, protocol::Project project, ProjectOverviewFigures figures,
                         QWidget *parent);
    ~ProjectDetailsDialog() override;

    // Completes when the overview closes; "Edit Project" then opens the project editor on its own.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::Project project,
                              ProjectOverviewFigures figures);

    // The progress times 100, clamped to 0–100, with one decimal and "% complete".
    [[nodiscard]] static QString percentText(double progress);
    // The pills of a book's row: its genre when not empty, its status, its target in thousands.
    [[nodiscard]] static QStringList chipsOf(const protocol::Book &book);
    // "1 Book", "0 Books": the singular for exactly one.
    [[nodiscard]] static QString countLabel(qint64 count, const QString &singular, const QString &plural);

    [[nodiscard]] qint64 bookCount() const { return m_bookCount; }
    void closeOverview();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *header();
    QWidget *booksColumn();
    QWidget *sidePanel();
    QWidget *footer();
    void showBooks(const AsyncValue<protocol::RecordList<protocol::Book>> &books);
    void place();

    ProviderContainer &m_container;
    protocol::Project m_project;
    ProjectOverviewFigures m_figures;
    BrevadineColors m_colors;
    BrevadineTheme m_theme;
    QWidget *m_host;
    bool m_narrow;
    QVBoxLayout *m_bookList = nullptr;
    QLabel *m_bookCountValue = nullptr;
    QLabel *m_bookCountLabel = nullptr;
    qint64 m_bookCount = 0;
    bool m_closed = false;
    bool m_translucent = false;   // false where see-through pixels would be drawn black
    Subscription m_booksWatch;
};

} // namespace brevadine::app
