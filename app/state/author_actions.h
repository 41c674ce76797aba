// app/state/author_actions.h: the author's own settings: current project, first-run step, daily
// word goal, AI switch, auto-save delay, the public profile, and the activity log entries the
// shell makes from app events. Online only.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>

namespace brevadine::protocol { class Client; }

namespace brevadine::app {

class ProviderContainer;

// The author's own settings, online only. Without a signed-in author they do nothing.
class AuthorActions
{
public:
    static QCoro::Task<> setActiveProject(ProviderContainer &container, protocol::Project project);
    static QCoro::Task<> setSetupStep(ProviderContainer &container, qint64 step);
    static QCoro::Task<> updateDailyWordGoal(ProviderContainer &container, qint64 goal);
    static QCoro::Task<> setAiEnabled(ProviderContainer &container, bool enabled);
    // Shown by the editors at once; the profile keeps it for the author's other devices.
    static QCoro::Task<> setAutoSaveDelay(ProviderContainer &container, qint64 seconds);
    static QCoro::Task<> updateProfile(ProviderContainer &container, QString penName, std::optional<QString> avatarUrl,
                                       std::optional<QString> bio, std::optional<QString> websiteUrl, bool isPublic);
    static QCoro::Task<> logActivity(protocol::Client &client, protocol::ActivityLog log);
};

} // namespace brevadine::app
