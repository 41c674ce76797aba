// app/components/thumbnail_service.cpp
#include "app/components/thumbnail_service.h"

#include "app/state/action_support.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <QtDebug>

#include <QCoroTimer>

#include <algorithm>

namespace brevadine::app {

// Turns a widget into a PNG and uploads it in a coroutine that nobody awaits. capture() applies
// the time gap and starts run(), which picks a ratio, waits for capturePng(), uploads the bytes
// and calls back with the path. The start times per item are the only state shared between calls;
// run() takes an entry back when nothing came of the capture. As the service may be gone whenever
// the coroutine resumes, run() checks a lifetime token before it touches a member again.
const Provider<std::shared_ptr<ThumbnailService>> thumbnailServiceProvider(
    QStringLiteral("thumbnailServiceProvider"), [](Ref &ref) { return std::make_shared<ThumbnailService>(ref.container()); });

ThumbnailService::ThumbnailService(ProviderContainer &container) : m_container(container) {}

double ThumbnailService::thumbnailRatio(const QSize &size)
{
    const int longer = std::max(size.width(), size.height());
    // 1600 x 900 gives 400 / 1600 = 0.25. A side of 100 would ask for 4 and is held at 3, so 300
    // pixels; one of 8000 would ask for 0.05 and is held at 0.1, so 800.
    return longer <= 0 ? 1.0 : std::clamp(kLongerSide / longer, 0.1, 3.0);
}

void ThumbnailService::capture(QString itemId, QPointer<QWidget> boundary, std::function<void(QString)> onUploaded, bool force)
{
    const Clock::time_point now = Clock::now();
    const auto last = m_started.constFind(itemId);
    if (!force && last != m_started.constEnd() && now - *last < kMinimumGap)
        return;
    // Noted at the start, not at the end, so a second save during a slow upload is held back too.
    // A forced capture also begins a new gap.
    m_started.insert(itemId, now);
    run(std::move(itemId), std::move(boundary), std::move(onUploaded));   // runs on by itself
}

QCoro::Task<> ThumbnailService::run(QString itemId, QPointer<QWidget> boundary, std::function<void(QString)> onUploaded)
{
    // Both are kept in the coroutine's frame, where they can still be used after a co_await when
    // `this` may no longer exist.
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = m_container;
    try {
        const double ratio = boundary ? thumbnailRatio(boundary->size()) : 1.0;
        const std::optional<QByteArray> png = co_await capturePng(boundary, ratio);
        if (alive.expired())
            co_return;
        if (!png) {
            m_started.remove(itemId);   // nothing on screen: the next save may try again
            co_return;
        }
        const QString path = co_await serverClient(container).fileUpload.uploadPlanningThumbnail(*png, itemId);
        if (alive.expired())
            co_return;
        if (onUploaded)
            onUploaded(path);
    } catch (...) {
        // The log line needs no member, so it is written even when the service is gone; only the
        // entry in m_started needs the check. An exception thrown by onUploaded ends here as well.
        qWarning().noquote() << QStringLiteral("ThumbnailService.capture failed for ") + itemId + QStringLiteral(": ")
                                    + protocol::noticeText(std::current_exception());
        if (!alive.expired())
            m_started.remove(itemId);
    }
}

QCoro::Task<std::optional<QByteArray>> ThumbnailService::capturePng(QPointer<QWidget> boundary, double pixelRatio)
{
    // What is laid out and painted in this frame is in the picture.
    auto frame = std::make_unique<QTimer>();
    frame->setSingleShot(true);
    frame->start(0);
    co_await frame.get();   // the timer itself: awaiting its private signal binds a null tag
    // Tested after the wait, since the widget may have been destroyed or resized during it.
    // Written as !(ratio > 0), the last test also refuses a ratio that is not a number.
    if (!boundary || boundary->width() <= 0 || boundary->height() <= 0 || !(pixelRatio > 0))
        co_return std::nullopt;
    const QSize pixels(qCeil(boundary->width() * pixelRatio), qCeil(boundary->height() * pixelRatio));
    // Widened to 64 bits before multiplying: two large int sides could overflow and slip under the
    // budget.
    if (qint64(pixels.width()) * pixels.height() > kPixelBudget)
        throw ThumbnailTooLargeError(QStringLiteral("a picture of %1 x %2 pixels is above the budget of %3 pixels")
                                         .arg(pixels.width()).arg(pixels.height()).arg(kPixelBudget).toStdString());
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, render() works in the widget's own coordinates and fills the whole
    // image; without it the widget would be drawn at its plain size into a corner, or cut off when
    // the ratio is below 1.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    boundary->render(&image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("the picture could not be written as PNG");
    co_return bytes;
}

} // namespace brevadine::app
