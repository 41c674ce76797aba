// app/fixed_layout/layout_recovery.cpp
#include "app/fixed_layout/layout_recovery.h"

#include "app/local/cache_store.h"
#include "app/local/clock_provider.h"
#include "app/providers/providers.h"
#include "common/json_text.h"
#include "protocol/records.h"

#include <QCoreApplication>
#include <QDebug>

namespace brevadine::app {

namespace {

// Keeps a second copy of a layout being edited in the local cache store and offers it when the
// layout is next opened. Edits start a delayed write, and a copy goes again when the layout is
// discarded or the save it was waiting for lands. On opening, offerFor compares the stored copy
// with the loaded layout and holds further timed writes back until the offer is answered. The text
// functions at the end turn a document and its spreads into JSON and back.
constexpr const char *kLayoutDocument = "document";
constexpr const char *kLayoutSpreads = "spreads";

// Null when the store cannot be read: the studio still works, and the methods that need the store
// return early.
std::shared_ptr<CacheStore> layoutRecoveryStoreOf(ProviderContainer &container)
{
    try {
        return container.read(cacheStoreProvider);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The server stamps what it stores: a copy whose layout it holds differs from it in stamps only.
void dropLayoutStamps(common::Json &json)
{
    if (json.is_object()) {
        json.erase("createdAt");
        json.erase("updatedAt");
        for (common::Json &value : json)
            dropLayoutStamps(value);
    } else if (json.is_array()) {
        for (common::Json &value : json)
            dropLayoutStamps(value);
    }
}

// Equal text is settled without parsing. Otherwise both sides are compared as JSON without their
// stamps, at every depth: {"title":"A","updatedAt":1} equals {"title":"A","updatedAt":2}, while a
// changed title differs.
bool sameLayoutText(const QString &copy, const QString &loaded)
{
    if (copy == loaded)
        return true;
    try {
        common::Json a = common::parseJson(copy.toStdString());
        common::Json b = common::parseJson(loaded.toStdString());
        dropLayoutStamps(a);
        dropLayoutStamps(b);
        return a == b;
    } catch (const std::exception &) {
        return false;   // not a layout: offered, and refused when restored
    }
}

} // namespace

LayoutRecovery::LayoutRecovery(ProviderContainer &container, KeptLayout kind, protocol::Uuid documentId, Snapshot snapshot)
    : m_store(layoutRecoveryStoreOf(container)), m_kind(kind), m_documentId(documentId), m_snapshot(std::move(snapshot))
{
    if (m_store)
        m_clock = container.read(clockProvider);
}

LayoutRecovery::~LayoutRecovery() = default;

void LayoutRecovery::noteEdit()
{
    if (!m_store || !m_snapshot || m_pending)
        return;   // one write is due already and takes this edit with it
    // Later edits do not restart the timer, so steady editing cannot put the copy off for ever: it
    // is written kCopyDelay after the first unsaved edit.
    m_pending = m_clock->startTimer(kCopyDelay, [this] {
        write(false);
        m_pending.reset();   // last: the timer goes from its own callback
    });
}

void LayoutRecovery::writeNow()
{
    m_pending.reset();
    // Cleared before the write, which would otherwise return early and keep the offered copy.
    m_offered = false;
    write(false);
}

void LayoutRecovery::discard()
{
    // A copy still on offer stays in the store, since nobody has answered for it yet; only the
    // pending write is dropped.
    m_pending.reset();
    if (m_store && !m_offered)
        removeLayoutRecoveryCopy(*m_store, m_kind, m_documentId);
}

void LayoutRecovery::leave(qint64 revision)
{
    m_pending.reset();
    // Must come before the snapshot is dropped, as write needs it. Afterwards noteEdit and write
    // do nothing.
    write(true);
    m_snapshot = nullptr;
    m_leftAt = revision;
}

// After leave(7), a save landing with revision 6 keeps the copy and one with 7 discards it.
void LayoutRecovery::landedAfterLeaving(qint64 revision)
{
    // A save that was under way as the studio went holds less than its last edits.
    if (m_leftAt == revision)
        discard();
}

void LayoutRecovery::write(bool left)
{
    // An offered copy is kept over the edits made beside it, as a scene's is.
    if (!m_store || !m_snapshot || m_offered)
        return;
    // The snapshot answers a function that makes the text, or none, and then the stored copy stays
    // as it was.
    std::optional<std::function<QString()>> text = m_snapshot();
    if (!text)
        return;
    try {
        writeLayoutRecoveryCopy(*m_store, m_kind, m_documentId, std::move(*text), left);
    } catch (const std::exception &error) {
        // The saves still run; only the second chance is missing.
        qWarning().noquote() << QStringLiteral("Could not keep a layout's recovery copy: ") + QString::fromUtf8(error.what());
    }
}

std::optional<RecoveryCopy> LayoutRecovery::offerFor(const std::function<QString()> &loaded)
{
    if (!m_store)
        return std::nullopt;
    const std::optional<RecoveryCopy> copy = readLayoutRecoveryCopy(*m_store, m_kind, m_documentId);
    if (!copy || copy->writtenBy == QCoreApplication::applicationPid())
        return std::nullopt;   // another studio of this run is editing the book
    // loaded is called only here, so its text is not made when there is no copy to compare.
    if (sameLayoutText(copy->content, loaded())) {
        removeLayoutRecoveryCopy(*m_store, m_kind, m_documentId);
        return std::nullopt;
    }
    m_offered = true;
    return copy;
}

void LayoutRecovery::answered()
{
    m_offered = false;
}

template<typename Document, typename Spread>
QString layoutCopyText(const Document &document, const protocol::RecordList<Spread> &spreads)
{
    common::Json list = common::Json::array();
    for (const Spread &spread : spreads)
        list.push_back(spread.toJson());
    const common::Json json{{kLayoutDocument, document.toJson()}, {kLayoutSpreads, std::move(list)}};
    return QString::fromStdString(json.dump());
}

// All or nothing: a missing key or one unreadable spread throws, and the answer is none rather
// than a partial layout.
template<typename Document, typename Spread>
std::optional<VisualBookLayout<Document, Spread>> layoutFromCopyText(const QString &text)
{
    try {
        const common::Json json = common::parseJson(text.toStdString());
        VisualBookLayout<Document, Spread> layout{Document::fromJson(json.at(kLayoutDocument)), {}};
        for (const common::Json &spread : json.at(kLayoutSpreads))
            layout.spreads.push_back(Spread::fromJson(spread));
        return layout;
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Could not read a layout's recovery copy: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

// The template bodies live in this source file, so each book kind used elsewhere needs its
// instantiation here or linking fails.
template QString layoutCopyText(const protocol::ComicBookDocument &, const protocol::RecordList<protocol::ComicBookSpread> &);
template QString layoutCopyText(const protocol::PictureBookDocument &, const protocol::RecordList<protocol::PictureBookSpread> &);
template std::optional<ComicBookLayout> layoutFromCopyText<protocol::ComicBookDocument, protocol::ComicBookSpread>(const QString &);
template std::optional<PictureBookLayout> layoutFromCopyText<protocol::PictureBookDocument, protocol::PictureBookSpread>(const QString &);

} // namespace brevadine::app
