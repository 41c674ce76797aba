// app/writing_panels/ai_assist_panel.h: the writing toolbar's AI assist: a short piece of prose
// for the edited scene (the next sentences, an enriched passage, a description, a list of ideas)
// in a chosen tone, from the server or from the author's own model server, shown for the author
// to put into the scene or copy. Keyed by the scene: a new scene gets a new panel, and a reply
// that arrives after its panel has gone is dropped.
#pragma once

#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QCoroTask>

#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brevadine::app {

class ChoiceChip;
class ProgressRing;

struct AiGenMode
{
    QString key;
    QString label;
    QString icon;
    QString description;
    bool replacesSelection = false;
};

// Continue, Expand, Describe and Brainstorm, in the panel's order.
[[nodiscard]] const std::vector<AiGenMode> &aiGenModes();
// "Neutral" first; a tone is sent as its label.
[[nodiscard]] const QStringList &aiTones();

// The last `limit` code points of the text: a cut never splits a surrogate pair.
[[nodiscard]] QString lastCodePoints(const QString &text, qsizetype limit);
inline constexpr qsizetype kAiSceneTextKept = 6000;

class AiAssistPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    AiAssistPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QString message() const;   // the line shown without a scene, else empty
    [[nodiscard]] ChoiceChip *modeTile(const QString &key) const;
    [[nodiscard]] ChoiceChip *toneChip(const QString &tone) const;
    [[nodiscard]] QPlainTextEdit *requestField() const { return m_request; }
    [[nodiscard]] QPushButton *generateButton() const { return m_generate; }
    [[nodiscard]] QPushButton *insertButton() const { return m_insert; }
    [[nodiscard]] QAbstractButton *regenerateButton() const { return m_regenerate; }
    [[nodiscard]] QAbstractButton *copyButton() const { return m_copy; }
    [[nodiscard]] const AiGenMode &mode() const;
    [[nodiscard]] const QString &tone() const { return m_tone; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_error; }
    [[nodiscard]] std::optional<QString> result() const { return m_result; }
    [[nodiscard]] bool showsRequestField() const;

    void selectMode(const QString &key);
    void selectTone(const QString &tone);
    QCoro::Task<> generate();
    void insert();
    void copyResult();

private:
    // The selection Expand was made from, to be replaced only while it is still selected unchanged.
    struct Passage
    {
        protocol::Uuid sceneId;
        qsizetype start = 0;
        qsizetype length = 0;
        QString text;
    };

    void buildBody();
    void refresh();
    void setBusy(bool busy);

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    QString m_modeKey = QStringLiteral("continue");
    QString m_tone = QStringLiteral("Neutral");
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QString> m_result;
    std::optional<Passage> m_passage;
    quint64 m_run = 0;   // only the answer of the latest Generate is shown

    QLabel *m_message = nullptr;
    std::vector<ChoiceChip *> m_modeTiles;
    std::vector<ChoiceChip *> m_toneChips;
    QLabel *m_description = nullptr;
    QWidget *m_requestBlock = nullptr;
    QLabel *m_requestLabel = nullptr;
    QPlainTextEdit *m_request = nullptr;
    QPushButton *m_generate = nullptr;
    ProgressRing *m_ring = nullptr;
    QLabel *m_errorBox = nullptr;
    QWidget *m_resultBlock = nullptr;
    QLabel *m_resultText = nullptr;
    QPushButton *m_insert = nullptr;
    QAbstractButton *m_regenerate = nullptr;
    QAbstractButton *m_copy = nullptr;
};

} // namespace brevadine::app
