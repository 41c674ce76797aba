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

constexpr double kWidth = 660;
// The preview's central node: a dot, not a word.
const QString kPreviewTitle = QStringLiteral("●");

} // namespace

NewMindMapDialog::NewMindMapDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : BrevadineDialog(container, tr("New Mind Map"), kWidth, parent), m_projectId(projectId),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Mind Map Name"), tr("e.g., Plot Connections"), "hub"})),
      m_patterns(new StarterCardGrid({.columnWidth = 140, .minColumns = 2, .maxColumns = 4, .aspect = 1.05},
                                     starterGridWidth(kWidth)))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_patterns->setObjectName(QStringLiteral("patternGrid"));
    const BrevadineColors palette = colors();
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all) {
        // Built once: the picture depends on the pattern alone.
        const MindMapContent preview = pattern.build(kPreviewTitle);
        m_patterns->addCard(new StarterCard(
            *this, QString::fromLatin1(pattern.id), tr(pattern.name), tr(pattern.description),
            [preview, palette](QPainter &painter, const QSizeF &size, bool) { paintMindMapPreview(painter, size, preview, palette); }, 0));
    }
    m_patterns->select(QString::fromLatin1(m_pattern->id));
    connect(m_patterns, &StarterCardGrid::picked, this, &NewMindMapDialog::pick);
    setContent(starterPickerForm(m_name, tr("STARTING PATTERN"), m_patterns, colors()));
    setFirstFocus(m_name->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
}

QCoro::Task<std::optional<MindMap>> NewMindMapDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new NewMindMapDialog(container, projectId, parent);
    const DialogAnswer<MindMap> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

std::optional<QString> NewMindMapDialog::starterContent(const MindMapPatternTemplate &pattern, const QString &name)
{
    if (std::string_view(pattern.id) == "blank")
        return std::nullopt;   // the editor opens a map without content empty
    return pattern.build(name).serialize();
}

void NewMindMapDialog::pick(const QString &id)
{
    for (const MindMapPatternTemplate &pattern : MindMapPatternTemplate::all)
        if (QLatin1String(pattern.id) == id)
            m_pattern = &pattern;
    m_patterns->select(id);
}

void NewMindMapDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_name->edit()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_create->setLoading(busy);
}

void NewMindMapDialog::create()
{
    if (isBusy() || !m_name->validate())
        return;
    // Built inside the write: a failure there is told like a failure of the call.
    perform([&container = container(), answer = m_answer, pattern = m_pattern, projectId = m_projectId, name = m_name->trimmed()] {
        MindMap map;   // a fresh id
        map.projectId = projectId;
        map.name = name;
        map.content = starterContent(*pattern, name);
        map.createdAt = actionTime(container);
        return keepingResult(answer, MindMapActions::createMindMap(container, std::move(map)));
    }, tr("Error creating mind map: "));
}

} // namespace brevadine::app
