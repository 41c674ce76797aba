// app/events/state_events.h: the events that the writes of the state layer fire, one class per
// kind of write. Each holds what its texts read; the texts are built when asked.
#pragma once

#include "app/events/app_event.h"
#include "protocol/records.h"

namespace brevadine::app {

// The pattern for the classes below: the constructor hands a fixed component to AppEvent, which
// also takes the time, and moves its arguments into constant fields. Listeners get the event
// through a pointer to const AppEvent, so they can read the texts without knowing the class. It is
// normally built by AppEvent::fire<ProjectCreatedEvent>(container, project), which passes the
// project on to this constructor.
class ProjectCreatedEvent final : public AppEvent
{
public:
    // Taken by value and moved, so the event owns its record object and does not depend on the
    // caller's variable living on.
    explicit ProjectCreatedEvent(protocol::Project project)
        : AppEvent(protocol::EventComponent::project), project(std::move(project)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Project project;
};

// Holds one record, the one given at firing. Nothing here says what was changed, so a listener
// that needs the difference has to get it elsewhere.
class ProjectEditedEvent final : public AppEvent
{
public:
    explicit ProjectEditedEvent(protocol::Project project)
        : AppEvent(protocol::EventComponent::project), project(std::move(project)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Project project;
};

// Keeps the whole project record, where the other deletion events of this file keep strings. The
// text uses its name only.
class ProjectDeletedEvent final : public AppEvent
{
public:
    explicit ProjectDeletedEvent(protocol::Project project)
        : AppEvent(protocol::EventComponent::project), project(std::move(project)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Project project;
};

// Filed under project although it also holds the author's profile.
class CurrentProjectChangedEvent final : public AppEvent
{
public:
    // The profile goes first. The two records have different types, so the compiler catches
    // swapped arguments.
    CurrentProjectChangedEvent(protocol::AuthorProfile profile, protocol::Project project)
        : AppEvent(protocol::EventComponent::project), profile(std::move(profile)), project(std::move(project)) {}
    [[nodiscard]] QString toString() const override;
    // Not read by toString; it is there for a listener that casts to this class.
    const protocol::AuthorProfile profile;
    const protocol::Project project;
};

// One of the classes with a second line, which needs book.project to be filled in; without it the
// event still works and just has no such line.
class BookCreatedEvent final : public AppEvent
{
public:
    explicit BookCreatedEvent(protocol::Book book)
        : AppEvent(protocol::EventComponent::book), book(std::move(book)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const protocol::Book book;
};

// Same fields and second line as the creation event, kept as a class of its own so that the main
// text can differ.
class BookEditedEvent final : public AppEvent
{
public:
    explicit BookEditedEvent(protocol::Book book)
        : AppEvent(protocol::EventComponent::book), book(std::move(book)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const protocol::Book book;
};

// Works from two strings instead of a book record, so both have to be collected before the book is
// dropped.
class BookDeletedEvent final : public AppEvent
{
public:
    // Both arguments are strings, so the compiler does not notice them swapped: the title comes
    // first, the project's name second.
    BookDeletedEvent(QString title, QString projectName)
        : AppEvent(protocol::EventComponent::book), title(std::move(title)), projectName(std::move(projectName)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const QString title;
    const QString projectName;
};

// Filed under book, like the generated cover art, and without a second line.
class CoverUploadedEvent final : public AppEvent
{
public:
    explicit CoverUploadedEvent(protocol::Book book)
        : AppEvent(protocol::EventComponent::book), book(std::move(book)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Book book;
};

// First of the draft events, which share the draft component and have no second line; the book a
// draft belongs to is therefore not shown.
class DraftCreatedEvent final : public AppEvent
{
public:
    explicit DraftCreatedEvent(protocol::Draft draft)
        : AppEvent(protocol::EventComponent::draft), draft(std::move(draft)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Draft draft;
};

// Holds the draft under its new name. The old name is not kept, so no text can show both.
class DraftRenamedEvent final : public AppEvent
{
public:
    explicit DraftRenamedEvent(protocol::Draft draft)
        : AppEvent(protocol::EventComponent::draft), draft(std::move(draft)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Draft draft;
};

// Speaks of one draft only, the one made active; the draft that was active before is not recorded.
class DraftActivatedEvent final : public AppEvent
{
public:
    explicit DraftActivatedEvent(protocol::Draft draft)
        : AppEvent(protocol::EventComponent::draft), draft(std::move(draft)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Draft draft;
};

// Needs the name alone, so it has to be read from the draft while the record is still at hand.
class DraftDeletedEvent final : public AppEvent
{
public:
    // Marked explicit, as are the other constructors with one argument: a plain string is never
    // turned into an event unasked.
    explicit DraftDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::draft), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// The only chapter event with a second line. For the full line the record must carry its draft,
// and the draft its book.
class ChapterCreatedEvent final : public AppEvent
{
public:
    explicit ChapterCreatedEvent(protocol::Chapter chapter)
        : AppEvent(protocol::EventComponent::chapter), chapter(std::move(chapter)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const protocol::Chapter chapter;
};

// The record must be the chapter after the change, because the text reads "Renamed chapter to"
// followed by its title.
class ChapterRenamedEvent final : public AppEvent
{
public:
    explicit ChapterRenamedEvent(protocol::Chapter chapter)
        : AppEvent(protocol::EventComponent::chapter), chapter(std::move(chapter)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Chapter chapter;
};

// Carries no draft or book, so neither can be named once the chapter is gone.
class ChapterDeletedEvent final : public AppEvent
{
public:
    explicit ChapterDeletedEvent(QString title)
        : AppEvent(protocol::EventComponent::chapter), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    const QString title;
};

// Holds the scene record but shows its title only. Like the other classes here it names no quest
// goal, so QuestTracker::goalTypeFor returns nothing for it and no progress is sent.
class SceneCreatedEvent final : public AppEvent
{
public:
    explicit SceneCreatedEvent(protocol::Scene scene)
        : AppEvent(protocol::EventComponent::scene), scene(std::move(scene)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Scene scene;
};

// Expects the scene with its new title, for the same reason as the renaming of chapters.
class SceneRenamedEvent final : public AppEvent
{
public:
    explicit SceneRenamedEvent(protocol::Scene scene)
        : AppEvent(protocol::EventComponent::scene), scene(std::move(scene)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Scene scene;
};

// The title is the only trace of the scene in this event; there is no id by which a listener could
// look it up.
class SceneDeletedEvent final : public AppEvent
{
public:
    explicit SceneDeletedEvent(QString title)
        : AppEvent(protocol::EventComponent::scene), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    const QString title;
};

// Filed under book, since front matter has no component of its own in these events.
class FrontMatterPageCreatedEvent final : public AppEvent
{
public:
    // The book's title is passed beside the page instead of being read from the page record; the
    // caller has to look it up.
    FrontMatterPageCreatedEvent(protocol::FrontMatterPage page, QString bookTitle)
        : AppEvent(protocol::EventComponent::book), page(std::move(page)), bookTitle(std::move(bookTitle)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const protocol::FrontMatterPage page;
    // Used twice: in quotes within the main text, and bare as the second line.
    const QString bookTitle;
};

// Same shape as the creation event. The title shown is that of the page record handed over, so a
// page renamed by the update appears under whichever title that record holds.
class FrontMatterPageUpdatedEvent final : public AppEvent
{
public:
    FrontMatterPageUpdatedEvent(protocol::FrontMatterPage page, QString bookTitle)
        : AppEvent(protocol::EventComponent::book), page(std::move(page)), bookTitle(std::move(bookTitle)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const protocol::FrontMatterPage page;
    const QString bookTitle;
};

// Holds strings only, so the choice between a page's title and its type has to be made before
// firing.
class FrontMatterPageDeletedEvent final : public AppEvent
{
public:
    // Page title first, book title second; swapped, the text would claim that the book was deleted
    // from the page.
    FrontMatterPageDeletedEvent(QString title, QString bookTitle)
        : AppEvent(protocol::EventComponent::book), title(std::move(title)), bookTitle(std::move(bookTitle)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const QString title;
    const QString bookTitle;
};

// Comments on scenes count as collaboration, not as scene, which matters to whatever sorts
// activity by component.
class SceneCommentCreatedEvent final : public AppEvent
{
public:
    // No arguments: the component and the time set by the base class are all that the event
    // carries.
    SceneCommentCreatedEvent()
        : AppEvent(protocol::EventComponent::collaboration) {}
    [[nodiscard]] QString toString() const override;
};

// Has the same component and the same lack of fields as its two neighbours, so only the class or
// the text tells them apart.
class SceneCommentResolvedEvent final : public AppEvent
{
public:
    SceneCommentResolvedEvent()
        : AppEvent(protocol::EventComponent::collaboration) {}
    [[nodiscard]] QString toString() const override;
};

class SceneCommentDeletedEvent final : public AppEvent
{
public:
    SceneCommentDeletedEvent()
        : AppEvent(protocol::EventComponent::collaboration) {}
    [[nodiscard]] QString toString() const override;
};

// Keeps the collaborator record, from which the name is worked out each time the text is asked
// for.
class CollaboratorInvitedEvent final : public AppEvent
{
public:
    CollaboratorInvitedEvent(protocol::BookCollaborator collaborator, QString bookTitle)
        : AppEvent(protocol::EventComponent::collaboration), collaborator(std::move(collaborator)), bookTitle(std::move(bookTitle)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    // Need not carry a profile; the text then uses a general word in place of the pen name.
    const protocol::BookCollaborator collaborator;
    const QString bookTitle;
};

// Neither text mentions the role. A listener that wants the new one can only look for it in the
// collaborator record.
class CollaboratorRoleChangedEvent final : public AppEvent
{
public:
    CollaboratorRoleChangedEvent(protocol::BookCollaborator collaborator, QString bookTitle)
        : AppEvent(protocol::EventComponent::collaboration), collaborator(std::move(collaborator)), bookTitle(std::move(bookTitle)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const protocol::BookCollaborator collaborator;
    const QString bookTitle;
};

// Takes the name as a string where the two events above take the record, so the caller decides how
// a person without a pen name is called.
class CollaboratorRemovedEvent final : public AppEvent
{
public:
    // The person's name first, the book's title second; both are strings, so a mix-up still
    // compiles.
    CollaboratorRemovedEvent(QString name, QString bookTitle)
        : AppEvent(protocol::EventComponent::collaboration), name(std::move(name)), bookTitle(std::move(bookTitle)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const QString name;
    const QString bookTitle;
};

// Filed under the task component, which it shares with TaskUpdatedEvent alone in this file.
class TaskCreatedEvent final : public AppEvent
{
public:
    explicit TaskCreatedEvent(protocol::Task task)
        : AppEvent(protocol::EventComponent::task), task(std::move(task)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Task task;
};

// Covers every kind of change to a task: finishing one and rewording one give the same text as
// long as the title is the same.
class TaskUpdatedEvent final : public AppEvent
{
public:
    explicit TaskUpdatedEvent(protocol::Task task)
        : AppEvent(protocol::EventComponent::task), task(std::move(task)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Task task;
};

// Holds the whole mind map record for as long as any listener keeps the event, although the text
// needs only the name.
class MindMapCreatedEvent final : public AppEvent
{
public:
    explicit MindMapCreatedEvent(protocol::MindMap mindMap)
        : AppEvent(protocol::EventComponent::mindMap), mindMap(std::move(mindMap)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::MindMap mindMap;
};

// Shown as "Saved", so firing it on each save adds one line of activity per save; nothing in the
// event bus merges repeats.
class MindMapUpdatedEvent final : public AppEvent
{
public:
    explicit MindMapUpdatedEvent(protocol::MindMap mindMap)
        : AppEvent(protocol::EventComponent::mindMap), mindMap(std::move(mindMap)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::MindMap mindMap;
};

// Name only; take it from the mind map before the record is let go.
class MindMapDeletedEvent final : public AppEvent
{
public:
    explicit MindMapDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::mindMap), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// Research boards follow the mind maps step by step: record on creation and saving, name on
// deletion.
class ResearchBoardCreatedEvent final : public AppEvent
{
public:
    explicit ResearchBoardCreatedEvent(protocol::ResearchBoard board)
        : AppEvent(protocol::EventComponent::researchBoard), board(std::move(board)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::ResearchBoard board;
};

// Shown as "Saved", like the mind map's update.
class ResearchBoardUpdatedEvent final : public AppEvent
{
public:
    explicit ResearchBoardUpdatedEvent(protocol::ResearchBoard board)
        : AppEvent(protocol::EventComponent::researchBoard), board(std::move(board)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::ResearchBoard board;
};

// The name must be the board's last one, since the event cannot look it up later.
class ResearchBoardDeletedEvent final : public AppEvent
{
public:
    explicit ResearchBoardDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::researchBoard), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// Filed under timelineEvent, the component that the timeline as a whole uses here.
class TimelineCreatedEvent final : public AppEvent
{
public:
    explicit TimelineCreatedEvent(protocol::Timeline timeline)
        : AppEvent(protocol::EventComponent::timelineEvent), timeline(std::move(timeline)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Timeline timeline;
};

// Says that the timeline changed, not what in it did; the text gives its name and no more.
class TimelineUpdatedEvent final : public AppEvent
{
public:
    explicit TimelineUpdatedEvent(protocol::Timeline timeline)
        : AppEvent(protocol::EventComponent::timelineEvent), timeline(std::move(timeline)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Timeline timeline;
};

// Carries the name as text, with the same timelineEvent component as the other two, so all three
// sort together.
class TimelineDeletedEvent final : public AppEvent
{
public:
    explicit TimelineDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::timelineEvent), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// Shares the plot component with the plot chapter and plot scene events further down.
class PlotCreatedEvent final : public AppEvent
{
public:
    explicit PlotCreatedEvent(protocol::Plot plot)
        : AppEvent(protocol::EventComponent::plot), plot(std::move(plot)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Plot plot;
};

// Holds the plot as it was handed over; a later change to the plot needs an event of its own.
class PlotUpdatedEvent final : public AppEvent
{
public:
    explicit PlotUpdatedEvent(protocol::Plot plot)
        : AppEvent(protocol::EventComponent::plot), plot(std::move(plot)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Plot plot;
};

// Stands for the plot alone. Whether its chapters and scenes went with it is not recorded here.
class PlotDeletedEvent final : public AppEvent
{
public:
    explicit PlotDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::plot), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// Uses the plot component, not chapter, so that it is kept apart from the chapters of a draft.
class PlotChapterCreatedEvent final : public AppEvent
{
public:
    explicit PlotChapterCreatedEvent(protocol::PlotChapter chapter)
        : AppEvent(protocol::EventComponent::plot), chapter(std::move(chapter)) {}
    [[nodiscard]] QString toString() const override;
    // A PlotChapter, a type distinct from the Chapter held by ChapterCreatedEvent despite the same
    // field name.
    const protocol::PlotChapter chapter;
};

// Also fits a change of title: there is no separate renaming event for plot chapters as there is
// for chapters.
class PlotChapterUpdatedEvent final : public AppEvent
{
public:
    explicit PlotChapterUpdatedEvent(protocol::PlotChapter chapter)
        : AppEvent(protocol::EventComponent::plot), chapter(std::move(chapter)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::PlotChapter chapter;
};

// The title alone; the plot that held the chapter is not named.
class PlotChapterDeletedEvent final : public AppEvent
{
public:
    explicit PlotChapterDeletedEvent(QString title)
        : AppEvent(protocol::EventComponent::plot), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    const QString title;
};

// As with plot chapters the component is plot, so filtering by scene does not find this event.
class PlotSceneCreatedEvent final : public AppEvent
{
public:
    explicit PlotSceneCreatedEvent(protocol::PlotScene scene)
        : AppEvent(protocol::EventComponent::plot), scene(std::move(scene)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::PlotScene scene;
};

// Covers a new title as well as new content, and the text shows the title found in the record.
class PlotSceneUpdatedEvent final : public AppEvent
{
public:
    explicit PlotSceneUpdatedEvent(protocol::PlotScene scene)
        : AppEvent(protocol::EventComponent::plot), scene(std::move(scene)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::PlotScene scene;
};

// Argument is the scene's title, where the deletion of a plot takes a name; both are plain strings
// to the compiler.
class PlotSceneDeletedEvent final : public AppEvent
{
public:
    explicit PlotSceneDeletedEvent(QString title)
        : AppEvent(protocol::EventComponent::plot), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    const QString title;
};

// World nodes share their component with the templates below and with generated names other than
// titles.
class WorldNodeCreatedEvent final : public AppEvent
{
public:
    explicit WorldNodeCreatedEvent(protocol::WorldNode node)
        : AppEvent(protocol::EventComponent::worldNode), node(std::move(node)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::WorldNode node;
};

// Names the node as the record has it; after a renaming the old name appears nowhere.
class WorldNodeUpdatedEvent final : public AppEvent
{
public:
    explicit WorldNodeUpdatedEvent(protocol::WorldNode node)
        : AppEvent(protocol::EventComponent::worldNode), node(std::move(node)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::WorldNode node;
};

// Keeps the name only, so the kind of node and its place in the world are lost to listeners.
class WorldNodeDeletedEvent final : public AppEvent
{
public:
    explicit WorldNodeDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::worldNode), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// Stands for both a first save and a later one, which is why there is no pair of created and
// updated events for templates.
class WorldNodeTemplateSavedEvent final : public AppEvent
{
public:
    explicit WorldNodeTemplateSavedEvent(protocol::WorldNodeTemplate template_)
        : AppEvent(protocol::EventComponent::worldNode), template_(std::move(template_)) {}
    [[nodiscard]] QString toString() const override;
    // The trailing underscore is needed because template is a keyword of C++; the constructor's
    // parameter is spelled the same way.
    const protocol::WorldNodeTemplate template_;
};

// Filed under worldNode; only the text shows that a template and not a node was deleted.
class WorldNodeTemplateDeletedEvent final : public AppEvent
{
public:
    explicit WorldNodeTemplateDeletedEvent(QString name)
        : AppEvent(protocol::EventComponent::worldNode), name(std::move(name)) {}
    [[nodiscard]] QString toString() const override;
    const QString name;
};

// Begins the team events, all filed under collaboration together with the book collaborators and
// the comments.
class TeamCreatedEvent final : public AppEvent
{
public:
    explicit TeamCreatedEvent(protocol::Team team)
        : AppEvent(protocol::EventComponent::collaboration), team(std::move(team)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Team team;
};

// For changes to the team itself; members and projects have events of their own below.
class TeamUpdatedEvent final : public AppEvent
{
public:
    explicit TeamUpdatedEvent(protocol::Team team)
        : AppEvent(protocol::EventComponent::collaboration), team(std::move(team)) {}
    [[nodiscard]] QString toString() const override;
    const protocol::Team team;
};

// From here on the team is known by its name alone, so these events can be fired when no team
// record is at hand.
class TeamDeletedEvent final : public AppEvent
{
public:
    explicit TeamDeletedEvent(QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString teamName;
};

// Two strings, with none of the fallback that a book's collaborator gets: what is passed as member
// is what is shown.
class TeamMemberInvitedEvent final : public AppEvent
{
public:
    // Member first, team second, as in the two classes that follow; keep that order when adding
    // another.
    TeamMemberInvitedEvent(QString member, QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), member(std::move(member)), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString member;
    const QString teamName;
};

// The new role is not a field, so neither the text nor a listener can tell which role was given.
class TeamMemberRoleUpdatedEvent final : public AppEvent
{
public:
    TeamMemberRoleUpdatedEvent(QString member, QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), member(std::move(member)), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString member;
    const QString teamName;
};

// Speaks of a member being removed by name; leaving on one's own has its own event, TeamLeftEvent.
class TeamMemberRemovedEvent final : public AppEvent
{
public:
    TeamMemberRemovedEvent(QString member, QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), member(std::move(member)), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString member;
    const QString teamName;
};

// Told from the side of the person invited, so there is no member field, only the team.
class TeamInviteAcceptedEvent final : public AppEvent
{
public:
    explicit TeamInviteAcceptedEvent(QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString teamName;
};

// The counterpart of the acceptance, with the same field and component; the outcome lies in the
// class.
class TeamInviteDeclinedEvent final : public AppEvent
{
public:
    explicit TeamInviteDeclinedEvent(QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString teamName;
};

// Names no member, as the text is about the author whose activity it is.
class TeamLeftEvent final : public AppEvent
{
public:
    explicit TeamLeftEvent(QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString teamName;
};

// Filed under collaboration, not project, because it concerns the team's share in the project.
class TeamProjectAddedEvent final : public AppEvent
{
public:
    // The project's name comes first: Saga, Quill reads as project Saga added to team Quill, and
    // swapping them compiles just as well.
    TeamProjectAddedEvent(QString projectName, QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), projectName(std::move(projectName)), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString projectName;
    const QString teamName;
};

// Removes nothing but the link in its wording: the project is said to leave the team, whereas
// ProjectDeletedEvent reports the end of the project itself.
class TeamProjectRemovedEvent final : public AppEvent
{
public:
    TeamProjectRemovedEvent(QString projectName, QString teamName)
        : AppEvent(protocol::EventComponent::collaboration), projectName(std::move(projectName)), teamName(std::move(teamName)) {}
    [[nodiscard]] QString toString() const override;
    const QString projectName;
    const QString teamName;
};

} // namespace brevadine::app
