// app/dialogs/new_mind_map_dialog.cpp
#include "app/dialogs/new_mind_map_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/starter_cards.h"
#include "app/dialogs/starter_previews.h"
#include "app/state/action_support.h"
#include "app/state/planning_items.h"

#include <QPainter>

namespace brevadine::app {

using protocol::MindMap;
using protocol::Uuid;

namespace {

// The preview's central node: a dot, not a word.
const QString kPreviewTitle = QStringLiteral("●");

} // namespace

// Adds one card per pattern, then finishes the form with the id of m_pattern, which starts as the
// first entry of the pattern table. The cards have to be in the grid before finishForm is given
// that id.
NewMindMapDialog::NewMindMapDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : StarterPickerDialog(container, tr("New Mind Map"), FieldDecoration{tr("Mind Map Name"), tr("e.g., Plot Connections"), "hub"},
                          {.columnWidth = 140, .minColumns = 2, .maxColumns = 4, .aspect = 1.05}, parent),
      m_projectId(projectId)
{
    starters()->setObjectName(QStringLiteral("patternGrid"));
    const BrevadineColors palette = colors();
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all) {
        // Built once: the picture depends on the pattern alone.
        const MindMapContent preview = pattern.build(kPreviewTitle);
        // The painter captures the built preview and the palette by value and does not use this.
        // Its last argument is ignored, so the picture is the same whether or not the card is
        // selected.
        starters()->addCard(new StarterCard(
            *this, QString::fromLatin1(pattern.id), tr(pattern.name), tr(pattern.description),
            [preview, palette](QPainter &painter, const QSizeF &size, bool) { paintMindMapPreview(painter, size, preview, palette); }, 0));
    }
    finishForm(QString::fromLatin1(m_pattern->id), tr("STARTING PATTERN"));
}

QCoro::Task<std::optional<MindMap>> NewMindMapDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new NewMindMapDialog(container, projectId, parent);
    // The shared answer is copied before the wait, so nothing has to be read from the dialog after
    // run() has finished. The write fills the same object through its own copy of the pointer.
    const DialogAnswer<MindMap> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

std::optional<QString> NewMindMapDialog::starterContent(const MindMapPatternTemplate &pattern, const QString &name)
{
    // Compares the characters of the id, so the match is exact and case-sensitive. "blank" gives
    // no content; another pattern is built around the given name and serialized.
    if (std::string_view(pattern.id) == "blank")
        return std::nullopt;   // the editor opens a map without content empty
    return pattern.build(name).serialize();
}

// Maps a card's id back to its entry in the pattern table. An id that matches no entry leaves the
// earlier choice standing, so m_pattern is never null.
void NewMindMapDialog::choose(const QString &id)
{
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all)
        if (QLatin1String(pattern.id) == id)
            m_pattern = &pattern;
}

void NewMindMapDialog::create()
{
    if (isBusy() || !nameField()->validate())
        return;
    // Built inside the write: a failure there is told like a failure of the call.
    perform([&container = container(), answer = m_answer, pattern = m_pattern, projectId = m_projectId, name = nameField()->trimmed()] {
        MindMap map;   // a fresh id
        map.projectId = projectId;
        map.name = name;
        // The pattern is built again here with the entered name, since the card's preview was
        // built with a dot as its title.
        map.content = starterContent(*pattern, name);
        map.createdAt = actionTime(container);
        return keepingResult(answer, MindMapActions::createMindMap(container, std::move(map)));
    }, tr("Error creating mind map: "));
}

} // namespace brevadine::app
