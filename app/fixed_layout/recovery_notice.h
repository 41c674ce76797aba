// app/fixed_layout/recovery_notice.h: the strip a studio shows over its canvas while it offers a
// layout's recovery copy back, in the words the manuscript's scenes use for theirs.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace brevadine::app {

class RecoveryNotice : public QWidget
{
    Q_OBJECT
public:
    RecoveryNotice(std::function<void()> restore, std::function<void()> discard, QWidget *parent = nullptr);
    void offer(const QString &title);
    void withdraw();

private:
    QLabel *m_text;
};

} // namespace brevadine::app
