// app/notes/note_editor.h: the tab of one planning note: its name and save indicator,
// the formatting toolbar and the spell-checked page. Every change marks it unsaved and restarts
// the author's auto-save delay; saves go through the note actions (online or queued offline), one
// at a time, each with the words of the moment it was handed in, so the newest text is the one
// stored. A save also refreshes the note's thumbnail, whose path is written with the then
// current words. Closing the tab, quitting or a reload never drops what was typed. Each save
// names the version of the note its words were based on; one refused because another device
// saved the note since keeps the page's words as a new note beside it, and the tab then shows
// the other device's version.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"
#include "protocol/records.h"
#include "richtext/document/doc_change.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace brevadine::richtext {
class RichController;
}

namespace brevadine::app {

class ProgressRing;
class SerialSaves;
class SpellCheckedRichEditor;
class TabHost;

// The words on the page, and how many changes they hold.
struct NotePageWords
{
    QString content;
    quint64 edits = 0;
};

// The version of the note the page's words start from, and the words that version holds.
struct NoteBasis
{
    protocol::Timestamp version;
    std::optional<QString> content;
};

// How a save ended. A refused one (the note changed on another device since the version the
// page was based on) kept the page's words as a copy named `copyName`, with `keptEdits` changes.
struct NoteSave
{
    bool ok = false;
    bool refused = false;
    bool gone = false;   // deleted on another device: the words went into a new note
    QString copyName;
    std::optional<protocol::Note> kept;
    quint64 keptEdits = 0;
};

class NoteEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    enum class SaveStatus { saved, unsaved, saving };

    NoteEditor(ProviderContainer &container, TabHost *workspace, protocol::Note note, QString tabId, QWidget *parent = nullptr);
    ~NoteEditor() override;

    // A newer record of the note: its name and thumbnail path are taken, the page keeps its words.
    void setNote(const protocol::Note &note);

    [[nodiscard]] bool hasUnsavedChanges() const override;
    void flushPendingSaves() override;
    [[nodiscard]] QCoro::Task<> savesLanded() override;

    [[nodiscard]] SaveStatus status() const { return m_status; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] const protocol::Note &note() const { return m_note; }
    [[nodiscard]] richtext::RichController &controller() const { return *m_controller; }
    [[nodiscard]] SpellCheckedRichEditor *editor() const { return m_editor; }
    // The page the thumbnail renders.
    [[nodiscard]] QWidget *page() const { return m_page; }
    // The note's stored form of the words on the page now.
    [[nodiscard]] QString storedContent() const;

private:
    void triggerAutosave();
    void save(bool forceThumbnail);
    void onSaved(const NoteSave &outcome, quint64 edits, bool forceThumbnail);
    void onRefused(const NoteSave &outcome);
    // The page's words while the editor is there, for a refused save to keep.
    static std::function<std::optional<NotePageWords>()> pageWords(QPointer<NoteEditor> self);
    void captureThumbnail(bool force);
    void setStatus(SaveStatus status);
    // Whether the offline queue still holds a write of this note: saved on this device only.
    [[nodiscard]] bool queuedHere() const;

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::Note m_note;
    QString m_tabId;
    std::unique_ptr<richtext::RichController> m_controller;
    richtext::ChangeStream::Subscription m_changes;
    Subscription m_queueWatch;
    std::shared_ptr<SerialSaves> m_saves;
    std::shared_ptr<NoteBasis> m_basis;   // shared with the saves in flight
    QTimer m_autoSave;
    bool m_dirty = false;
    quint64 m_edits = 0;       // rises with each change
    quint64 m_submitted = 0;   // the changes the last save handed in held
    SaveStatus m_status = SaveStatus::saved;

    QLabel *m_name;
    QLabel *m_statusIcon;
    ProgressRing *m_statusRing;
    QLabel *m_statusText;
    QWidget *m_page;
    SpellCheckedRichEditor *m_editor;
};

} // namespace brevadine::app
