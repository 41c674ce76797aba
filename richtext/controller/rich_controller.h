// richtext/controller/rich_controller.h: the editing controller of one document. Every rich-text
// editor works through it: it owns the selection and the toggled style (attributes chosen at a
// caret for the next typed text), routes each edit to the document, moves the selection through
// each change and tells its listeners once per operation. Used on the UI thread only.
#pragma once

#include "common/lifetime_guard.h"
#include "richtext/controller/replace_data.h"
#include "richtext/controller/text_selection.h"
#include "richtext/document/document.h"

#include <qcoro/qcorotask.h>

#include <QHash>

#include <functional>
#include <map>
#include <memory>

namespace brevadine::richtext {

class RichEditorConfig;   // the editor view's; the controller only keeps it for the view
struct SharedClipboard;

struct PlainTextEditingValue
{
    QString text;
    TextSelection selection;
};

class RichController
{
public:
    using Listener = std::function<void()>;
    using ListenerId = quint64;

    // `clipboard` is what this controller shares with the other editors of the application.
    RichController(std::shared_ptr<Document> document, std::shared_ptr<SharedClipboard> clipboard, bool readOnly = false);
    RichController(const RichController &) = delete;
    RichController &operator=(const RichController &) = delete;
    ~RichController();

    [[nodiscard]] Document &document() { return *m_document; }
    [[nodiscard]] const Document &document() const { return *m_document; }
    // The old document is not closed: whoever made it may still use it.
    void setDocument(std::shared_ptr<Document> document);
    [[nodiscard]] ChangeStream &changes() { return m_document->changes(); }
    [[nodiscard]] PlainTextEditingValue plainTextEditingValue() const;
    [[nodiscard]] const std::shared_ptr<const RichEditorConfig> &editorConfig() const { return m_editorConfig; }
    void setEditorConfig(std::shared_ptr<const RichEditorConfig> config) { m_editorConfig = std::move(config); }
    // The document searches as an editor's does once an editor was built for this controller.
    void setDocumentSearchProperties();
    // A new line always continues the inline style before the break (see the selection update).
    [[nodiscard]] static constexpr bool keepStyleOnNewLine() { return true; }

    [[nodiscard]] bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Set and read by the editor view and the toolbar.
    bool ignoreFocusOnTextChange = false;
    bool skipRequestKeyboard = false;
    QHash<QString, Attribute> toolbarButtonToggler;   // pending "list" and "header" choices

    // Selection.
    [[nodiscard]] const TextSelection &selection() const { return m_selection; }
    void updateSelection(const TextSelection &selection);
    [[nodiscard]] const Style &toggledStyle() const { return m_toggledStyle; }

    // Follows every local edit of this controller within the same call, before its listeners hear
    // of it: given the content before the edit and the edit, the edit to compose silently right
    // after it (change tracking's marks), or nothing. Undo and redo are not followed: a step undoes
    // the edit and its follow-up together.
    using ChangeTracker = std::function<std::optional<Delta>(const OperationChunks &before, const Delta &change)>;
    void setChangeTracker(ChangeTracker tracker) { m_changeTracker = std::move(tracker); }

    // Editing; each tells the listeners when done.
    void replaceText(qsizetype index, qsizetype length, const ReplaceData &data, std::optional<TextSelection> selection);
    // A local change is a step of the history, a silent one none, unless the entry says otherwise.
    void compose(const Delta &delta, ChangeSource source, std::optional<HistoryEntry> entry = std::nullopt);
    void formatText(qsizetype index, qsizetype length, const Attribute &attribute);
    void formatSelection(const Attribute &attribute);
    void formatTextStyle(qsizetype index, qsizetype length, const Style &style);
    void forceToggledStyle(const Style &style);
    void clear();   // everything but the final line break, through the delete rules
    void indentSelection(bool isIncrease);
    // Copy (copy true) or cut: false when nothing is selected, or a cut on a read-only controller.
    bool clipboardSelection(bool copy);
    void undo();
    void redo();
    [[nodiscard]] bool hasUndo() const { return m_document->hasUndo(); }
    [[nodiscard]] bool hasRedo() const { return m_document->hasRedo(); }

    // Paste from the system clipboard: HTML, then a copied Markdown file, then plain text (the
    // last copy of any editor with its styles). PasteTooLargeError for content past the limit.
    QCoro::Task<bool> clipboardPaste();
    QCoro::Task<bool> pasteHTML();
    QCoro::Task<bool> pasteMarkdown();
    bool pastePlainTextOrDelta(const QString &text, const Delta &pasteDelta, const QString &pastePlainText);
    // Where pasted content could be adjusted before it goes in; both hand it back unchanged.
    QCoro::Task<QString> getTextToPaste(QString text);
    QCoro::Task<Delta> getDeltaToPaste(Delta delta);
    // Text from the text-input path: object replacement characters stand for the embeds of the
    // last copy, which go back in with its styles.
    void replaceTextWithEmbeds(qsizetype index, qsizetype length, const QString &text, std::optional<TextSelection> selection);

    // Queries.
    [[nodiscard]] Style getSelectionStyle() const;   // toggled attributes win
    [[nodiscard]] QList<Style> getAllSelectionStyles() const;
    [[nodiscard]] QList<OffsetValue> getAllIndividualSelectionStylesAndEmbed() const;
    [[nodiscard]] const Leaf *queryNode(qsizetype offset) const;

    // Listeners; ignored once disposed.
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    // Closes the document and lets the listeners go.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

private:
    // After a line break the toggled style continues the text before it, with `carried` (the
    // style toggled at the caret before the break) over it.
    void applySelection(const TextSelection &selection, bool afterNewLine, const Style &carried = {});
    QCoro::Task<> pasteDelta(Delta delta);
    void notifyListeners();
    // The tracker's follow-up of a local change, composed silently; empty when there is none.
    Delta followChange(const OperationChunks &before, const Delta &change);

    std::shared_ptr<Document> m_document;
    std::shared_ptr<SharedClipboard> m_clipboard;
    std::shared_ptr<const RichEditorConfig> m_editorConfig;
    bool m_readOnly;
    TextSelection m_selection;
    Style m_toggledStyle;
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextListenerId = 1;
    ChangeTracker m_changeTracker;
    bool m_disposed = false;
    // Paste waits on the clipboard and a worker; a task checks this after each wait, since the
    // controller may be gone by then.
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::richtext
