// app/dialogs/edit_timeline_lane_dialog.h: a lane's name and one of eight colours, for a new lane
// or an existing one. Writes nothing: the timeline editor stores the result.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <array>
#include <memory>
#include <string_view>

class QAbstractButton;

namespace brevadine::app {

class DialogTextField;

struct TimelineLaneResult
{
    QString name;    // trimmed, never empty
    QString color;   // the colour text, as given or as the swatch lists it
};

class EditTimelineLaneDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr std::array<std::string_view, 8> kLaneColors{"#7C9C74", "#C08457", "#5B7FA6", "#B0567E",
                                                                 "#8A6FB0", "#4FA3A0", "#C2954A", "#6B7280"};

    EditTimelineLaneDialog(ProviderContainer &container, const QString &name, const QString &color, bool isNew,
                           std::shared_ptr<std::optional<TimelineLaneResult>> result, QWidget *parent);
    // No colour means the first of the palette.
    static QCoro::Task<std::optional<TimelineLaneResult>> show(ProviderContainer &container, QWidget *parent, QString name = {},
                                                               std::optional<QString> color = std::nullopt, bool isNew = true);

    // The swatch of each palette colour, in order; checked when it is the current colour.
    [[nodiscard]] QList<QAbstractButton *> swatches() const { return m_swatches; }

private:
    QAbstractButton *swatch(const QString &text);
    void showSelection();
    void save();

    std::shared_ptr<std::optional<TimelineLaneResult>> m_result;
    DialogTextField *m_name;
    QString m_color;
    QList<QAbstractButton *> m_swatches;
};

} // namespace brevadine::app
