// app/events/state_events.cpp
#include "app/events/state_events.h"

namespace brevadine::app {
namespace {

// Straight double quotes around a name, as every activity text shows them.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The records the server returns need not carry their parents; a missing one leaves the
// second line empty rather than half written.
QString inProject(const protocol::Book &book)
{
    // The project is tested before its name is read, since the record may come without it; the
    // result is then the null text, that is, no second line.
    return book.project ? QStringLiteral("in ") + book.project->name : QString();
}

QString inDraftOfBook(const protocol::Chapter &chapter)
{
    // Without the draft there is no way to the book either, as the book is reached through the
    // draft.
    if (!chapter.draft)
        return {};
    // Built before the book is looked at, because it serves as the whole line when the book is
    // missing.
    const QString inDraft = QStringLiteral("in ") + chapter.draft->name;
    return chapter.draft->book ? inDraft + QStringLiteral(" of ") + chapter.draft->book->title : inDraft;
}

QString pageTitle(const protocol::FrontMatterPage &page)
{
    // The enum name stands in for an absent title only. A title that is set but empty goes through
    // unchanged and shows as a pair of quotes with nothing between them.
    return page.title ? *page.title : protocol::enumName(page.pageType);
}

QString who(const protocol::BookCollaborator &collaborator)
{
    // Both steps are tested: the profile may be missing, and a profile may have no pen name.
    // Either case ends in the general word below.
    if (collaborator.profile && collaborator.profile->penName)
        return *collaborator.profile->penName;
    return QStringLiteral("collaborator");
}

} // namespace


// Like the texts after it, this reads only the event's own constant fields, so it can be called at
// any time and gives the same answer each time. A project named Saga gives: Created project
// "Saga".
QString ProjectCreatedEvent::toString() const { return QStringLiteral("Created project ") + quoted(project.name); }
QString ProjectEditedEvent::toString() const { return QStringLiteral("Edited project ") + quoted(project.name); }
QString ProjectDeletedEvent::toString() const { return QStringLiteral("Deleted project ") + quoted(project.name); }
// Names the project switched to. The profile held by the event plays no part in the text.
QString CurrentProjectChangedEvent::toString() const { return QStringLiteral("Changed current project to ") + quoted(project.name); }
QString BookCreatedEvent::toString() const { return QStringLiteral("Created book ") + quoted(book.title); }
// The second line depends on the record: "in Saga" when the book carries its project, the null
// text when it does not.
QString BookCreatedEvent::subDescription() const { return inProject(book); }
QString BookEditedEvent::toString() const { return QStringLiteral("Edited book ") + quoted(book.title); }
QString BookEditedEvent::subDescription() const { return inProject(book); }
QString BookDeletedEvent::toString() const { return QStringLiteral("Deleted book ") + quoted(title); }
// Uses the name handed over when the event was made, so there is no nested record to test as there
// is in inProject.
QString BookDeletedEvent::subDescription() const { return QStringLiteral("in ") + projectName; }
QString CoverUploadedEvent::toString() const { return QStringLiteral("Uploaded new cover for book ") + book.title; }
QString DraftCreatedEvent::toString() const { return QStringLiteral("Created draft ") + quoted(draft.name); }
// Only the name after the change is shown, so the event must be given the draft as it is once
// renamed; with the earlier record the text would name the old one.
QString DraftRenamedEvent::toString() const { return QStringLiteral("Renamed draft to ") + quoted(draft.name); }
QString DraftActivatedEvent::toString() const { return QStringLiteral("Activated draft ") + quoted(draft.name); }
// Works from a plain string, so it needs no draft record, which may be gone by the time the text
// is read.
QString DraftDeletedEvent::toString() const { return QStringLiteral("Deleted draft ") + quoted(name); }
QString ChapterCreatedEvent::toString() const { return QStringLiteral("Chapter created ") + quoted(chapter.title); }
// A chapter in draft Second of book Dawn gives "in Second of Dawn"; without the book "in Second";
// without the draft no line at all.
QString ChapterCreatedEvent::subDescription() const { return inDraftOfBook(chapter); }
// Has no second line, unlike the creation of a chapter, so the draft and the book are not named
// here.
QString ChapterRenamedEvent::toString() const { return QStringLiteral("Renamed chapter to ") + quoted(chapter.title); }
QString ChapterDeletedEvent::toString() const { return QStringLiteral("Deleted chapter ") + quoted(title); }
// Scenes get no second line on creation, so the text alone has to identify them.
QString SceneCreatedEvent::toString() const { return QStringLiteral("Created scene ") + quoted(scene.title); }
QString SceneRenamedEvent::toString() const { return QStringLiteral("Renamed scene to ") + quoted(scene.title); }
QString SceneDeletedEvent::toString() const { return QStringLiteral("Deleted scene ") + quoted(title); }
// The quotes go around whatever pageTitle returns, so a dedication page without a title in book
// Dawn reads: Created front matter page "dedication" in "Dawn".
QString FrontMatterPageCreatedEvent::toString() const { return QStringLiteral("Created front matter page ") + quoted(pageTitle(page)) + QStringLiteral(" in ") + quoted(bookTitle); }
// The bare book title, without the quotes and the "in" that the main text puts around it.
QString FrontMatterPageCreatedEvent::subDescription() const { return bookTitle; }
QString FrontMatterPageUpdatedEvent::toString() const { return QStringLiteral("Updated front matter page ") + quoted(pageTitle(page)) + QStringLiteral(" in ") + quoted(bookTitle); }
QString FrontMatterPageUpdatedEvent::subDescription() const { return bookTitle; }
// Takes the title as a finished string. The fallback to the page type is not applied here, so
// whoever fires the event settles what an untitled page is called.
QString FrontMatterPageDeletedEvent::toString() const { return QStringLiteral("Deleted front matter page ") + quoted(title) + QStringLiteral(" from ") + quoted(bookTitle); }
QString FrontMatterPageDeletedEvent::subDescription() const { return bookTitle; }
// The three comment texts are fixed: these events hold no fields, so neither the scene nor the
// comment can be named.
QString SceneCommentCreatedEvent::toString() const { return QStringLiteral("Added a comment"); }
QString SceneCommentResolvedEvent::toString() const { return QStringLiteral("Resolved a comment"); }
QString SceneCommentDeletedEvent::toString() const { return QStringLiteral("Deleted a comment"); }
// A collaborator without a profile or pen name reads: Invited "collaborator" to "Dawn". The
// general word gets the quotes as well, since they are put around the result of who.
QString CollaboratorInvitedEvent::toString() const { return QStringLiteral("Invited ") + quoted(who(collaborator)) + QStringLiteral(" to ") + quoted(bookTitle); }
QString CollaboratorInvitedEvent::subDescription() const { return bookTitle; }
QString CollaboratorRoleChangedEvent::toString() const { return QStringLiteral("Updated role for ") + quoted(who(collaborator)) + QStringLiteral(" in ") + quoted(bookTitle); }
QString CollaboratorRoleChangedEvent::subDescription() const { return bookTitle; }
// The name comes ready made from the event, so the fallback in who does not apply, unlike in the
// two texts above.
QString CollaboratorRemovedEvent::toString() const { return QStringLiteral("Removed ") + quoted(name) + QStringLiteral(" from ") + quoted(bookTitle); }
QString CollaboratorRemovedEvent::subDescription() const { return bookTitle; }
// Tasks show their title only; there is no second line to say where the task belongs.
QString TaskCreatedEvent::toString() const { return QStringLiteral("Created task ") + quoted(task.title); }
QString TaskUpdatedEvent::toString() const { return QStringLiteral("Updated task ") + quoted(task.title); }
QString MindMapCreatedEvent::toString() const { return QStringLiteral("Created mind map ") + quoted(mindMap.name); }
// The activity text says "Saved" although the class speaks of an update; research boards do the
// same, while timelines and plots say "Updated".
QString MindMapUpdatedEvent::toString() const { return QStringLiteral("Saved mind map ") + quoted(mindMap.name); }
QString MindMapDeletedEvent::toString() const { return QStringLiteral("Deleted mind map ") + quoted(name); }
QString ResearchBoardCreatedEvent::toString() const { return QStringLiteral("Created research board ") + quoted(board.name); }
QString ResearchBoardUpdatedEvent::toString() const { return QStringLiteral("Saved research board ") + quoted(board.name); }
QString ResearchBoardDeletedEvent::toString() const { return QStringLiteral("Deleted research board ") + quoted(name); }
QString TimelineCreatedEvent::toString() const { return QStringLiteral("Created timeline ") + quoted(timeline.name); }
QString TimelineUpdatedEvent::toString() const { return QStringLiteral("Updated timeline ") + quoted(timeline.name); }
QString TimelineDeletedEvent::toString() const { return QStringLiteral("Deleted timeline ") + quoted(name); }
QString PlotCreatedEvent::toString() const { return QStringLiteral("Created plot ") + quoted(plot.name); }
QString PlotUpdatedEvent::toString() const { return QStringLiteral("Updated plot ") + quoted(plot.name); }
QString PlotDeletedEvent::toString() const { return QStringLiteral("Deleted plot ") + quoted(name); }
// The word "plot" sets this text apart from the one for a chapter of a draft, whose wording is
// otherwise close. The plot itself is not named.
QString PlotChapterCreatedEvent::toString() const { return QStringLiteral("Created plot chapter ") + quoted(chapter.title); }
QString PlotChapterUpdatedEvent::toString() const { return QStringLiteral("Updated plot chapter ") + quoted(chapter.title); }
QString PlotChapterDeletedEvent::toString() const { return QStringLiteral("Deleted plot chapter ") + quoted(title); }
QString PlotSceneCreatedEvent::toString() const { return QStringLiteral("Created plot scene ") + quoted(scene.title); }
QString PlotSceneUpdatedEvent::toString() const { return QStringLiteral("Updated plot scene ") + quoted(scene.title); }
QString PlotSceneDeletedEvent::toString() const { return QStringLiteral("Deleted plot scene ") + quoted(title); }
QString WorldNodeCreatedEvent::toString() const { return QStringLiteral("Created world node ") + quoted(node.name); }
QString WorldNodeUpdatedEvent::toString() const { return QStringLiteral("Updated world node ") + quoted(node.name); }
QString WorldNodeDeletedEvent::toString() const { return QStringLiteral("Deleted world node ") + quoted(name); }
// One text serves for a new template and for a changed one, as the event does not tell them apart.
QString WorldNodeTemplateSavedEvent::toString() const { return QStringLiteral("Saved world node template ") + quoted(template_.name); }
QString WorldNodeTemplateDeletedEvent::toString() const { return QStringLiteral("Deleted world node template ") + quoted(name); }
QString TeamCreatedEvent::toString() const { return QStringLiteral("Created team ") + quoted(team.name); }
QString TeamUpdatedEvent::toString() const { return QStringLiteral("Updated team ") + quoted(team.name); }
QString TeamDeletedEvent::toString() const { return QStringLiteral("Deleted team ") + quoted(teamName); }
// The member string is shown as given, in quotes; an address and a name look alike here.
QString TeamMemberInvitedEvent::toString() const { return QStringLiteral("Invited ") + quoted(member) + QStringLiteral(" to team ") + quoted(teamName); }
QString TeamMemberRoleUpdatedEvent::toString() const { return QStringLiteral("Updated role for ") + quoted(member) + QStringLiteral(" in team ") + quoted(teamName); }
QString TeamMemberRemovedEvent::toString() const { return QStringLiteral("Removed ") + quoted(member) + QStringLiteral(" from team ") + quoted(teamName); }
QString TeamInviteAcceptedEvent::toString() const { return QStringLiteral("Accepted invite to team ") + quoted(teamName); }
QString TeamInviteDeclinedEvent::toString() const { return QStringLiteral("Declined invite to team ") + quoted(teamName); }
QString TeamLeftEvent::toString() const { return QStringLiteral("Left team ") + quoted(teamName); }
// The project comes first and the team second, in the order of the constructor's arguments:
// project Saga and team Quill give: Added project "Saga" to team "Quill".
QString TeamProjectAddedEvent::toString() const { return QStringLiteral("Added project ") + quoted(projectName) + QStringLiteral(" to team ") + quoted(teamName); }
QString TeamProjectRemovedEvent::toString() const { return QStringLiteral("Removed project ") + quoted(projectName) + QStringLiteral(" from team ") + quoted(teamName); }

} // namespace brevadine::app
