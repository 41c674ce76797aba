// app/picture_studio/picture_book_studio.h: the content of a picture-book tab: it reads the book,
// its spreads and the project's illustrations, shows a progress ring while they load and the
// failure when one cannot be read, and then the loaded studio. Later data for the same book is
// handed to the loaded studio, which decides whether to take it in; the studio is never torn
// down by a reload. It stands for the loaded studio towards the workspace's tab close.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"
#include "protocol/values/uuid.h"

#include <QWidget>

class QStackedLayout;

namespace brevadine::app {

class LoadedPictureBookStudio;
class PictureBookPageSelection;
class TabHost;

class PictureBookStudio : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    // The page selection is the one the tree shares with the studio; none in the studio's own tests.
    PictureBookStudio(ProviderContainer &container, TabHost *workspace, PictureBookPageSelection *pageSelection, QString tabId,
                      protocol::Uuid documentId, QWidget *parent = nullptr);
    ~PictureBookStudio() override;

    [[nodiscard]] LoadedPictureBookStudio *loaded() const { return m_loaded; }
    [[nodiscard]] QString messageText() const;   // the loading failure shown, if any

    [[nodiscard]] bool hasUnsavedChanges() const override;
    void flushPendingSaves() override;
    [[nodiscard]] QCoro::Task<> savesLanded() override;
    [[nodiscard]] bool savesOnRequestOnly() const override;
    void discardUnsavedChanges() override;

private:
    void refresh();
    void showMessage(const QString &text);

    ProviderContainer &m_container;
    TabHost *m_workspace;
    PictureBookPageSelection *m_pageSelection;
    QString m_tabId;
    protocol::Uuid m_documentId;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    class LoadError;
    LoadError *m_error;
    LoadedPictureBookStudio *m_loaded = nullptr;
    std::optional<protocol::Uuid> m_projectId;
    Subscription m_documentWatch;
    Subscription m_spreadsWatch;
    Subscription m_assetsWatch;
};

} // namespace brevadine::app
