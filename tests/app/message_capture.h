// tests/app/message_capture.h: collects what the code writes to Qt's debug output meanwhile.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace brevadine::app::test_support {

// Replaces Qt's process-wide message handler while it lives and collects each message's text; a
// plain function pointer carries no object, so the handler finds its instance through s_current,
// which is set before installing and cleared after restoring.
class MessageCapture
{
public:
    MessageCapture() { s_current = this; m_previous = qInstallMessageHandler(&MessageCapture::handle); }
    ~MessageCapture() { qInstallMessageHandler(m_previous); s_current = nullptr; }
    [[nodiscard]] const QStringList &lines() const { return m_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text) { s_current->m_lines.append(text); }
    static inline MessageCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

} // namespace brevadine::app::test_support
