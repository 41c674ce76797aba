// app/events/shell_events.cpp
#include "app/events/shell_events.h"

namespace brevadine::app {
namespace {
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}
} // namespace

QString DiscussionPostCreatedEvent::toString() const
{
    return QStringLiteral("Submitted discussion post ") + quoted(title) + QStringLiteral(" for review");
}

QString DiscussionCommentCreatedEvent::toString() const
{
    return QStringLiteral("Commented on ") + quoted(postTitle);
}

QString DiscussionPostApprovedEvent::toString() const
{
    return QStringLiteral("Approved discussion post ") + quoted(title);
}

QString DiscussionPostRejectedEvent::toString() const
{
    return QStringLiteral("Rejected discussion post ") + quoted(title);
}

QString CoverArtGeneratedEvent::toString() const
{
    QString text = QStringLiteral("Generated ") + (frontAndBack ? QStringLiteral("front & back covers") : QStringLiteral("cover art"));
    // An absent title and an empty one are treated alike, so the text never ends in a pair of
    // empty quotes.
    if (bookTitle && !bookTitle->isEmpty())
        return text + QStringLiteral(" for ") + quoted(*bookTitle);
    return text + QStringLiteral(" (") + artStyle + QStringLiteral(" · ") + genre + u')';
}

QString CoverArtGeneratedEvent::subDescription() const
{
    return artStyle + QStringLiteral(" · ") + genre;
}

// The base class is initialised before the members, so the comparison reads the parameter nameType
// while it still holds its text; the move into the field of the same name comes after it.
NamesGeneratedEvent::NamesGeneratedEvent(QString nameType, QString genre, qint64 count)
    : AppEvent(nameType == QLatin1String("Title") ? protocol::EventComponent::book : protocol::EventComponent::worldNode),
      nameType(std::move(nameType)), genre(std::move(genre)), count(count)
{
}

QString NamesGeneratedEvent::toString() const
{
    // The count fills %1 first, then one call fills %2 to %4 together, so a percent sign in the
    // name type or genre is not taken for a placeholder: 3, Hero, Fantasy gives "Generated 3 Hero
    // names (Fantasy)".
    return QStringLiteral("Generated %1 %2 name%3 (%4)").arg(count).arg(nameType, count == 1 ? QString() : QStringLiteral("s"), genre);
}

} // namespace brevadine::app
