// app/dialogs/move_to_part_dialog.cpp
#include "app/dialogs/move_to_part_dialog.h"

#include "app/dialogs/dialog_style.h"
#include "app/providers/provider_container.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using protocol::BookPart;
using protocol::Draft;
using protocol::Uuid;

namespace {

// The draft of the loaded tree, read without watching: the dialog shows the tree as it opened.
std::optional<Draft> draftOf(ProviderContainer &container, const Uuid &draftId)
{
    // Kept in a local because the project pointer below refers to the value it holds.
    const AsyncValue<std::optional<protocol::Project>> tree = container.read(initialLoadProvider);
    const std::optional<protocol::Project> *project = tree.valueOrNull();
    // Three cases end here: the load has no value, it has loaded without a project, or the project
    // carries no books.
    if (!project || !*project || !(*project)->books)
        return std::nullopt;
    for (const protocol::Book &book : *(*project)->books)
        for (const Draft &draft : book.drafts.value_or(protocol::RecordList<Draft>{}))
            if (draft.id.toString() == draftId.toString())
                return draft;
    // Reached when no book has a draft with this id. Both callers treat that like a draft without
    // parts.
    return std::nullopt;
}

constexpr int kNoPart = 0;   // the button id of "None (ungrouped)"; part i has i + 1 (-1 would be "any id")

} // namespace

std::vector<BookPart> MoveToPartDialog::partsForDraft(ProviderContainer &container, const Uuid &draftId)
{
    const std::optional<Draft> draft = draftOf(container, draftId);
    if (!draft || !draft->parts)
        return {};
    std::vector<BookPart> parts(draft->parts->begin(), draft->parts->end());
    // The sort is stable, so parts with an equal sortOrder keep their order in the tree: A 10, B
    // 5, C 5 becomes B, C, A. The dialog derives its button ids from these positions.
    std::ranges::stable_sort(parts, {}, &BookPart::sortOrder);
    return parts;
}

std::optional<Uuid> MoveToPartDialog::currentPartOf(ProviderContainer &container, const Uuid &draftId, const Uuid &chapterId)
{
    const std::optional<Draft> draft = draftOf(container, draftId);
    if (!draft || !draft->chapters || !draft->parts)
        return std::nullopt;
    for (const protocol::Chapter &chapter : *draft->chapters) {
        // A chapter without a part is passed over like a foreign one, so the loop runs out and the
        // answer is none.
        if (chapter.id != chapterId || !chapter.partId)
            continue;
        const bool known = std::ranges::any_of(*draft->parts, [&](const BookPart &part) { return part.id == *chapter.partId; });
        return known ? chapter.partId : std::nullopt;   // a part not of this draft counts as none
    }
    return std::nullopt;
}

// m_parts is a copy taken at opening. Button ids are positions in it, so it must stay as it is
// while the dialog is open, even if the project tree changes.
MoveToPartDialog::MoveToPartDialog(ProviderContainer &container, Uuid chapterId, Uuid draftId, QWidget *parent)
    : BrevadineDialog(container, tr("Move to Part"), 420, parent), m_chapterId(chapterId),
      m_parts(partsForDraft(container, draftId))
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // In this branch m_choices stays null. That holds up because Move is disabled below and save()
    // returns before it touches the group.
    if (m_parts.empty()) {
        auto *text = new QLabel(tr("This draft has no Parts yet. Create one from the draft's menu (\"New Part\") first."), content);
        text->setObjectName(QStringLiteral("noPartsText"));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;")
                                .arg(cssColor(withOpacity(QColor::fromRgba(colors().softInk), 0.7))));
        column->addSpacing(16);
        column->addWidget(text);
        column->addSpacing(16);
    } else {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("dialogForm"));
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // The group makes the rows exclusive and maps each to an id, which is all that save()
        // needs to find the part.
        m_choices = new QButtonGroup(this);
        auto *none = new QRadioButton(tr("None (ungrouped)"), list);
        m_choices->addButton(none, kNoPart);
        rows->addWidget(none);
        for (int i = 0; i < static_cast<int>(m_parts.size()); ++i) {
            auto *row = new QRadioButton(m_parts[static_cast<size_t>(i)].title, list);
            m_choices->addButton(row, i + 1);
            rows->addWidget(row);
        }
        // Opens on the chapter's present part, so that Move at once changes nothing by surprise.
        const std::optional<Uuid> current = currentPartOf(container, draftId, chapterId);
        // The end iterator stands for "no part" and selects the first row. If the chapter is in
        // the second part, the distance from the start is 1 and the button id is 2.
        const auto at = current ? std::ranges::find(m_parts, *current, &BookPart::id) : m_parts.end();
        m_choices->button(at == m_parts.end() ? kNoPart : static_cast<int>(at - m_parts.begin()) + 1)->setChecked(true);
        auto *scroll = new QScrollArea(content);
        scroll->setObjectName(QStringLiteral("dialogBody"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(list);
        scroll->setMaximumHeight(360);
        // Measured after the rows are in, so the hint covers them all. A list 120 high gets a
        // minimum of 120 and shows whole; one 900 high is held at 360 and scrolls.
        scroll->setMinimumHeight(std::min(360, list->sizeHint().height()));
        column->addWidget(scroll);
        // Focus goes to the checked row, so the arrow keys start from the chapter's present place.
        setFirstFocus(m_choices->checkedButton());
    }
    setContent(content);
    m_cancel = addAction(tr("Cancel"), false);
    m_move = addAction(tr("Move"), true);
    m_move->setEnabled(!m_parts.empty());
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_move, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<BrevadineDialog::Result> MoveToPartDialog::show(ProviderContainer &container, QWidget *parent, Uuid chapterId, Uuid draftId)
{
    auto *dialog = new MoveToPartDialog(container, chapterId, draftId, parent);
    co_return co_await dialog->run();
}

void MoveToPartDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);   // the rows stay selectable; the move under way keeps its choice
    m_cancel->setEnabled(!busy);
    // The test for parts is repeated here, or the end of a busy spell would enable Move in a
    // dialog that has nothing to choose.
    m_move->setEnabled(!busy && !m_parts.empty());
}

void MoveToPartDialog::save()
{
    // Stops a second move while one is running, and keeps the null group of a draft without parts
    // from being used.
    if (isBusy() || m_parts.empty())
        return;
    // One row was checked at opening and the group is exclusive, so there is always a valid id. An
    // id of 2 picks m_parts[1]; kNoPart sends no part, which takes the chapter out of its part.
    const int chosen = m_choices->checkedId();
    const std::optional<Uuid> partId =
        chosen == kNoPart ? std::nullopt : std::optional<Uuid>(m_parts[static_cast<size_t>(chosen - 1)].id);
    // The ids are captured by value and the dialog not at all, so the move does not depend on the
    // dialog staying open. The container is held by reference and must outlive the move.
    perform([&container = container(), chapterId = m_chapterId, partId] {
        return ProjectActions::moveChapterToPart(container, chapterId, partId);
    }, tr("Error moving chapter: "));
}

} // namespace brevadine::app
