// app/shell/my_app.h: the application root: applies the active palette, the accent colour and
// the interface scale to the theme, and repaints the whole tree when one of them changes. Its content is the sign-in screen with the home page behind it, inside the celebration of completed quests.
#pragma once

#include "app/providers/provider_container.h"
#include "app/theme/brevadine_palette.h"

#include <QPalette>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace brevadine::protocol {
class Client;
class SessionManager;
}

namespace brevadine::app {

class QuestCelebrationHost;
class SignInScreen;
class TextScaler;

class MyApp : public QWidget
{
    Q_OBJECT
public:
    MyApp(ProviderContainer &container, protocol::Client &client, protocol::SessionManager &sessions, bool registerInApp,
          QWidget *parent = nullptr);

    [[nodiscard]] SignInScreen *signInScreen() const { return m_signIn; }
    [[nodiscard]] TextScaler *textScaler() const { return m_textScaler; }
    // How many times a palette was applied: a palette equal in id and colours to the last one
    // applies nothing.
    [[nodiscard]] int colorRebuilds() const { return m_colorRebuilds; }
    // A new theme fades in over 200 ms: the application's palette goes from the old colours to
    // the new ones, and every view repaints with it.
    static constexpr int kThemeAnimationMs = 200;
    [[nodiscard]] const QVariantAnimation &themeAnimation() const { return m_themeAnimation; }
    [[nodiscard]] const QPalette &targetPalette() const { return m_target; }

private:
    void applyPalette(const BrevadinePalette &palette);
    void applyTheme();
    void rebuildAll();
    void stepTheme(double progress);

    ProviderContainer &m_container;
    TextScaler *m_textScaler;   // before the views: it scales them as they are polished
    QuestCelebrationHost *m_celebration;   // around the screens, made before them
    SignInScreen *m_signIn;
    std::optional<BrevadinePalette> m_palette;
    int m_colorRebuilds = 0;
    QPalette m_from;
    QPalette m_target;
    bool m_themed = false;
    QVariantAnimation m_themeAnimation;
    Subscription m_paletteWatch;
    Subscription m_accentWatch;
    Subscription m_scaleWatch;
};

} // namespace brevadine::app
