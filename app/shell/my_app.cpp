// app/shell/my_app.cpp
#include "app/shell/my_app.h"

#include "app/platform/asset_paths.h"
#include "app/profile/oauth_consent_screen.h"
#include "app/quests/quest_celebration_host.h"
#include "app/screens/sign_in_screen.h"
#include "app/shell/activity_detector.h"
#include "app/shell/home_page.h"
#include "app/theme/text_scaler.h"
#include "app/theme/theme_fonts.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// A start for a connector's consent puts the consent in front of the page.
QWidget *homeOrConsent(ProviderContainer &container, QWidget *parentView)
{
    // A restored session builds these pages before the first screen has painted, when the launch
    // has loaded only the first screens' fonts: nothing there may be laid out in a stand-in.
    loadLaterFonts(assetPath(QStringLiteral("fonts")));
    // No request in the start address means an ordinary start, which gets the home page alone.
    const std::optional<OAuthConsentRequest> request = OAuthConsentRequest::fromUri(container.read(startAddressProvider));
    if (!request)
        return new MyHomePage(container, parentView);
    return new OAuthConsentGate(container, *request, new MyHomePage(container), redirectToConsentCallback, parentView);
}

} // namespace

// The sign-in screen is handed the celebration host, so m_celebration has to be declared before
// m_signIn: members are initialised in declaration order. The page factory keeps a reference to
// the container, which must therefore outlive this widget.
MyApp::MyApp(ProviderContainer &container, protocol::Client &client, protocol::SessionManager &sessions, bool registerInApp,
             QWidget *parent)
    : QWidget(parent), m_container(container), m_textScaler(new TextScaler(this)),
      m_celebration(new QuestCelebrationHost(container, nullptr, this)),
      m_signIn(new SignInScreen(container, client, sessions, registerInApp,
                                [&container](QWidget *parentView) { return homeOrConsent(container, parentView); }, m_celebration))
{
    setObjectName(QStringLiteral("myApp"));
    new ActivityDetector(container, this);   // around the sign-in screen: typing there counts too
    // The animation runs from 0 to 1 and carries no colour itself; its value is the progress that
    // stepTheme() mixes with.
    m_themeAnimation.setDuration(kThemeAnimationMs);
    m_themeAnimation.setStartValue(0.0);
    m_themeAnimation.setEndValue(1.0);
    connect(&m_themeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { stepTheme(value.toDouble()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The celebration of completed quests is drawn over every screen.
    m_celebration->setChild(m_signIn);
    layout->addWidget(m_celebration);

    applyPalette(container.read(themePaletteProvider));   // themes the application once, with no fade
    m_textScaler->setFactor(uiScaleFactor(container.read(uiScaleProvider)));
    m_paletteWatch = container.listen(themePaletteProvider, [this](const BrevadinePalette *, const BrevadinePalette &palette) {
        applyPalette(palette);
    });
    // Goes straight to applyTheme(): the palette is unchanged here, so applyPalette() would return
    // early and the new accent would not show.
    m_accentWatch = container.listen(accentColorProvider, [this](const Argb *, const Argb &) { applyTheme(); });
    // A notice that repeats the old scale is dropped. A real change leaves the colours alone, so
    // it needs the new factor and a repaint but no fade.
    m_scaleWatch = container.listen(uiScaleProvider, [this](const UiScale *previous, const UiScale &scale) {
        if (previous && *previous == scale)
            return;
        m_textScaler->setFactor(uiScaleFactor(scale));
        rebuildAll();
    });
}

// Both the id and the colours must match to skip the work, so a palette edited under the same id
// is still applied.
void MyApp::applyPalette(const BrevadinePalette &palette)
{
    if (m_palette && m_palette->id == palette.id && m_palette->sameColorsAs(palette))
        return;
    m_palette = palette;
    ++m_colorRebuilds;
    applyTheme();
}

// The first call sets the palette outright, as there is nothing to fade from; each later one
// starts a fade towards the new target.
void MyApp::applyTheme()
{
    const BrevadineTheme theme =
        BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), m_container.read(brevadineColorsProvider));
    const QPalette next = theme.palette();
    if (!m_themed) {
        m_themed = true;
        m_target = next;
        QApplication::setPalette(next);
        rebuildAll();
        return;
    }
    // Starts from what is on screen, not from the last target: a change arriving 40% into a fade
    // goes on from those mixed colours without a jump.
    m_from = QApplication::palette();
    m_target = next;
    // start() does nothing on a running animation, so without the stop a second change would get
    // only the rest of the first fade.
    m_themeAnimation.stop();
    m_themeAnimation.start();
    rebuildAll();
}

void MyApp::stepTheme(double progress)
{
    QPalette step = m_target;
    const auto mix = [progress](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * progress),
                                float(a.greenF() + (b.greenF() - a.greenF()) * progress),
                                float(a.blueF() + (b.blueF() - a.blueF()) * progress),
                                float(a.alphaF() + (b.alphaF() - a.alphaF()) * progress));
    };
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // The last step copies the target's colours as they are, so no rounding from the mix
            // remains in the final palette.
            step.setColor(g, r, progress >= 1 ? m_target.color(g, r) : mix(m_from.color(g, r), m_target.color(g, r)));
        }
    }
    QApplication::setPalette(step);
}

// The views are looked up when the timer fires, so those built in the meantime are included. With
// this widget as context, the call is dropped if it is destroyed first.
void MyApp::rebuildAll()
{
    // Views read the slots when they paint, and watch none: after this frame, every view repaints.
    QTimer::singleShot(0, this, [this] {
        for (QWidget *view : findChildren<QWidget *>())
            view->update();
        // findChildren() leaves out the widget it is called on.
        update();
    });
}

} // namespace brevadine::app
