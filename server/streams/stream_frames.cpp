// server/streams/stream_frames.cpp
#include "server/streams/stream_frames.h"

#include "common/json_text.h"

namespace brevadine::server::frames {

namespace {

QString text(const Json &frame)
{
    return QString::fromStdString(common::writeJson(frame));
}

// Takes data by value so that callers can move their object in without a copy.
Json frame(const char *type, Json data)
{
    Json out = Json::object();
    out["type"] = type;
    out["data"] = std::move(data);
    return out;
}

} // namespace

// A fixed text with no "data" member, unlike the frames built by frame().
QString pong()
{
    return QStringLiteral(R"({"type":"pong"})");
}

QString openResponse(const StreamAddress &stream, const QString &result)
{
    Json data = Json::object();
    data["cid"] = stream.connectionId.toStdString();
    data["res"] = result.toStdString();
    data["en"] = stream.endpoint.toStdString();
    data["m"] = stream.method.toStdString();
    return text(frame("omsr", std::move(data)));
}

// The envelope is nested under "o" as JSON, not as a string holding JSON, so the receiver parses
// the frame once.
QString message(const StreamAddress &stream, const Json &envelope)
{
    Json data = Json::object();
    data["en"] = stream.endpoint.toStdString();
    data["m"] = stream.method.toStdString();
    data["cid"] = stream.connectionId.toStdString();
    data["o"] = envelope;
    return text(frame("msm", std::move(data)));
}

QString close(const StreamAddress &stream, const QString &reason)
{
    Json data = Json::object();
    data["en"] = stream.endpoint.toStdString();
    data["m"] = stream.method.toStdString();
    data["cid"] = stream.connectionId.toStdString();
    data["cr"] = reason.toStdString();
    return text(frame("cmsc", std::move(data)));
}

// The raw request goes back as a JSON string, never parsed, so even malformed input leaves the
// frame valid: {"a is sent with its quote escaped.
QString badRequest(const QString &raw)
{
    Json data = Json::object();
    data["req"] = raw.toStdString();
    return text(frame("brm", std::move(data)));
}

} // namespace brevadine::server::frames
