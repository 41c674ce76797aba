// app/dialogs/new_plot_dialog.h: a plot's name, description and structure template, handed back
// to the opener, which creates the plot. Nothing is written here, so nothing can fail.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <array>

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

// The id is what the plot stores in its structureTemplate; the label is what the author reads.
struct PlotStructureTemplate
{
    const char *id;
    const char *label;
};
// The first is the default.
inline constexpr std::array<PlotStructureTemplate, 4> kPlotStructureTemplates{{
    {"threeAct", "Three-Act Structure"},
    {"saveTheCat", "Save the Cat"},
    {"herosJourney", "Hero's Journey"},
    {"custom", "Custom (no preset beats)"},
}};

struct NewPlotDialogResult
{
    QString name;                          // trimmed, never empty
    std::optional<QString> description;    // trimmed; none when empty
    QString structureTemplate;

    friend bool operator==(const NewPlotDialogResult &, const NewPlotDialogResult &) = default;
};

class NewPlotDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewPlotDialog(ProviderContainer &container, QWidget *parent);
    // None when closed without Create.
    static QCoro::Task<std::optional<NewPlotDialogResult>> show(ProviderContainer &container, QWidget *parent);
    // The request the opener sends: no book and no colour.
    [[nodiscard]] static protocol::NewPlotRequest toRequest(const protocol::Uuid &projectId, const NewPlotDialogResult &result);

private:
    void create();

    DialogAnswer<NewPlotDialogResult> m_answer = std::make_shared<std::optional<NewPlotDialogResult>>();
    DialogTextField *m_name;
    DialogTextField *m_description;
    DialogChoiceField *m_template;
};

} // namespace brevadine::app
