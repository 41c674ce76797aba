// app/illustrations/candidate_decision.h: approving or rejecting one generated candidate, as the
// single-picture and the per-page generation dialogs both do; a failure comes back as its notice
// text, so a dialog that has closed meanwhile loses nothing it would have shown.
#pragma once

#include "app/providers/providers.h"
#include "protocol/definitions/illustration.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace brevadine::app {

enum class CandidateVerdict { approve, reject };

struct CandidateDecision
{
    std::optional<protocol::IllustrationAsset> approved;   // the stored asset, once approved
    bool rejected = false;
    std::optional<QString> failure;
};

QCoro::Task<CandidateDecision> decideCandidate(ProviderContainer &container, CandidateVerdict verdict, protocol::Uuid assetId,
                                               protocol::Uuid projectId);

} // namespace brevadine::app
