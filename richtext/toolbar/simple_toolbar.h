// richtext/toolbar/simple_toolbar.h: the formatting bar above a rich-text field. It builds the
// buttons of its configuration in seven fixed groups with a divider between shown groups, and lays
// them out as wrapping rows or as one scrolling row with arrow hints. Handed another controller
// (another scene took focus), every button moves over to it.
#pragma once

#include "richtext/toolbar/base_button/base_button.h"

#include <QWidget>

class QScrollArea;

namespace brevadine::richtext {

class RichSimpleToolbar : public QWidget
{
    Q_OBJECT
public:
    RichSimpleToolbar(RichController *controller, RichSimpleToolbarConfig config, QWidget *parent = nullptr,
                      RichToolbarButtonContext context = {});
    ~RichSimpleToolbar() override;

    [[nodiscard]] RichController *controller() const { return m_controller; }
    // None before the controller it holds is deleted.
    void setController(RichController *controller);
    [[nodiscard]] const RichSimpleToolbarConfig &config() const { return m_config; }
    // The buttons and dividers in order, each named for what it is ("bold", "divider"...).
    [[nodiscard]] const QList<QWidget *> &items() const { return m_items; }
    [[nodiscard]] QStringList itemNames() const;
    [[nodiscard]] QWidget *item(const QString &name) const;
    // The single row's arrow hints.
    [[nodiscard]] bool showsBackwardArrow() const { return m_backward; }
    [[nodiscard]] bool showsForwardArrow() const { return m_forward; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildItems(QWidget *owner);
    void handleScroll();

    RichController *m_controller;
    RichSimpleToolbarConfig m_config;
    RichToolbarButtonContext m_context;
    QList<QWidget *> m_items;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_backwardArrow = nullptr;
    QWidget *m_forwardArrow = nullptr;
    bool m_backward = false;
    bool m_forward = false;
};

} // namespace brevadine::richtext
