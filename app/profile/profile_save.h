// app/profile/profile_save.h: the edit-profile dialog's save, in its order: the picked picture,
// the profile, then the published works (deletions, additions, updates, decided by the ids the
// dialog opened with). It remembers what each call that succeeded stored, so a save run again
// after a partial failure sends only what the server does not hold yet: no work is added twice,
// none deleted twice, the picture is not uploaded again.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brevadine::app {

struct ProfileFields
{
    QString penName;
    std::optional<QString> avatarUrl;
    std::optional<QString> bio;
    std::optional<QString> websiteUrl;
    bool isPublic = false;
    friend bool operator==(const ProfileFields &, const ProfileFields &) = default;
};

// The server calls of a save; each fails by throwing.
struct ProfileSaveCalls
{
    std::function<QCoro::Task<QString>(QString path)> uploadAvatar;   // the stored picture's address
    std::function<QCoro::Task<>(ProfileFields fields)> saveProfile;
    std::function<QCoro::Task<>(protocol::Uuid workId)> deleteWork;
    std::function<QCoro::Task<>(protocol::PublishedWork work)> addWork;
    std::function<QCoro::Task<>(protocol::PublishedWork work)> updateWork;
};

class ProfileSave
{
public:
    explicit ProfileSave(const protocol::RecordList<protocol::PublishedWork> &opened);

    // Runs the calls still needed for these values, each after the one before; the first failure
    // stops the save and reaches the caller. `avatarPath` is the picked picture, if any; the
    // fields' avatarUrl is then replaced by the uploaded one.
    QCoro::Task<> run(ProfileSaveCalls calls, ProfileFields fields, protocol::RecordList<protocol::PublishedWork> works,
                      std::optional<QString> avatarPath);

private:
    [[nodiscard]] bool isStored(const protocol::Uuid &id) const;

    std::vector<protocol::Uuid> m_storedIds;                      // on the server, in the opened order, then added ones
    std::map<protocol::Uuid, protocol::Json> m_sentWorks;         // the form each kept work was last stored in
    std::optional<ProfileFields> m_sentFields;
    std::optional<std::pair<QString, QString>> m_uploaded;        // picture path and its stored address
};

} // namespace brevadine::app
