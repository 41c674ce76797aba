// app/workspace/deleted_scene_copy_notice.h: the notice over the top of the Workspace section that
// offers the words this device kept of a scene another device deleted: "Restore" puts them in a
// new scene and says where; "Discard…" lets them go once the author confirms. One scene at a
// time, the next one after it.
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace brevadine::app {

struct DeletedSceneCopies;

class DeletedSceneCopyNotice : public QWidget
{
    Q_OBJECT
public:
    DeletedSceneCopyNotice(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QPushButton *restoreButton() const { return m_restore; }
    [[nodiscard]] QPushButton *discardButton() const { return m_discard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(const DeletedSceneCopies &copies);
    void tell(const QString &text);
    QCoro::Task<> restore();
    QCoro::Task<> discard();
    void place();

    ProviderContainer &m_container;
    QLabel *m_text;
    QPushButton *m_restore;
    QPushButton *m_discard;
    QToolButton *m_dismiss;
    std::optional<protocol::Uuid> m_shown;   // the scene whose words are offered
    bool m_busy = false;                     // a restore or the question is under way
    Subscription m_copiesWatch;
};

} // namespace brevadine::app
