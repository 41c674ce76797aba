// protocol/client/client.h: the one object through which the application talks to its server:
// one endpoint object per server endpoint, in a fixed order, and the authentication modules'
// callers, all calling through the machinery of ServerClient.
#pragma once

#include "protocol/auth/auth_endpoints.h"
#include "protocol/auth/modules.h"
#include "protocol/client/server_client.h"
#include "protocol/client/streaming_endpoints.h"

namespace brevadine::protocol {

class Client : public ServerClient, public EndpointCaller
{
    Q_OBJECT
public:
    explicit Client(const QString &baseUrl, Clock &clock = Clock::system(), QObject *parent = nullptr);

    [[nodiscard]] ServerClient &serverClient() override { return *this; }
    [[nodiscard]] QString endpointPrefix() const override { return {}; }

    // Every endpoint by its server name, in construction order; made anew on each read.
    [[nodiscard]] NamedList<EndpointBase> endpointRefLookup() const;
    // The three module callers: identity provider, legacy ("auth"), core.
    [[nodiscard]] NamedList<ModuleCaller> moduleLookup() { return modules.lookup(); }

    // The endpoint fields, each made once, in this order; the order is the server's table.
    EndpointEmailIdp emailIdp{*this};
    EndpointJwtRefresh jwtRefresh{*this};
    Endpoint author{*this, QStringLiteral("author")};
    Endpoint comicBook{*this, QStringLiteral("comicBook")};
    Endpoint coverComposition{*this, QStringLiteral("coverComposition")};
    Endpoint activityLog{*this, QStringLiteral("activityLog")};
    Endpoint admin{*this, QStringLiteral("admin")};
    Endpoint aiChat{*this, QStringLiteral("aiChat")};
    Endpoint aiEditor{*this, QStringLiteral("aiEditor")};
    Endpoint aiGenerate{*this, QStringLiteral("aiGenerate")};
    Endpoint backup{*this, QStringLiteral("backup")};
    Endpoint blog{*this, QStringLiteral("blog")};
    Endpoint bookFormat{*this, QStringLiteral("bookFormat")};
    Endpoint bookPart{*this, QStringLiteral("bookPart")};
    Endpoint bugReport{*this, QStringLiteral("bugReport")};
    Endpoint build{*this, QStringLiteral("build")};
    EndpointChat chat{*this};
    Endpoint cli{*this, QStringLiteral("cli")};
    Endpoint cloudStorage{*this, QStringLiteral("cloudStorage")};
    Endpoint colorScheme{*this, QStringLiteral("colorScheme")};
    Endpoint connectorOAuth{*this, QStringLiteral("connectorOAuth")};
    Endpoint coverArtGenerator{*this, QStringLiteral("coverArtGenerator")};
    Endpoint discussion{*this, QStringLiteral("discussion")};
    Endpoint downloadAccess{*this, QStringLiteral("downloadAccess")};
    Endpoint fileUpload{*this, QStringLiteral("fileUpload")};
    Endpoint illustration{*this, QStringLiteral("illustration")};
    Endpoint manuscriptAnalysis{*this, QStringLiteral("manuscriptAnalysis")};
    Endpoint marketingProfile{*this, QStringLiteral("marketingProfile")};
    Endpoint nameGenerator{*this, QStringLiteral("nameGenerator")};
    Endpoint notificationPreferences{*this, QStringLiteral("notificationPreferences")};
    EndpointNotificationUpdates notificationUpdates{*this};
    Endpoint notifications{*this, QStringLiteral("notifications")};
    Endpoint plotThread{*this, QStringLiteral("plotThread")};
    Endpoint plugins{*this, QStringLiteral("plugins")};
    EndpointPresence presence{*this};
    EndpointProjectUpdates projectUpdates{*this};
    EndpointReleaseUpdates releaseUpdates{*this};
    Endpoint releases{*this, QStringLiteral("releases")};
    Endpoint sceneRevisions{*this, QStringLiteral("sceneRevisions")};
    Endpoint search{*this, QStringLiteral("search")};
    Endpoint social{*this, QStringLiteral("social")};
    Endpoint sshRelay{*this, QStringLiteral("sshRelay")};
    Endpoint supportTicket{*this, QStringLiteral("supportTicket")};
    Endpoint supportTicketPublic{*this, QStringLiteral("supportTicketPublic")};
    Endpoint task{*this, QStringLiteral("task")};
    Endpoint team{*this, QStringLiteral("team")};
    Endpoint userApiKeys{*this, QStringLiteral("userApiKeys")};
    Endpoint worldNodeMention{*this, QStringLiteral("worldNodeMention")};
    Endpoint greeting{*this, QStringLiteral("greeting")};
    Endpoint pictureBook{*this, QStringLiteral("pictureBook")};
    Endpoint mindMap{*this, QStringLiteral("mindMap")};
    Endpoint note{*this, QStringLiteral("note")};
    Endpoint planningFolder{*this, QStringLiteral("planningFolder")};
    Endpoint plot{*this, QStringLiteral("plot")};
    Endpoint researchBoard{*this, QStringLiteral("researchBoard")};
    Endpoint timeline{*this, QStringLiteral("timeline")};
    Endpoint collaborator{*this, QStringLiteral("collaborator")};
    Endpoint comment{*this, QStringLiteral("comment")};
    Endpoint creativeProgress{*this, QStringLiteral("creativeProgress")};
    Endpoint creativeReview{*this, QStringLiteral("creativeReview")};
    Endpoint frontMatter{*this, QStringLiteral("frontMatter")};
    Endpoint projects{*this, QStringLiteral("projects")};
    Endpoint sceneTags{*this, QStringLiteral("sceneTags")};
    Endpoint screenplay{*this, QStringLiteral("screenplay")};
    Endpoint quest{*this, QStringLiteral("quest")};
    Endpoint storyAssist{*this, QStringLiteral("storyAssist")};
    Endpoint world{*this, QStringLiteral("world")};

    Modules modules{*this};   // last: the module callers come after every endpoint
};

} // namespace brevadine::protocol
