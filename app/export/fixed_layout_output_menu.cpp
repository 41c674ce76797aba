// app/export/fixed_layout_output_menu.cpp
#include "app/export/fixed_layout_output_menu.h"

#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QMenu>

namespace brevadine::app {

// Builds a tool button with a drop-down menu of three outputs and reports the chosen one by its
// index through selected. previewLabels and exportLabels supply the texts, the icon and the
// progress flag from which the constructor makes the button. setBusy later disables or enables it
// and, where the labels asked for progress, swaps the icon for the ring.
FixedLayoutOutputMenuLabels FixedLayoutOutputMenu::previewLabels(const QString &tooltip)
{
    return {.tooltip = tooltip,
            .icon = QStringLiteral("preview"),
            .showProgress = false,
            .entries = {tr("Preview PDF"), tr("Preview EPUB"), tr("Preview print cover PDF")}};
}

FixedLayoutOutputMenuLabels FixedLayoutOutputMenu::exportLabels(const QString &tooltip)
{
    return {.tooltip = tooltip,
            .icon = QStringLiteral("share"),
            .showProgress = true,
            .entries = {tr("Print PDF"), tr("Fixed-layout EPUB"), tr("Print cover PDF")}};
}

FixedLayoutOutputMenu::FixedLayoutOutputMenu(const FixedLayoutOutputMenuLabels &labels, const BrevadineTheme &theme, QWidget *parent)
    : QToolButton(parent), m_icon(common::Icon(labels.icon, theme.onSurface, kIconSize)), m_showProgress(labels.showProgress),
      m_menu(new QMenu(this))
{
    setToolTip(labels.tooltip);
    setAccessibleName(labels.tooltip);
    setIcon(m_icon);
    setIconSize(QSize(kIconSize, kIconSize));
    setFixedSize(kButtonSize, kButtonSize);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_menu->setObjectName(QStringLiteral("outputMenuEntries"));
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: white; color: #1F2030; border: 1px solid #D9DBE8; padding: 4px 0; }"
                                         "QMenu::item { color: #1F2030; min-height: %1px; max-height: %1px; padding: 0 20px 0 12px; }"
                                         "QMenu::item:selected { background: #ECEEFA; color: #1F2030; }"
                                         "QMenu::item:disabled { color: #A4A6B8; }"
                                         "QMenu::icon { padding-left: 12px; }")
                              .arg(kEntryHeight));
    // Icon, label and emitted number are matched by index alone, so a new order here must also be
    // made in both label functions and in whatever handles selected.
    const std::array<const char *, 3> icons{"picture_as_pdf", "import_contacts", "book"};
    for (int entry = 0; entry < 3; ++entry)
        m_menu->addAction(common::Icon(icons[size_t(entry)], theme.primary, kIconSize), labels.entries[size_t(entry)], this,
                          [this, entry] { emit selected(entry); });
    setMenu(m_menu);
    // A click opens the menu at once; the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    if (m_showProgress) {
        m_ring = new ProgressRing(kIconSize, 2, theme.primary, this);
        m_ring->setObjectName(QStringLiteral("outputProgress"));
        // Centres the ring over the icon: (34 - 18) / 2 puts it 8 pixels from the left and top
        // edges.
        m_ring->move((kButtonSize - kIconSize) / 2, (kButtonSize - kIconSize) / 2);
        m_ring->hide();
    }
}

void FixedLayoutOutputMenu::setBusy(bool busy)
{
    m_busy = busy;
    // A disabled button does not open its menu, so no second output can be started from it
    // meanwhile.
    setEnabled(!busy);
    // Without a ring, as in the preview menu, this stays false and a busy button keeps its icon,
    // only disabled.
    const bool ring = busy && m_ring;
    if (m_ring)
        m_ring->setVisible(ring);
    QPixmap blank(kIconSize, kIconSize);   // the ring stands where the icon was
    blank.fill(Qt::transparent);
    // m_icon is kept from the constructor so that the real icon can be put back here when the work
    // ends.
    setIcon(ring ? QIcon(blank) : m_icon);
}

} // namespace brevadine::app
