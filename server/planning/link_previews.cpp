// server/planning/link_previews.cpp
#include "server/planning/link_previews.h"

#include <QUuid>

namespace brevadine::server {

namespace {

// A preview has no id of its own: its row's id is derived from the address, so one address
// has one row.
Uuid previewId(const QString &url)
{
    static const QUuid kNamespace = QUuid::fromString(QStringLiteral("{5d1f3b9e-7a42-4c51-9a0e-3f6c2b8d4e17}"));
    return Uuid::parse(QUuid::createUuidV5(kNamespace, url.trimmed()).toString(QUuid::WithoutBraces));
}

} // namespace

void storeLinkPreview(RecordStore &records, const protocol::LinkMetadata &preview)
{
    records.putJson(protocol::LinkMetadata::kClassName, previewId(preview.url), RecordPlace{}, preview.toJson());
}

std::optional<protocol::LinkMetadata> storedLinkPreview(const RecordStore &records, const QString &url)
{
    return records.find<protocol::LinkMetadata>(previewId(url));
}

} // namespace brevadine::server
