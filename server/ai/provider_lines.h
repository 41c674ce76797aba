// server/ai/provider_lines.h: the requests under way to each model provider. At most a set number
// go to one provider address at once; the others wait in line in arrival order, and one that
// waits too long is told the server is busy without ever being sent, so that a provider's time
// limit only ever counts the provider's own time.
#pragma once

#include "server/ai/model_failure.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace brevadine::server {

class ProviderLines
{
    struct State;

public:
    // QNetworkAccessManager sends at most this many requests at once to one host and queues the
    // rest where no time limit of ours can tell: each channel is a manager of its own.
    static constexpr int kRequestsPerChannel = 6;

    ProviderLines(int requestsPerProvider, std::chrono::milliseconds waitLimit);
    ~ProviderLines();   // those still in line are told the server is busy
    ProviderLines(const ProviderLines &) = delete;
    ProviderLines &operator=(const ProviderLines &) = delete;

    [[nodiscard]] int channels() const;

    // A place among the requests under way to one provider; its end lets the next in line go.
    class Turn
    {
    public:
        Turn(std::shared_ptr<State> state, QString provider, int channel);
        Turn(Turn &&other) noexcept;
        Turn &operator=(Turn &&) = delete;
        ~Turn();
        // Which of the managers sends it: one with room for it now.
        [[nodiscard]] int channel() const { return m_channel; }

    private:
        std::shared_ptr<State> m_state;
        QString m_provider;
        int m_channel;
    };

    // The turn of a request to `provider` (its scheme, host and port); ModelBusy when it waited
    // longer than the limit or the server stops meanwhile. Touches nothing of this object after
    // its wait unless the turn was given.
    QCoro::Task<Turn> waitForTurn(QString provider);

private:
    std::shared_ptr<State> m_state;
};

} // namespace brevadine::server
