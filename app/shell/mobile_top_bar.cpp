// app/shell/mobile_top_bar.cpp
#include "app/shell/mobile_top_bar.h"

#include "app/help/documentation_dialog.h"
#include "app/components/rail_items.h"
#include "app/support/feedback_dialog.h"
#include "app/support/support_dialog.h"
#include "app/state/data_reload.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace brevadine::app {
namespace {

// Shared by both ends of the bar, so they match in size and focus ring. The tip doubles as the
// button's text: a QToolButton shows only its icon by default, so the text stays undrawn but still
// names the button to assistive tools.
QToolButton *barButton(const char *icon, const QColor &color, const QString &tip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(common::Icon(icon, color, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setText(tip);
    button->setCursor(Qt::PointingHandCursor);
    // Fits inside the 52-pixel bar with 4 pixels spare above and below, since the row has no
    // vertical margins.
    button->setFixedSize(44, 44);
    // Dropping the border also drops the style's own focus frame, so the second rule draws one for
    // keyboard users.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                         "QToolButton:focus { border: 1px solid rgba(247, 247, 252, 120); border-radius: 6px; }"));
    return button;
}

} // namespace

MobileTopBar::MobileTopBar(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent)
    : QWidget(parent), m_container(container), m_openDrawer(std::move(openDrawer))
{
    setObjectName(QStringLiteral("mobileTopBar"));
    setFixedHeight(kHeight);
    const FrameLook look = FrameLook::read(container);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    m_menuButton = barButton("menu", look.mist, tr("Navigation"), QStringLiteral("drawerButton"), this);
    // The callback may be empty, and calling an empty std::function throws, hence the check at
    // each click.
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (m_openDrawer)
            m_openDrawer();
    });
    row->addWidget(m_menuButton);
    auto *name = new QLabel(QStringLiteral("Brevadine"), this);
    QFont nameFont(kDisplayFamily);
    nameFont.setPixelSize(18);
    nameFont.setWeight(QFont::Bold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #F2EBDD;"));
    row->addWidget(name);
    // Takes up the spare width, which keeps the overflow button at the right edge.
    row->addStretch(1);
    QColor overflowColor = look.mist;
    overflowColor.setAlphaF(0.8f);
    m_overflowButton = barButton("more_vert", overflowColor, tr("More"), QStringLiteral("overflowButton"), this);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mobileMenu"));
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; } QMenu::item { padding: 14px 20px; }"
                                         "QMenu::item:selected { background: rgba(255, 255, 255, 20); }")
                              .arg(look.interfaceSecondary.name(), look.mist.name()));
    m_menu->addAction(tr("Documentation"), this, [this] { showDocumentation(m_container, this); });
    m_menu->addAction(tr("Support"), this, [this] { showSupportDialog(m_container, this); });
    m_menu->addAction(tr("Feedback"), this, [this] { showFeedbackDialog(m_container, this); });
    m_menu->addAction(tr("Refresh"), this, [this] { reloadProfileAndProjects(m_container); });
    // Lines up the right edges of menu and button, with the menu hanging from the button's lower
    // edge. With a button 44 wide and a menu 180 wide, x is 44 - 180 = -136, so the menu opens to
    // the left and stays clear of the window's right side. The size hint is used because a menu
    // not yet shown has no final width.
    connect(m_overflowButton, &QToolButton::clicked, this, [this] {
        m_menu->popup(m_overflowButton->mapToGlobal(QPoint(m_overflowButton->width() - m_menu->sizeHint().width(),
                                                           m_overflowButton->height())));
    });
    row->addWidget(m_overflowButton);
}

// The look is read at each paint, so a plain update() is enough for the bar to take a new
// background colour.
void MobileTopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), FrameLook::read(m_container).midnight);
}

} // namespace brevadine::app
