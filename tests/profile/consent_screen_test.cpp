// tests/profile/consent_screen_test.cpp: the connector consent in front of the page: the scopes
// as the author reads them, the destructive one named and marked; one decision for a double
// click; a decision that never answers failing into "Retry" instead of spinning; an unknown
// request; and the page once decided.
#include "app/profile/oauth_consent_screen.h"
#include "server/operations/connector_consents.h"
#include "tests/profile/profile_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <QCoroTimer>

namespace brevadine::app::testing {
namespace {

// A decision that answers only when the test says so.
struct HeldAnswer
{
    // The coroutine looks at this flag again after each 10 ms sleep, so setting it takes effect
    // once the event loop has run, not at the moment of the assignment.
    bool released = false;
};
// The shared pointer comes by value and so lives in the coroutine's own frame: the flag stays
// valid even when the caller keeps no copy. If nobody sets the flag, the wait has no end of its
// own.
QCoro::Task<QString> heldDecision(std::shared_ptr<HeldAnswer> held)
{
    // Awaiting a timer hands control back to the event loop. A blocking wait here would also stop
    // the screen's time limit and the test's spinUntil.
    while (!held->released)
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    co_return QStringLiteral("http://127.0.0.1:9/late");
}

class ConsentScreen : public ProfileFixture
{
protected:
    // Three scopes the screen has words for and one, calendar:read, that it has none for. Their
    // order matters, since the permission lines are compared in the same order.
    server::ConnectorConsentRequest request()
    {
        return {QStringLiteral("claude-desktop"), QStringLiteral("https://studio.example/mcp"),
                {QStringLiteral("workspace:read"), QStringLiteral("workspace:write"), QStringLiteral("workspace:delete"),
                 QStringLiteral("calendar:read")},
                QStringLiteral("http://127.0.0.1:7777/callback"), QStringLiteral("xyz"), QStringLiteral("challenge")};
    }
    // Each call makes a new page label and points `page` at it, so `page` belongs to the latest
    // gate. The redirect callback records the address instead of opening it.
    OAuthConsentGate *gate(const Uuid &id)
    {
        page = new QLabel(QStringLiteral("the page"));
        auto *made = new OAuthConsentGate(*container, OAuthConsentRequest{id}, page,
                                          [this](const QString &address) { redirects << address; }, &window);
        made->setGeometry(window.rect());
        made->show();
        return made;
    }
    // Pending events run first so that layout and text are up to date in the picture that is
    // grabbed.
    void save(QWidget &widget, const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(widget.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    QLabel *page = nullptr;
    QStringList redirects;
};

TEST_F(ConsentScreen, ShowsEveryScopeNamesTheDestructiveOneAndSendsOneDecisionForADoubleClick)
{
    // The gate reads the request from the server, so the screen appears later: the wait asks both
    // that it exists and that it is the one in front.
    OAuthConsentGate *shown = gate(server->requestConnectorConsent(request()));
    ASSERT_TRUE(spinUntil([&] { return shown->consentScreen() && shown->currentWidget() == shown->consentScreen(); }));
    OAuthConsentScreen *screen = shown->consentScreen();
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("consentClient"))->text(), u"claude-desktop");
    // The delete line carries its raw scope in brackets, and a scope without wording is shown by
    // its raw name instead of being left out.
    EXPECT_EQ(screen->permissionLines(),
              (QStringList{QStringLiteral("• Read your Brevadine workspace"), QStringLiteral("• Create and edit Brevadine content"),
                           QStringLiteral("• Permanently delete Brevadine content (workspace:delete)"),
                           QStringLiteral("• calendar:read")}));
    EXPECT_NE(screen->findChild<QLabel *>(QStringLiteral("destructiveScope")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), screen->allowButton());
    save(*shown, QStringLiteral("consent-screen"));

    // The two presses use different ways in, key and mouse, with no wait for an answer between
    // them. The log count below then shows that one request went out.
    QTest::keyClick(screen->allowButton(), Qt::Key_Space);
    click(screen->allowButton());   // a second press while the first is on its way
    ASSERT_TRUE(spinUntil([&] { return !redirects.isEmpty(); }));
    EXPECT_EQ(callsInLog().filter(QStringLiteral("connectorOAuth.approveConsent")).size(), 1);
    EXPECT_FALSE(QUrlQuery(QUrl(redirects.front())).queryItemValue(QStringLiteral("code")).isEmpty());
    // Decided: no spinner left behind; the author goes on to the page.
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("consentDoneText"))->text(), u"Access allowed. You can return to the connector.");
    save(*shown, QStringLiteral("consent-allowed"));
    click(shown->findChild<QPushButton *>(QStringLiteral("continueButton")));
    EXPECT_EQ(shown->currentWidget(), page);
}

TEST_F(ConsentScreen, ADecisionThatNeverAnswersFailsIntoRetryWhichRunsTheSameDecision)
{
    // One flag serves both attempts to allow. Once it is released, the retry finds it set on its
    // first look and answers without sleeping.
    auto held = std::make_shared<HeldAnswer>();
    int allows = 0;
    std::vector<OAuthConsentScreen::Decision> decided;
    OAuthConsentScreen screen(
        QStringLiteral("tool"), QStringLiteral("https://r.example"), {QStringLiteral("workspace:delete")},
        [&] {
            ++allows;
            return heldDecision(held);
        },
        [] { return heldDecision(std::make_shared<HeldAnswer>()); },
        [&](OAuthConsentScreen::Decision decision, QString) { decided.push_back(decision); });
    // Set before the click, so that the attempt started there runs against 200 ms instead of the
    // usual limit.
    screen.setDecisionLimit(std::chrono::milliseconds(200));
    screen.resize(700, 560);
    screen.show();
    click(screen.allowButton());
    EXPECT_TRUE(screen.isSubmitting());
    ASSERT_TRUE(spinUntil([&] { return screen.hasFailed(); }));
    EXPECT_FALSE(screen.isSubmitting());
    EXPECT_TRUE(screen.retryButton()->isVisible());
    save(screen, QStringLiteral("consent-failed"));

    held->released = true;   // the late answer of the timed-out attempt changes nothing
    // 50 ms is five of the coroutine's 10 ms sleeps, time enough for the first attempt to wake and
    // return its address.
    QTest::qWait(50);
    EXPECT_TRUE(decided.empty());
    click(screen.retryButton());
    ASSERT_TRUE(spinUntil([&] { return !decided.empty(); }));
    // Two calls, the one that timed out and the retry, yet the decision reported is the one from
    // the retry.
    EXPECT_EQ(allows, 2);
    EXPECT_EQ(decided.front(), OAuthConsentScreen::Decision::Allow);
}

TEST_F(ConsentScreen, AnUnknownOrDecidedRequestShowsTheInvalidPage)
{
    OAuthConsentGate *unknown = gate(Uuid::random());
    ASSERT_TRUE(spinUntil([&] { return unknown->showsInvalidRequest(); }));
    save(*unknown, QStringLiteral("consent-invalid"));

    // The request is real but was denied through the client before the gate opens, so the gate
    // meets a decided request, not a missing one.
    const Uuid id = server->requestConnectorConsent(request());
    finish(author->client->connectorOAuth.denyConsent(id));
    OAuthConsentGate *decided = gate(id);
    ASSERT_TRUE(spinUntil([&] { return decided->showsInvalidRequest(); }));
}

} // namespace
} // namespace brevadine::app::testing
