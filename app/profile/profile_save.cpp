// app/profile/profile_save.cpp
#include "app/profile/profile_save.h"

#include <algorithm>

namespace brevadine::app {

using protocol::PublishedWork;
using protocol::RecordList;
using protocol::Uuid;

// Takes the opened works' ids as those the server holds. Nothing counts as sent yet, so the first
// run sends the profile and updates each kept work, even an unchanged one.
ProfileSave::ProfileSave(const RecordList<PublishedWork> &opened)
{
    for (const PublishedWork &work : opened)
        m_storedIds.push_back(work.id);
}

bool ProfileSave::isStored(const Uuid &id) const
{
    return std::ranges::find(m_storedIds, id) != m_storedIds.end();
}

// Notes each result only after its call returned, so a throw leaves that step to the next run.
// Opened with A and B and saved with B and C, it deletes A, adds C, then updates B.
QCoro::Task<> ProfileSave::run(ProfileSaveCalls calls, ProfileFields fields, RecordList<PublishedWork> works,
                               std::optional<QString> avatarPath)
{
    if (avatarPath) {
        if (!m_uploaded || m_uploaded->first != *avatarPath) {
            const QString stored = co_await calls.uploadAvatar(*avatarPath);
            m_uploaded = std::pair(*avatarPath, stored);
        }
        fields.avatarUrl = m_uploaded->second;
    }
    // Every save tells the profile once; a retry skips it when the same values are stored.
    if (m_sentFields != fields) {
        co_await calls.saveProfile(fields);
        m_sentFields = fields;
    }

    const auto kept = [&](const Uuid &id) { return std::ranges::find(works, id, &PublishedWork::id) != works.end(); };
    // A copy, because the loop erases from m_storedIds as it goes.
    const std::vector<Uuid> stored = m_storedIds;
    for (const Uuid &id : stored) {
        if (kept(id))
            continue;
        co_await calls.deleteWork(id);
        std::erase(m_storedIds, id);
        m_sentWorks.erase(id);
    }
    for (const PublishedWork &work : works) {
        if (isStored(work.id))
            continue;
        co_await calls.addWork(work);
        m_storedIds.push_back(work.id);
        // Noting the added form makes the update loop below pass over this work.
        m_sentWorks[work.id] = work.toJson();
    }
    for (const PublishedWork &work : works) {
        const auto sent = m_sentWorks.find(work.id);
        if (sent != m_sentWorks.end() && sent->second == work.toJson())
            continue;
        co_await calls.updateWork(work);
        m_sentWorks[work.id] = work.toJson();
    }
}

} // namespace brevadine::app
