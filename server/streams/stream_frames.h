// server/streams/stream_frames.h: the frames of the method-stream WebSocket as the server writes
// them: a "type" and, for all but ping and pong, a "data" object with its keys in fixed order.
#pragma once

#include "protocol/codec.h"

#include <QString>

#include <optional>

namespace brevadine::server {

using protocol::Json;

// Which stream a frame is about: connection id, endpoint and method.
struct StreamAddress
{
    QString connectionId;
    QString endpoint;
    QString method;
    [[nodiscard]] QString key() const { return connectionId + u':' + endpoint + u':' + method; }
};

namespace frames {
[[nodiscard]] QString pong();
[[nodiscard]] QString openResponse(const StreamAddress &stream, const QString &result);
[[nodiscard]] QString message(const StreamAddress &stream, const Json &envelope);
[[nodiscard]] QString close(const StreamAddress &stream, const QString &reason);
[[nodiscard]] QString badRequest(const QString &raw);
} // namespace frames

} // namespace brevadine::server
