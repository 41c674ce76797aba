// protocol/auth/session_store.h: where the session record is kept between runs: the operating
// system's protected storage in the application, memory in tests.
#pragma once

#include "protocol/client/call_errors.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace brevadine::protocol {

class SessionStore
{
public:
    virtual ~SessionStore() = default;
    // The stored text, none when nothing is stored; SessionStoreError when the store fails.
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString text) = 0;
    virtual QCoro::Task<> remove() = 0;
    // Whether a read may find a session, told without asking the store: when it cannot, the
    // launch shows the sign-in form before the read, which may be slow (a desktop keychain).
    [[nodiscard]] virtual bool mayHoldSession() const { return true; }
};

class SessionStoreError : public ClientError
{
public:
    using ClientError::ClientError;
};

} // namespace brevadine::protocol
