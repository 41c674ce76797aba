// app/collaboration/collaboration_views.cpp
#include "app/collaboration/collaboration_views.h"

#include "app/collaboration/collaboration_texts.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Takes a snapshot of the palette: nothing is watched here, so widgets keep the colours they were
// built with until they are built again. The values are given by position and must follow the
// field order of the struct.
CollaborationLook collaborationLook(ProviderContainer &container)
{
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors);
    return {QColor::fromRgba(colors.ink), QColor::fromRgba(colors.softInk), theme.primary, QColor::fromRgba(colors.info)};
}

QLabel *textLabel(const QString &text, int pixels, const QColor &color, int weight)
{
    auto *label = new QLabel(text);
    // Names and descriptions are typed by people. Without this QLabel guesses the format and would
    // render text that looks like markup instead of showing it as written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return label;
}

QLabel *iconLabel(const QString &icon, const QColor &color, int size)
{
    auto *label = new QLabel;
    label->setPixmap(common::Icon(icon, color, size).pixmap());
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// The text itself is turned into capitals, so the label's text() returns them too. The font is
// fetched from the label and changed, which keeps the size and weight textLabel has set.
QLabel *smallCaps(const QString &text, const QColor &color)
{
    QLabel *label = textLabel(text.toUpper(), 11, color, QFont::Bold);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    label->setFont(font);
    return label;
}

// The returned row has no parent. The caller must add it to a layout, as TeamsBlock and
// sectionHeader do, before its widgets belong to anything.
QHBoxLayout *titleRow(const QString &icon, const QString &title, const QColor &color)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(iconLabel(icon, color, 18));
    row->addWidget(smallCaps(title, color));
    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(color, 0.15))));
    // The stretch of 1 gives the line all the width that the icon and the title leave over.
    row->addWidget(rule, 1, Qt::AlignVCenter);
    return row;
}

QWidget *sectionHeader(const QString &title, const QString &subtitle, const QString &icon, const CollaborationLook &look)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(titleRow(icon, title, look.ink));
    column->addWidget(textLabel(subtitle, 13, withOpacity(look.ink, 0.6)));
    return header;
}

// Fill and border are opacities applied to the text colour, so one colour defines the whole tag: a
// fill of 0.1 is that colour at a tenth of its strength.
QLabel *tag(const QString &text, const QColor &color, double fill, double border, int radius)
{
    QLabel *label = textLabel(text, 11, color, QFont::DemiBold);
    // Replaces the style sheet set by textLabel, so the text colour has to be repeated. The first
    // arg call fills the three colours in one go, the second puts the radius into the remaining
    // place.
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: %4px; padding: 1px 7px;")
                             .arg(cssColor(color), cssColor(withOpacity(color, fill)), cssColor(withOpacity(color, border)))
                             .arg(radius));
    return label;
}

QLabel *roleBadge(protocol::TeamMemberRole role, const CollaborationLook &look)
{
    QLabel *badge = tag(teamRoleLabel(role), teamRoleColor(role, look.softInk.rgba()));
    badge->setObjectName(QStringLiteral("roleBadge"));
    return badge;
}

QLabel *ownerBadge()
{
    QLabel *badge = tag(QObject::tr("Owner"), QColor(0xD9, 0x77, 0x06));
    badge->setObjectName(QStringLiteral("ownerBadge"));
    return badge;
}

// Gives a card its white box, border and shadow. The border defaults to the soft ink at 0.1; an
// invitation card passes the primary colour to stand out.
void setCardLook(QWidget *card, const CollaborationLook &look, std::optional<QColor> border)
{
    // The selector below needs a name to bind to. It is read once, so renaming the card afterwards
    // would make the rule miss it.
    if (card->objectName().isEmpty())
        card->setObjectName(QStringLiteral("collaborationCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Bound to the object name so that the labels and buttons inside the card do not get a border
    // and background of their own.
    card->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border: 1px solid %2; border-radius: 10px; }")
                            .arg(card->objectName(), cssColor(border.value_or(withOpacity(look.softInk, 0.1)))));
    // The card takes ownership of the effect. The shadow is very faint: an alpha of 8 out of 255
    // is about 3 percent.
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 8));
    card->setGraphicsEffect(shadow);
}

QWidget *emptyState(const QString &icon, const QString &message, const CollaborationLook &look)
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(0, 36, 0, 36);
    column->setSpacing(10);
    column->addWidget(iconLabel(icon, withOpacity(look.ink, 0.25), 36), 0, Qt::AlignHCenter);
    QLabel *text = textLabel(message, 13, withOpacity(look.ink, 0.6));
    text->setObjectName(QStringLiteral("emptyMessage"));
    // Centres each line of the message by itself, which matters for texts with a line break such
    // as the one of TeamsBlock.
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    return state;
}

// The prefix goes directly before the error text, so a caller that passes one must include its own
// separator. The text wraps because the length of an error is not known in advance.
QWidget *errorState(const std::exception_ptr &error, const QString &prefix)
{
    QLabel *text = textLabel(prefix + protocol::noticeText(error), 13, QColor(0xD3, 0x2F, 0x2F));
    text->setObjectName(QStringLiteral("errorState"));
    text->setWordWrap(true);
    text->setContentsMargins(0, 8, 0, 8);
    return text;
}

QWidget *loadingState()
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("loadingState"));
    auto *row = new QHBoxLayout(state);
    row->setContentsMargins(0, 12, 0, 12);
    row->addWidget(new ProgressRing(20, 2, QColor(0x66, 0x6B, 0x88)), 0, Qt::AlignHCenter);
    return state;
}

// An empty icon name means a button without an icon. The border is a weaker shade of the text
// colour and gets full strength, and a second pixel, with the focus.
QPushButton *outlinedButton(const QString &text, const QString &icon, const QColor &color)
{
    auto *button = new QPushButton(text);
    if (!icon.isEmpty())
        button->setIcon(common::Icon(icon, color, 18));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                                         " padding: 6px 12px; font-weight: 600; }"
                                         " QPushButton:focus { border: 2px solid %1; }"
                                         " QPushButton:disabled { color: %3; }")
                              .arg(cssColor(color), cssColor(withOpacity(color, 0.45)), cssColor(withOpacity(color, 0.4))));
    return button;
}

// The border is always 2 pixels wide and normally has the colour of the fill, so focus changes
// only its colour and the button keeps its size. darker(150) divides the brightness by 1.5, so a
// value of 240 becomes 160.
QPushButton *filledButton(const QString &text, const QColor &color, const QString &icon)
{
    auto *button = new QPushButton(text);
    if (!icon.isEmpty())
        button->setIcon(common::Icon(icon, Qt::white, 18));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 2px solid %1; border-radius: 8px;"
                                         " padding: 6px 14px; font-weight: 600; }"
                                         " QPushButton:focus { border-color: %2; }"
                                         " QPushButton:disabled { background: %3; border-color: %3; }")
                              .arg(cssColor(color), cssColor(color.darker(150)), cssColor(withOpacity(color, 0.45))));
    return button;
}

// The transparent border reserves the pixel that the focus border needs; without it the text would
// shift when the button gets the focus.
QPushButton *flatButton(const QString &text, const QColor &color)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid transparent;"
                                         " border-radius: 8px; padding: 6px 10px; font-weight: 600; }"
                                         " QPushButton:focus { border-color: %2; }")
                              .arg(cssColor(color), cssColor(withOpacity(color, 0.45))));
    return button;
}

} // namespace brevadine::app
