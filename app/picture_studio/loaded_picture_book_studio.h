// app/picture_studio/loaded_picture_book_studio.h: the picture-book studio once its book, spreads
// and illustrations are read: the toolbar, the spread rail, the canvas and the right-hand panels
// around the one working copy of the book. It owns the selection and carries out the layout
// commands; every change takes an undo checkpoint, changes the working copy, rebuilds the views
// and arms the save, which sends the whole layout 900 ms after the last change. A save refused
// as changed elsewhere pauses saving until the author has the two versions merged. New data from
// the server is taken in only while nothing is unsaved; the undo history survives the reload that
// follows the studio's own save, and only data changed elsewhere clears it.
#pragma once

#include "app/fixed_layout/layout_history.h"
#include "app/fixed_layout/layout_recovery.h"
#include "app/picture_studio/picture_book_output_menu.h"
#include "app/providers/providers.h"
#include "app/state/scenes_held.h"
#include "app/state/workspace_tabs.h"
#include "app/theme/brevadine_theme.h"
#include "export/cover/cover_composition_preflight.h"
#include "export/fixed_layout/picture_book_pdf_generator.h"
#include "picture_books/picture_book_editing.h"
#include "picture_books/picture_book_layout_merge.h"
#include "protocol/definitions/illustration.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class CanvasTransform;
class EditorRightToolbar;
class IllustrationAssetBrowser;
class PictureBookCanvas;
class PictureBookImages;
class PictureBookPageSelection;
struct ProposalPage;
class RecoveryNotice;
class SelectionInspector;
class SpreadThumbnailRail;

// Who waits for the saves to settle; woken after each save and when the studio goes, so that a
// waiter never hangs (it then finds the studio gone and ends).
class StudioSaveWaiters
{
public:
    struct Wait
    {
        StudioSaveWaiters &waiters;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) { waiters.m_handles.push_back(handle); }
        void await_resume() const {}
    };
    Wait next() { return Wait{*this}; }
    void wake()
    {
        for (std::coroutine_handle<> handle : std::exchange(m_handles, {}))
            handle.resume();
    }
    bool studioGone = false;   // set before the last wake: a waiter must not look at the studio then
private:
    std::vector<std::coroutine_handle<>> m_handles;
};

class LoadedPictureBookStudio : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSaveDelay{900};

    LoadedPictureBookStudio(ProviderContainer &container, PictureBookPageSelection *pageSelection, protocol::PictureBookDocument document,
                            picture_books::Spreads spreads, protocol::RecordList<protocol::IllustrationAsset> assets,
                            QWidget *parent = nullptr);
    ~LoadedPictureBookStudio() override;

    // New data for the same book from the loading view.
    void takeIn(const protocol::PictureBookDocument &document, const picture_books::Spreads &spreads);
    void setAssets(const protocol::RecordList<protocol::IllustrationAsset> &assets);

    // The working copy and the derived selection.
    [[nodiscard]] const protocol::PictureBookDocument &document() const { return m_document; }
    [[nodiscard]] const picture_books::Spreads &spreads() const { return m_spreads; }
    [[nodiscard]] const protocol::PictureBookSpread *selectedSpread() const;
    [[nodiscard]] const protocol::PictureBookPage *selectedPage() const;
    [[nodiscard]] const protocol::PictureBookPageElement *selectedElement() const;
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedSpreadId() const { return m_selectedSpreadId; }
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedPageId() const { return m_selectedPageId; }

    // Save state.
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] bool hasConflict() const { return m_hasConflict; }
    [[nodiscard]] const std::optional<QString> &statusMessage() const { return m_statusMessage; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool canUndo() const { return m_history.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_history.canRedo(); }
    [[nodiscard]] bool showsGuides() const { return m_showGuides; }
    [[nodiscard]] CanvasTransform *canvasTransform() const { return m_transform; }

    // The views, for the studio's own tests.
    [[nodiscard]] PictureBookCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] SpreadThumbnailRail *rail() const { return m_rail; }
    [[nodiscard]] SelectionInspector *inspector() const { return m_inspector; }
    [[nodiscard]] EditorRightToolbar *rightToolbar() const { return m_rightToolbar; }
    [[nodiscard]] QWidget *emptyDocument() const { return m_empty; }
    [[nodiscard]] QToolButton *toolButton(const QString &name) const;   // by object name
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QLabel *statusLabel() const { return m_status; }

    // Selection.
    void selectSpread(const protocol::PictureBookSpread &spread, bool notify = true);
    void selectPageById(const protocol::Uuid &pageId, bool notify = true);
    void selectElement(const std::optional<protocol::Uuid> &elementId);

    // Layout commands.
    void addSpread(int pages = 1);
    void addPage();
    QCoro::Task<> deleteSelectedPage();
    void addText();
    // `checkpoint` false for the later movements of one pointer gesture.
    void changeElement(const protocol::PictureBookPageElement &element, bool checkpoint = true);
    void updateText(const QString &text);
    void moveLayer(int delta);
    QCoro::Task<> deleteSelectedElement();
    // The accepted pages as new spreads after the last one, past the largest sort order.
    void acceptStoryAssist(const QList<ProposalPage> &pages);
    QCoro::Task<> openStoryAssist();
    // The print cover's designer or its preview. The layout's own edits are saved first (the cover
    // is saved with the stored book), and the stored cover and stamp come back into the working
    // copy afterwards, so that neither save finds the other stale.
    QCoro::Task<> runPrintCover(bool design, std::optional<exporter::CoverCompositionIssue> initialIssue = std::nullopt);
    // Book-level settings; each change goes into the working copy and is saved with the layout.
    QCoro::Task<> editPublicationSettings();
    QCoro::Task<> editDocumentSettings();   // "Picture book settings"
    // The placed illustrations, and the digital cover, still without alternative text.
    QCoro::Task<> showAccessibilityAudit();

    // Output (picture_book_output.cpp): preview mode without allowExport, export mode with it.
    // Pending changes are saved first; a save that fails stops the output with its message.
    QCoro::Task<> exportOutput(PictureBookOutputFormat format, bool allowExport);
    QCoro::Task<> exportPdf(bool allowExport = true) { return exportOutput(PictureBookOutputFormat::pdf, allowExport); }
    QCoro::Task<> exportEpub(bool allowExport = true) { return exportOutput(PictureBookOutputFormat::epub, allowExport); }
    QCoro::Task<> exportPrintCover(bool allowExport = true) { return exportOutput(PictureBookOutputFormat::printCoverPdf, allowExport); }
    // True to go on; a clicked finding opens the designer on it and answers false.
    QCoro::Task<bool> confirmPrintCoverIssues(QList<exporter::CoverCompositionIssue> issues, bool allowExport);
    // Takes the author to the spread, page and element a finding concerns.
    void selectPreflightIssue(const exporter::PictureBookPreflightIssue &issue);
    [[nodiscard]] bool isExporting() const { return m_exporting; }
    [[nodiscard]] bool isCoverRunning() const { return m_coverRunning; }   // the print cover's designer or preview
    [[nodiscard]] const std::optional<protocol::Uuid> &selectedElementId() const { return m_selectedElementId; }
    [[nodiscard]] PictureBookPreviewMenu *previewMenu() const { return m_previewMenu; }
    [[nodiscard]] PictureBookExportMenu *exportMenu() const { return m_exportMenu; }
    void toggleGuides();

    // The illustration library's commands. A delete first removes or replaces the asset's
    // placements and saves that; the asset goes only once the layout no longer shows it.
    QCoro::Task<> uploadIllustration();
    QCoro::Task<> editAssetAltText(protocol::IllustrationAsset asset);
    QCoro::Task<> deleteAsset(protocol::IllustrationAsset asset);
    void insertIllustration(const protocol::IllustrationAsset &asset);
    // The generation dialogs; what they approve is placed.
    QCoro::Task<> generateIllustration();
    QCoro::Task<> generateIllustrateThisPage();
    QCoro::Task<> generateIllustrationsBatch();
    // Each approved asset onto its page (by page id), in one undo step; pages gone meanwhile are skipped.
    void applyBatchIllustrations(const std::vector<std::pair<protocol::Uuid, protocol::IllustrationAsset>> &placements);
    // "landscape", "portrait" or "square" from the trim box.
    [[nodiscard]] QString trimShape() const;
    [[nodiscard]] bool isUploading() const { return m_uploading; }
    [[nodiscard]] const protocol::RecordList<protocol::IllustrationAsset> &assets() const { return m_assets; }
    [[nodiscard]] IllustrationAssetBrowser *illustrationBrowser() const { return m_library; }

    // The recovery copy of unsaved edits (layout_recovery.h): what an earlier run left unsaved,
    // offered until the author answers.
    [[nodiscard]] const std::optional<RecoveryCopy> &recoveryOffer() const { return m_recoveryOffer; }
    [[nodiscard]] RecoveryNotice *recoveryNotice() const { return m_recoveryNotice; }
    void acceptRecovery();   // the copy becomes the working copy, unsaved, one undo step back
    void declineRecovery();

    // Saving, conflicts and undo.
    void undo();
    void redo();
    QCoro::Task<> save();
    // Either answer merges the stored version into the working copy item by item; it says whose
    // version stands where both changed the same item.
    QCoro::Task<> resolveConflict();

    // WorkspaceDirtyAware: closing waits for the save under way and sends the rest; a pending
    // conflict (or a failed save) asks before the tab goes.
    [[nodiscard]] bool hasUnsavedChanges() const override { return m_dirty; }
    void flushPendingSaves() override;
    [[nodiscard]] QCoro::Task<> savesLanded() override;
    [[nodiscard]] bool savesOnRequestOnly() const override { return m_dirty && (m_hasConflict || m_statusMessage.has_value()); }
    void discardUnsavedChanges() override;

signals:
    void stateChanged();   // after every rebuild

private:
    // The review's accept step: with nothing unsaved, the stored layout is read first and taken
    // in when it was saved elsewhere during the review, so that the pages come after what is
    // stored now and the save goes over the latest version.
    static QCoro::Task<> acceptReviewedPages(QPointer<LoadedPictureBookStudio> studio, QList<ProposalPage> pages);
    void buildToolbar(QWidget *bar);
    void refreshView();
    void refreshStatus();
    void repairSelection();
    void markDirty();
    void checkpoint();
    void applyRequestedPageSelection();
    void showMessage(const QString &text);
    void publishPage();
    [[nodiscard]] protocol::PictureBookPage *mutableSelectedPage();
    void indexAssets();
    void refreshLibrary();
    QCoro::Task<> runGeneration(QString aspectRatio);
    [[nodiscard]] protocol::RecordList<protocol::IllustrationAsset> approvedAssets() const;
    [[nodiscard]] protocol::PictureBookPage *findPage(const protocol::Uuid &pageId);
    QCoro::Task<> mergeAtClose();
    // The stored version merged into the working copy, which then grows from it; true when the
    // merge holds something the stored version lacks, to be saved.
    bool mergeWithLatest(const protocol::PictureBookDocument &latestDocument, const picture_books::Spreads &latestSpreads,
                         picture_books::PictureBookMergePreference preference);
    QCoro::Task<bool> askResolveChoice(std::optional<bool> &choice);
    QCoro::Task<bool> saveBeforeOutput();
    QCoro::Task<> runOutput(PictureBookOutputFormat format, bool allowExport);
    // The checks' findings; true to go on. A clicked row answers false and selects its finding.
    QCoro::Task<bool> confirmIssues(QList<exporter::PictureBookPreflightIssue> issues, bool allowExport, bool epubForm);

    ProviderContainer &m_container;
    BrevadineTheme m_theme;
    QPointer<PictureBookPageSelection> m_pageSelection;
    protocol::PictureBookDocument m_document;
    picture_books::Spreads m_spreads;
    // The stored version the working copy grew from (last loaded or saved here): what a merge
    // with a version saved elsewhere tells each side's changes by.
    protocol::PictureBookDocument m_baseDocument;
    picture_books::Spreads m_baseSpreads;
    protocol::RecordList<protocol::IllustrationAsset> m_assets;
    QHash<QString, protocol::IllustrationAsset> m_assetsById;   // made again only when the assets change
    LayoutHistory<picture_books::Spreads> m_history;
    std::optional<protocol::Uuid> m_selectedSpreadId;
    std::optional<protocol::Uuid> m_selectedPageId;
    std::optional<protocol::Uuid> m_selectedElementId;
    bool m_showGuides = true;
    std::optional<bool> m_shownConflict;   // what the save button's and the guides button's icons show
    std::optional<bool> m_shownGuides;

    QTimer m_saveTimer;
    bool m_coverRunning = false;
    bool m_exporting = false;
    bool m_dirty = false;
    bool m_saving = false;
    bool m_hasConflict = false;
    bool m_flushing = false;        // the tab is closing: what is left goes at once, not after the delay
    bool m_storyAssistRunning = false;
    bool m_auditRunning = false;    // from its downloads to its dialog closing: a second press does nothing
    bool m_uploading = false;
    std::optional<QString> m_statusMessage;
    qint64 m_editRevision = 0;
    std::shared_ptr<StudioSaveWaiters> m_saveWaiters = std::make_shared<StudioSaveWaiters>();
    std::shared_ptr<LayoutRecovery> m_recovery;   // shared with the close save, which may land after the studio went
    std::optional<RecoveryCopy> m_recoveryOffer;
    RecoveryNotice *m_recoveryNotice = nullptr;

    CanvasTransform *m_transform;
    PictureBookImages *m_images;
    PictureBookCanvas *m_canvas = nullptr;
    SpreadThumbnailRail *m_rail = nullptr;
    SelectionInspector *m_inspector = nullptr;
    IllustrationAssetBrowser *m_library = nullptr;
    EditorRightToolbar *m_rightToolbar = nullptr;
    QStackedWidget *m_stage = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_save = nullptr;
    PictureBookPreviewMenu *m_previewMenu = nullptr;
    PictureBookExportMenu *m_exportMenu = nullptr;
    QWidget *m_goals = nullptr;
    Subscription m_goalsWatch;
    Subscription m_onlineWatch;
    std::unique_ptr<StudioDocumentHold> m_hold;   // what the top bar reads: "Auto-saved" only once the book is   // a save that failed offline is sent again when the connection returns
};

} // namespace brevadine::app
