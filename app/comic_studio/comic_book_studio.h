// app/comic_studio/comic_book_studio.h: the comic-book tab. ComicBookStudio loads the document
// and its spreads and shows the loading and error states; LoadedComicBookStudio is the studio
// itself: the top bar, the message banner, the canvas area and the right-hand panels over one
// working copy (ComicStudioState). The studio tells the workspace about unsaved edits, so that
// closing the tab or the window waits for them, and asks first when a save conflict is pending.
#pragma once

#include "app/comic_studio/comic_studio_state.h"
#include "app/providers/providers.h"
#include "app/state/scenes_held.h"
#include "app/state/workspace_tabs.h"
#include "protocol/values/uuid.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace brevadine::app {

class ComicCanvas;
class ComicInspector;
class ComicPageRail;
class ComicPanelInspector;
class ComicPanelList;
class ComicReadingOrderPanel;
class ComicStudioToolbar;
class CreativeGoalsPanel;
class EditorRightToolbar;
class IllustrationAssetBrowser;
class PictureBookImages;
class RecoveryNotice;
class TabContentMessage;
class TabHost;

class LoadedComicBookStudio : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    LoadedComicBookStudio(ProviderContainer &container, QPointer<TabHost> workspace, QString tabId,
                          const protocol::ComicBookDocument &document, const ComicSpreads &spreads, QWidget *parent = nullptr,
                          std::chrono::milliseconds saveDelay = ComicAutosave::kDelay);
    ~LoadedComicBookStudio() override;

    [[nodiscard]] ComicStudioState &state() const { return *m_state; }
    [[nodiscard]] ComicStudioToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] EditorRightToolbar *rightToolbar() const { return m_right; }
    [[nodiscard]] QWidget *banner() const { return m_banner; }
    [[nodiscard]] RecoveryNotice *recoveryNotice() const { return m_recoveryNotice; }
    [[nodiscard]] ComicCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] ComicPageRail *rail() const { return m_rail; }
    [[nodiscard]] ComicInspector *inspector() const { return m_inspector; }
    [[nodiscard]] ComicPanelInspector *panelInspector() const { return m_panelInspector; }
    [[nodiscard]] ComicReadingOrderPanel *readingOrderPanel() const { return m_orderPanel; }
    [[nodiscard]] IllustrationAssetBrowser *artBrowser() const { return m_art; }
    // The project's assets as the "Art" panel lists them: empty while none has loaded.
    [[nodiscard]] protocol::RecordList<protocol::IllustrationAsset> assets() const;

    // WorkspaceDirtyAware
    [[nodiscard]] bool hasUnsavedChanges() const override { return m_state->hasUnsavedChanges(); }
    void flushPendingSaves() override { m_state->flushPendingSaves(); }
    [[nodiscard]] QCoro::Task<> savesLanded() override { return m_state->savesLanded(); }
    // No offline queue: edits a save could not send stay until the author saves or discards them.
    [[nodiscard]] bool savesOnRequestOnly() const override { return true; }
    void discardUnsavedChanges() override { m_state->discardUnsavedChanges(); }
    [[nodiscard]] QCoro::Task<bool> settleBeforeClose() override { return m_state->settleBeforeClose(); }

private:
    QWidget *buildBanner();
    QWidget *buildCanvasArea();
    void buildRightPanels();
    void refresh();
    void showProgress(const AsyncValue<protocol::CreativeProgressSnapshot> &progress);
    void showAssets(const AsyncValue<protocol::RecordList<protocol::IllustrationAsset>> &assets);
    void refreshArt();

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    QString m_tabId;
    ComicStudioState *m_state;
    PictureBookImages *m_images;   // the project's illustrations, fetched once for the whole studio
    ComicStudioToolbar *m_toolbar = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QPushButton *m_bannerButton = nullptr;
    RecoveryNotice *m_recoveryNotice = nullptr;
    QStackedLayout *m_canvasPages = nullptr;
    ComicCanvas *m_canvas = nullptr;
    EditorRightToolbar *m_right = nullptr;
    QWidget *m_goals = nullptr;
    QLabel *m_goalsLoading = nullptr;
    CreativeGoalsPanel *m_goalsPanel = nullptr;
    QLabel *m_orderHint = nullptr;
    ComicPageRail *m_rail = nullptr;
    ComicInspector *m_inspector = nullptr;
    QWidget *m_inspectorScroll = nullptr;
    QWidget *m_orderScroll = nullptr;
    ComicPanelList *m_panelList = nullptr;
    ComicPanelInspector *m_panelInspector = nullptr;
    ComicReadingOrderPanel *m_orderPanel = nullptr;
    QLabel *m_selectionHint = nullptr;
    IllustrationAssetBrowser *m_art = nullptr;
    Subscription m_progressWatch;
    Subscription m_assetsWatch;
    Subscription m_artWatch;
    Subscription m_onlineWatch;
    std::unique_ptr<StudioDocumentHold> m_hold;   // what the top bar reads: "Auto-saved" only once the comic is   // a save that failed offline is sent again when the connection returns
};

// The entry view: a progress indicator while the document or its spreads load, their error
// texts, "Comic not found.", then the loaded studio, kept through later refreshes.
class ComicBookStudio : public QWidget
{
    Q_OBJECT
public:
    ComicBookStudio(ProviderContainer &container, QPointer<TabHost> workspace, QString tabId, protocol::Uuid documentId,
                    QWidget *parent = nullptr);

    [[nodiscard]] LoadedComicBookStudio *loaded() const { return m_loaded; }
    [[nodiscard]] TabContentMessage *placeholder() const { return m_message; }

private:
    void present();
    void showMessage(const QString &text);   // empty: the progress indicator

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    QString m_tabId;
    protocol::Uuid m_documentId;
    TabContentMessage *m_message = nullptr;
    LoadedComicBookStudio *m_loaded = nullptr;
    Subscription m_documentWatch;
    Subscription m_spreadsWatch;
};

} // namespace brevadine::app
