// protocol/client/notice_text.cpp
#include "protocol/client/notice_text.h"

#include "protocol/client/call_errors.h"

namespace brevadine::protocol {

QString noticeText(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ServerCallException &failure) {
        if (failure.statusCode() == ServerCallException::kSocketFailure)
            return kUnreachableText;
    } catch (const CallTimeoutError &) {
        return kUnreachableText;
    } catch (...) {
    }
    return errorText(error);
}

} // namespace brevadine::protocol
