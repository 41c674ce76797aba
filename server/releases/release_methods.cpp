// server/releases/release_methods.cpp: one row for the latest release and one for the links,
// under fixed ids: there is one current release for every platform.
#include "server/releases/release_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

using namespace protocol;

namespace {

const Uuid &latestReleaseId()
{
    static const Uuid id = Uuid::parse(u"7c0e2a51-3d8b-4f6a-9b1e-52a4c7d0e913");
    return id;
}

const Uuid &downloadLinksId()
{
    static const Uuid id = Uuid::parse(u"0b9d4e26-8a17-4c3f-a5e2-6f1c93b7d280");
    return id;
}

} // namespace

void storeRelease(RecordStore &records, const LatestReleaseInfo &release, const DownloadLinks &links)
{
    records.putJson(LatestReleaseInfo::kClassName, latestReleaseId(), RecordPlace{}, release.toJson());
    records.putJson(DownloadLinks::kClassName, downloadLinksId(), RecordPlace{}, links.toJson());
}

void addReleaseMethods(Dispatcher &dispatcher, RecordStore &records)
{
    // Asked before sign-in as well: the check needs no author.
    dispatcher.on<methods::releases::getLatestRelease>(
        [&](CallContext &, const methods::releases::getLatestRelease::Args &) -> std::optional<LatestReleaseInfo> {
            const std::optional<Json> stored = records.findJson(LatestReleaseInfo::kClassName, latestReleaseId());
            if (!stored)
                return std::nullopt;
            return Protocol::standard().deserialize<LatestReleaseInfo>(*stored);
        },
        Access::Public);
    dispatcher.on<methods::downloadAccess::getDownloadLinks>(
        [&](CallContext &, const methods::downloadAccess::getDownloadLinks::Args &) {
            const std::optional<Json> stored = records.findJson(DownloadLinks::kClassName, downloadLinksId());
            return stored ? Protocol::standard().deserialize<DownloadLinks>(*stored) : DownloadLinks{};
        },
        Access::Public);
}

} // namespace brevadine::server
