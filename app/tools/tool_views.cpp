// app/tools/tool_views.cpp
#include "app/tools/tool_views.h"

#include "app/dialogs/dialog_style.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_theme.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QToolButton>

namespace brevadine::app {

QColor toolPrimaryColor(ProviderContainer &container)
{
    return BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider)).primary;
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
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 9px 16px; font-weight: 600; color: %2; background: transparent; outline: none; }"
                          "QPushButton:disabled { border-color: %3; color: %3; }"
                          "QPushButton:focus { border-width: 2px; }")
        .arg(cssColor(withOpacity(primary, 0.6)), cssColor(primary), cssColor(QColor(0, 0, 0, 60)));
}

QString chipStyle(const QColor &primary, bool on)
{
    return on ? QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 5px 12px; background: %1; color: white; font-weight: 600; outline: none; }"
                               "QPushButton:focus { border: 2px solid %2; }")
                    .arg(cssColor(primary), cssColor(primary.darker(150)))
              : QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 5px 12px; background: white; color: %2; outline: none; }"
                               "QPushButton:focus { border: 2px solid %2; }")
                    .arg(cssColor(QColor(0, 0, 0, 40)), cssColor(primary));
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
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QToolButton *backArrow(const QColor &color, std::function<void()> back, QWidget *parent)
{
    QToolButton *button = iconButton("arrow_back", color, QObject::tr("Back"), parent);
    button->setObjectName(QStringLiteral("toolBack"));
    button->setIcon(common::Icon("arrow_back", color, 22));
    button->setIconSize(QSize(22, 22));
    QObject::connect(button, &QToolButton::clicked, button, [back = std::move(back)] {
        if (back)
            back();
    });
    return button;
}

} // namespace brevadine::app
