// app/components/manuscript/document_editor_ref.h: how the writing panels reach the document
// editor they work on. They hold a reference and ask it for the editor's state at each use, never
// keeping the state itself: the editor may close or be replaced meanwhile.
#pragma once

#include "app/components/manuscript/document_editor_state.h"

#include <QPointer>

#include <memory>

namespace brevadine::app {

class DocumentEditorRef
{
public:
    virtual ~DocumentEditorRef() = default;
    // The editor's state while it is on screen, else none.
    [[nodiscard]] virtual DocumentEditorState *currentState() const = 0;
    // Both reach the same editor by the same way: the panels keep what they hold then. A kind of
    // reference that says no more is the same only as itself.
    [[nodiscard]] virtual bool isSameAs(const DocumentEditorRef &other) const { return &other == this; }
};

// The key a host gives its editor: the editor attaches its state while it lives.
class DocumentEditorKey
{
public:
    void attach(DocumentEditorState *state) { m_state = state; }
    [[nodiscard]] DocumentEditorState *state() const { return m_state.data(); }

private:
    QPointer<DocumentEditorState> m_state;   // clears itself when the state goes
};

// A reference over one key; two are equal when they wrap the same key.
class GlobalKeyEditorRef final : public DocumentEditorRef
{
public:
    explicit GlobalKeyEditorRef(std::shared_ptr<DocumentEditorKey> key) : m_key(std::move(key)) {}
    [[nodiscard]] DocumentEditorState *currentState() const override { return m_key ? m_key->state() : nullptr; }
    [[nodiscard]] const std::shared_ptr<DocumentEditorKey> &key() const { return m_key; }
    [[nodiscard]] bool isSameAs(const DocumentEditorRef &other) const override
    {
        const auto *same = dynamic_cast<const GlobalKeyEditorRef *>(&other);
        return same && *this == *same;
    }
    friend bool operator==(const GlobalKeyEditorRef &a, const GlobalKeyEditorRef &b) { return a.m_key == b.m_key; }
    // Qt's pointer hash by name: a qHash of this namespace declared before this header would hide it.
    friend size_t qHash(const GlobalKeyEditorRef &ref, size_t seed = 0) { return ::qHash(ref.m_key.get(), seed); }

private:
    std::shared_ptr<DocumentEditorKey> m_key;
};

} // namespace brevadine::app
