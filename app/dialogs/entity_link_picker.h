// app/dialogs/entity_link_picker.h: the dialog in which the author picks the project item a
// mind-map node or a board element links to: chapters and scenes of every draft, world nodes,
// notes, plots and boards, filtered by a search field. It follows the project's lists while it
// is open, so entries appear as the lists load.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/providers.h"
#include "app/components/entity_link.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace brevadine::app {

class EntityLinkPicker : public BrevadineDialog
{
    Q_OBJECT
public:
    struct Entry
    {
        QString icon;
        QString section;   // "Manuscript", "World", "Planning" or "Boards"
        EntityLinkTarget target;
    };

    EntityLinkPicker(ProviderContainer &container, QWidget *parent);

    // The chosen item; none when the dialog was cancelled or dismissed.
    static QCoro::Task<std::optional<EntityLinkTarget>> show(ProviderContainer &container, QWidget *parent);

    // What the project's loaded lists offer now, in section order.
    [[nodiscard]] static std::vector<Entry> entries(ProviderContainer &container);
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] QListWidget *list() const { return m_list; }

private:
    void follow();
    void followLists();
    void showEntries();
    void choose(int row);

    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_empty;
    std::vector<EntityLinkTarget> m_rowTargets;   // by row; headers hold none
    Subscription m_projectWatch;
    std::vector<Subscription> m_listWatches;
    std::optional<protocol::Uuid> m_followedProject;
    std::shared_ptr<std::optional<EntityLinkTarget>> m_chosen = std::make_shared<std::optional<EntityLinkTarget>>();
};

// The picker's entry point for the editors.
inline QCoro::Task<std::optional<EntityLinkTarget>> showEntityLinkPicker(ProviderContainer &container, QWidget *parent)
{
    return EntityLinkPicker::show(container, parent);
}

} // namespace brevadine::app
