// app/local/clock_provider.cpp
#include "app/local/clock_provider.h"

namespace brevadine::app {

const Provider<protocol::Clock *> clockProvider(QStringLiteral("clockProvider"),
                                                [](Ref &) { return &protocol::Clock::system(); });

} // namespace brevadine::app
