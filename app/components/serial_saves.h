// app/components/serial_saves.h: the writes of one item, one at a time. A write handed in while
// another runs waits for it, and a newer one replaces it while it waits: it holds the newer words,
// and the writes of one item never overlap, so the last one handed in is the one stored. The
// writes hold this object, not the editor that handed them in: closing the editor ends none.
#pragma once

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace brevadine::app {

class SerialSaves : public QObject, public std::enable_shared_from_this<SerialSaves>
{
    Q_OBJECT
public:
    // Catches what it throws: nobody awaits it.
    using Write = std::function<QCoro::Task<>()>;

    void submit(Write write);
    // A write runs or waits.
    [[nodiscard]] bool isBusy() const { return m_running; }
    // Done once nothing runs or waits; holds the saves, so the editor may go meanwhile.
    static QCoro::Task<> settled(std::shared_ptr<SerialSaves> saves);

Q_SIGNALS:
    void idle();

private:
    QCoro::Task<> drain();

    std::optional<Write> m_waiting;
    bool m_running = false;
};

} // namespace brevadine::app
