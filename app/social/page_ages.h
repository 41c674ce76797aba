// app/social/page_ages.h: the ages a community page shows ("3m ago"), all read against one now of
// the application's clock: a page redraws every one of them whenever it adds one and once a
// minute, so that two labels of the same moment never read apart.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/clock.h"
#include "protocol/values/timestamp.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace brevadine::app {

class PageAges
{
public:
    PageAges(ProviderContainer &container, QWidget *page);
    PageAges(const PageAges &) = delete;
    PageAges &operator=(const PageAges &) = delete;

    // A muted label of the time's age; every age on the page is read again with it.
    [[nodiscard]] QLabel *label(const std::optional<protocol::Timestamp> &time, int pixels, const QColor &color, QWidget *parent);
    void redraw();

private:
    void redrawAt(const QDateTime &now);
    static void draw(QLabel *age, const QDateTime &now);
    void tick();

    ProviderContainer &m_container;
    QPointer<QWidget> m_page;
    std::unique_ptr<protocol::ClockTimer> m_tick;
};

} // namespace brevadine::app
