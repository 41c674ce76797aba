// protocol/auth/modules.h: the callers of the server's three authentication modules. A module
// endpoint's server name is the module's name, "." and the endpoint's name ("auth_core.status");
// the module names and class-name prefixes are listed in protocol/README.md.
#pragma once

#include "protocol/client/server_client.h"

namespace brevadine::protocol {

class ModuleCaller : public EndpointCaller
{
public:
    ModuleCaller(ServerClient &client, QString name) : m_client(client), m_name(std::move(name)) {}
    [[nodiscard]] ServerClient &serverClient() override { return m_client; }
    [[nodiscard]] QString endpointPrefix() const override { return m_name + u'.'; }
    [[nodiscard]] const QString &name() const { return m_name; }
private:
    ServerClient &m_client;
    QString m_name;
};

// The identity-provider module: its e-mail endpoint is the client's emailIdp.
class AuthIdpModule final : public ModuleCaller
{
public:
    static constexpr auto kName = "auth_idp";
    explicit AuthIdpModule(ServerClient &client) : ModuleCaller(client, QString::fromLatin1(kName)) {}
};

// The legacy module; the application calls none of its endpoints.
class AuthModule final : public ModuleCaller
{
public:
    static constexpr auto kName = "auth";
    explicit AuthModule(ServerClient &client) : ModuleCaller(client, QString::fromLatin1(kName)) {}
    Endpoint admin{*this, QStringLiteral("admin")};
    Endpoint apple{*this, QStringLiteral("apple")};
    Endpoint email{*this, QStringLiteral("email")};
    Endpoint firebase{*this, QStringLiteral("firebase")};
    Endpoint google{*this, QStringLiteral("google")};
    Endpoint status{*this, QStringLiteral("status")};
    Endpoint user{*this, QStringLiteral("user")};
};

// "auth_core.status": what the session manager calls to validate and end a session.
class AuthCoreStatusEndpoint final : public EndpointBase
{
public:
    explicit AuthCoreStatusEndpoint(EndpointCaller &caller) : EndpointBase(caller, QStringLiteral("status")) {}
    // Signing out from inside a refresh passes the header it still has: asking the key
    // provider would wait on that very refresh.
    QCoro::Task<> signOutDevice(CallAuth auth = CallAuth::session()) const;
    QCoro::Task<bool> isSignedIn() const;
};

class AuthCoreModule final : public ModuleCaller
{
public:
    static constexpr auto kName = "auth_core";
    explicit AuthCoreModule(ServerClient &client) : ModuleCaller(client, QString::fromLatin1(kName)) {}
    AuthCoreStatusEndpoint status{*this};
    Endpoint userProfileInfo{*this, QStringLiteral("userProfileInfo")};
};

class Modules
{
public:
    explicit Modules(ServerClient &client) : authIdp(client), auth(client), authCore(client) {}
    Modules(const Modules &) = delete;
    Modules &operator=(const Modules &) = delete;

    AuthIdpModule authIdp;
    AuthModule auth;
    AuthCoreModule authCore;

    // Identity provider, legacy ("auth"), core, by module name.
    [[nodiscard]] NamedList<ModuleCaller> lookup()
    {
        return {{authIdp.name(), &authIdp}, {auth.name(), &auth}, {authCore.name(), &authCore}};
    }
};

} // namespace brevadine::protocol
