// app/tools/tool_views.h: the looks and small pieces the tool screens share: the accent colour,
// labels, buttons and chips, the back arrow, and the frame every screen is built in: the controls
// and the output side by side (one at a time on a narrow window), the header, and the centred
// pages an output shows while it waits, fails or has nothing yet.
#pragma once

#include "app/providers/provider_container.h"
#include "app/theme/brevadine_colors.h"

#include <QColor>
#include <QString>

#include <functional>
#include <utility>

class QHBoxLayout;
class QIcon;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace brevadine::app {

class ProgressRing;

// The theme's primary colour, as dark as it must be for words on the screens' ground and for white
// words on it: the accent of every tool screen.
[[nodiscard]] QColor toolPrimaryColor(ProviderContainer &container);

// Plain text (an AI's answer is never read as markup) with that style sheet.
[[nodiscard]] QLabel *styledLabel(const QString &text, const QString &style, QWidget *parent);
// A section's title, upper case and small.
[[nodiscard]] QLabel *sectionLabel(const QString &text, const BrevadineColors &colors, QWidget *parent);
[[nodiscard]] QString filledButtonStyle(const QColor &primary);
[[nodiscard]] QString outlinedButtonStyle(const QColor &primary);
[[nodiscard]] QString chipStyle(const QColor &primary, bool on);
// A white, outlined field of that widget class ("QLineEdit", ...); the outline takes the accent with the focus.
[[nodiscard]] QString toolFieldStyle(const QString &type, int radius, const QString &padding, const QColor &ink, const QColor &primary);
// An icon button without a frame; the tooltip is its accessible name too.
[[nodiscard]] QToolButton *iconButton(const char *icon, const QColor &color, const QString &tooltip, QWidget *parent);
[[nodiscard]] QToolButton *backArrow(const QColor &color, std::function<void()> back, QWidget *parent);


// Names the screen and paints the tools' background behind it.
void paintToolScreen(QWidget *screen, const QString &name);
// Lays the controls, a one-pixel divider and the output side by side; returns the divider.
[[nodiscard]] QWidget *splitToolScreen(QWidget *screen, QWidget *controls, QWidget *output);
// Wide: both panes, the controls at that width for the normal text scale, wider with larger text
// and never narrower than a scrolling pane's controls need beside its scroll bar.
// Narrow: only the one `controlsShown` picks, at full width.
void showToolPanes(QWidget *controls, QWidget *divider, QWidget *output, bool narrow, bool controlsShown, int controlsWidth);

// A screen's or a result's title in the display face and the theme's black.
[[nodiscard]] QLabel *toolTitle(const QString &text, const QString &name, int points, const BrevadineColors &colors, QWidget *parent);
// The back arrow and the screen's title, on the left; the caller adds what stands on the right.
[[nodiscard]] QHBoxLayout *toolHeader(QToolButton *back, const QString &title, int points, const BrevadineColors &colors, QWidget *parent);
// A borderless button in the accent colour, such as the narrow window's way to the results.
[[nodiscard]] QPushButton *toolTextButton(const QString &text, const QString &name, const QColor &primary, QWidget *parent);

// A page of an output stack whose content stands centred: add to its column, then a stretch.
[[nodiscard]] std::pair<QWidget *, QVBoxLayout *> centredPage(const QString &name, QWidget *parent);
[[nodiscard]] QLabel *centredIcon(const char *icon, const QColor &color, int size, QWidget *parent);
// Plain text with that style sheet, centred and wrapped.
[[nodiscard]] QLabel *centredLabel(const QString &text, const QString &style, QWidget *parent);
// "Try Again" on a failure page.
[[nodiscard]] QPushButton *tryAgainButton(const QString &style, QWidget *parent);

// A one-pixel rule across a column.
[[nodiscard]] QWidget *toolRule(QWidget *parent);
// A scroll area that scrolls down only, clear over the screen's background; `content` names the
// widget it is to hold.
[[nodiscard]] QScrollArea *toolScrollArea(const QString &name, const QString &content, QWidget *parent);

// An action button's look for whether its work runs: the text, and a spinner where the icon stood.
void showToolBusy(QPushButton *button, ProgressRing *spinner, bool busy, const QString &text, const QIcon &icon, int spinnerX);

} // namespace brevadine::app
