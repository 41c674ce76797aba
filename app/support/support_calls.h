// app/support/support_calls.h: the calls of the support and feedback dialogs that the endpoint
// proxies do not make as needed: the two submissions with the device's own system as their
// platform (the proxies send a fixed one), and an attachment's upload with a body written
// beforehand (the proxies would build a JSON tree of the bytes, many times the file's size, on
// the window's thread).
#pragma once

#include "protocol/records.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

namespace brevadine::protocol {
class Client;
class ServerClient;
}

namespace brevadine::app {

// The device's operating system as the records name it ("Debian GNU/Linux 12 (bookworm)").
[[nodiscard]] QString devicePlatform();

[[nodiscard]] QCoro::Task<protocol::SupportTicket> submitTicket(protocol::Client *client, QString subject, QString description);
[[nodiscard]] QCoro::Task<protocol::BugReport> submitReport(protocol::Client *client, QString title, QString description, QString type,
                                                           QString appVersion);

// POSTs `body` (the JSON text of a call's arguments, "method" last) to the endpoint as the client
// does: the session's authorisation, renewed once after a 401; plain http only on loopback. A
// refusal throws std::runtime_error with the server's status and reason.
[[nodiscard]] QCoro::Task<> postCallBody(protocol::ServerClient &client, QString endpoint, QByteArray body);

} // namespace brevadine::app
