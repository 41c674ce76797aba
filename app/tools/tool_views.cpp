// app/tools/tool_views.cpp
#include "app/tools/tool_views.h"

#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_theme.h"
#include "app/theme/text_contrast.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Supplies the tool screens with shared style sheets, small widgets and a two-pane frame.
// splitToolScreen() lays the frame out once, and showToolPanes() then switches it between wide and
// narrow. In between, an event filter keeps the controls' width in step with their text size and
// contents. The two sides share one property on the controls pane: it holds the unscaled width
// while the frame is wide and is cleared while it is narrow, which tells the filter to leave the
// width alone.
constexpr QRgb kToolScreenGround = 0xFFEDEEF8;   // the tool screens' background, behind their panes

} // namespace

QColor toolPrimaryColor(ProviderContainer &container)
{
    const QColor primary = BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider)).primary;
    // Written on the screens' pale ground and filled behind white words: the default indigo and
    // the lighter accents read below 4.5:1 either way, so the accent is taken just as dark as needed.
    return readableOn(primary, QColor(kToolScreenGround));
}

QLabel *styledLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

QLabel *sectionLabel(const QString &text, const BrevadineColors &colors, QWidget *parent)
{
    return styledLabel(text.toUpper(), QStringLiteral("font-size: 10px; font-weight: 800; letter-spacing: 0.8px; color: %1;")
                                           .arg(cssColor(QColor::fromRgba(colors.softInk))),
                       parent);
}

QString filledButtonStyle(const QColor &primary)
{
    return QStringLiteral("QPushButton { border: none; border-radius: 10px; padding: 10px 16px; font-weight: 700; color: white; background: %1; outline: none; }"
                          "QPushButton:disabled { background: %2; color: rgba(255, 255, 255, 200); }"
                          "QPushButton:focus { border: 2px solid %3; }")
        .arg(cssColor(primary), cssColor(withOpacity(primary, 0.4)), cssColor(primary.darker(150)));
}

QString outlinedButtonStyle(const QColor &primary)
{
    // The 9-pixel padding and 1-pixel border add up to the filled button's 10-pixel padding
    // without a border, so the two kinds stand equally high side by side at rest.
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 9px 16px; font-weight: 600; color: %2; background: transparent; outline: none; }"
                          "QPushButton:disabled { border-color: %3; color: %3; }"
                          "QPushButton:focus { border-width: 2px; }")
        .arg(cssColor(withOpacity(primary, 0.6)), cssColor(primary), cssColor(QColor(0, 0, 0, 60)));
}

QString chipStyle(const QColor &primary, bool on)
{
    // Border width, radius and padding are the same on and off, so switching a chip changes its
    // size only through the heavier text.
    return on ? QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 5px 12px; background: %1; color: white; font-weight: 600; outline: none; }"
                               "QPushButton:focus { border: 2px solid %2; }")
                    .arg(cssColor(primary), cssColor(primary.darker(150)))
              : QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 5px 12px; background: white; color: %2; outline: none; }"
                               "QPushButton:focus { border: 2px solid %2; }")
                    .arg(cssColor(QColor(0, 0, 0, 40)), cssColor(primary));
}

QString toolFieldStyle(const QString &type, int radius, const QString &padding, const QColor &ink, const QColor &primary)
{
    // The class name fills %1 in both selectors: "QLineEdit" gives one rule for QLineEdit and one
    // for QLineEdit:focus. The focus rule keeps the border at 1 pixel, so the text does not shift
    // when the field is entered.
    return QStringLiteral("%1 { background: white; border: 1px solid %2; border-radius: %3px; padding: %4; color: %5; }"
                          "%1:focus { border: 1px solid %6; }")
        .arg(type, cssColor(QColor(0, 0, 0, 30)), QString::number(radius), padding, cssColor(ink), cssColor(primary));
}

QToolButton *iconButton(const char *icon, const QColor &color, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(common::Icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    // A QToolButton takes focus only by Tab unless told otherwise; this adds the click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QToolButton *backArrow(const QColor &color, std::function<void()> back, QWidget *parent)
{
    QToolButton *button = iconButton("arrow_back", color, QObject::tr("Back"), parent);
    button->setObjectName(QStringLiteral("toolBack"));
    // Replaces the 20-pixel icon set by iconButton(); picture and icon size change together so
    // that the arrow is drawn at 22.
    button->setIcon(common::Icon("arrow_back", color, 22));
    button->setIconSize(QSize(22, 22));
    // The connection holds the callback and goes with the button, so whatever the callback refers
    // to must live as long as the button does. With an empty callback a click does nothing.
    QObject::connect(button, &QToolButton::clicked, button, [back = std::move(back)] {
        if (back)
            back();
    });
    return button;
}


void paintToolScreen(QWidget *screen, const QString &name)
{
    screen->setObjectName(name);
    // A plain QWidget subclass does not draw a style sheet's background without this attribute.
    screen->setAttribute(Qt::WA_StyledBackground);
    // The ground is bound to the object name so that child widgets do not inherit it; the name
    // therefore has to be one a style sheet selector can hold.
    screen->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }").arg(name, QColor(kToolScreenGround).name()));
}

namespace {

// The widths of the panes are those of the interface's normal text: the controls grow with its scale.
const char *const kToolPaneWidthProperty = "brevadineToolPaneWidth";

// Turns a width meant for the application's font into one for the pane's own font, then widens it
// if a scrolling pane's contents need more.
int toolPaneWidthAtTextScale(const QWidget *pane, int width)
{
    const double normal = QApplication::font().pointSizeF();
    const double shown = pane->font().pointSizeF();
    // With a width of 320, an application font of 10 points and a pane font of 12.5, this gives
    // 400. A font set in pixels reports a point size of -1, and then the width stays unscaled.
    const int scaled = normal > 0 && shown > 0 ? qRound(width * shown / normal) : width;
    // Never below what the controls need beside the scroll bar they may show: a row that cannot
    // wrap (a check box's words, a chip) would run past the pane's edge, out of sight.
    const auto *scroll = qobject_cast<const QScrollArea *>(pane);
    if (!scroll || !scroll->widget())
        return scaled;
    // The scroll bar's width is counted even while the bar is hidden, so its appearance takes no
    // room from the controls. Contents of 390 and a bar of 14 turn a scaled 400 into 404.
    return std::max(scaled, scroll->widget()->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
}

// Sets the controls' width anew when the interface's scale changes their text, or when controls
// shown later (a book's choice) need more room.
class ToolPaneTextScale final : public QObject
{
public:
    explicit ToolPaneTextScale(QWidget *pane) : QObject(pane), m_pane(pane) {}

protected:
    // Watches two widgets: the pane itself for a new font, and the scrolled contents for a layout
    // request, which Qt posts when their size needs may have changed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool rescaled = watched == m_pane && event->type() == QEvent::FontChange;
        const bool relaid = watched != m_pane && event->type() == QEvent::LayoutRequest;
        if (rescaled || relaid) {
            // The stored value is the unscaled width, so repeated font changes each start from it
            // and do not add up. On a narrow window the property is unset and the pane keeps its
            // free width.
            if (const QVariant width = m_pane->property(kToolPaneWidthProperty); width.isValid())
                m_pane->setFixedWidth(toolPaneWidthAtTextScale(m_pane, width.toInt()));
        }
        // The event is only observed; the watched widget still has to handle it.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_pane;   // the filter's parent: it lives as long as the filter
};

} // namespace

// The screen must not have a layout yet, as this installs one. Keep the returned divider, since
// showToolPanes() needs it.
QWidget *splitToolScreen(QWidget *screen, QWidget *controls, QWidget *output)
{
    auto *fit = new ToolPaneTextScale(controls);
    controls->installEventFilter(fit);
    // The contents are looked up once, here, so the scroll area must already hold its widget;
    // contents set later would not be watched.
    if (auto *scroll = qobject_cast<QScrollArea *>(controls); scroll && scroll->widget())
        scroll->widget()->installEventFilter(fit);
    auto *row = new QHBoxLayout(screen);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(controls);
    auto *divider = new QWidget(screen);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 24);"));
    row->addWidget(divider);
    // Only the output has a stretch factor, so it takes the width left over by the controls and
    // the divider.
    row->addWidget(output, 1);
    return divider;
}

void showToolPanes(QWidget *controls, QWidget *divider, QWidget *output, bool narrow, bool controlsShown, int controlsWidth)
{
    if (narrow) {
        // Cleared before the limits are lifted, so that the filter cannot fix the width again
        // while the window is narrow.
        controls->setProperty(kToolPaneWidthProperty, QVariant());
        // A fixed width is a minimum and a maximum together, so both have to be released for the
        // pane to fill the window.
        controls->setMinimumWidth(0);
        controls->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // The unscaled width is stored for the filter, which works out the shown width from it
        // after later changes.
        controls->setProperty(kToolPaneWidthProperty, controlsWidth);
        controls->setFixedWidth(toolPaneWidthAtTextScale(controls, controlsWidth));
    }
    // Wide, both are true and controlsShown has no effect. Narrow, exactly one is true:
    // controlsShown picks the controls, otherwise the output.
    const bool left = !narrow || controlsShown;
    const bool right = !narrow || !controlsShown;
    // Hidden first: for a moment with both panes shown, the window would grow to fit both.
    divider->setVisible(!narrow);
    if (!left)
        controls->hide();
    if (!right)
        output->hide();
    controls->setVisible(left);
    output->setVisible(right);
}

QLabel *toolTitle(const QString &text, const QString &name, int points, const BrevadineColors &colors, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(name);
    title->setFont(displayFont(points));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors.inkBlack))));
    return title;
}

QHBoxLayout *toolHeader(QToolButton *back, const QString &title, int points, const BrevadineColors &colors, QWidget *parent)
{
    // Made without a parent: the caller has to add the returned layout to another one, which then
    // owns it.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(back);
    header->addWidget(toolTitle(title, QStringLiteral("toolTitle"), points, colors, parent));
    header->addStretch();
    return header;
}

QPushButton *toolTextButton(const QString &text, const QString &name, const QColor &primary, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-weight: 700; padding: 4px 8px; }"
                                         "QPushButton:focus { border: 1px solid %1; border-radius: 6px; }")
                              .arg(cssColor(primary)));
    return button;
}

std::pair<QWidget *, QVBoxLayout *> centredPage(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(name);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(10);
    // The upper half of the centring; until the caller adds the closing stretch, the content is
    // pushed to the bottom of the page.
    column->addStretch();
    return {page, column};
}

QLabel *centredIcon(const char *icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(common::Icon(icon, color, size).pixmap());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *centredLabel(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = styledLabel(text, style, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QPushButton *tryAgainButton(const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(QObject::tr("Try Again"), parent);
    button->setObjectName(QStringLiteral("tryAgain"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

QWidget *toolRule(QWidget *parent)
{
    auto *rule = new QWidget(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 24);"));
    return rule;
}

QScrollArea *toolScrollArea(const QString &name, const QString &content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea makes the widget it holds fill its own background, so that widget needs a clear
    // rule too. The middle QWidget in the selector is the viewport, and the rule applies only if
    // the held widget's object name equals `content`.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#%1 { background: transparent; }").arg(content));
    return scroll;
}

void showToolBusy(QPushButton *button, ProgressRing *spinner, bool busy, const QString &text, const QIcon &icon, int spinnerX)
{
    button->setText(text);
    // An empty icon frees the place where the spinner is shown.
    button->setIcon(busy ? QIcon() : icon);
    spinner->setVisible(busy);
    // Centres the spinner vertically: a 40-pixel button and a 16-pixel ring give y = 12. The
    // position counts from the spinner's parent, so the spinner should be a child of the button,
    // and a button that changes height later needs another call.
    spinner->move(spinnerX, (button->height() - spinner->height()) / 2);
}

} // namespace brevadine::app
