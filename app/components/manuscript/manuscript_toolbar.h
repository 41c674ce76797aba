// app/components/manuscript/manuscript_toolbar.h: the formatting bar above the manuscript. It acts on
// the focused scene's controller: character styles, lists, the footnote command and the
// distraction-free switch. In a read-only editor it is shown but changes nothing.
#pragma once

#include "richtext/controller/rich_controller.h"

#include <QWidget>

class QToolButton;

namespace brevadine::app {

class ManuscriptToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit ManuscriptToolbar(QWidget *parent = nullptr);

    // The controller the buttons act on; none: they act on nothing.
    void bind(richtext::RichController *controller, bool readOnly);
    // The buttons' on and off states from the selection's style.
    void refresh();
    void setDistractionFree(bool on);

Q_SIGNALS:
    void footnoteRequested();
    void distractionFreeToggled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &label, const QString &tooltip);
    void toggle(const richtext::Attribute &on);

    richtext::RichController *m_controller = nullptr;
    bool m_readOnly = false;
    std::vector<std::pair<QToolButton *, richtext::Attribute>> m_toggles;
    QToolButton *m_footnote = nullptr;
    QToolButton *m_distractionFree = nullptr;
};

} // namespace brevadine::app
