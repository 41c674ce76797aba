// app/local/clock_provider.h: the clock of the state layer; tests put a hand-driven one in place.
#pragma once

#include "app/providers/providers.h"
#include "protocol/clock.h"

namespace brevadine::app {

extern const Provider<protocol::Clock *> clockProvider;

} // namespace brevadine::app
