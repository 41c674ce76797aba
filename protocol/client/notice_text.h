// protocol/client/notice_text.h: the text a notice shows the author for a failed call.
#pragma once

#include <QString>

#include <exception>

namespace brevadine::protocol {

// A call that never reached the server: a socket failure (refused, host not found, the
// socket's own time-out) or one of the call's time limits.
inline const QString kUnreachableText = QStringLiteral("Can't reach the server. Check your connection and try again.");

// kUnreachableText for a call that never reached the server; a refusal as the server's own
// reason when it gave one in words, else a plain sentence for its status; every other error
// keeps its errorText.
QString noticeText(const std::exception_ptr &error);

} // namespace brevadine::protocol
