// app/shell/my_app.cpp
#include "app/shell/my_app.h"

#include "app/screens/sign_in_screen.h"
#include "app/shell/home_page.h"
#include "app/shell/text_scaler.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

MyApp::MyApp(ProviderContainer &container, protocol::Client &client, protocol::SessionManager &sessions, bool registerInApp,
             QWidget *parent)
    : QWidget(parent), m_container(container), m_textScaler(new TextScaler(this)),
      m_signIn(new SignInScreen(container, client, sessions, registerInApp,
                                [&container](QWidget *parentView) { return new MyHomePage(container, parentView); }, this))
{
    setObjectName(QStringLiteral("myApp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_signIn);

    applyPalette(container.read(themePaletteProvider));
    m_textScaler->setFactor(uiScaleFactor(container.read(uiScaleProvider)));
    applyTheme();
    m_paletteWatch = container.listen(themePaletteProvider, [this](const BrevadinePalette *, const BrevadinePalette &palette) {
        applyPalette(palette);
    });
    m_accentWatch = container.listen(accentColorProvider, [this](const Argb *, const Argb &) { applyTheme(); });
    m_scaleWatch = container.listen(uiScaleProvider, [this](const UiScale *previous, const UiScale &scale) {
        if (previous && *previous == scale)
            return;
        m_textScaler->setFactor(uiScaleFactor(scale));
        rebuildAll();
    });
}

void MyApp::applyPalette(const BrevadinePalette &palette)
{
    if (m_palette && m_palette->id == palette.id && m_palette->sameColorsAs(palette))
        return;
    m_palette = palette;
    ++m_colorRebuilds;
    applyTheme();
}

void MyApp::applyTheme()
{
    const BrevadineTheme theme =
        BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), m_container.read(brevadineColorsProvider));
    QApplication::setPalette(theme.palette());
    rebuildAll();
}

void MyApp::rebuildAll()
{
    // Views read the slots when they paint, and watch none: after this frame, every view repaints.
    QTimer::singleShot(0, this, [this] {
        for (QWidget *view : findChildren<QWidget *>())
            view->update();
        update();
    });
}

} // namespace brevadine::app
