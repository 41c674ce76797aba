// app/writing_panels/wrapping_row.h: a layout that sets its widgets in a row, left to right at
// their preferred sizes, and starts a new line where the next one would not fit.
#pragma once

#include <QLayout>
#include <QList>

namespace brevadine::app {

class WrappingRow : public QLayout
{
public:
    WrappingRow(int spacing, QWidget *parent = nullptr);
    ~WrappingRow() override;

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    [[nodiscard]] QSize sizeHint() const override { return minimumSize(); }
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool place) const;   // the height used

    QList<QLayoutItem *> m_items;
    int m_gap;
};

} // namespace brevadine::app
