// app/shell/my_app.h: the application root: applies the active palette, the accent colour and
// the interface scale to the theme, and repaints the whole tree when one of them changes. Its content is the sign-in screen with the home page behind it.
#pragma once

#include "app/providers/provider_container.h"
#include "app/theme/brevadine_palette.h"

#include <QWidget>

#include <optional>

namespace brevadine::protocol {
class Client;
class SessionManager;
}

namespace brevadine::app {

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

private:
    void applyPalette(const BrevadinePalette &palette);
    void applyTheme();
    void rebuildAll();

    ProviderContainer &m_container;
    TextScaler *m_textScaler;   // before the views: it scales them as they are polished
    SignInScreen *m_signIn;
    std::optional<BrevadinePalette> m_palette;
    int m_colorRebuilds = 0;
    Subscription m_paletteWatch;
    Subscription m_accentWatch;
    Subscription m_scaleWatch;
};

} // namespace brevadine::app
