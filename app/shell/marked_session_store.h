// app/shell/marked_session_store.h: the session store with a marker file beside it that says
// whether it holds a session. Reading a desktop keychain may take a D-Bus round trip or more;
// the marker is one look at a folder, so a launch that keeps no session shows the sign-in form
// at once and reads the keychain after. The marker holds nothing of the session itself.
#pragma once

#include "protocol/auth/session_store.h"

#include <memory>

namespace brevadine::app {

class MarkedSessionStore final : public protocol::SessionStore
{
public:
    MarkedSessionStore(std::unique_ptr<protocol::SessionStore> inner, QString markerPath);

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString text) override;
    QCoro::Task<> remove() override;
    // False only when the marker is missing. A session kept before the marker existed is still
    // read, after the first frame, and the marker follows what that read found.
    [[nodiscard]] bool mayHoldSession() const override;

private:
    void mark(bool kept) const;

    std::unique_ptr<protocol::SessionStore> m_inner;
    QString m_markerPath;
};

} // namespace brevadine::app
