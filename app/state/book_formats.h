// app/state/book_formats.h: the signed-in author's saved book formats (formatting themes), kept
// on the server. Empty until the profile load asks for the first list; a save, a delete or a
// copy loads it again. Without an author profile in use every operation does nothing. Saving and
// deleting need a connection; only load() hides failures, the others pass them on.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace brevadine::app {

class BookFormatsNotifier final : public Notifier<std::vector<protocol::BookFormat>>
{
public:
    State build() override { return {}; }
    // A failed load leaves the list as it was.
    QCoro::Task<> load();
    // Stores a new format or a change of one of the author's own; the stored one, none without a profile.
    QCoro::Task<std::optional<protocol::BookFormat>> save(protocol::BookFormat format);
    QCoro::Task<> remove(protocol::Uuid formatId);   // `delete` is a keyword
    // Copies a shared format into the author's own; none without a profile.
    QCoro::Task<std::optional<protocol::BookFormat>> saveCopy(protocol::Uuid sourceFormatId);
private:
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<BookFormatsNotifier> bookFormatsProvider;

} // namespace brevadine::app
