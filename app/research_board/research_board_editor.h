// app/research_board/research_board_editor.h: the workspace tab of one research board:
// the header with the name, the time of the last save, the toolbar and the search field, above
// the board's canvas. It saves every change after the author's delay (or only by hand when
// auto-save is off), never two saves of one board at once, keeps the board's thumbnail, takes
// pictures from a file, the clipboard and dropped files, and renames and deletes the board.
#pragma once

#include "app/components/canvas_saves.h"
#include "app/providers/providers.h"
#include "app/research_board/research_board_content.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class CanvasTabHeader;
class ResearchBoardCanvas;
class TabHost;
struct PickedImage;

class ResearchBoardEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    ResearchBoardEditor(ProviderContainer &container, TabHost *workspace, protocol::ResearchBoard board,
                        std::function<void()> onDeleted, QString tabId, QWidget *parent = nullptr);
    ~ResearchBoardEditor() override;

    // A newer record: another board starts afresh; the same board is taken over only while
    // nothing of the author's is unsaved, by the canvas shown, which keeps its view and a drag
    // under way.
    void setBoard(protocol::ResearchBoard board);

    [[nodiscard]] bool hasUnsavedChanges() const override { return m_saves.isDirty() || m_saves.isSaving(); }
    void flushPendingSaves() override;

    [[nodiscard]] const protocol::ResearchBoard &board() const { return m_board; }
    [[nodiscard]] ResearchBoardCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] bool isDirty() const { return m_saves.isDirty(); }
    [[nodiscard]] bool isSaving() const { return m_saves.isSaving(); }
    [[nodiscard]] bool isUnreadable() const { return m_unreadable; }
    [[nodiscard]] bool snapToGrid() const { return m_snap; }
    [[nodiscard]] int reloadCount() const { return m_reloads; }   // times the content was read anew
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }

    QCoro::Task<> save(bool showNotice = true);
    QCoro::Task<> rename();
    QCoro::Task<> remove();
    QCoro::Task<> addImage();
    QCoro::Task<> pasteImage();
    // Dropped files in order: pictures by name, others skipped; each upload before the next read.
    QCoro::Task<> addDroppedFiles(QStringList paths, std::vector<QByteArray> carried = {});

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildHeader(QVBoxLayout *layout);
    void showHeader();
    void readContent();
    void rebuildCanvas();
    void writeRecord();
    [[nodiscard]] bool autoSaveOn() const;
    QCoro::Task<> uploadAndAdd(PickedImage image, QString failurePrefix);
    void showNotice(const QString &text);

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::ResearchBoard m_board;
    std::function<void()> m_onDeleted;
    QString m_tabId;
    ResearchBoardContent m_content;   // the canvas edits it in place
    bool m_unreadable = false;
    QString m_readError;
    bool m_snap = false;
    int m_reloads = 0;

    QVBoxLayout *m_body = nullptr;
    QWidget *m_view = nullptr;
    ResearchBoardCanvas *m_canvas = nullptr;
    CanvasTabHeader *m_header = nullptr;
    QToolButton *m_snapButton = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    Subscription m_autoSaveWatch;
    CanvasSaves<protocol::ResearchBoard> m_saves;   // last: its hooks reach the widgets above
};

} // namespace brevadine::app
