// app/plot/plot_commands.cpp: the plot editor's commands. Each asks through a dialog,
// writes once through the plot actions and reports its own failure as a notice. Values are copied
// in before the first co_await; after each one the guard says whether the editor is still there.
#include "app/plot/plotting_editor.h"

#include "app/components/thumbnail_service.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/dialogs/rename_dialogs.h"
#include "app/state/plot_actions.h"
#include "app/state/plot_state.h"
#include "app/theme/appearance_state.h"
#include "app/plot/plot_dialogs.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {
namespace {

using protocol::PlotBook;
using protocol::PlotChapter;
using protocol::PlotPart;
using protocol::Uuid;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Reads the exception being handled, so it has to be called from inside a catch block; elsewhere
// std::current_exception() is null and there is nothing to describe.
QString failure(const char *prefix)
{
    return QObject::tr(prefix) + protocol::noticeText(std::current_exception());
}

// A prompt's answer counts only when it is not empty.
std::optional<QString> given(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

// The dialog does both the asking and the saving, so nothing of the editor is touched after the
// co_await and no guard is needed here. The plot and project id are still copied first, because
// they have to stay valid while the coroutine is suspended.
QCoro::Task<> PlottingEditor::renamePlot()
{
    const protocol::Plot plot = m_plot;
    const Uuid projectId = m_projectId;
    try {
        co_await RenamePlotDialog::show(m_container, this, plot, projectId);   // it saves and reports the name itself
    } catch (const std::exception &) {
        // The dialog told the author already.
    }
}

QCoro::Task<> PlottingEditor::deletePlot()
{
    // The coroutine's frame can outlive the editor: self turns null when the widget is destroyed
    // during a suspension, and a member read through this would then be invalid. The container is
    // therefore held as a local reference too, which relies on it outliving the editor.
    QPointer self(this);
    ProviderContainer &container = m_container;
    const protocol::Plot plot = m_plot;
    const Uuid projectId = m_projectId;
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, this, tr("Delete Plot"),
        tr("Are you sure you want to delete ") + quoted(plot.name)
            + tr("? All chapters and scenes within this plot will be permanently deleted."));
    // Covers both ways the wait can end with nothing to do: the author declined, or the editor was
    // closed while the question was open.
    if (!confirmed || !self)
        co_return;
    try {
        co_await PlotActions::deletePlot(container, projectId, plot.id);
    } catch (...) {
        if (self)
            showError(failure("Could not delete plot: "));
        co_return;
    }
    // Reached only when the delete went through, since the handler above returns after its notice.
    // Nothing of the editor is read once the callback has run.
    if (self && m_onDeleted)
        m_onDeleted();
}

// Shows the new choice at once and saves afterwards. If the save fails, the choice is taken back
// from the plot record, so the editor does not go on showing a template that was not stored.
QCoro::Task<> PlottingEditor::updateTemplate(StructureTemplate value)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    m_template = value;
    showTemplate();
    // Two copies go to the save: the record as it was shown and the same record with one field
    // altered. Their difference marks what the author changed, so a change belongs on the second
    // copy while the first stays untouched.
    const protocol::Plot shown = m_plot;
    protocol::Plot plot = shown;
    plot.structureTemplate = templateName(value);
    try {
        co_await PlotActions::savePlotFields(container, projectId, shown, plot);
    } catch (...) {
        // A destroyed editor has neither a template to restore nor a place for the notice. For a
        // living one the fallback is read from m_plot now, not from the copy made before the save,
        // so a plot replaced in the meantime counts with its current value.
        if (!self)
            co_return;
        // The stored choice is what shows, not one that was never saved.
        m_template = templateFromString(m_plot.structureTemplate);
        showTemplate();
        showError(failure("Could not save template: "));
    }
}

QCoro::Task<> PlottingEditor::createBook()
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    // A count, not the highest book number: with two books the prompt says "Book 3". It goes in as
    // the prompt's label while the initial text is empty, so leaving the field blank creates
    // nothing; given() turns an empty answer into a cancel.
    const QString label = tr("Book ") + QString::number(PlotOutline(m_plot).books().size() + 1);
    const std::optional<QString> title = given(co_await PromptDialog::show(container, this, tr("New Book"), label, QString(), tr("Create")));
    if (!title || !self)
        co_return;
    try {
        const protocol::NewPlotBookRequest request{.plotId = plotId, .title = *title};
        co_await PlotBookActions::createBook(container, projectId, request);
    } catch (...) {
        if (self)
            showError(failure("Could not create book: "));
    }
}

// The record is taken by value, as in the other commands that receive one: a coroutine keeps its
// parameters in its frame, whereas a reference could dangle after the first suspension if the
// caller's record went away.
QCoro::Task<> PlottingEditor::renameBook(PlotBook book)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const std::optional<QString> title =
        given(co_await PromptDialog::show(container, this, tr("Rename Book"), tr("Book title"), book.title, tr("Rename")));
    // Confirming the old title unchanged counts as a cancel, so no write is made for it.
    if (!title || *title == book.title || !self)
        co_return;
    // Only the title goes onto the level: the one shown may be older than another device's save.
    PlotBook renamed = book;
    renamed.title = *title;
    try {
        // Made before the co_await: g++ 12 mishandles a record's copy that lives across it.
        QCoro::Task<PlotBook> saving = PlotBookActions::saveBookFields(container, projectId, plotId, book, renamed);
        co_await std::move(saving);
    } catch (...) {
        if (self)
            showError(failure("Could not rename book: "));
    }
}

QCoro::Task<> PlottingEditor::deleteBook(PlotBook book)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    // Counted before the question so that the author sees what goes with the book. With no
    // chapters the message ends at the question mark; with three it goes on to say that all 3
    // chapter(s) and their scenes are deleted.
    const size_t chapters = PlotOutline(m_plot).chaptersForBook(book.id).size();
    QString message = tr("Delete ") + quoted(book.title) + u'?';
    if (chapters > 0)
        message += tr(" This will permanently delete all ") + QString::number(chapters) + tr(" chapter(s) and their scenes.");
    const bool confirmed = co_await ConfirmDeleteDialog::show(container, this, tr("Delete Book"), message);
    if (!confirmed || !self)
        co_return;
    try {
        co_await PlotBookActions::deleteBook(container, projectId, plotId, book.id);
    } catch (...) {
        if (self)
            showError(failure("Could not delete book: "));
    }
}

// Returns the new part so that moveChapterToPart can use its id straight away. An empty result
// means either a cancel or a failure whose notice was already shown, so a caller should stop
// quietly and not report it again.
QCoro::Task<std::optional<PlotPart>> PlottingEditor::createPart(std::optional<Uuid> plotBookId)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const PlotOutline outline(m_plot);
    // Parts are numbered within their scope: a book that holds two parts suggests "Part 3", while
    // a part outside any book is counted among the ungrouped ones only and may be suggested as
    // "Part 1".
    const size_t inScope = plotBookId ? outline.partsForBook(*plotBookId).size() : outline.ungroupedParts().size();
    const QString label = tr("Part ") + QString::number(inScope + 1);
    const std::optional<QString> title = given(co_await PromptDialog::show(container, this, tr("New Part"), label, QString(), tr("Create")));
    if (!title || !self)
        co_return std::nullopt;
    try {
        const protocol::NewPlotPartRequest request{.plotId = plotId, .plotBookId = plotBookId, .title = *title};
        const PlotPart part = co_await PlotPartActions::createPart(container, projectId, request);
        // The part is returned even when the editor closed during the write, because it exists by
        // then. A caller therefore has to test its own guard as well as the result.
        if (self)
            saveThumbnail();
        co_return part;
    } catch (...) {
        if (self)
            showError(failure("Could not create part: "));
    }
    co_return std::nullopt;
}

QCoro::Task<> PlottingEditor::renamePart(PlotPart part)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const std::optional<QString> title =
        given(co_await PromptDialog::show(container, this, tr("Rename Part"), tr("Part title"), part.title, tr("Rename")));
    if (!title || *title == part.title || !self)
        co_return;
    PlotPart renamed = part;
    renamed.title = *title;
    try {
        QCoro::Task<PlotPart> saving = PlotPartActions::savePartFields(container, projectId, plotId, part, renamed);
        co_await std::move(saving);
    } catch (...) {
        if (self)
            showError(failure("Could not rename part: "));
    }
}

QCoro::Task<> PlottingEditor::deletePart(PlotPart part)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, this, tr("Delete Part"),
        tr("Delete ") + quoted(part.title) + tr("? Its chapters will be kept and moved back to ungrouped — no scenes are lost."));
    if (!confirmed || !self)
        co_return;
    try {
        co_await PlotPartActions::deletePart(container, projectId, plotId, part.id);
    } catch (...) {
        if (self)
            showError(failure("Could not delete part: "));
    }
}

// Makes one or two writes, depending on whether a label was picked. The ids decide where the
// chapter lands: both empty puts it loose in the plot, and a part id files it under that part.
QCoro::Task<> PlottingEditor::createChapter(std::optional<Uuid> plotBookId, std::optional<Uuid> plotPartId)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    // The act labels on offer follow the template selected now; the list is worked out before the
    // dialog suspends the command.
    const std::optional<NewChapterData> data = co_await NewChapterDialog::show(container, this, actLabels(m_template));
    if (!data || !self)
        co_return;
    try {
        const protocol::NewPlotChapterRequest request{.plotId = plotId, .plotBookId = plotBookId, .plotPartId = plotPartId, .title = data->title};
        const PlotChapter chapter = co_await PlotActions::createChapter(container, projectId, request);
        // The record returned by the first write is the base of the second, since the chapter has
        // no id before that. This step uses only locals and the container, so a label still gets
        // saved if the editor closes between the two writes.
        if (data->actLabel) {
            // Created without its label, then saved with it: the create request carries none.
            PlotChapter labelled = chapter;
            labelled.actLabel = data->actLabel;
            QCoro::Task<PlotChapter> saving = PlotActions::saveChapterFields(container, projectId, plotId, chapter, labelled);
            co_await std::move(saving);
        }
        if (self)
            saveThumbnail();
    } catch (...) {
        if (self)
            showError(failure("Could not create chapter: "));
    }
}

QCoro::Task<> PlottingEditor::renameChapter(PlotChapter chapter)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const std::optional<QString> title =
        given(co_await PromptDialog::show(container, this, tr("Rename Chapter"), tr("Chapter title"), chapter.title, tr("Rename")));
    if (!title || *title == chapter.title || !self)
        co_return;
    PlotChapter renamed = chapter;
    renamed.title = *title;
    try {
        QCoro::Task<PlotChapter> saving = PlotActions::saveChapterFields(container, projectId, plotId, chapter, renamed);
        co_await std::move(saving);
    } catch (...) {
        if (self)
            showError(failure("Could not rename chapter: "));
    }
}

// Templates that have act labels get a picker, the others a free text prompt. Both answers then go
// through the same trimming and comparison.
QCoro::Task<> PlottingEditor::setChapterActLabel(PlotChapter chapter)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const QStringList labels = actLabels(m_template);
    std::optional<QString> chosen;
    if (!labels.isEmpty())
        chosen = co_await ActLabelPickerDialog::show(container, this, chapter.actLabel, labels);
    else
        chosen = co_await PromptDialog::show(container, this, tr("Set Act Label"), tr("e.g., Act I, Setup, Departure"),
                                             chapter.actLabel.value_or(QString()), tr("Save"));
    // Not passed through given(), unlike the title prompts: here an empty answer is meaningful and
    // removes the label, while a missing one is a cancel.
    if (!chosen || !self)
        co_return;
    // Trimming makes " Act I " equal to "Act I", and an answer of blanks alone becomes no label
    // instead of a label made of spaces.
    const QString label = chosen->trimmed();
    const std::optional<QString> actLabel = label.isEmpty() ? std::nullopt : std::optional(label);
    // The second half treats a stored empty string as no label. Without it, clearing a chapter
    // whose label is "" would compare an empty optional with one holding "", find them different
    // and write a change nobody can see.
    if (actLabel == chapter.actLabel || (!actLabel && chapter.actLabel && chapter.actLabel->isEmpty()))
        co_return;   // nothing changes: nothing to write
    PlotChapter labelled = chapter;
    labelled.actLabel = actLabel;
    try {
        QCoro::Task<PlotChapter> saving = PlotActions::saveChapterFields(container, projectId, plotId, chapter, labelled);
        co_await std::move(saving);
    } catch (...) {
        if (self)
            showError(failure("Could not set act label: "));
    }
}

QCoro::Task<> PlottingEditor::moveChapterToPart(PlotChapter chapter)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const PlotOutline outline(m_plot);
    // Only parts from the chapter's own scope are offered: those of its book, or the ungrouped
    // ones when it has no book.
    const PlotParts parts = chapter.plotBookId ? outline.partsForBook(*chapter.plotBookId) : outline.ungroupedParts();
    const QColor accent = QColor::fromRgba(container.read(accentColorProvider));
    const std::optional<MovePartChoice> choice = co_await MovePartDialog::show(container, this, accent, chapter.plotPartId, parts);
    if (!choice || !self)
        co_return;
    // Two levels of optional meet here: a missing choice was a cancel and has returned already,
    // while a choice with no part id means taking the chapter out of its part.
    std::optional<Uuid> target = choice->partId;
    if (choice->createNew) {
        // Opens a second prompt in the chapter's scope. Cancelling it drops the whole move, and
        // the guard is tested again because the editor may have closed during either wait.
        const std::optional<PlotPart> created = co_await createPart(chapter.plotBookId);
        if (!created || !self)
            co_return;
        target = created->id;
    }
    // Picking the part the chapter is already in, or no part for an ungrouped chapter, ends here
    // without a write.
    if (target == chapter.plotPartId)
        co_return;
    try {
        co_await PlotPartActions::assignChapterToPart(container, projectId, plotId, chapter.id, target);
        if (self)
            saveThumbnail();
    } catch (...) {
        if (self)
            showError(failure("Could not move chapter: "));
    }
}

QCoro::Task<> PlottingEditor::deleteChapter(PlotChapter chapter)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, this, tr("Delete Chapter"),
        tr("Are you sure you want to delete ") + quoted(chapter.title) + tr("? All scenes within this chapter will also be deleted."));
    if (!confirmed || !self)
        co_return;
    try {
        co_await PlotActions::deleteChapter(container, projectId, plotId, chapter.id);
    } catch (...) {
        if (self)
            showError(failure("Could not delete chapter: "));
        co_return;
    }
    if (!self)
        co_return;
    // The selected scene may have gone with the chapter. Its cards are searched in the copy taken
    // before the delete, and a selection in another chapter is kept. A chapter without a scene
    // list leaves the selection alone.
    if (m_selectedSceneId && chapter.scenes
        && std::ranges::any_of(*chapter.scenes, [&](const protocol::PlotScene &card) { return card.id.toString() == *m_selectedSceneId; }))
        m_selectedSceneId.reset();
    saveThumbnail();
}

QCoro::Task<> PlottingEditor::createScene(std::optional<PlotChapter> chapter)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    // Without a chapter the command picks one before asking for a title, so the author is not
    // asked to name a scene that has nowhere to go. No suspension has happened yet, which is why
    // the notice needs no guard.
    if (!chapter) {
        // The header's "New Scene": the first chapter of the plot, in a plot book when no loose one exists.
        const PlotChapters all = PlotOutline(m_plot).allChapters();
        if (all.empty()) {
            showError(tr("Create a chapter first."));
            co_return;
        }
        chapter = all.front();
    }
    const Uuid chapterId = chapter->id;
    const std::optional<QString> title =
        given(co_await PromptDialog::show(container, this, tr("New Scene"), tr("Scene title"), QString(), tr("Create")));
    if (!title || !self)
        co_return;
    try {
        const protocol::NewPlotSceneRequest request{.plotChapterId = chapterId, .title = *title};
        co_await PlotActions::createScene(container, projectId, plotId, request);
        if (self)
            saveThumbnail();
    } catch (...) {
        if (self)
            showError(failure("Could not create scene: "));
    }
}

QCoro::Task<> PlottingEditor::editScene(protocol::PlotScene scene)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    // The dialog's call is made before the co_await: g++ 12 mishandles the card's copies and the
    // callback's as temporaries that live across it.
    std::function<void()> onDelete = [self, scene] {
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle. deleteScene reports its own failure, so there is no result to wait for. The
        // lambda's own copy of the scene keeps the callback independent of this frame.
        if (self)
            self->deleteScene(scene);   // the dialog confirmed the deletion itself
    };
    QCoro::Task<std::optional<protocol::PlotScene>> asking = EditSceneDialog::show(container, this, projectId, scene, std::move(onDelete));
    const std::optional<protocol::PlotScene> edited = co_await std::move(asking);
    if (!edited || !self)
        co_return;
    // Only the fields the dialog changed go onto the card: the one shown may be older than another
    // device's save.
    try {
        // The card as it was opened serves as the base and the dialog's answer as the new state;
        // swapping them would write the old values back.
        QCoro::Task<protocol::PlotScene> saving = PlotActions::saveSceneFields(container, projectId, plotId, scene, *edited);
        co_await std::move(saving);
        if (self)
            saveThumbnail();
    } catch (...) {
        if (self)
            showError(failure("Could not save scene: "));
    }
}

QCoro::Task<> PlottingEditor::confirmDeleteScene(protocol::PlotScene scene)
{
    // A card goes with its summary, goal and notes, and nothing brings it back: the sheet's and the
    // canvas's Delete ask first, as the scene dialog's does before it calls deleteScene itself.
    QPointer self(this);
    ProviderContainer &container = m_container;
    const QString message = tr("Are you sure you want to delete ") + quoted(scene.title) + tr("? This cannot be undone.");
    const bool confirmed = co_await ConfirmDeleteDialog::show(container, this, tr("Delete Scene"), message);
    if (!confirmed || !self)
        co_return;
    // The scene is moved because this is its last use here; the message above was built from it
    // earlier.
    co_await self->deleteScene(std::move(scene));
}

// Deletes without asking, so callers have to confirm first. The selection and the thumbnail change
// only after the delete succeeded; a failure leaves both as they were.
QCoro::Task<> PlottingEditor::deleteScene(protocol::PlotScene scene)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    try {
        co_await PlotActions::deleteScene(container, projectId, plotId, scene.id);
    } catch (...) {
        if (self)
            showError(failure("Could not delete scene: "));
        co_return;
    }
    if (!self)
        co_return;
    // An empty selection compares unequal to every id, so no separate check for it is needed.
    if (m_selectedSceneId == scene.id.toString())
        m_selectedSceneId.reset();
    saveThumbnail();
}

// Writes at once, with no dialog to confirm. The status goes in as the caller gave it, and only
// that field differs between the two records passed to the save.
QCoro::Task<> PlottingEditor::updateSceneStatus(protocol::PlotScene scene, QString status)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    protocol::PlotScene changed = scene;
    changed.status = status;
    try {
        QCoro::Task<protocol::PlotScene> saving = PlotActions::saveSceneFields(container, projectId, plotId, scene, changed);
        co_await std::move(saving);
        if (self)
            saveThumbnail();
    } catch (...) {
        if (self)
            showError(failure("Could not update scene: "));
    }
}

// Returns before the picture is stored: the service calls back with a path, and the path is then
// saved on the plot. By then the editor may be gone or may show another plot, so the callback
// checks both.
void PlottingEditor::saveThumbnail()
{
    const std::shared_ptr<ThumbnailService> service = m_container.read(thumbnailServiceProvider);
    QPointer self(this);
    // A pointer, so that the lambda can hold it by value; capturing a reference by value would ask
    // for a copy of the container itself.
    ProviderContainer *container = &m_container;
    const Uuid projectId = m_projectId;
    const Uuid plotId = m_plot.id;
    service->capture(plotId.toString(), m_viewArea, [self, container, projectId, plotId](const QString &path) {
        if (!self)
            return;
        // Only the path goes onto the plot: the record shown may be older than another device's save.
        const protocol::Plot shown = self->m_plot;
        // The path belongs to the plot that was captured. If the editor has moved on to another
        // one, storing it would give that plot a picture of the wrong outline.
        if (shown.id != plotId)
            return;
        protocol::Plot plot = shown;
        plot.thumbnailPath = path;
        // A coroutine called on the spot, with everything passed as parameters and nothing
        // captured. The closure is a temporary that dies at the end of this statement, and
        // captures would die with it at the first suspension, while parameters live on in the
        // coroutine's frame.
        [](ProviderContainer &on, Uuid project, protocol::Plot before, protocol::Plot record) -> QCoro::Task<> {
            try {
                co_await PlotActions::savePlotFields(on, project, std::move(before), std::move(record));
            } catch (const std::exception &) {
                // A thumbnail that did not save is made again after the next edit.
            }
        }(*container, projectId, shown, std::move(plot));
    });
}

} // namespace brevadine::app
