// app/export/project_export_dialog.h: a whole project saved as one ZIP of Markdown files and
// Mermaid diagrams. Reads every scene's text one at a time and the world-building and planning
// lists together, straight from the server; runs the project export writer; asks where to save
// and writes the file through a temporary file, so a failed write leaves no half archive.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QPointer>

class QLabel;
class QStackedWidget;

namespace brevadine::app {

class ImportProgressView;

// The proposed file name: the name without the characters file names forbid and without control
// characters, trimmed; "Project" when nothing is left; then ".zip".
[[nodiscard]] QString projectExportFileName(const QString &projectName);

class ProjectExportDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr double kWidth = 520;

    // Without a project the dialog follows the current one while it is open.
    ProjectExportDialog(ProviderContainer &container, std::optional<protocol::Project> project, QWidget *parent);
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, std::optional<protocol::Project> project = std::nullopt);

    [[nodiscard]] bool isExporting() const { return m_exporting; }
    [[nodiscard]] QString introText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] DialogButton *exportButton() const { return m_export; }

private:
    [[nodiscard]] std::optional<protocol::Project> shownProject() const;
    void refresh();
    void setExporting(bool exporting);
    void setStatus(const QString &status);
    QCoro::Task<> runExport();

    std::optional<protocol::Project> m_given;
    bool m_exporting = false;
    QStackedWidget *m_pages;
    QLabel *m_intro;
    ImportProgressView *m_progress;
    DialogButton *m_cancel;
    DialogButton *m_export;
    Subscription m_projectWatch;
};

} // namespace brevadine::app
