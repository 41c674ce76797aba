// app/writing_panels/ai_chat_panel.h: the writing toolbar's AI chat about the edited scene,
// with the story assistant or with one of the story's characters played in the first person:
// chips for the characters the scene mentions, a sheet to pick any character of the project,
// the bubbles and the composer. The conversation lives only in the panel; each request carries
// its last 20 messages. Keyed by the scene: a new scene starts a new conversation, and a reply
// that arrives after its panel or its conversation has gone is dropped.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace brevadine::app {

class ChoiceChip;
class ProgressRing;

struct ChatMessage
{
    QString role;   // "user" or "assistant"
    QString content;
};

inline constexpr size_t kChatHistorySent = 20;

// The conversation as sent: all of it up to 20 messages, else its last 20.
[[nodiscard]] std::vector<ChatMessage> chatHistoryToSend(const std::vector<ChatMessage> &messages);
// The character's profile for the device's own prompt: its name, notes and filled fields.
[[nodiscard]] QString personaFor(const protocol::WorldNode &node);

// The searchable list of the project's characters; a tap on one emits picked().
class CharacterPickerSheet : public QWidget
{
    Q_OBJECT
public:
    CharacterPickerSheet(ProviderContainer &container, const ToolbarLook &look, protocol::Uuid projectId, QWidget *parent = nullptr);
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] QList<QAbstractButton *> rows() const;
    [[nodiscard]] QString message() const;   // the line shown instead of rows, else empty

Q_SIGNALS:
    void picked(const protocol::WorldNode &node);

private:
    void rebuild();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    protocol::Uuid m_projectId;
    QString m_query;
    QLineEdit *m_search;
    QVBoxLayout *m_list;
    Subscription m_watch;
};

class AiChatPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    AiChatPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QString message() const;   // the line shown without a scene, else empty
    [[nodiscard]] QList<ChoiceChip *> personaChips() const;   // "Assistant", the characters, "More…"
    [[nodiscard]] QAbstractButton *clearButton() const { return m_clear; }
    [[nodiscard]] QPlainTextEdit *composer() const { return m_composer; }
    [[nodiscard]] QAbstractButton *sendButton() const { return m_send; }
    [[nodiscard]] const std::vector<ChatMessage> &messages() const { return m_messages; }
    [[nodiscard]] const std::optional<protocol::WorldNode> &persona() const { return m_persona; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_error; }
    [[nodiscard]] QStringList bubbleLabels() const;   // each bubble's label, in order
    [[nodiscard]] QString emptyStateText() const;     // empty while the conversation shows
    [[nodiscard]] CharacterPickerSheet *openSheet() const { return m_sheet; }

    QCoro::Task<> send();
    void selectPersona(const std::optional<protocol::WorldNode> &node);
    void pickProjectCharacter();
    void clearChat();

private:
    void buildBody();
    void rebuildChips();
    void rebuildConversation();
    void refresh();
    void scrollToEnd();

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    std::shared_ptr<const DocumentEditorRef> m_editor;   // the scene's text for a local model's prompt
    std::optional<protocol::WorldNode> m_persona;
    std::vector<ChatMessage> m_messages;
    bool m_busy = false;
    std::optional<QString> m_error;
    quint64 m_conversation = 0;   // a new one at every clearing: a reply to an old one is dropped

    QLabel *m_message = nullptr;
    QWidget *m_chips = nullptr;
    QAbstractButton *m_clear = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyText = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_bubbles = nullptr;
    QLabel *m_errorLine = nullptr;
    QPlainTextEdit *m_composer = nullptr;
    QAbstractButton *m_send = nullptr;
    ProgressRing *m_ring = nullptr;
    QPointer<CharacterPickerSheet> m_sheet;
    Subscription m_nodesWatch;
};

} // namespace brevadine::app
