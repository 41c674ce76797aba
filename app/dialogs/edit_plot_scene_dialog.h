// app/dialogs/edit_plot_scene_dialog.h: one scene card of a plot outline: its title, summary,
// point-of-view character and location (names), status, type, goal, conflict, outcome, target
// length and notes. Writes nothing: the plot editor saves the scene returned, and deletes the card
// through the callback once the author has confirmed.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QComboBox;
class QPlainTextEdit;

namespace brevadine::app {

class DialogTextField;
class WorldNodeSelector;

// The dot of a status, told by its text in lower case.
[[nodiscard]] QColor plotSceneStatusColor(const QString &status, const BrevadineColors &colors);

class EditSceneDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr std::array<std::string_view, 5> kStatuses{"outlined", "planned", "drafted", "revised", "final"};

    EditSceneDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::PlotScene scene, std::function<void()> onDelete,
                    std::shared_ptr<std::optional<protocol::PlotScene>> result, QWidget *parent);
    // The edited scene; none for Cancel and for Delete (the callback then runs).
    static QCoro::Task<std::optional<protocol::PlotScene>> show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId,
                                                                protocol::PlotScene scene, std::function<void()> onDelete);

private:
    QWidget *noticeHost();
    void save();
    QCoro::Task<> confirmDelete();

    protocol::Uuid m_projectId;
    protocol::PlotScene m_scene;
    std::function<void()> m_onDelete;
    std::shared_ptr<std::optional<protocol::PlotScene>> m_result;
    QString m_status;
    DialogTextField *m_title;
    QPlainTextEdit *m_summary;
    WorldNodeSelector *m_pov;
    WorldNodeSelector *m_location;
    QComboBox *m_statusBox;
    DialogTextField *m_sceneType;
    QPlainTextEdit *m_goal;
    QPlainTextEdit *m_conflict;
    QPlainTextEdit *m_outcome;
    DialogTextField *m_target;
    QPlainTextEdit *m_notes;
};

} // namespace brevadine::app
