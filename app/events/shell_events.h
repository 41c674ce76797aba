// app/events/shell_events.h: the events fired by the discussion, cover-art and name-generator
// screens, whose texts belong with the other app event texts.
#pragma once

#include "app/events/app_event.h"

#include <optional>

namespace brevadine::app {

// A second line that is there but empty, which the activity log keeps apart from none (null).
inline const QString kEmptyLine = QStringLiteral("");

// Has no subDescription of its own, so the second line is the base class's null text, unlike the
// empty line of the moderation events below.
class DiscussionPostCreatedEvent final : public AppEvent
{
public:
    explicit DiscussionPostCreatedEvent(QString title) : AppEvent(protocol::EventComponent::collaboration), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    const QString title;
};

class DiscussionCommentCreatedEvent final : public AppEvent
{
public:
    // In the initialiser the outer postTitle is the field and the inner one the parameter, which
    // is moved from and must not be read afterwards.
    explicit DiscussionCommentCreatedEvent(QString postTitle)
        : AppEvent(protocol::EventComponent::collaboration), postTitle(std::move(postTitle)) {}
    [[nodiscard]] QString toString() const override;
    const QString postTitle;
};

// The moderation events have an empty second line rather than none.
class DiscussionPostApprovedEvent final : public AppEvent
{
public:
    explicit DiscussionPostApprovedEvent(QString title) : AppEvent(protocol::EventComponent::collaboration), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override { return kEmptyLine; }
    const QString title;   // empty when the post was not among the loaded pending posts
};

// Differs from the approval only in its text; component and empty second line are the same, so a
// listener that must tell them apart needs the class or the text.
class DiscussionPostRejectedEvent final : public AppEvent
{
public:
    explicit DiscussionPostRejectedEvent(QString title) : AppEvent(protocol::EventComponent::collaboration), title(std::move(title)) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override { return kEmptyLine; }
    const QString title;
};

// Carries no fields, so it is fired with the container alone, and its text cannot say which
// comment was approved.
class DiscussionCommentApprovedEvent final : public AppEvent
{
public:
    DiscussionCommentApprovedEvent() : AppEvent(protocol::EventComponent::collaboration) {}
    [[nodiscard]] QString toString() const override { return QStringLiteral("Approved a discussion comment"); }
    [[nodiscard]] QString subDescription() const override { return kEmptyLine; }
};

class DiscussionCommentRejectedEvent final : public AppEvent
{
public:
    DiscussionCommentRejectedEvent() : AppEvent(protocol::EventComponent::collaboration) {}
    [[nodiscard]] QString toString() const override { return QStringLiteral("Rejected a discussion comment"); }
    [[nodiscard]] QString subDescription() const override { return kEmptyLine; }
};

// Genre and style show in the second line in every case; the main text repeats them only when
// there is no book title to name instead.
class CoverArtGeneratedEvent final : public AppEvent
{
public:
    CoverArtGeneratedEvent(QString genre, QString artStyle, std::optional<QString> bookTitle, bool frontAndBack)
        : AppEvent(protocol::EventComponent::book), genre(std::move(genre)), artStyle(std::move(artStyle)),
          bookTitle(std::move(bookTitle)), frontAndBack(frontAndBack) {}
    [[nodiscard]] QString toString() const override;
    [[nodiscard]] QString subDescription() const override;
    const QString genre;
    const QString artStyle;
    // Both no value and an empty string mean that the art belongs to no named book.
    const std::optional<QString> bookTitle;
    // Changes the wording only: "front & back covers" when true, "cover art" when false.
    const bool frontAndBack;
};

class NamesGeneratedEvent final : public AppEvent
{
public:
    // The one constructor here that picks its component from an argument: "Title" goes under book,
    // any other name type under worldNode.
    NamesGeneratedEvent(QString nameType, QString genre, qint64 count);
    [[nodiscard]] QString toString() const override;
    // The bare genre, which toString also shows in brackets.
    [[nodiscard]] QString subDescription() const override { return genre; }
    const QString nameType;
    const QString genre;
    // Decides the plural in the text: only 1 leaves out the "s".
    const qint64 count;
};

} // namespace brevadine::app
