// app/manuscript/shared_book_view.h: a book another author shared with the signed-in one: a
// binder of its drafts, chapters and scenes, the manuscript editor of the selected scene and the
// writing toolbar beside it, whose world panel shows a mention clicked in the editor. The
// collaborator's role decides how the text may change: a viewer reads, an editor's edits become
// tracked changes, a co-author or owner writes directly. The view flushes what was typed when it
// closes, so nothing within the auto-save delay is lost.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class DocumentEditor;
class WorldNodeRequest;
class WritingRightToolbar;
struct WritingToolbarInputs;

// The binder: the book's drafts (the active ones, else the first), one expanded at a time, and
// the chapters and scenes of the expanded draft.
class SharedBinder : public QWidget
{
    Q_OBJECT
public:
    SharedBinder(ProviderContainer &container, protocol::Uuid bookId, QString title, QWidget *parent = nullptr);
    void setSelectedScene(std::optional<protocol::Uuid> sceneId);
    [[nodiscard]] std::optional<protocol::Uuid> expandedDraftId() const { return m_expandedDraftId; }

Q_SIGNALS:
    void sceneSelected(const protocol::Scene &scene, const protocol::Chapter &chapter);
    void closeRequested();

private:
    void rebuild();
    void watchChapters();
    void addDrafts(const protocol::RecordList<protocol::Draft> &drafts);
    void addChapters(const protocol::Uuid &draftId);

    ProviderContainer &m_container;
    protocol::Uuid m_bookId;
    std::optional<protocol::Uuid> m_selectedSceneId;
    std::optional<protocol::Uuid> m_expandedDraftId;
    QVBoxLayout *m_rows;
    Subscription m_draftsWatch;
    Subscription m_chaptersWatch;
};

class SharedBookView : public QWidget
{
    Q_OBJECT
public:
    SharedBookView(ProviderContainer &container, protocol::BookCollaborator collaboration, QWidget *parent = nullptr);
    ~SharedBookView() override;   // starts the save of every scene with unsaved words

    [[nodiscard]] bool isReadOnly() const;
    [[nodiscard]] bool tracksChanges() const;
    [[nodiscard]] std::optional<protocol::Uuid> selectedSceneId() const { return m_selectedSceneId; }
    [[nodiscard]] DocumentEditor *editor() const { return m_editor; }
    [[nodiscard]] SharedBinder *binder() const { return m_binder; }
    [[nodiscard]] WritingRightToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] std::shared_ptr<const DocumentEditorRef> editorRef() const { return m_editorRef; }
    // The last world node opened from a mention in the editor.
    [[nodiscard]] std::optional<protocol::Uuid> worldNodeRequest() const;

    void selectScene(const protocol::Scene &scene, const protocol::Chapter &chapter);
    // Saves what is unsaved, then goes back to the author's own work.
    QCoro::Task<> closeBook();

private:
    [[nodiscard]] WritingToolbarInputs toolbarInputs() const;

    ProviderContainer &m_container;
    protocol::BookCollaborator m_collaboration;
    std::shared_ptr<DocumentEditorKey> m_editorKey = std::make_shared<DocumentEditorKey>();
    std::shared_ptr<const DocumentEditorRef> m_editorRef;
    std::optional<protocol::Uuid> m_selectedSceneId;
    std::optional<protocol::Chapter> m_selectedChapter;
    WorldNodeRequest *m_worldNodeRequest = nullptr;   // a child: the toolbar listens to it
    SharedBinder *m_binder = nullptr;
    QStackedWidget *m_main = nullptr;
    DocumentEditor *m_editor = nullptr;
    WritingRightToolbar *m_toolbar = nullptr;
};

} // namespace brevadine::app
