// app/workspace/deleted_scene_copy_notice.h: the notice over the top of the Workspace section that
// offers the words this device kept of a scene another device deleted: "Restore" puts them in a
// new scene and says where; "Discard…" lets them go once the author confirms. One scene at a
// time, the next one after it.
#pragma once

#include "app/providers/providers.h"
#include "app/workspace/section_notice.h"
#include "protocol/values/uuid.h"

#include <QCoroTask>

#include <optional>

class QPushButton;

namespace brevadine::app {

struct DeletedSceneCopies;

class DeletedSceneCopyNotice : public SectionNotice
{
    Q_OBJECT
public:
    DeletedSceneCopyNotice(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] QPushButton *restoreButton() const { return m_restore; }
    [[nodiscard]] QPushButton *discardButton() const { return m_discard; }

private:
    void follow(const DeletedSceneCopies &copies);
    void tell(const QString &text);
    QCoro::Task<> restore();
    QCoro::Task<> discard();

    ProviderContainer &m_container;
    QPushButton *m_restore;
    QPushButton *m_discard;
    std::optional<protocol::Uuid> m_shown;   // the scene whose words are offered
    bool m_busy = false;                     // a restore or the question is under way
    Subscription m_copiesWatch;
};

} // namespace brevadine::app
