// app/export/fixed_layout_output_menu.h: the menu button of a comic or picture book's output:
// print PDF, fixed-layout EPUB and print-cover PDF, in this order. Disabled while an output
// runs; the export menu then shows a progress ring where its icon was.
#pragma once

#include "app/theme/brevadine_theme.h"

#include <QToolButton>

#include <array>

class QMenu;

namespace brevadine::app {

class ProgressRing;

struct FixedLayoutOutputMenuLabels
{
    QString tooltip;
    QString icon;
    bool showProgress = false;
    std::array<QString, 3> entries;   // pdf, epub, print cover
};

class FixedLayoutOutputMenu : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int kButtonSize = 34;
    static constexpr int kIconSize = 18;
    static constexpr int kEntryHeight = 48;

    FixedLayoutOutputMenu(const FixedLayoutOutputMenuLabels &labels, const BrevadineTheme &theme, QWidget *parent = nullptr);

    // The two menus every studio has, under the studio's tooltip: "Preview PDF"... with no
    // progress, and "Print PDF"... with the progress ring.
    [[nodiscard]] static FixedLayoutOutputMenuLabels previewLabels(const QString &tooltip);
    [[nodiscard]] static FixedLayoutOutputMenuLabels exportLabels(const QString &tooltip);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QMenu *entries() const { return m_menu; }
    [[nodiscard]] ProgressRing *progressRing() const { return m_ring; }

Q_SIGNALS:
    void selected(int entry);   // 0 pdf, 1 epub, 2 print cover

private:
    QIcon m_icon;
    bool m_busy = false;
    bool m_showProgress;
    QMenu *m_menu;
    ProgressRing *m_ring = nullptr;
};

} // namespace brevadine::app
