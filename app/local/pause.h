// app/local/pause.h: co_await pause(clock, delay), shared with the server (protocol/pause.h).
#pragma once

#include "protocol/pause.h"

namespace brevadine::app {
using protocol::pause;
using protocol::Pause;
} // namespace brevadine::app
