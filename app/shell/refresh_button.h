// app/shell/refresh_button.h: the top bar's circular arrow: one click reloads all of the
// author's data; the arrow turns until the profile and the project list are back, then
// finishes its turn at the same speed. Clicks while it turns are ignored.
#pragma once

#include "app/providers/provider_container.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <QCoroTask>

namespace brevadine::app {

class RefreshButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kTurnMs = 700;

    explicit RefreshButton(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] double turn() const { return m_turn; }   // 0 up to 1, one whole turn
    [[nodiscard]] QSize sizeHint() const override;
    // The time the icon takes to finish its turn from `turn`, at the speed it turns.
    [[nodiscard]] static int settleMs(double turn);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> refresh();

    ProviderContainer &m_container;
    QVariantAnimation m_spin;
    double m_turn = 0;
    bool m_refreshing = false;
};

} // namespace brevadine::app
