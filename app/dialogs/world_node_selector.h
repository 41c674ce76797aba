// app/dialogs/world_node_selector.h: picks one world-building entry of a type by name: a search
// field with clear, refresh and expand buttons, a list that opens below it, and a chip with the
// chosen name. What is typed only filters the list; the chosen name changes by picking or clearing.
#pragma once

#include "app/providers/provider_container.h"
#include "app/state/world_state.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace brevadine::app {

class WorldNodeSelector : public QWidget
{
    Q_OBJECT
public:
    WorldNodeSelector(ProviderContainer &container, protocol::Uuid projectId, protocol::WorldNodeType type, const QString &caption,
                      std::optional<QString> chosen, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QString> &chosen() const { return m_chosen; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QLineEdit *search() const { return m_search; }
    [[nodiscard]] QListWidget *list() const { return m_list; }
    // "Loading", the error or the empty list's words, when the list shows no nodes.
    [[nodiscard]] QString listMessage() const;
    void toggle();
    void refresh();

private:
    void watchQuery();
    void showNodes(const AsyncValue<WorldNodeList> &nodes);
    void showChosen();

    ProviderContainer &m_container;
    protocol::Uuid m_projectId;
    protocol::WorldNodeType m_type;
    QString m_typeName;
    std::optional<QString> m_chosen;
    bool m_open = false;
    QLineEdit *m_search;
    QToolButton *m_clear;
    QToolButton *m_expand;
    QListWidget *m_list;
    QLabel *m_message;
    QLabel *m_chip;
    Subscription m_watch;
};

} // namespace brevadine::app
