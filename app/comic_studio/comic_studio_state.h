// app/comic_studio/comic_studio_state.h: the loaded comic studio's state: the working copy of the
// document and its spreads, the selection, the undo history, the autosave and the banner message,
// with every command that changes the layout. The studio owns the only working copy while its tab
// is open; child views get data from here and hand every edit back as a copy.
// Edit protocol: checkpoint, the change with the dirty mark in one rebuild (changed()), then the
// autosave is scheduled. Every continuation after a wait asks stillShown() before it touches state.
#pragma once

#include "app/comic_studio/comic_autosave.h"
#include "app/comic_studio/comic_book_output_menus.h"
#include "app/fixed_layout/layout_history.h"
#include "app/fixed_layout/layout_recovery.h"
#include "comic_books/comic_book_layout.h"
#include "comic_books/comic_layout_cache.h"
#include "comic_books/comic_layout_merge.h"
#include "comic_books/comic_panel_templates.h"
#include "export/cover/cover_composition_preflight.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>

class QWidget;

namespace brevadine::exporter {
struct ComicBookIssue;
} // namespace brevadine::exporter

namespace brevadine::app {

class ProviderContainer;
struct ProposalPage;
struct FixedLayoutIssuesAnswer;

enum class ComicPageAction { duplicate, moveEarlier, moveLater, remove };
enum class ComicConflictChoice { reload, overwrite };

class ComicStudioState : public QObject
{
    Q_OBJECT
public:
    static inline const QString kConflictMessage = QStringLiteral("This comic changed elsewhere. Resolve to merge the two versions before saving.");
    static inline const QString kSaveFailedPrefix = QStringLiteral("Changes are still local. Save failed: ");

    // `host` is the view the state's dialogs open over.
    ComicStudioState(ProviderContainer &container, const protocol::ComicBookDocument &document, const ComicSpreads &spreads,
                     QWidget *host, std::chrono::milliseconds saveDelay = ComicAutosave::kDelay);
    ~ComicStudioState() override;   // sends what is pending, without waiting

    // The one check of every continuation after a wait: the state is there and its view shown.
    [[nodiscard]] static bool stillShown(const QPointer<ComicStudioState> &state) { return state && state->m_shown; }

    // ---- the working copy and the derived selection
    [[nodiscard]] const protocol::ComicBookDocument &document() const { return m_document; }
    [[nodiscard]] const ComicSpreads &spreads() const { return m_spreads; }
    [[nodiscard]] const protocol::ComicBookSpread *currentSpread() const;
    [[nodiscard]] const protocol::ComicBookPage *currentPage() const;
    [[nodiscard]] std::optional<comic_books::ComicPageData> selectedPageData() const;   // no fallback
    [[nodiscard]] const protocol::ComicPanel *selectedPanel() const;
    [[nodiscard]] std::optional<comic_books::ComicPanelData> selectedPanelData() const;
    [[nodiscard]] const protocol::ComicElement *selectedElement() const;
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedSpreadId() const { return m_selectedSpreadId; }
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedPageId() const { return m_selectedPageId; }
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedPanelId() const { return m_selectedPanelId; }
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedElementId() const { return m_selectedElementId; }

    // ---- flags
    [[nodiscard]] bool drawMode() const { return m_drawMode; }
    [[nodiscard]] bool showGuides() const { return m_showGuides; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }
    [[nodiscard]] bool isExporting() const { return m_exporting; }
    [[nodiscard]] bool isCoverRunning() const { return m_coverRunning; }   // the print cover's designer or preview
    [[nodiscard]] qint64 revision() const { return m_revision; }
    [[nodiscard]] bool canUndo() const { return m_history.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_history.canRedo(); }
    [[nodiscard]] ComicAutosave &autosave() const { return *m_autosave; }

    // ---- selection: no dirty mark, no undo step
    void selectSpread(const protocol::Uuid &spreadId);
    void selectPage(const protocol::Uuid &pageId);
    void selectPanel(const protocol::Uuid &panelId);
    void selectElement(const protocol::ComicElement &element);
    void toggleDrawMode();
    void toggleGuides();

    // ---- edit protocol
    void checkpoint();
    void scheduleAutosave();
    void changed();   // the end of a gesture: dirty, banner cleared, saved later

    // ---- spreads and pages
    void addSpread();
    void addPage();
    QCoro::Task<> deleteSelectedSpread();
    QCoro::Task<> handlePageAction(ComicPageAction action);
    void duplicateSelectedPage();
    void moveSelectedPage(int delta);
    QCoro::Task<> deleteSelectedPage();
    void reorderSpreads(ComicSpreads spreads);

    // ---- panels
    void applyTemplate(comic_books::ComicPanelTemplate value);
    void createPanel(const protocol::Uuid &pageId, protocol::ComicPanel panel);
    void updatePanel(const protocol::ComicPanel &panel);   // a gesture's step: no checkpoint, not dirty
    void updatePanelData(const comic_books::ComicPanelData &model);
    QCoro::Task<> deletePanel(protocol::ComicPanel panel);

    // ---- elements
    void insertElement(comic_books::ComicElementType type, std::optional<protocol::IllustrationAsset> asset = std::nullopt,
                       std::optional<QString> scriptText = std::nullopt);
    void updateElement(const comic_books::ComicElementData &model);
    QCoro::Task<> removeElement();
    void moveSelectedElementLayer(int delta);
    void changeElementOwner(const std::optional<protocol::Uuid> &panelId);
    void updateReadingOrder(const comic_books::ComicPageData &model);

    // ---- the project's illustrations; a delete removes or replaces the comic's artwork of the
    // asset and saves that before the asset goes
    QCoro::Task<> uploadIllustration();
    QCoro::Task<> editIllustrationAltText(protocol::IllustrationAsset asset);
    QCoro::Task<> deleteIllustration(protocol::IllustrationAsset asset, protocol::RecordList<protocol::IllustrationAsset> assets);
    [[nodiscard]] bool isUploading() const { return m_uploading; }

    // ---- story assist
    QCoro::Task<> openStoryAssist();
    // The accepted pages as new spreads after the last one, past the largest sort order.
    void acceptStoryAssist(const QList<ProposalPage> &pages);

    // ---- publication settings
    // The project's illustrations (loaded, or fetched first), then the dialog.
    QCoro::Task<> openPublicationSettings();
    // The dialog with `assets` as the digital-cover choice; what it applies is saved by the autosave.
    QCoro::Task<> editPublicationSettings(QList<protocol::IllustrationAsset> assets);
    // ---- output (comic_studio_output.cpp): preview mode without allowExport, export mode with it.
    // Pending changes are saved first; a save that fails stops the output with its message.
    QCoro::Task<> exportOutput(ComicBookExportFormat format, bool allowExport);
    QCoro::Task<> exportPdf(bool allowExport = true) { return exportOutput(ComicBookExportFormat::pdf, allowExport); }
    QCoro::Task<> exportEpub(bool allowExport = true) { return exportOutput(ComicBookExportFormat::epub, allowExport); }
    QCoro::Task<> exportPrintCover(bool allowExport = true) { return exportOutput(ComicBookExportFormat::printCoverPdf, allowExport); }
    // The checks' findings; true to go on. `pdfForm` names a page-less finding "Page unknown".
    QCoro::Task<bool> confirmExportIssues(QList<exporter::ComicBookIssue> issues, bool allowExport, bool pdfForm = false);
    // True to go on; a clicked finding opens the designer on it and answers false.
    QCoro::Task<bool> confirmPrintCoverIssues(QList<exporter::CoverCompositionIssue> issues, bool allowExport);
    // The print cover's designer (`design`) or its preview, as the "Print cover" menu runs them:
    // the layout is saved first (the cover is saved with the stored book) and the stored cover
    // and stamp come back into the working copy afterwards.
    QCoro::Task<> runPrintCover(bool design, std::optional<exporter::CoverCompositionIssue> initialIssue = std::nullopt);

    // ---- the recovery copy of unsaved edits (layout_recovery.h)
    // What an earlier run left unsaved, offered until the author answers.
    [[nodiscard]] const std::optional<RecoveryCopy> &recoveryOffer() const { return m_recoveryOffer; }
    void acceptRecovery();   // the copy becomes the working copy, unsaved, one undo step back
    void declineRecovery();

    // ---- saving, conflicts, undo
    QCoro::Task<> save();
    // The author's choice in the conflict dialog; none when cancelled, dismissed or not asked.
    // Either choice merges the stored version into the working copy item by item; the choice
    // says whose version stands where both changed the same item.
    QCoro::Task<std::optional<ComicConflictChoice>> resolveConflict();
    void undo();
    void redo();

    // ---- closing
    // Starts sending what is unsaved (not while paused for a conflict); does not wait.
    void flushPendingSaves();
    // Done once the saves under way and the ones they left pending have landed. Holds only the
    // autosave, which outlives the state while it sends.
    [[nodiscard]] QCoro::Task<> savesLanded() const;
    // Before the tab goes: waits for the saves, and with a conflict pending asks the author to
    // reload or keep their changes. False when the author cancelled: the tab stays.
    QCoro::Task<bool> settleBeforeClose();
    void discardUnsavedChanges();   // the author chose to drop them: nothing is sent on close
    [[nodiscard]] bool hasUnsavedChanges() const { return m_dirty && !m_discarded; }

Q_SIGNALS:
    void rebuilt();   // once per change of anything the view shows

private:
    // The review's accept step: with nothing unsaved, the stored layout is read first and taken
    // in when it was saved elsewhere during the review, so that the pages come after what is
    // stored now and the save goes over the latest version.
    static QCoro::Task<> acceptReviewedPages(QPointer<ComicStudioState> state, QList<ProposalPage> pages);
    static QCoro::Task<> saveSnapshot(ProviderContainer &container, QPointer<ComicStudioState> state,
                                      std::shared_ptr<LayoutRecovery> recovery, ComicSnapshot snapshot);
    void onSaved(const protocol::ComicBookDocument &stored, ComicSnapshot sent);
    // The stored version merged into the working copy, which then grows from it; true when the
    // merge holds something the stored version lacks, to be saved.
    bool mergeWithLatest(const protocol::ComicBookDocument &latestDocument, const ComicSpreads &latestSpreads,
                         comic_books::ComicMergePreference preference);
    void keepSelectionWhereItIs();
    void onSaveFailed(const ComicSnapshot &sent, const std::exception_ptr &error);
    QCoro::Task<bool> confirmRemoval(QString title, QString message);
    QCoro::Task<bool> saveBeforeOutput();
    QCoro::Task<> runOutput(ComicBookExportFormat format, bool allowExport);
    [[nodiscard]] ComicSnapshot snapshot() const;
    void rebuild() { emit rebuilt(); }
    void selectFirstPage();   // the first spread and its first page, nothing inside
    // The stored book in place of the working copy, with a new undo history: the old steps were
    // taken on another version.
    void replaceWorkingCopy(const protocol::ComicBookDocument &document, const ComicSpreads &spreads);
    protocol::ComicBookSpread *mutableSpread();
    protocol::ComicBookPage *mutablePage();
    protocol::ComicBookPage *pageById(const protocol::Uuid &pageId);
    void pageEdited(protocol::ComicBookSpread &spread);   // the spread layout rule

    ProviderContainer &m_container;
    QPointer<QWidget> m_host;
    protocol::ComicBookDocument m_document;
    ComicSpreads m_spreads;
    // The stored version the working copy grew from (last loaded or saved here): what a merge
    // with a version saved elsewhere tells each side's changes by.
    protocol::ComicBookDocument m_baseDocument;
    ComicSpreads m_baseSpreads;
    LayoutHistory<ComicSpreads> m_history;
    std::shared_ptr<LayoutRecovery> m_recovery;   // shared with the autosave: a save landing after the state went removes the copy
    std::optional<RecoveryCopy> m_recoveryOffer;
    std::shared_ptr<ComicAutosave> m_autosave;
    std::optional<protocol::Uuid> m_selectedSpreadId;
    std::optional<protocol::Uuid> m_selectedPageId;
    std::optional<protocol::Uuid> m_selectedPanelId;
    std::optional<protocol::Uuid> m_selectedElementId;
    bool m_drawMode = false;
    bool m_showGuides = true;
    bool m_exporting = false;
    bool m_coverRunning = false;
    bool m_dirty = false;
    bool m_saving = false;
    bool m_uploading = false;
    std::optional<QString> m_message;
    qint64 m_revision = 0;
    bool m_shown = true;
    bool m_discarded = false;
    mutable comic_books::ComicLayoutCache m_layoutCache;
};

// "single" for a new spread; after a page is added, duplicated or deleted, "facing" for exactly
// two pages and "custom" otherwise.
[[nodiscard]] QString comicSpreadLayoutAfterPageEdit(qsizetype pageCount);

} // namespace brevadine::app
