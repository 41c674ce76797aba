// app/components/snack_bar.h: a short message at the bottom of the window that hides itself.
#pragma once

#include <QLabel>
#include <QTimer>

#include <chrono>

namespace brevadine::app {

class SnackBar : public QLabel
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4'000};

    // Shows the text over the bottom of `anyWidget`'s window; one snack at a time per window.
    static SnackBar *show(QWidget *anyWidget, const QString &text, QRgb background = 0xFF30344B,
                          std::chrono::milliseconds duration = kDefaultDuration);

    // The snack shown in the widget's window now, or none.
    static SnackBar *current(QWidget *anyWidget);
    // How long the text shown last stays.
    [[nodiscard]] std::chrono::milliseconds duration() const { return m_hide.intervalAsDuration(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SnackBar(QWidget *window);
    void place();
    QTimer m_hide;
};

} // namespace brevadine::app
