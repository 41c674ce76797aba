// app/export/prose_export_dialog.h: what the PDF, EPUB and DOCX export dialogs share: the book,
// draft, publishing target and formatting theme choices, the front-matter section, the progress
// view, and the export's first half (the draft's chapters and each scene's text read one at a
// time, the theme resolved, the ornament fetched). Each dialog adds its own fields and writes its
// own file. A click beside the dialog does nothing; closing it while an export runs cancels the
// export: nothing is written, fired or told.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/provider_container.h"

#include "export/format/format_spec.h"
#include "export/format/theme_choices.h"
#include "export/pdf/pdf_generator.h"

#include "protocol/records.h"

#include <QPointer>

#include <optional>
#include <set>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class AppEvent;
class ExportDropdown;
class ProgressRing;

// Who the file is for: it sets the body's line height.
enum class PublishingTarget { submission, print, selfPublishing };
[[nodiscard]] QString publishingTargetLabel(PublishingTarget target);
[[nodiscard]] double publishingTargetLineHeight(PublishingTarget target);

// Everything the writers take, read and resolved by the shared half of an export.
struct DraftMaterial
{
    protocol::Book book;
    protocol::Draft draft;
    std::vector<protocol::Chapter> chapters;
    exporter::PdfSceneContents sceneContents;
    std::vector<protocol::FrontMatterPage> matterPages;   // the included ones, in the list's order
    std::vector<protocol::BookPart> parts;
    exporter::FormatSpec theme;
    std::optional<QByteArray> ornament;
    std::optional<QString> authorName;
    QString stem;   // the suggested file name without its ending
};

class ProseExportDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    [[nodiscard]] const std::optional<protocol::Book> &selectedBook() const { return m_book; }
    [[nodiscard]] const std::optional<protocol::Draft> &selectedDraft() const { return m_draft; }
    [[nodiscard]] PublishingTarget publishingTarget() const { return m_target; }
    [[nodiscard]] const QString &themeKey() const { return m_themeKey; }
    [[nodiscard]] const std::set<QString> &includedPageIds() const { return m_included; }
    [[nodiscard]] bool isExporting() const { return m_exporting; }
    [[nodiscard]] QString statusText() const;
    // Why the last export failed, shown above the settings; empty before a failure and once the
    // next export starts.
    [[nodiscard]] QString failureText() const;
    [[nodiscard]] DialogButton *primaryButton() const { return m_primary; }

protected:
    ProseExportDialog(ProviderContainer &container, const QString &title, QWidget *parent);

    // Builds the form: Book, Draft, Publishing Target, the dialog's own `fields`, Formatting Theme,
    // the front-matter section, then `belowMatter` (shown only once a book is chosen).
    void buildForm(const QList<QWidget *> &fields, QWidget *belowMatter = nullptr);
    void setPrimaryLabel(const QString &label);
    // The resolved theme as this dialog changes it (line height, page size, layout).
    [[nodiscard]] virtual exporter::FormatSpec adjustTheme(const exporter::FormatSpec &resolved) const = 0;
    // The second half: make the file from the material and save it. Runs while exporting; it
    // checks that the dialog is still shown after every wait.
    virtual QCoro::Task<> produce(DraftMaterial material) = 0;
    virtual void publishingTargetChanged() {}

    void setStatus(const QString &text);
    // Asks for a path and writes the bytes there through a temporary file: true when written.
    // Nothing is written when the author cancels or the dialog closed meanwhile.
    QCoro::Task<bool> saveOutput(QByteArray bytes, QString extension, QString fileName);
    // After a save: the event, the dialog closed, the notice naming the file.
    void finishSaved(std::shared_ptr<const AppEvent> event, const QString &fileName);
    void backToSettings();
    void refreshActions();
    // While a writer runs on a worker, Cancel stays in view: it closes the dialog and stops the writer.
    void setCancellable(bool cancellable);

private:
    void showBooks(const std::optional<protocol::Project> &project);
    void showDrafts();
    void showThemes();
    void showMatterPages();
    QCoro::Task<> selectBook(protocol::Book book);
    QCoro::Task<> exportDraft();
    QCoro::Task<std::optional<DraftMaterial>> gather();
    void setExporting(bool exporting);

    std::vector<protocol::Book> m_books;
    std::optional<protocol::Book> m_book;
    std::optional<protocol::Draft> m_draft;
    PublishingTarget m_target = PublishingTarget::submission;
    QString m_themeKey = QStringLiteral("classicFiction");
    std::vector<exporter::ThemeChoice> m_themes;
    std::vector<protocol::FrontMatterPage> m_pages;
    std::set<QString> m_included;
    bool m_loadingMatter = false;
    bool m_exporting = false;
    bool m_openedFirstBook = false;
    quint64 m_selection = 0;   // the newest book selection; older ones' answers are dropped

    // The settings and the progress, one shown at a time: the card fits the one shown.
    QWidget *m_form = nullptr;
    QWidget *m_progress = nullptr;
    ExportDropdown *m_bookBox;
    ExportDropdown *m_draftBox;
    ExportDropdown *m_targetBox;
    ExportDropdown *m_themeBox;
    QWidget *m_matterSection;
    QVBoxLayout *m_matterRows;
    QWidget *m_belowMatter = nullptr;
    QLabel *m_status;
    QLabel *m_failure;   // in the dialog: a notice would sit behind it, cut to one line
    ProgressRing *m_spinner;
    DialogButton *m_cancel;
    DialogButton *m_primary;
    Subscription m_tree;
    Subscription m_formats;
};

} // namespace brevadine::app
