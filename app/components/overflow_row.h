// app/components/overflow_row.h: one row of tool buttons that never wraps. What does not fit goes,
// from the end, into the menu of a "More tools" button at the row's end; pinned widgets (Save,
// Export) stay in the row after it. A leading widget (a title) stands whole before the tools, or
// above them where it and the pinned tools do not fit on one line.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QMenu;
class QToolButton;

namespace brevadine::app {

class OverflowRow : public QWidget
{
    Q_OBJECT
public:
    explicit OverflowRow(const QColor &iconColor, int spacing, QWidget *parent = nullptr);

    // A widget that is no button (a divider) becomes a separator in the menu.
    void addWidget(QWidget *widget, bool pinned = false);
    void setLeading(QWidget *widget);
    [[nodiscard]] QToolButton *moreButton() const { return m_more; }
    // The widgets now in the menu rather than the row, in the row's order.
    [[nodiscard]] QList<QWidget *> overflowed() const;

    // The hint is the least the row needs, as a wrapping row's: the tools give way to what the
    // row stands beside.
    [[nodiscard]] QSize sizeHint() const override { return minimumSizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;   // a tool's new size hint asks the row to lay out again
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        QPointer<QWidget> widget;
        bool pinned = false;
        bool overflowed = false;   // hidden by the row, not by its owner
    };
    [[nodiscard]] bool wanted(const Item &item) const;
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] int pinnedWidth() const;   // the pinned tools and the menu's button, with their gaps
    [[nodiscard]] bool leadingAbove(int width) const;
    void arrange();
    void fillMenu();

    std::vector<Item> m_items;
    QPointer<QWidget> m_leading;
    int m_spacing;
    QToolButton *m_more;
    QMenu *m_menu;
    bool m_arranging = false;
};

} // namespace brevadine::app
