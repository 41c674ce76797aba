// app/local/clock_provider.cpp
#include "app/local/clock_provider.h"

#include <memory>

namespace brevadine::app {
namespace {

// The container's own system clock, made on first read and kept while the container stands.
const Provider<std::shared_ptr<protocol::Clock>> systemClockProvider(QStringLiteral("systemClockProvider"),
    [](Ref &) -> std::shared_ptr<protocol::Clock> { return std::make_shared<protocol::SystemClock>(); });

} // namespace

const Provider<protocol::Clock *> clockProvider(QStringLiteral("clockProvider"),
                                                [](Ref &ref) { return ref.read(systemClockProvider).get(); });

} // namespace brevadine::app
