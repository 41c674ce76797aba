// app/components/window_controls.h: the minimise, maximise/restore and close buttons of the
// frameless window, drawn by the application since the system's are hidden.
#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>
#include <QWidget>

namespace brevadine::app {

// Declares one flat button that fades its background on hover, and the row of three that drives a
// window with them. The row creates the buttons as its children, so Qt deletes them with it. It
// alone changes an icon after construction, swapping Maximize and Restore as the watched window's
// state changes.
class WindowButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Icon { Minimize, Maximize, Restore, Close };
    WindowButton(Icon icon, QString tooltip, bool isClose, QWidget *parent = nullptr);
    void setIcon(Icon icon, const QString &tooltip);
    [[nodiscard]] Icon icon() const { return m_icon; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] QColor background() const { return m_background; }
    [[nodiscard]] QSize sizeHint() const override { return {36, 32}; }
protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
private:
    void animateTo(QColor color);
    Icon m_icon;
    bool m_isClose;
    bool m_hovered = false;
    // What is painted now; during a fade it lies between the two end colours.
    QColor m_background = Qt::transparent;
    QVariantAnimation m_fade;
};

class WindowControls : public QWidget
{
    Q_OBJECT
public:
    explicit WindowControls(QWidget *parent = nullptr);
    [[nodiscard]] bool windowIsMaximized() const { return m_maximized; }
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
private:
    void follow(bool maximized);
    void toggleMaximized();
    WindowButton *m_minimize;
    WindowButton *m_maximize;
    WindowButton *m_close;
    // The top-level window carrying the event filter, not owned; null until the row is first
    // shown.
    QWidget *m_watched = nullptr;
    // The state last reported by the window, not the one last asked for.
    bool m_maximized = false;
};

} // namespace brevadine::app
