// app/illustrations/candidate_decision.cpp
#include "app/illustrations/candidate_decision.h"

#include "app/state/illustration_actions.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {

// Awaits the action matching the verdict and returns its outcome. Both success fields are written
// only after the await has finished, so a throw leaves them untouched and fills failure instead.
// The ids are held by value across the suspension; container must outlive it.
QCoro::Task<CandidateDecision> decideCandidate(ProviderContainer &container, CandidateVerdict verdict, protocol::Uuid assetId,
                                               protocol::Uuid projectId)
{
    CandidateDecision decision;
    try {
        if (verdict == CandidateVerdict::approve) {
            decision.approved = co_await IllustrationGenerationActions::approveAsset(container, assetId, projectId);
        } else {
            co_await IllustrationGenerationActions::rejectAsset(container, assetId, projectId);
            decision.rejected = true;
        }
    } catch (...) {
        decision.failure = protocol::noticeText(std::current_exception());
    }
    co_return decision;
}

} // namespace brevadine::app
