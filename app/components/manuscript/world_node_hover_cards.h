// app/components/manuscript/world_node_hover_cards.h: the hover card of a document editor. Resting
// the pointer on a marked mention while links show opens a card beside it for the mention's nodes;
// the card stays while the pointer is on the mention or on the card and closes one second after it
// has left both. The card floats on the editor's window, so it may reach past the editor's edges.
#pragma once

#include "app/components/manuscript/world_node_hover.h"
#include "app/providers/providers.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <map>
#include <optional>

namespace brevadine::richtext {
class RichEditor;
}

namespace brevadine::app {

class DocumentEditorState;
class WorldNodeHoverCard;

class WorldNodeHoverCards : public QObject
{
    Q_OBJECT
public:
    // host: the document editor; the card floats on its window.
    WorldNodeHoverCards(ProviderContainer &container, DocumentEditorState &state, protocol::Clock &clock, QWidget *host);
    ~WorldNodeHoverCards() override;

    // The scene editor reports the pointer moving over it and leaving it.
    void watch(const protocol::Uuid &sceneId, richtext::RichEditor *editor);
    // The pointer at a global position over the scene.
    void handleHover(const protocol::Uuid &sceneId, QPoint globalPosition);
    void show(const QString &value, const QRect &globalAnchor);
    void hide();
    void scheduleHide() { m_dismissal.schedule(); }

    [[nodiscard]] WorldNodeHoverCard *card() const;   // none while hidden
    [[nodiscard]] const std::optional<QString> &shownValue() const { return m_shownValue; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCard();
    void dropCard();
    void open(const protocol::Uuid &nodeId);

    ProviderContainer &m_container;
    DocumentEditorState &m_state;
    QWidget *m_host;
    HoverDismissalController m_dismissal;
    std::map<QObject *, std::pair<protocol::Uuid, QPointer<richtext::RichEditor>>> m_watched;   // by viewport
    QPointer<WorldNodeHoverCard> m_card;
    std::optional<QString> m_shownValue;
    Subscription m_nodesWatch;       // the card follows the world nodes and the templates
    Subscription m_templatesWatch;
    std::optional<protocol::Uuid> m_watchedProject;
};

} // namespace brevadine::app
