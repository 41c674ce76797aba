// app/collaboration/collaboration_steps.cpp
#include "app/collaboration/collaboration_steps.h"

#include "app/components/snack_bar.h"
#include "app/state/team_state.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {

// The arguments are taken by value so that they live in the coroutine's frame while the step is
// suspended; only the container must outlive the call.
QCoro::Task<bool> runCollaborationStep(ProviderContainer &container, QPointer<QWidget> view, std::function<QCoro::Task<>()> step,
                                       QString failurePrefix)
{
    try {
        co_await step();
        co_return true;
    } catch (...) {
        const QString text = failurePrefix + protocol::noticeText(std::current_exception());
        // A view deleted meanwhile leaves the pointer null: the notice is dropped, the reload
        // still happens.
        if (view)
            SnackBar::show(view, text, 0xFF8A4A4A);
        reloadCollaborationLists(container);
    }
    co_return false;
}

} // namespace brevadine::app
