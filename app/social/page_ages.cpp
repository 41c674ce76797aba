// app/social/page_ages.cpp
#include "app/social/page_ages.h"

#include "app/local/clock_provider.h"
#include "app/social/social_texts.h"
#include "app/social/social_widgets.h"

#include <QLabel>
#include <QTimeZone>

#include <chrono>

namespace brevadine::app {
namespace {

constexpr char kAgeLabel[] = "ageText";
constexpr char kTimeProperty[] = "ageOfMs";   // the labelled time, in milliseconds since the epoch

} // namespace

PageAges::PageAges(ProviderContainer &container, QWidget *page) : m_container(container), m_page(page)
{
    tick();
}

QLabel *PageAges::label(const std::optional<protocol::Timestamp> &time, int pixels, const QColor &color, QWidget *parent)
{
    QLabel *age = socialText(QString(), pixels, color, QFont::Normal, parent);
    age->setObjectName(QString::fromLatin1(kAgeLabel));
    if (time)
        age->setProperty(kTimeProperty, time->millisecondsSinceEpoch());
    const QDateTime now = m_container.read(clockProvider)->currentTime().toDateTime();
    draw(age, now);   // it may not be on the page yet
    redrawAt(now);
    return age;
}

void PageAges::redraw()
{
    redrawAt(m_container.read(clockProvider)->currentTime().toDateTime());
}

void PageAges::redrawAt(const QDateTime &now)
{
    if (!m_page)
        return;
    for (QLabel *age : m_page->findChildren<QLabel *>(QString::fromLatin1(kAgeLabel)))
        draw(age, now);
}

void PageAges::draw(QLabel *age, const QDateTime &now)
{
    const QVariant ms = age->property(kTimeProperty);
    age->setText(ms.isValid() ? timeAgo(QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), QTimeZone::utc()), now) : QString());
}

void PageAges::tick()
{
    using namespace std::chrono_literals;
    m_tick = m_container.read(clockProvider)->startTimer(1min, [this] {
        redraw();
        tick();
    });
}

} // namespace brevadine::app
