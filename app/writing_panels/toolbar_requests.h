// app/writing_panels/toolbar_requests.h: requests from outside the writing toolbar (the
// workspace's shortcuts, the shared-book view's world-node mentions). The sender owns each holder
// and the toolbar only listens to it. Listeners hear only of changed values, so a request without
// a value of its own is a counter raised by one, and an open-tool request carries a nonce.
#pragma once

#include "app/writing_panels/writing_tool.h"

#include <QObject>

#include <optional>

namespace brevadine::app {

class RequestCounter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] int value() const { return m_value; }
    void raise() { Q_EMIT changed(++m_value); }

Q_SIGNALS:
    void changed(int value);

private:
    int m_value = 0;
};

struct OpenToolRecord
{
    int nonce = 0;
    WritingTool tool = WritingTool::goals;
    friend bool operator==(const OpenToolRecord &, const OpenToolRecord &) = default;
};

class OpenToolRequest : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] const std::optional<OpenToolRecord> &value() const { return m_value; }
    // A fresh nonce each time, so asking twice for the same tool is heard twice.
    void request(WritingTool tool) { set(OpenToolRecord{.nonce = ++m_lastNonce, .tool = tool}); }
    void set(std::optional<OpenToolRecord> value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::optional<OpenToolRecord> m_value;
    int m_lastNonce = 0;
};

// The world node to show in the world panel; the id already held raises no request.
class WorldNodeRequest : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] const std::optional<protocol::Uuid> &value() const { return m_value; }
    void set(std::optional<protocol::Uuid> value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::optional<protocol::Uuid> m_value;
};

} // namespace brevadine::app
