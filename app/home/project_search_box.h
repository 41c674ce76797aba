// app/home/project_search_box.h: the search field of a home screen: a search icon, the hint, and
// while it holds text a clear (×) control at its end; Escape clears it too. Every change of the
// text, the clear included, reaches the callback.
#pragma once

#include <QLineEdit>

#include <functional>

class QAction;

namespace brevadine::app {

class ProjectSearchBox : public QLineEdit
{
    Q_OBJECT
public:
    ProjectSearchBox(const QString &hint, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    [[nodiscard]] QAction *clearAction() const { return m_clear; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_clear;
};

} // namespace brevadine::app
