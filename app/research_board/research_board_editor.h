// app/research_board/research_board_editor.h: the workspace tab of one research board:
// the header with the name, the time of the last save, the toolbar and the search field, above
// the board's canvas. It saves every change after the author's delay (or only by hand when
// auto-save is off), its text written on a worker, never two saves of one board at once, keeps
// the board's thumbnail, takes pictures from a file, the clipboard and dropped files, and renames
// and deletes the board.
#pragma once

#include "app/components/canvas_tab_editor.h"
#include "app/providers/providers.h"
#include "app/research_board/research_board_content.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QToolButton;

namespace brevadine::app {

class ResearchBoardCanvas;
class TabHost;
struct PickedImage;

class ResearchBoardEditor : public CanvasTabEditor<protocol::ResearchBoard>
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

    [[nodiscard]] const protocol::ResearchBoard &board() const { return m_record; }
    [[nodiscard]] ResearchBoardCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] bool snapToGrid() const { return m_snap; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }

    // The toolbar's commands (and save()).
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
    void buildHeader();
    void writeRecord();
    // The time into the record, and the board's text written from a copy of it, on a worker.
    [[nodiscard]] std::function<QString()> snapshotRecord();
    [[nodiscard]] bool autoSaveOn() const override;
    void readRecordContent() override;
    void clearContent() override { m_content = {}; }
    QWidget *makeCanvas() override;
    void forgetCanvas() override { m_canvas = nullptr; }
    void takeContentInCanvas() override;
    [[nodiscard]] bool hasCanvas() const override { return m_canvas != nullptr; }
    [[nodiscard]] QString unreadableText() const override;
    [[nodiscard]] QString replacedText() const override;
    [[nodiscard]] QString unreadableName() const override { return QStringLiteral("researchBoardUnreadable"); }
    QCoro::Task<> uploadAndAdd(PickedImage image, QString failurePrefix);

    ResearchBoardContent m_content;   // the canvas edits it in place
    bool m_snap = false;

    ResearchBoardCanvas *m_canvas = nullptr;
    QToolButton *m_snapButton = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    Subscription m_autoSaveWatch;
};

} // namespace brevadine::app
