// richtext/toolbar/simple_toolbar.cpp
#include "richtext/toolbar/simple_toolbar.h"

#include "common/icons/icon.h"
#include "richtext/toolbar/buttons/color/color_button.h"
#include "richtext/toolbar/buttons/dropdown_buttons.h"
#include "richtext/toolbar/buttons/link_style/link_dialogs.h"
#include "richtext/toolbar/buttons/search/search_dialog.h"
#include "richtext/toolbar/buttons/toggle_style_button.h"
#include "richtext/toolbar/flow_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace brevadine::richtext {

namespace {

// Builds the bar's widgets from its configuration into one ordered list, which the layouts, the
// lookup by name, the change of controller and the scrolling all read. The constructor chooses
// between wrapping rows and a single scrolling row set between two arrow slots. In the scrolling
// form, scroll, range and size changes all lead to handleScroll, which trims the view to whole
// buttons and switches the arrows.
constexpr int kRowHeight = 42;

// An arrow hint beside the scrolling row: 8 wide, its arrow moved 5 to the left.
class ArrowHint : public QWidget
{
public:
    ArrowHint(const QString &icon, QWidget *parent) : QWidget(parent), m_icon(icon) { setFixedWidth(8); }
    void setShown(bool shown)
    {
        m_shown = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_shown)
            return;
        QPainter painter(this);
        // The icon is 18 wide and the slot 8, so from -5 the slot shows only the icon's columns 5
        // to 12. In a row 42 high it starts at y 12.
        common::Icon(m_icon, palette().color(QPalette::ButtonText)).paint(painter, QRect(-5, (height() - 18) / 2, 18, 18));
    }

private:
    QString m_icon;
    bool m_shown = false;
};

// The scrolling row, whose view can stop short of its right edge.
class ItemScroll : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    using QScrollArea::setViewportMargins;
    using QScrollArea::viewportMargins;
};

} // namespace

RichSimpleToolbar::RichSimpleToolbar(RichController *controller, RichSimpleToolbarConfig config, QWidget *parent,
                                     RichToolbarButtonContext context)
    : QWidget(parent), m_controller(controller), m_config(std::move(config)), m_context(std::move(context))
{
    // Must come before buildItems, which hands m_context to the buttons as it creates them.
    m_context.baseOptions = m_config.buttonOptions.baseOptions;
    if (m_config.wrapButtons) {
        auto *flow = new FlowLayout(this, 4);
        buildItems(this);
        for (QWidget *item : m_items)
            flow->addWidget(item);
        // A wrapping bar leaves m_scroll and both arrows null, so code that uses them must be kept
        // to the single-row form.
        return;
    }
    setFixedHeight(kRowHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_backwardArrow = new ArrowHint("chevron_left", this);
    m_forwardArrow = new ArrowHint("chevron_right", this);
    m_scroll = new ItemScroll(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);   // a click on a button leaves the focus in the text
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip fills a wide view, but its layout's minimum size keeps it from being squeezed into
    // a narrow one; the excess is what scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget(m_scroll);
    auto *buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buildItems(strip);
    for (QWidget *item : m_items)
        buttons->addWidget(item, 0, Qt::AlignVCenter);
    buttons->addStretch();   // a short row sits at the start
    m_scroll->setWidget(strip);
    strip->setAutoFillBackground(false);   // setWidget turns it on; the row's colour shows through
    row->addWidget(m_backwardArrow);
    row->addWidget(m_scroll, 1);
    row->addWidget(m_forwardArrow);
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &RichSimpleToolbar::handleScroll);
    connect(bar, &QScrollBar::rangeChanged, this, &RichSimpleToolbar::handleScroll);
    QTimer::singleShot(0, this, &RichSimpleToolbar::handleScroll);   // after the first layout
    handleScroll();
}

RichSimpleToolbar::~RichSimpleToolbar()
{
    // The buttons are destroyed only later, by the QWidget base destructor, when m_items and
    // m_config are already gone. They are handed a null controller here, while the list can still
    // be walked.
    setController(nullptr);
}

// Creates the widgets as children of owner, collects them in seven groups and flattens those into
// m_items; the caller then adds them to its layout. Bold, italic, underline, strike-through and
// the numbered and bullet lists have no switch, so groups 0 and 3 are never empty. The object
// names are the keys that item and itemNames use.
void RichSimpleToolbar::buildItems(QWidget *owner)
{
    const RichSimpleToolbarConfig &c = m_config;
    const RichToolbarBaseButtonOptions none;
    RichController *controller = m_controller;
    const auto toggle = [&](const char *name, Attribute attribute) {
        auto *button = new RichToolbarToggleStyleButton(controller, std::move(attribute), none, m_context, owner);
        button->setObjectName(QString::fromLatin1(name));
        return static_cast<QWidget *>(button);
    };
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    // The outer list must keep its seven slots while inlineGroup is in use, because that reference
    // points into it.
    QList<QList<QWidget *>> groups(7);
    QList<QWidget *> &inlineGroup = groups[0];
    // The bare bool chooses the variant of a shared button class: true is undo here, background
    // for the colour button and increase for the indent button.
    if (c.showUndoButton)
        inlineGroup << named(new RichToolbarHistoryButton(controller, true, none, m_context, owner), "undo");
    if (c.showRedoButton)
        inlineGroup << named(new RichToolbarHistoryButton(controller, false, none, m_context, owner), "redo");
    if (c.showFontFamilyButton)
        inlineGroup << named(new RichToolbarFontFamilyButton(controller, c.buttonOptions.fontFamilyOptions, m_context, owner), "fontFamily");
    if (c.showFontSizeButton)
        inlineGroup << named(new RichToolbarFontSizeButton(controller, c.buttonOptions.fontSizeOptions, m_context, owner), "fontSize");
    inlineGroup << toggle("bold", Attribute::bold()) << toggle("italic", Attribute::italic())
                << toggle("underline", Attribute::underline()) << toggle("strikeThrough", Attribute::strikeThrough());
    if (c.showInlineCodeButton)
        inlineGroup << toggle("inlineCode", Attribute::inlineCode());
    if (c.showSubscriptButton)
        inlineGroup << toggle("subscript", Attribute::subscript());
    if (c.showSuperscriptButton)
        inlineGroup << toggle("superscript", Attribute::superscript());
    if (c.showTextColorButton)
        inlineGroup << named(new RichToolbarColorButton(controller, false, none, m_context, owner), "textColor");
    if (c.showBackgroundColorButton)
        inlineGroup << named(new RichToolbarColorButton(controller, true, none, m_context, owner), "backgroundColor");
    if (c.showClearFormatButton)
        inlineGroup << named(new RichToolbarClearFormatButton(controller, none, m_context, owner), "clearFormat");
    if (c.showAlignmentButtons)
        groups[1] << named(new RichToolbarSelectAlignmentButtons(controller, none, m_context, owner), "alignment");
    if (c.showHeaderStyleButton)
        groups[2] << named(new RichToolbarSelectHeaderStyleDropdownButton(controller, c.buttonOptions.headerStyleOptions, m_context, owner),
                           "headerStyle");
    groups[3] << toggle("numberedList", Attribute::orderedList()) << toggle("bulletList", Attribute::bulletList());
    if (c.showCheckListButton)
        groups[3] << named(new RichToolbarToggleCheckListButton(controller, none, m_context, owner), "checkList");
    if (c.showCodeBlockButton)
        groups[3] << toggle("codeBlock", Attribute::codeBlock());
    if (c.showQuoteButton)
        groups[4] << toggle("quote", Attribute::blockQuote());
    if (c.showIndentButtons)
        groups[4] << named(new RichToolbarIndentButton(controller, true, none, m_context, owner), "increaseIndent")
                  << named(new RichToolbarIndentButton(controller, false, none, m_context, owner), "decreaseIndent");
    if (c.showLinkButton)
        groups[5] << named(new RichToolbarLinkStyleButton(controller, none, m_context, owner), "link");
    if (c.showSearchButton)
        groups[5] << named(new RichToolbarSearchButton(controller, none, m_context, owner), "search");
    // Custom buttons all get the same name, so a lookup by name reaches only the first of them.
    for (const RichToolbarCustomButtonOptions &custom : c.customButtons)
        groups[6] << named(new RichToolbarCustomButton(custom, c.buttonOptions.baseOptions, owner), "custom");

    // Dividers stand only between shown groups.
    for (const QList<QWidget *> &group : groups) {
        if (group.isEmpty())
            continue;
        // The test is on what has been emitted so far, so a divider precedes each shown group
        // except the first: with groups 0, 3 and 6 shown, there are two dividers.
        if (!m_items.isEmpty())
            m_items << named(new RichToolbarDivider(owner), "divider");
        m_items << group;
    }
}

QStringList RichSimpleToolbar::itemNames() const
{
    QStringList names;
    for (const QWidget *item : m_items)
        names << item->objectName();
    return names;
}

// Gives the first match, which matters for the repeated names "divider" and "custom". A button the
// configuration leaves out gives null, so callers have to test the result.
QWidget *RichSimpleToolbar::item(const QString &name) const
{
    for (QWidget *each : m_items)
        if (each->objectName() == name)
            return each;
    return nullptr;
}

void RichSimpleToolbar::setController(RichController *controller)
{
    m_controller = controller;
    for (QWidget *item : m_items) {
        // An item that matches neither cast is passed over. A new kind of item that holds a
        // controller needs its own branch here, or it would keep the old one.
        if (auto *button = qobject_cast<RichToolbarBaseButton *>(item))
            button->setController(controller);
        else if (auto *alignment = qobject_cast<RichToolbarSelectAlignmentButtons *>(item))
            alignment->setController(controller);
    }
}

QSize RichSimpleToolbar::sizeHint() const
{
    if (!m_config.wrapButtons)
        return {QWidget::sizeHint().width(), kRowHeight};
    return QWidget::sizeHint();
}

void RichSimpleToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // handleScroll uses m_scroll without testing it, so the wrapping form must not schedule it.
    if (m_scroll)
        QTimer::singleShot(0, this, &RichSimpleToolbar::handleScroll);   // once the row has its new width
}

void RichSimpleToolbar::paintEvent(QPaintEvent *)
{
    // The wrapping form fills nothing, so whatever lies behind it shows between the buttons.
    if (m_config.wrapButtons)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_config.backgroundColor.value_or(palette().color(QPalette::Window)));
}

void RichSimpleToolbar::handleScroll()
{
    // The view ends after the last button it shows whole: cut at the edge, the header box read
    // "Norm" with no ellipsis and no arrow, a word the author could take for the style.
    auto *scroll = static_cast<ItemScroll *>(m_scroll);
    // Item positions are relative to the strip, and the scroll value is the strip's x at the
    // view's left edge, so the two can be compared directly.
    const int left = m_scroll->horizontalScrollBar()->value();
    // Measured on the scroll area, not on its viewport, whose width the margin below changes. That
    // change can alter the scroll range and call this method again; at the same scroll position
    // the second pass finds the same margin and stops.
    const int edge = left + m_scroll->width();
    int wholeEnd = left;
    bool cut = false;
    for (const QWidget *item : m_items) {
        const QRect placed = item->geometry();
        // QRect::right is the last column inside, hence the +1. With a view 200 wide at scroll 0
        // and three buttons 90 wide, the second ends at 180 and the third is cut at 200, so the
        // margin becomes 20.
        if (placed.left() >= left && placed.right() < edge)
            wholeEnd = std::max(wholeEnd, placed.right() + 1);
        cut = cut || (placed.left() < edge && placed.right() >= edge);
    }
    const int margin = cut ? edge - wholeEnd : 0;
    if (scroll->viewportMargins().right() != margin)
        scroll->setViewportMargins(0, 0, margin, 0);
    const QScrollBar *bar = m_scroll->horizontalScrollBar();
    // Read after the margin is set, because the view's width decides the bar's maximum. When
    // everything fits, minimum and maximum are equal and neither arrow shows.
    m_backward = bar->value() != bar->minimum();
    m_forward = bar->value() != bar->maximum();
    // The slots keep their width; only the arrows come and go.
    static_cast<ArrowHint *>(m_backwardArrow)->setShown(m_backward);
    static_cast<ArrowHint *>(m_forwardArrow)->setShown(m_forward);
}

} // namespace brevadine::richtext
