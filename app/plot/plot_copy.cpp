// app/plot/plot_copy.cpp: "Copy to Book": the plot's loose chapters become chapters of a
// manuscript draft, each card a scene. The calls go straight to the server, so the copy needs a
// connection and refuses before any write without one. A draft whose chapters cannot be read is
// not taken for an empty one, and "Replace" removes the draft's old chapters only once every new
// chapter and scene exists: a failure on the way never leaves the draft emptied.
#include "app/plot/plotting_editor.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/copy_plot_to_book_dialog.h"
#include "app/state/action_support.h"
#include "app/state/online_only.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/plot/plot_dialogs.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QPushButton>

namespace brevadine::app {
namespace {

constexpr char kNeedsConnection[] = "Copying a plot into a book needs a connection. Try again when you are online.";

QString copyFailure()
{
    return QObject::tr("Error copying plot: ") + protocol::noticeText(std::current_exception());
}

} // namespace

QCoro::Task<> PlottingEditor::copyToBook()
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const protocol::Uuid projectId = m_projectId;
    if (!readIsOnline(container)) {
        showError(tr("Error copying plot: ") + tr(kNeedsConnection));
        co_return;
    }
    const std::optional<protocol::Draft> draft = co_await CopyPlotToBookDialog::show(container, this, projectId);
    if (!draft || !self)
        co_return;
    protocol::RecordList<protocol::Chapter> existing;
    try {
        requireConnection(container, kNeedsConnection);
        existing = co_await serverClient(container).projects.getChaptersAndScenesForDraft(draft->id);
    } catch (...) {
        if (self)
            showError(copyFailure());
        co_return;
    }
    if (!self)
        co_return;
    bool replace = false;
    if (!existing.empty()) {
        const std::optional<bool> answer = co_await ExistingChaptersDialog::show(container, this, int(existing.size()), draft->name);
        if (!answer || !self)
            co_return;
        replace = *answer;
    }
    co_await copyChapters(*draft, std::move(existing), replace, PlotOutline(m_plot).chapters());
}

QCoro::Task<> PlottingEditor::copyChapters(protocol::Draft draft, protocol::RecordList<protocol::Chapter> existing, bool replace,
                                           PlotChapters chapters)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    m_copying = true;
    showPlot();
    bool copied = false;
    try {
        requireConnection(container, kNeedsConnection);
        protocol::Client &client = serverClient(container);
        for (const protocol::PlotChapter &plotChapter : chapters) {
            const protocol::NewChapterRequest chapterRequest{.draftId = draft.id, .title = plotChapter.title, .skipInitialScene = true};
            const protocol::Chapter chapter = co_await client.projects.createChapter(chapterRequest);
            for (const protocol::PlotScene &card : scenesInOrder(plotChapter)) {
                const protocol::NewSceneRequest sceneRequest{.chapterId = chapter.id, .name = card.title, .notes = card.notes};
                co_await client.projects.createScene(sceneRequest);
            }
        }
        if (replace)
            for (const protocol::Chapter &old : existing)
                co_await ProjectActions::deleteChapter(container, old.id, old.title);
        copied = true;
    } catch (...) {
        if (self)
            showError(copyFailure());
    }
    container.invalidate(initialLoadProvider);   // the tree shows what was made, also of a copy that stopped
    if (!self)
        co_return;
    if (copied)
        SnackBar::show(this, tr("Copied ") + QString::number(chapters.size()) + tr(" chapter(s) to ") + u'"' + draft.name + QStringLiteral("\"."));
    m_copying = false;
    showPlot();
}

} // namespace brevadine::app
