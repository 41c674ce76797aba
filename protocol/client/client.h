// protocol/client/client.h: the one object through which the application talks to its server:
// one endpoint object per server endpoint, in a fixed order, and the authentication modules'
// callers, all calling through the machinery of ServerClient.
#pragma once

#include "protocol/auth/auth_endpoints.h"
#include "protocol/auth/modules.h"
#include "protocol/client/server_client.h"
#include "protocol/client/streaming_endpoints.h"
#include "protocol/endpoints.h"

namespace brevadine::protocol {

class Client : public ServerClient, public EndpointCaller
{
    Q_OBJECT
public:
    // The clock and the registry as for ServerClient.
    explicit Client(const QString &baseUrl, QObject *parent = nullptr);
    Client(const QString &baseUrl, Clock &clock, QObject *parent = nullptr);
    Client(const QString &baseUrl, Clock &clock, const Protocol &protocol, QObject *parent = nullptr);

    [[nodiscard]] ServerClient &serverClient() override { return *this; }
    [[nodiscard]] QString endpointPrefix() const override { return {}; }

    // Every endpoint by its server name, in construction order; made anew on each read.
    [[nodiscard]] NamedList<EndpointBase> endpointRefLookup() const;
    // The three module callers: identity provider, legacy ("auth"), core.
    [[nodiscard]] NamedList<ModuleCaller> moduleLookup() { return modules.lookup(); }

    // The endpoint fields, each made once, in this order; the order is the server's table.
    EndpointEmailIdp emailIdp{*this};
    EndpointJwtRefresh jwtRefresh{*this};
    EndpointAuthor author{*this};
    EndpointComicBook comicBook{*this};
    EndpointCoverComposition coverComposition{*this};
    EndpointActivityLog activityLog{*this};
    EndpointAdmin admin{*this};
    EndpointAiChat aiChat{*this};
    EndpointAiEditor aiEditor{*this};
    EndpointAiGenerate aiGenerate{*this};
    EndpointBackup backup{*this};
    EndpointBlog blog{*this};
    EndpointBookFormat bookFormat{*this};
    EndpointBookPart bookPart{*this};
    EndpointBugReport bugReport{*this};
    EndpointBuild build{*this};
    EndpointChat chat{*this};
    EndpointCli cli{*this};
    EndpointCloudStorage cloudStorage{*this};
    EndpointColorScheme colorScheme{*this};
    EndpointConnectorOAuth connectorOAuth{*this};
    EndpointCoverArtGenerator coverArtGenerator{*this};
    EndpointDiscussion discussion{*this};
    EndpointDownloadAccess downloadAccess{*this};
    EndpointFileUpload fileUpload{*this};
    EndpointIllustration illustration{*this};
    EndpointManuscriptAnalysis manuscriptAnalysis{*this};
    EndpointMarketingProfile marketingProfile{*this};
    EndpointNameGenerator nameGenerator{*this};
    EndpointNotificationPreferences notificationPreferences{*this};
    EndpointNotificationUpdates notificationUpdates{*this};
    EndpointNotifications notifications{*this};
    EndpointPlotThread plotThread{*this};
    EndpointPlugins plugins{*this};
    EndpointPresence presence{*this};
    EndpointProjectUpdates projectUpdates{*this};
    EndpointReleaseUpdates releaseUpdates{*this};
    EndpointReleases releases{*this};
    EndpointSceneRevisions sceneRevisions{*this};
    EndpointSearch search{*this};
    EndpointSocial social{*this};
    EndpointSshRelay sshRelay{*this};
    EndpointSupportTicket supportTicket{*this};
    EndpointSupportTicketPublic supportTicketPublic{*this};
    EndpointTask task{*this};
    EndpointTeam team{*this};
    EndpointUserApiKeys userApiKeys{*this};
    EndpointWorldNodeMention worldNodeMention{*this};
    EndpointGreeting greeting{*this};
    EndpointPictureBook pictureBook{*this};
    EndpointMindMap mindMap{*this};
    EndpointNote note{*this};
    EndpointPlanningFolder planningFolder{*this};
    EndpointPlot plot{*this};
    EndpointResearchBoard researchBoard{*this};
    EndpointTimeline timeline{*this};
    EndpointCollaborator collaborator{*this};
    EndpointComment comment{*this};
    EndpointCreativeProgress creativeProgress{*this};
    EndpointCreativeReview creativeReview{*this};
    EndpointFrontMatter frontMatter{*this};
    EndpointProjects projects{*this};
    EndpointSceneTags sceneTags{*this};
    EndpointScreenplay screenplay{*this};
    EndpointQuest quest{*this};
    EndpointStoryAssist storyAssist{*this};
    EndpointWorld world{*this};

    Modules modules{*this};   // last: the module callers come after every endpoint
};

} // namespace brevadine::protocol
