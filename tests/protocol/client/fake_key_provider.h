// tests/protocol/client/fake_key_provider.h: a key provider whose refresh outcome a test sets.
#pragma once

#include "protocol/client/key_provider.h"

#include <vector>

namespace brevadine::protocol::testing {

class FakeKeyProvider final : public KeyProvider
{
public:
    std::optional<QString> header = QStringLiteral("Bearer first-token");
    QString headerAfterRefresh = QStringLiteral("Bearer second-token");
    RefreshOutcome outcome = RefreshOutcome::Success;
    std::vector<bool> refreshes;   // the force flag of each refresh asked for

    QCoro::Task<std::optional<QString>> authHeaderValue() override { co_return header; }
    bool canRefresh() const override { return true; }
    QCoro::Task<RefreshOutcome> refresh(bool force) override
    {
        refreshes.push_back(force);
        if (outcome == RefreshOutcome::Success)
            header = headerAfterRefresh;
        co_return outcome;
    }
};

} // namespace brevadine::protocol::testing
