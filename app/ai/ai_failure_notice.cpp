// app/ai/ai_failure_notice.cpp
#include "app/ai/ai_failure_notice.h"

#include "app/ai/local_llm_service.h"
#include "app/writing_aids/ai_prompts.h"
#include "app/writing_aids/text_rules.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {

namespace {
// Sorts a failed AI request by its exception type, rethrowing it to find the matching handler, and
// cuts whichever text results to one length.
constexpr qsizetype kShownChars = 2000;
}

QString aiFailureNotice(const std::exception_ptr &failure)
{
    QString text;
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const AiReplyFormatError &) {
        text = QStringLiteral("The AI's answer could not be read. Try again.");
    } catch (const LocalLlmError &local) {
        text = QString::fromUtf8(local.what());
    } catch (...) {
        text = protocol::noticeText(failure);
    }
    return cutWithEllipsis(text, kShownChars);
}

} // namespace brevadine::app
