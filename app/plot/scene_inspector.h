// app/plot/scene_inspector.h: the side panel that shows the selected plot scene in full
// beside the corkboard, outline and beat grid, and the pieces it is made of in a light and a dark
// look (the canvas's scene overlay uses the dark ones). It edits only the status in place; every
// other change goes through the editor's scene dialog.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QComboBox>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace brevadine::app {

// The statuses offered, in the order of the drop-down.
[[nodiscard]] const QStringList &plotSceneStatuses();
// The status shown as chosen: the stored one when it is one of the five, else "outlined".
[[nodiscard]] QString shownStatus(const QString &stored);

// The scene's status; a pick reaches `onPick` only when it differs from the stored text.
class StatusDropdown : public QComboBox
{
    Q_OBJECT
public:
    StatusDropdown(QString storedStatus, std::function<void(const QString &)> onPick, bool dark, QWidget *parent = nullptr);

private:
    QString m_stored;
    std::function<void(const QString &)> m_onPick;
};

class DarkStatusDropdown final : public StatusDropdown
{
public:
    DarkStatusDropdown(QString storedStatus, std::function<void(const QString &)> onPick, QWidget *parent = nullptr)
        : StatusDropdown(std::move(storedStatus), std::move(onPick), true, parent)
    {
    }
};

// A label in small spaced capitals over its content.
[[nodiscard]] QWidget *inspectorField(const QString &label, QWidget *content);
[[nodiscard]] QWidget *darkInspectorField(const QString &label, QWidget *content);
// An icon and one line of text, on a light chip, or bare on the dark surface.
[[nodiscard]] QWidget *valueChip(const QString &icon, const QString &text);
[[nodiscard]] QWidget *darkValueChip(const QString &icon, const QString &text);
// Goal, conflict and outcome: every row with "Add…" for a missing value, or, dark, only the set ones.
[[nodiscard]] QWidget *gmcSection(const protocol::PlotScene &scene, const QColor &accent);
[[nodiscard]] QWidget *darkGmcSection(const protocol::PlotScene &scene, const QColor &accent);
// Two fields side by side, half the width each; one field alone takes it all.
[[nodiscard]] QWidget *fieldRow(QWidget *left, QWidget *right = nullptr);

struct SceneInspectorInputs
{
    protocol::PlotScene scene;
    QColor accentColor;
    std::function<void()> onClose;
    std::function<void(const QString &)> onStatusChanged;
    std::function<void()> onDelete;
    std::function<void(const protocol::PlotScene &)> onEdit;
};

class SceneInspectorPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;          // beside a column with room to spare
    static constexpr int kMinimumWidth = 240;   // until a scene's fields say how little they need
    explicit SceneInspectorPanel(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    // Shows the scene's latest copy; the scroll position stays.
    void setInputs(SceneInspectorInputs inputs);
    [[nodiscard]] const std::optional<SceneInspectorInputs> &inputs() const { return m_inputs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<SceneInspectorInputs> m_inputs;
    QScrollArea *m_scroll;
};

} // namespace brevadine::app
