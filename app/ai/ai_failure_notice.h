// app/ai/ai_failure_notice.h: a failed AI request as the author reads it, the same on every tool
// screen: the local model server's own message, a plain sentence for an answer that could not be
// read, and otherwise the text a notice gives a failed server call (the server's reason, or a
// plain sentence for its status or for a server out of reach). Bounded: a reason may quote a
// whole reply.
#pragma once

#include <QString>

#include <exception>

namespace brevadine::app {

[[nodiscard]] QString aiFailureNotice(const std::exception_ptr &failure);

} // namespace brevadine::app
