// A gate that a fake's coroutine waits at until the test opens it: each opening lets through
// whoever waits then. It awaits a future rather than a signal: QCoro binds a private signal's
// tag (QTimer::timeout, QObject::objectNameChanged) to a null reference, which UBSan reports.
#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <utility>

namespace brevadine::testing {

class TestGate
{
public:
    TestGate() { m_promise->start(); }

    // Each waiter holds the future of the opening it waits for.
    [[nodiscard]] QFuture<void> opening() const { return m_promise->future(); }

    void open()
    {
        std::unique_ptr<QPromise<void>> opened = std::exchange(m_promise, std::make_unique<QPromise<void>>());
        m_promise->start();
        opened->finish();
    }

private:
    std::unique_ptr<QPromise<void>> m_promise = std::make_unique<QPromise<void>>();
};

} // namespace brevadine::testing
