// tests/app/update_check_test.cpp: the update check against the local server: which releases
// are offered, postponing one, the download link, and a check that overlaps a postponement.
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "app/state/update_state.h"
#include "tests/server/server_fixture.h"

#include <QTemporaryDir>

namespace brevadine::app::testing {
namespace {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

struct VersionCase
{
    const char *name;
    QString release;
    qint64 releaseBuild;
    QString installed;
    qint64 installedBuild;
    bool newer;
};

class VersionOrder : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionOrder, ComparesNumbersThenBuilds)
{
    const VersionCase &row = GetParam();
    EXPECT_EQ(isNewer(row.release, row.releaseBuild, row.installed, row.installedBuild), row.newer);
}

INSTANTIATE_TEST_SUITE_P(Releases, VersionOrder, ::testing::Values(
    VersionCase{"higher_build", "1.4.2", 58, "1.4.2", 57, true},
    VersionCase{"same_build", "1.4.2", 57, "1.4.2", 57, false},
    VersionCase{"numeric_not_text", "1.4.10", 1, "1.4.2", 57, true},
    VersionCase{"older", "1.3.9", 99, "1.4.0", 1, false},
    VersionCase{"missing_third_is_zero", "1.4", 3, "1.4.0", 2, true},
    VersionCase{"missing_third_same_build", "1.4", 2, "1.4.0", 2, false},
    VersionCase{"dev_suffix_counts_zero", "2.0.0", 9, "2.0.0-dev", 8, true},
    VersionCase{"fourth_number_ignored", "1.4.2.9", 1, "1.4.2.1", 1, false}),
    [](const auto &info) { return std::string(info.param.name); });

class UpdateCheck : public server::testing::ServerFixture
{
protected:
    UpdateCheck()
    {
        author = registerAuthor(QStringLiteral("ada@example.org"));
        preferences = PreferenceStore::settingsFile(folder.filePath(QStringLiteral("preferences.ini")));
        container.overrideWithValue(clientProvider, author->client.get());
        container.overrideWithValue(preferenceStoreProvider, preferences);
        container.overrideWithValue(installedBuildProvider, InstalledBuild{QStringLiteral("1.4.2"), QStringLiteral("57")});
        container.overrideWithValue(urlOpenerProvider, std::function<bool(const QUrl &)>([this](const QUrl &url) {
            opened.push_back(url);
            return openerAnswers;
        }));
    }

    void publish(const QString &version, qint64 build, bool required = false,
                 const QString &link = QStringLiteral("https://example.com/brevadine-setup.exe"))
    {
        server->publishRelease(LatestReleaseInfo{.version = version, .buildNumber = build,
                                                 .releaseNotes = QStringLiteral("- Faster export\n- <b>not bold</b>"),
                                                 .isRequired = required},
                               DownloadLinks{.windowsUrl = link});
    }
    UpdateNotifier &updates() { return updateProvider.notifier(container); }
    const UpdateState &state() { return updates().state(); }
    void check() { finish(updates().checkForUpdate()); }

    QTemporaryDir folder;
    std::unique_ptr<server::testing::SignedInAuthor> author;
    std::shared_ptr<PreferenceStore> preferences;
    ProviderContainer container;
    std::vector<QUrl> opened;
    bool openerAnswers = true;
};

TEST_F(UpdateCheck, OffersANewerReleaseAndLaterPostponesItUntilAnotherVersionOrItIsRequired)
{
    check();
    EXPECT_EQ(state().status, UpdateStatus::idle) << "nothing published";
    publish(QStringLiteral("1.4.2"), 57);
    check();
    EXPECT_EQ(state().status, UpdateStatus::idle) << "the installed build itself";

    publish(QStringLiteral("1.5.0"), 60);
    check();
    ASSERT_EQ(state().status, UpdateStatus::available);
    EXPECT_EQ(state().release->version, u"1.5.0");
    EXPECT_EQ(state().release->downloadUrl, u"https://example.com/brevadine-setup.exe");
    EXPECT_FALSE(state().release->isRequired);

    finish(updates().dismiss());
    EXPECT_EQ(state(), UpdateState{});
    EXPECT_EQ(finish(preferences->readText(QString::fromLatin1(kUpdateDismissedVersionKey))), u"1.5.0");
    publish(QStringLiteral("1.5.0"), 61);
    check();
    EXPECT_EQ(state().status, UpdateStatus::idle) << "a new build of the postponed version stays postponed";

    publish(QStringLiteral("1.5.0"), 61, true);
    check();
    ASSERT_EQ(state().status, UpdateStatus::available) << "required: offered again";
    EXPECT_TRUE(state().release->isRequired);

    publish(QStringLiteral("1.6.0"), 1, false, QString());
    check();
    EXPECT_EQ(state().release->version, u"1.5.0") << "a release without a link offers nothing and takes nothing back";
}

TEST_F(UpdateCheck, ACheckStillRunningWhenTheAuthorPostponesDoesNotBringTheBannerBack)
{
    publish(QStringLiteral("1.5.0"), 60);
    check();
    ASSERT_EQ(state().status, UpdateStatus::available);
    // A release notice starts a check; the author clicks "Later" while it waits for the server.
    QCoro::Task<> running = updates().checkForUpdate();
    ASSERT_TRUE(updates().isChecking());
    QCoro::Task<> second = updates().checkForUpdate();   // a timer tick meanwhile: folded into the running one
    finish(updates().dismiss());
    finish(std::move(running));
    finish(std::move(second));
    ASSERT_TRUE(spinUntil([&] { return !updates().isChecking(); }));
    EXPECT_EQ(state().status, UpdateStatus::idle);
    EXPECT_EQ(finish(preferences->readText(QString::fromLatin1(kUpdateDismissedVersionKey))), u"1.5.0");
}

TEST_F(UpdateCheck, OpensOnlyAnHttpsLinkAndShowsTheFailureUntilACheckFindsTheReleaseAgain)
{
    publish(QStringLiteral("1.5.0"), 60);
    check();
    finish(updates().openDownload());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.com/brevadine-setup.exe")));
    EXPECT_EQ(state().status, UpdateStatus::available) << "the banner stays after a download";

    openerAnswers = false;
    finish(updates().openDownload());
    EXPECT_EQ(state().status, UpdateStatus::error);
    EXPECT_EQ(state().error, u"Bad state: Could not open the download link.");
    check();
    EXPECT_EQ(state().status, UpdateStatus::available) << "the same release found again, without the error";
    EXPECT_EQ(state().error, std::nullopt);

    openerAnswers = true;
    for (const QString link : {QStringLiteral("http://example.com/setup.exe"), QStringLiteral("file:///tmp/setup.exe"),
                               QStringLiteral("javascript:alert(1)")}) {
        publish(QStringLiteral("1.6.0"), 1, false, link);
        check();
        opened.clear();
        finish(updates().openDownload());
        EXPECT_TRUE(opened.empty()) << link.toStdString();
        EXPECT_EQ(state().status, UpdateStatus::error) << link.toStdString();
    }
    finish(updates().dismiss());
    EXPECT_EQ(state(), UpdateState{});
    EXPECT_EQ(finish(preferences->readText(QString::fromLatin1(kUpdateDismissedVersionKey))), u"1.6.0");
}

TEST_F(UpdateCheck, AServerThatCannotBeReachedChangesNothing)
{
    publish(QStringLiteral("1.5.0"), 60);
    check();
    server.reset();
    check();
    EXPECT_EQ(state().status, UpdateStatus::available);
}

} // namespace
} // namespace brevadine::app::testing
