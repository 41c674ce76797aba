// app/events/event_texts.cpp
#include "app/events/event_texts.h"

namespace brevadine::app {
namespace {

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// A book without its project gives the null text, which a second line takes to mean none; a
// project named Saga gives "in Saga".
QString inProject(const protocol::Book &book)
{
    return book.project ? QStringLiteral("in ") + book.project->name : QString();
}

QString inDraftOfBook(const protocol::Chapter &chapter)
{
    if (!chapter.draft)
        return {};
    // A draft without its book still gives a line: draft Second of book Dawn reads "in Second of
    // Dawn", and just "in Second" when the book is missing.
    const QString inDraft = QStringLiteral("in ") + chapter.draft->name;
    return chapter.draft->book ? inDraft + QStringLiteral(" of ") + chapter.draft->book->title : inDraft;
}

QString pageTitle(const protocol::FrontMatterPage &page)
{
    // Only an absent title falls back to the type's name; a title that is present but empty is
    // returned as it is.
    return page.title ? *page.title : protocol::enumName(page.pageType);
}

QString who(const protocol::BookCollaborator &collaborator)
{
    if (collaborator.profile && collaborator.profile->penName)
        return *collaborator.profile->penName;
    if (collaborator.inviteEmail && !collaborator.inviteEmail->isEmpty())
        return *collaborator.inviteEmail;   // invited by address: nobody has signed up with it yet
    return QStringLiteral("collaborator");
}

QString coverArtText(const QString &genre, const QString &artStyle, const std::optional<QString> &bookTitle, bool frontAndBack)
{
    QString text = QStringLiteral("Generated ") + (frontAndBack ? QStringLiteral("front & back covers") : QStringLiteral("cover art"));
    if (bookTitle && !bookTitle->isEmpty())
        return text + QStringLiteral(" for ") + quoted(*bookTitle);
    return text + QStringLiteral(" (") + artStyle + QStringLiteral(" · ") + genre + u')';
}

protocol::EventComponent namesComponent(const QString &nameType)
{
    // An exact, case-sensitive match: "title" would count as a name of the world.
    return nameType == QLatin1String("Title") ? protocol::EventComponent::book : protocol::EventComponent::worldNode;
}

QString pluralEnding(qint64 count)
{
    // Zero takes the ending too: "0 names", "1 name", "2 names".
    return count == 1 ? QString() : QStringLiteral("s");
}

} // namespace brevadine::app
