// app/local/stream_connection.cpp
#include "app/local/stream_connection.h"

#include <algorithm>

namespace brevadine::app {

std::chrono::seconds reconnectDelay(int attempts)
{
    // 2 to the clamped attempt count, capped at 30: 1, 2, 4, 8, 16, then 30 (not 32) seconds.
    return std::chrono::seconds(std::clamp(1 << std::clamp(attempts, 0, 5), 1, 30));
}

QString streamErrorText(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

} // namespace brevadine::app
