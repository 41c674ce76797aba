// app/tools/tool_views.h: the looks and small pieces the tool screens share: the accent colour,
// labels, buttons and chips, and the back arrow.
#pragma once

#include "app/providers/provider_container.h"
#include "app/theme/brevadine_colors.h"

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;
class QWidget;

namespace brevadine::app {

// The theme's primary colour, the accent of every tool screen.
[[nodiscard]] QColor toolPrimaryColor(ProviderContainer &container);

// Plain text (an AI's answer is never read as markup) with that style sheet.
[[nodiscard]] QLabel *styledLabel(const QString &text, const QString &style, QWidget *parent);
// A section's title, upper case and small.
[[nodiscard]] QLabel *sectionLabel(const QString &text, const BrevadineColors &colors, QWidget *parent);
[[nodiscard]] QString filledButtonStyle(const QColor &primary);
[[nodiscard]] QString outlinedButtonStyle(const QColor &primary);
[[nodiscard]] QString chipStyle(const QColor &primary, bool on);
// An icon button without a frame; the tooltip is its accessible name too.
[[nodiscard]] QToolButton *iconButton(const char *icon, const QColor &color, const QString &tooltip, QWidget *parent);
[[nodiscard]] QToolButton *backArrow(const QColor &color, std::function<void()> back, QWidget *parent);

} // namespace brevadine::app
