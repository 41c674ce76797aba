// app/profile/impersonation_banner.h: the amber strip under the top bar while an administrator
// views the system as another author: who it is, and "Exit" back to the signed-in author. It
// takes no space otherwise.
#pragma once

#include "app/providers/provider_container.h"

#include <QWidget>

class QPushButton;

namespace brevadine::app {

// One line of text in runs of normal and bold type, cut with an ellipsis when it does not fit.
class ElidedRunsLabel : public QWidget
{
    Q_OBJECT
public:
    struct Run
    {
        QString text;
        bool bold = false;
    };
    explicit ElidedRunsLabel(QWidget *parent = nullptr);
    void setRuns(QList<Run> runs);
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    QList<Run> m_runs;
};

class ImpersonationBanner : public QWidget
{
    Q_OBJECT
public:
    explicit ImpersonationBanner(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text->plainText(); }
    [[nodiscard]] QPushButton *exitButton() const { return m_exit; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    void refresh();

    ProviderContainer &m_container;
    ElidedRunsLabel *m_text;
    QPushButton *m_exit;
    Subscription m_watch;
};

} // namespace brevadine::app
