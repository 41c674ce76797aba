// app/components/thumbnail_service.h: the small pictures of planning items that the project tree
// shows. An editor hands in the widget around its visible content after a save; the service
// renders it to a PNG about 400 pixels on its longer side, uploads it and hands back the path
// the server stored it under. One capture per item in 45 seconds unless forced; a failure is
// logged and never reaches the editor.
#pragma once

#include "app/providers/providers.h"
#include "common/lifetime_guard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace brevadine::app {

// A picture larger than the budget: refused before any memory is taken for it.
class ThumbnailTooLargeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ThumbnailService
{
public:
    static constexpr std::chrono::seconds kMinimumGap{45};
    static constexpr double kLongerSide = 400;
    // 4096 x 4096 pixels, 64 MB in memory: a ratio asked of a huge widget must not take gigabytes.
    static constexpr qint64 kPixelBudget = qint64(4096) * 4096;

    explicit ThumbnailService(ProviderContainer &container);

    // Renders and uploads without being awaited; `onUploaded` gets the stored path, never runs
    // after a failure or when nothing could be rendered.
    void capture(QString itemId, QPointer<QWidget> boundary, std::function<void(QString)> onUploaded, bool force = false);

    // After the current frame: the widget at the pixel ratio as PNG bytes; none when it is gone or
    // has no size. Throws ThumbnailTooLargeError above the pixel budget.
    static QCoro::Task<std::optional<QByteArray>> capturePng(QPointer<QWidget> boundary, double pixelRatio);

    // The ratio that gives the longer side about 400 pixels, within 0.1 .. 3.
    [[nodiscard]] static double thumbnailRatio(const QSize &size);

private:
    using Clock = std::chrono::steady_clock;
    QCoro::Task<> run(QString itemId, QPointer<QWidget> boundary, std::function<void(QString)> onUploaded);

    ProviderContainer &m_container;
    QHash<QString, Clock::time_point> m_started;
    common::LifetimeGuard m_alive;
};

extern const Provider<std::shared_ptr<ThumbnailService>> thumbnailServiceProvider;

} // namespace brevadine::app
