// app/components/serial_saves.cpp
#include "app/components/serial_saves.h"

#include <QCoroSignal>

namespace brevadine::app {

void SerialSaves::submit(Write write)
{
    m_waiting = std::move(write);
    if (!m_running)
        drain();   // runs on by itself
}

QCoro::Task<> SerialSaves::drain()
{
    const std::shared_ptr<SerialSaves> self = shared_from_this();   // the writes outlive the editor
    m_running = true;
    while (m_waiting) {
        const Write write = std::move(*m_waiting);
        m_waiting.reset();
        try {
            co_await write();
        } catch (...) {
            // A write tells its own failure; the next one still runs.
        }
    }
    m_running = false;
    emit idle();
}

QCoro::Task<> SerialSaves::settled(std::shared_ptr<SerialSaves> saves)
{
    if (saves && saves->m_running)
        co_await qCoro(saves.get(), &SerialSaves::idle);
}

} // namespace brevadine::app
