// app/components/canvas_tab_editor.h: what the tabs of a canvas-edited record (a mind map, a
// research board) share: the header above the body, the body showing the canvas or, when the
// stored content could not be read, a message in its place, the saves, the tab host's knowledge
// of unsaved work, a newer record taken over, a save refused for another device's kept as a copy,
// and the deletion asked and done.
#pragma once

#include "app/components/canvas_saves.h"
#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace brevadine::app {

class CanvasTabHeader;
class TabHost;

template<typename Record>
class CanvasTabEditor : public QWidget, public WorkspaceDirtyAware
{
public:
    [[nodiscard]] bool hasUnsavedChanges() const override { return m_saves.isDirty() || m_saves.isSaving(); }
    void flushPendingSaves() override;
    [[nodiscard]] QCoro::Task<> savesLanded() override { return m_saves.landed(); }

    [[nodiscard]] bool isDirty() const { return m_saves.isDirty(); }
    [[nodiscard]] bool isSaving() const { return m_saves.isSaving(); }
    [[nodiscard]] bool isAutoSavePending() const { return m_saves.isAutoSavePending(); }
    // The stored text could not be read: the content is shown as a message and never saved.
    [[nodiscard]] bool isUnreadable() const { return m_unreadable; }
    [[nodiscard]] int reloadCount() const { return m_reloads; }   // times the content was read anew

    QCoro::Task<> save(bool showNotice = true);

protected:
    using Store = typename CanvasSaves<Record>::Store;
    using Delete = std::function<QCoro::Task<>(ProviderContainer &, Record)>;

    // `saveHooks` without autoSaveOn, showState and showNotice: the tab answers those itself.
    CanvasTabEditor(ProviderContainer &container, TabHost *workspace, Record record, std::function<void()> onDeleted, QString tabId,
                    Store store, typename CanvasSaves<Record>::Hooks saveHooks, QWidget *parent);

    // Called last by the editor's constructor, once its own members and m_header stand: lays the
    // header over the body, reads the content, shows it and tells the tab host of the unsaved work.
    void openView();
    // Called first by the editor's destructor, while the content it saves still stands.
    void endView();
    // The header's save state with its Auto Save switch and Save button, after the tools.
    void addSaveState();

    [[nodiscard]] virtual bool autoSaveOn() const = 0;
    // Reads the record's content (throwing when it cannot be read) into the editor.
    virtual void readRecordContent() = 0;
    virtual void clearContent() = 0;
    // The canvas for the content read; forgetCanvas() comes first, so no hook reaches the old one.
    virtual QWidget *makeCanvas() = 0;
    virtual void forgetCanvas() = 0;
    // The same record's canvas takes the content read anew where it is.
    virtual void takeContentInCanvas() = 0;
    [[nodiscard]] virtual bool hasCanvas() const = 0;
    [[nodiscard]] virtual QString unreadableText() const = 0;   // the message's words before the error
    [[nodiscard]] virtual QString unreadableName() const = 0;   // the message's object name
    // The notice of a save refused for another device's: %1 the item's name, %2 the copy's.
    [[nodiscard]] virtual QString replacedText() const = 0;

    void readContent();
    void rebuildCanvas();
    // A newer record of the item; `shown` is the content the canvas shows now.
    void takeRecord(Record newer, const QString &shown);
    void showHeader();
    // A save was refused: the record holds the other device's version, shown now, and the
    // author's content is in the copy named.
    void showReplaced(const QString &copyName);
    QCoro::Task<> removeRecord(QString title, QString question, Delete remove, QString failedText);
    void showNotice(const QString &text);

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    Record m_record;
    std::function<void()> m_onDeleted;
    QString m_tabId;
    bool m_unreadable = false;
    QString m_readError;
    int m_reloads = 0;

    QVBoxLayout *m_body = nullptr;
    QWidget *m_view = nullptr;
    CanvasTabHeader *m_header = nullptr;
    CanvasSaves<Record> m_saves;   // its hooks reach the editor's widgets
};

extern template class CanvasTabEditor<protocol::MindMap>;
extern template class CanvasTabEditor<protocol::ResearchBoard>;

} // namespace brevadine::app
