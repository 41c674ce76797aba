// app/events/event_texts.h: what the event declarations' texts read that is more than a field:
// names from nested records that may be missing, and the few texts with a choice in them.
#pragma once

#include "protocol/records.h"

#include <QString>

#include <optional>

namespace brevadine::app {

// The records the server returns need not carry their parents; a missing one leaves the second
// line empty rather than half written.
[[nodiscard]] QString inProject(const protocol::Book &book);        // "in {project}"
[[nodiscard]] QString inDraftOfBook(const protocol::Chapter &chapter); // "in {draft} of {book}"

// A page without a title is named by its type ("dedication").
[[nodiscard]] QString pageTitle(const protocol::FrontMatterPage &page);
// The pen name; for one invited by an address nobody signed up with yet, the address.
[[nodiscard]] QString who(const protocol::BookCollaborator &collaborator);

[[nodiscard]] QString coverArtText(const QString &genre, const QString &artStyle,
                                   const std::optional<QString> &bookTitle, bool frontAndBack);
// Generated titles belong with books, every other name with the world.
[[nodiscard]] protocol::EventComponent namesComponent(const QString &nameType);
[[nodiscard]] QString pluralEnding(qint64 count);   // "s" unless one

} // namespace brevadine::app
