// app/home/filter_chip.h: a rounded pill with a label and a count; selected, it is tinted with its
// colour and shows a dot before the label. Pressed by mouse, Space or Return.
#pragma once

#include <QAbstractButton>

namespace brevadine::app {

class FilterChip : public QAbstractButton
{
    Q_OBJECT
public:
    FilterChip(const QString &label, QColor color, QWidget *parent = nullptr);
    void setCount(qint64 count);
    void setSelected(bool selected);
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    qint64 m_count = 0;
    bool m_selected = false;
};

} // namespace brevadine::app
