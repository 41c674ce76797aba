// app/state/update_state.h: whether the server offers a newer build of the application than the
// one installed, for the update banner. Checks run one at a time: a check asked for while one
// runs runs once after it, and a check that overlapped a postponement looks again, so "Later"
// is never undone by an answer that was on its way.
#pragma once

#include "app/providers/providers.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace brevadine::app {

enum class UpdateStatus { idle, available, error };
[[nodiscard]] QString toString(UpdateStatus status);   // "UpdateStatus.available"

struct ReleaseInfo
{
    QString version;
    QString downloadUrl;    // the Windows installer's address of the download links
    QString releaseNotes;   // Markdown, shown as plain text
    bool isRequired = false;
    friend bool operator==(const ReleaseInfo &, const ReleaseInfo &) = default;
};

struct UpdateState
{
    UpdateStatus status = UpdateStatus::idle;
    std::optional<ReleaseInfo> release;
    std::optional<QString> error;
    friend bool operator==(const UpdateState &, const UpdateState &) = default;
};

// Negative, zero or positive; the first three dot-separated numbers count, a piece that is no
// number counts as 0.
[[nodiscard]] int compareSemver(const QString &a, const QString &b);
[[nodiscard]] bool isNewer(const QString &releaseVersion, qint64 releaseBuild, const QString &installedVersion,
                           qint64 installedBuild);

inline constexpr auto kUpdateDismissedVersionKey = "update_dismissed_version";
inline constexpr auto kCouldNotOpenDownload = "Could not open the download link.";

// The installed application's version and build-number texts.
struct InstalledBuild
{
    QString version;
    QString buildNumber;
};
// From the application object: its version, and its "buildNumber" property.
extern const Provider<InstalledBuild> installedBuildProvider;
// Opens an address in the system's browser; false when it could not.
extern const Provider<std::function<bool(const QUrl &)>> urlOpenerProvider;

class UpdateNotifier final : public Notifier<UpdateState>
{
public:
    UpdateState build() override { return {}; }
    // Never fails; an answer that offers nothing leaves the state as it was.
    QCoro::Task<> checkForUpdate();
    // Postpones the held release (its version is stored), and shows nothing.
    QCoro::Task<> dismiss();
    // Opens the held release's address, which must be https; a failure shows the error banner.
    QCoro::Task<> openDownload();

    [[nodiscard]] bool isChecking() const { return m_checking; }

private:
    // One check; true when it found something to show and nothing overtook it.
    QCoro::Task<> runChecks();
    QCoro::Task<std::optional<ReleaseInfo>> findOffer();

    bool m_checking = false;
    bool m_checkAgain = false;
    quint64 m_dismissals = 0;   // a check that saw this change looks again
    common::LifetimeGuard m_alive;
};
extern const NotifierProvider<UpdateNotifier> updateProvider;

} // namespace brevadine::app
