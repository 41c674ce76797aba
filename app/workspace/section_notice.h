// app/workspace/section_notice.h: the short notice that floats over the Workspace section, centred
// near its top or bottom edge: a line of text, the notice's actions and a dismiss button, on the
// rounded dark strip the window's other short notices use. It follows the section's size, and a
// notice at the bottom stands above the window's short message while that shows, never under it.
#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace brevadine::app {

class SectionNotice : public QWidget
{
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };

    SectionNotice(Edge edge, QWidget *parent);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QToolButton *dismissButton() const { return m_dismiss; }
    // Pixels further from its edge than its own place: a notice stacked on others at that edge.
    void setLift(int pixels);

protected:
    // A text action, placed before the dismiss button.
    QPushButton *addAction(const QString &label);
    [[nodiscard]] QLabel *textLabel() const { return m_text; }
    // Places the notice for the section's size and brings it to the front.
    void showOverSection();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    void followSnack(QWidget *snack);

    Edge m_edge;
    int m_lift = 0;
    QPointer<QWidget> m_window;   // watched for the short message it makes when first needed
    QPointer<QWidget> m_snack;
    QLabel *m_text;
    QToolButton *m_dismiss;
    QHBoxLayout *m_row;
};

} // namespace brevadine::app
