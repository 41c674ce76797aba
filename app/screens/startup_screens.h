// app/screens/startup_screens.h: what start-up shows before the application root exists: the
// splash screen while the session is built, and the error screen with Retry when that failed.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace brevadine::app {

inline constexpr QRgb kStartupBackground = 0xFF06060C;

// "assets/images/logo_new.png" at the given width; a null pixmap when the asset is missing.
[[nodiscard]] QPixmap brandLogo(int width);

// The logo at the branding panel's size, from "assets/images/logo_new_44x28.rgba": the same
// pixels as brandLogo(44), scaled ahead of time, since reading the PNG on the launch's first
// frame started Qt's scan of its image plugins and a smooth scaling. That file is
// scaledPanelLogo()'s bytes (RGBA, premultiplied, row by row); without it the PNG is read.
inline constexpr QSize kPanelLogoSize{44, 28};
[[nodiscard]] QPixmap panelLogo();
[[nodiscard]] QImage scaledPanelLogo();

// A circular progress indicator: an arc that turns.
class ProgressRing : public QWidget
{
    Q_OBJECT
public:
    ProgressRing(int diameter, double stroke, QColor color, QWidget *parent = nullptr);
protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
private:
    double m_stroke;
    QColor m_color;
    int m_angle = 0;
};

class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
};

class StartupErrorScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDetailWidth = 420;   // the detail line's widest
    StartupErrorScreen(const QString &errorText, QWidget *parent = nullptr);
    [[nodiscard]] QLabel *detail() const { return m_detail; }   // none for an empty error text
signals:
    void retryRequested();
private:
    QLabel *m_detail = nullptr;
};

// The text broken into the lines it wraps to at the width, one "\n" between two; past the
// given count of lines it is cut, the last line ending in an ellipsis.
[[nodiscard]] QString elideToLines(const QString &text, const QFont &font, int width, int lines);

} // namespace brevadine::app
