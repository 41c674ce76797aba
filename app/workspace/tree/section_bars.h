// app/workspace/tree/section_bars.h: the two faces of a section's title. The strip stands at the
// left of an open pane, its title turned to read upwards; the bar replaces a closed pane. A tap
// on either switches the section.
#pragma once

#include "app/workspace/tree/ws_node.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class QToolButton;

namespace brevadine::app {

class SectionTitle : public QWidget
{
    Q_OBJECT
public:
    SectionTitle(WSSection section, QWidget *parent = nullptr);
    void setLook(const QString &title, const QColor &color);
    [[nodiscard]] const QString &title() const { return m_title; }
    // The "+" button: a plus in the section's colour, shown only where the section has a menu.
    void setAddButtonShown(bool shown);
    [[nodiscard]] QToolButton *addButton() const { return m_add; }

signals:
    void tapped();
    // The "+" button was pressed; its bottom-left corner in global coordinates.
    void addTapped(const QPoint &bottomLeft);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    [[nodiscard]] virtual QRect addButtonRect() const = 0;
    void refreshAddButton();

    QToolButton *m_add = nullptr;
    WSSection m_section;
    QString m_title;
    QColor m_color;
};

// 26 logical pixels wide: icon, then the title in upper case turned to read from bottom to top.
class SectionStrip final : public SectionTitle
{
    Q_OBJECT
public:
    using SectionTitle::SectionTitle;
    QSize sizeHint() const override { return {26, 120}; }
    // The title's lines as drawn at the strip's height: one while it fits, else two split at a
    // space, cut with an ellipsis only where even those are longer than the strip.
    [[nodiscard]] QStringList shownLines() const;
protected:
    void paintEvent(QPaintEvent *event) override;
    QRect addButtonRect() const override;
private:
    [[nodiscard]] QRectF titleRoom() const;
};

// 34 logical pixels high: a chevron, the icon and the title in upper case.
class SectionBar final : public SectionTitle
{
    Q_OBJECT
public:
    using SectionTitle::SectionTitle;
    QSize sizeHint() const override { return {200, 34}; }
protected:
    void paintEvent(QPaintEvent *event) override;
    QRect addButtonRect() const override;
};

// A 22 × 22 ring that turns while the tree's lists load.
class BusyRing final : public QWidget
{
    Q_OBJECT
public:
    explicit BusyRing(QWidget *parent = nullptr);
protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
private:
    int m_timer = 0;
    int m_angle = 0;
};

} // namespace brevadine::app
