// app/social/blog_post_editor.h: the workspace tab of one blog post: its title, excerpt, tags and
// rich-text body, saved when the author presses "Save" (there is no auto-save), and its publish
// toggle, which saves unsaved edits first. Reads and writes go to the server only. A save that
// fails is told and leaves the editor dirty with every word in it; closing the tab with unsaved
// edits asks first (through the workspace), and a view that goes otherwise still saves them.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"
#include "richtext/controller/rich_controller.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace brevadine::app {

class SpinnerButton;
class SerialSaves;
class SpellCheckedRichEditor;
class TabHost;
class WorldNodeTagEditor;

class BlogPostEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    BlogPostEditor(ProviderContainer &container, TabHost *workspace, protocol::Uuid postId, QString tabId,
                   QWidget *parent = nullptr);
    ~BlogPostEditor() override;

    // Another post in the same view: loaded afresh; unsaved edits of the one before are not kept.
    void setPostId(const protocol::Uuid &postId);

    [[nodiscard]] bool hasUnsavedChanges() const override;
    void flushPendingSaves() override;   // saves now when dirty
    [[nodiscard]] QCoro::Task<> savesLanded() override;
    [[nodiscard]] bool savesOnRequestOnly() const override { return true; }
    void discardUnsavedChanges() override;

    // The "Save" button: the title as typed, the trimmed excerpt (none when empty), the tags and
    // the body as a Delta's JSON. Nothing without a loaded post.
    void save();
    // The "Publish" / "Unpublish" button; runs on by itself.
    QCoro::Task<> togglePublish();

    [[nodiscard]] const std::optional<protocol::BlogPost> &loadedPost() const { return m_post; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const;
    [[nodiscard]] bool isToggling() const { return m_toggling; }
    [[nodiscard]] const QStringList &tags() const { return m_tags; }
    [[nodiscard]] richtext::RichController &controller() const { return *m_controller; }
    [[nodiscard]] QLineEdit *titleField() const { return m_title; }
    [[nodiscard]] QPlainTextEdit *excerptField() const { return m_excerpt; }
    [[nodiscard]] WorldNodeTagEditor *tagEditor() const { return m_tagEditor; }
    [[nodiscard]] SpellCheckedRichEditor *bodyEditor() const { return m_body; }
    [[nodiscard]] SpinnerButton *saveButton() const { return m_saveButton; }
    [[nodiscard]] SpinnerButton *publishButton() const { return m_publishButton; }
    [[nodiscard]] QLabel *statusBadge() const { return m_badge; }

private:
    QWidget *buildEditor();
    QCoro::Task<> loadPost();
    void showPost(const protocol::BlogPost &post);
    void markDirty();
    void onSaved(const std::optional<QString> &error, quint64 edits, const QString &title);
    void showTitleOnTab(const QString &title);
    void refreshControls();

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::Uuid m_postId;
    QString m_tabId;
    std::optional<protocol::BlogPost> m_post;
    std::unique_ptr<richtext::RichController> m_controller;
    richtext::RichController::ListenerId m_listener = 0;
    std::shared_ptr<SerialSaves> m_saves;
    QStringList m_tags;
    bool m_loading = true;   // the load's own changes mark nothing dirty
    bool m_dirty = false;
    bool m_discarded = false;
    bool m_lastSaveFailed = false;
    bool m_toggling = false;
    int m_savesRunning = 0;
    quint64 m_edits = 0;   // rises with every change, so a save that lands after more typing leaves the editor dirty

    QStackedWidget *m_pages;
    QLabel *m_loadError;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_excerpt = nullptr;
    WorldNodeTagEditor *m_tagEditor = nullptr;
    SpellCheckedRichEditor *m_body = nullptr;
    SpinnerButton *m_saveButton = nullptr;
    SpinnerButton *m_publishButton = nullptr;
    QLabel *m_badge = nullptr;
};

} // namespace brevadine::app
