// app/shell/activity_detector.h: tells presence of every key press (repeats included) and every
// pointer press or drag anywhere in the application, the sign-in form included; plain hovering
// is no activity. It consumes nothing: every event goes on to its view.
#pragma once

#include "app/providers/provider_container.h"

#include <QObject>

namespace brevadine::app {

class ActivityDetector : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application until `parent` goes.
    ActivityDetector(ProviderContainer &container, QObject *parent);
    ~ActivityDetector() override;
    [[nodiscard]] static bool isActivity(const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProviderContainer &m_container;
};

} // namespace brevadine::app
