// app/writing_panels/editor_right_toolbar.cpp
#include "app/writing_panels/editor_right_toolbar.h"

#include "app/writing_panels/width_box.h"
#include "common/icons/icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Lays out a row of collapse strip, panel area and rail, and keeps them in step with two flags and
// one chosen id. A rail click goes to choose(), the close button to closePanel() and the strip to
// toggleCollapsed(); each changes the state and ends in rebuild(), which writes it to the widgets.
// rebuild() has fitPanelWidth() share the studio's width between panel, canvas and pages, and the
// parent's resize and show events reach the same method through the event filter. setPanels()
// swaps the list and runs buildRail() before rebuild(), so that the buttons exist when they are
// marked.
constexpr double kEntryHeight = 48;
constexpr double kEntryIcon = 22;
constexpr double kEditorRightToolbarHeaderHeight = 48;
constexpr double kToolbarStripWidth = 20;
constexpr double kStripChevron = 18;
constexpr double kEditorRightToolbarRailFoot = 12;
constexpr double kPanelFloorWidth = 240;   // the cards' words still wrap to a few lines
constexpr double kPanelLeastWidth = 160;   // below the floor, in a studio too narrow even without its pages

// HexArgb keeps the alpha: a plain name() drops it, and the field border below, asked for at 0.45,
// would turn opaque.
QString hex(const QColor &colour) { return colour.name(QColor::HexArgb); }

// Return and Enter press a button as Space does.
template<typename Base>
class KeyButton : public Base
{
public:
    using Base::Base;

protected:
    // Other keys, Space among them, keep the base button's behaviour. Being a template, the class
    // cannot carry Q_OBJECT, so the toolbar connects to the base's clicked signal, which click()
    // emits.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            this->click();
            return;
        }
        Base::keyPressEvent(event);
    }
};

// The panel area's frame: the interface blue with a border at its left.
class PanelArea : public QWidget
{
public:
    PanelArea(const ToolbarLook &look, QWidget *parent) : QWidget(parent), m_look(look) { setObjectName(QStringLiteral("editorToolbarPanel")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToolbarLook::color(m_look.colors.interfaceBlue));
        // Painted after the fill so that it stays on top; the column's left margin of 1 keeps the
        // children off it.
        painter.fillRect(QRect(0, 0, 1, height()), ToolbarLook::color(m_look.colors.surface3));
    }

private:
    ToolbarLook m_look;
};

// The dark theme the panel area gives the studios' inspectors, lists and fields.
void applyPanelTheme(QWidget *area, const ToolbarLook &look)
{
    const BrevadineColors &c = look.colors;
    const QColor mist = ToolbarLook::color(c.mist);
    const QColor muted = ToolbarLook::color(kToolbarMutedText);
    QPalette theme = area->palette();
    theme.setColor(QPalette::Window, ToolbarLook::color(c.interfaceBlue));
    theme.setColor(QPalette::WindowText, mist);
    theme.setColor(QPalette::Base, ToolbarLook::color(c.interfaceSecondary));
    theme.setColor(QPalette::AlternateBase, ToolbarLook::color(c.interfaceSecondary));
    theme.setColor(QPalette::Text, mist);
    theme.setColor(QPalette::PlaceholderText, muted);
    theme.setColor(QPalette::Button, ToolbarLook::color(c.surface3));
    theme.setColor(QPalette::ButtonText, mist);
    theme.setColor(QPalette::Mid, ToolbarLook::color(c.surface3));
    theme.setColor(QPalette::Highlight, look.accent);
    theme.setColor(QPalette::ToolTipText, mist);
    area->setPalette(theme);
    area->setStyleSheet(QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox {"
                                       " background: %1; color: %2; border: 1px solid %3; border-radius: 4px; padding: 4px; }"
                                       " QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus {"
                                       " border-color: %4; }"
                                       " QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %5; }"
                                       // a style sheet overrides the palette's text colour, so it says it again
                                       " QLabel, QCheckBox, QRadioButton, QGroupBox { color: %2; }")
                            .arg(hex(ToolbarLook::color(c.interfaceSecondary)), hex(mist), hex(ToolbarLook::color(kToolbarMutedText, 0.45)),
                                 hex(look.accent), hex(ToolbarLook::color(c.surface3))));
}

} // namespace

// One entry's button: the rail's full width, marked on its right while its panel is open.
class EditorRightToolbar::RailEntry : public KeyButton<QAbstractButton>
{
public:
    RailEntry(const EditorRightToolbarPanel &panel, const ToolbarLook &look, QWidget *parent) : KeyButton(parent), m_look(look)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(look.px(kRailWidth), look.px(kEntryHeight));
        setEntry(panel);
    }
    // Also called by buildRail() on a button already in the rail, which turns it into another
    // panel's button. The active mark is not touched here, so rebuild() has to follow.
    void setEntry(const EditorRightToolbarPanel &panel)
    {
        m_id = panel.id;
        m_icon = panel.icon;
        setObjectName(QStringLiteral("editor-toolbar-") + panel.id);
        setToolTip(panel.label);
        setAccessibleName(panel.label);
        update();
    }
    [[nodiscard]] const QString &id() const { return m_id; }
    void setActive(bool active)
    {
        m_active = active;
        update();
    }
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor mist = ToolbarLook::color(m_look.colors.mist);
        if (m_active) {
            painter.fillRect(rect(), ToolbarLook::color(m_look.colors.surface3));
            painter.fillRect(QRect(width() - 2, 0, 2, height()), mist);
        }
        if (hasFocus()) {
            painter.setPen(QPen(ToolbarLook::color(kToolbarInk, 0.35), 1, Qt::DotLine));
            // The half pixels centre the 1 px pen on whole pixels. The right side is drawn in one
            // pixel more, to clear the 2 px mark: at a width of 48 the line stands at 44.5 and the
            // mark starts at 46.
            painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -3.5, -2.5));
        }
        const double side = m_look.px(kEntryIcon);
        if (!m_icon.isEmpty())
            common::Icon(m_icon, m_active ? QColor(Qt::white) : mist).paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
    }

private:
    ToolbarLook m_look;
    QString m_id;
    QString m_icon;
    bool m_active = false;
};

class EditorRightToolbar::CollapseStrip : public KeyButton<QAbstractButton>
{
public:
    CollapseStrip(const ToolbarLook &look, QWidget *parent) : KeyButton(parent), m_look(look)
    {
        setObjectName(QStringLiteral("editorToolbarCollapse"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setFixedWidth(look.px(kToolbarStripWidth));
    }
    // The accessible name is set only here, so a new strip has none until the toolbar's first
    // rebuild().
    void setCollapsed(bool collapsed)
    {
        m_collapsed = collapsed;
        setAccessibleName(collapsed ? tr("Expand toolbar") : tr("Collapse toolbar"));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToolbarLook::color(m_look.colors.interfaceBlue));
        const double side = m_look.px(kStripChevron);
        const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        if (hasFocus()) {
            painter.setPen(QPen(ToolbarLook::color(kToolbarInk, 0.35), 1, Qt::DotLine));
            painter.drawRect(box.adjusted(-1, -4, 1, 4));
        }
        // Left while collapsed (the rail comes out that way), right while expanded.
        common::Icon(m_collapsed ? "chevron_left" : "chevron_right", ToolbarLook::color(m_look.colors.mist)).paint(painter, box);
    }

private:
    ToolbarLook m_look;
    bool m_collapsed = false;
};

// m_look is declared ahead of m_toggle and so is read first; the strip's constructor needs it. The
// body builds the empty frame before it takes the panels, because buildRail() inserts into
// m_entryColumn and rebuild() writes to m_title and m_content.
EditorRightToolbar::EditorRightToolbar(ProviderContainer &container, std::vector<EditorRightToolbarPanel> panels, QWidget *parent)
    : QWidget(parent), m_look(ToolbarLook::read(container)), m_toggle(new CollapseStrip(m_look, this)),
      m_panelBox(new WidthBox(this)), m_railBox(new WidthBox(this))
{
    setObjectName(QStringLiteral("editorRightToolbar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_toggle);
    row->addWidget(m_panelBox);
    row->addWidget(m_railBox);
    connect(m_toggle, &QAbstractButton::clicked, this, &EditorRightToolbar::toggleCollapsed);

    // The panel area: a header row, a divider, the content.
    auto *area = new PanelArea(m_look, nullptr);
    applyPanelTheme(area, m_look);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(area);
    header->setFixedHeight(m_look.px(kEditorRightToolbarHeaderHeight));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 8, 0);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("editorToolbarTitle"));
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    headerRow->addWidget(m_title, 1);
    auto *close = new KeyButton<QToolButton>(header);
    close->setObjectName(QStringLiteral("editorToolbarClose"));
    close->setIcon(common::Icon("close", ToolbarLook::color(m_look.colors.mist), 18));
    close->setToolTip(tr("Close panel"));
    close->setAccessibleName(tr("Close panel"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::StrongFocus);
    connect(close, &QAbstractButton::clicked, this, &EditorRightToolbar::closePanel);
    m_close = close;
    headerRow->addWidget(close);
    column->addWidget(header);
    auto *divider = new QWidget(area);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, ToolbarLook::color(m_look.colors.surface3));
    divider->setPalette(line);
    column->addWidget(divider);
    auto *content = new QWidget(area);
    // Starts empty: rebuild() adds a panel's content the first time that panel is shown.
    m_content = new QStackedLayout(content);
    column->addWidget(content, 1);
    m_panelBox->setObjectName(QStringLiteral("editorToolbarPanelBox"));
    m_panelBox->setOpenWidth(m_look.px(kPanelWidth));
    m_panelBox->setContent(area);

    auto *rail = new ToolRailColumn(m_look, nullptr);
    m_railBox->setObjectName(QStringLiteral("editorToolbarRailBox"));
    m_railBox->setOpenWidth(m_look.px(kRailWidth));
    m_railBox->setContent(rail);
    auto *railLayout = new QVBoxLayout(rail);
    railLayout->setContentsMargins(0, 0, 0, m_look.px(kEditorRightToolbarRailFoot));
    auto *scroll = new QScrollArea(rail);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the entries' widget grow to the viewport's height; without it the stretch below would
    // have no room to take up.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *entries = new QWidget(scroll);
    m_entryColumn = new QVBoxLayout(entries);
    m_entryColumn->setContentsMargins(0, 0, 0, 0);
    m_entryColumn->setSpacing(0);
    // Stays the last item, since buildRail() inserts each button at its own index ahead of it, so
    // the buttons gather at the top.
    m_entryColumn->addStretch(1);
    scroll->setWidget(entries);
    railLayout->addWidget(scroll, 1);

    m_panels = std::move(panels);
    m_activePanelId = m_panels.empty() ? QString() : m_panels.front().id;
    buildRail();
    rebuild();
}

// The reference points into m_panels and dies when setPanels() replaces the list. The fallback
// matters after such a swap, as the chosen id is kept even when no new panel has it. front() needs
// a list that is not empty, which rebuild() checks before calling.
const EditorRightToolbarPanel &EditorRightToolbar::shownPanel() const
{
    for (const EditorRightToolbarPanel &panel : m_panels)
        if (panel.id == m_activePanelId)
            return panel;
    return m_panels.front();
}

QAbstractButton *EditorRightToolbar::railButton(const QString &id) const
{
    for (RailEntry *entry : m_entries)
        if (entry->id() == id)
            return entry;
    return nullptr;
}

// The old contents are noted before the move overwrites the list and compared with the new one
// after it, so a widget named in both survives. m_activePanelId is left alone: a chosen panel that
// is missing now is shown again when a later list has it, unless another was chosen meanwhile.
void EditorRightToolbar::setPanels(std::vector<EditorRightToolbarPanel> panels)
{
    std::vector<QWidget *> old;
    for (const EditorRightToolbarPanel &panel : m_panels)
        old.push_back(panel.child);
    m_panels = std::move(panels);
    // Contents the new list no longer names were put under this toolbar: they go with the list.
    for (QWidget *child : old)
        if (child && std::ranges::none_of(m_panels, [child](const EditorRightToolbarPanel &panel) { return panel.child == child; }))
            child->deleteLater();
    buildRail();
    rebuild();
}

// Fits the buttons to m_panels and reuses what is there: going from three panels to two deletes
// the last button and renames the first two. Afterwards m_entries[n] belongs to m_panels[n].
void EditorRightToolbar::buildRail()
{
    while (m_entries.size() > m_panels.size()) {
        delete m_entries.back();
        m_entries.pop_back();
    }
    for (size_t n = 0; n < m_panels.size(); ++n) {
        if (n < m_entries.size()) {
            m_entries[n]->setEntry(m_panels[n]);
            continue;
        }
        auto *entry = new RailEntry(m_panels[n], m_look, m_entryColumn->parentWidget());
        // The id is read at the click, not captured: setEntry() may have given this button another
        // panel since.
        connect(entry, &QAbstractButton::clicked, this, [this, entry] { choose(entry->id()); });
        m_entryColumn->insertWidget(int(n), entry);
        m_entries.push_back(entry);
    }
}

// Needs the toolbar to have its parent already, as the filter goes on the parent of this moment
// and a later reparenting does not move it. The asides are guarded pointers, so a page column the
// studio has deleted is skipped.
void EditorRightToolbar::keepRoomBeside(int width, std::vector<QPointer<QWidget>> asides)
{
    m_roomBeside = width;
    m_asides = std::move(asides);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    fitPanelWidth();
}

bool EditorRightToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // Shown too: a studio resized while its tab was hidden kept its pages beside the panel, and its
    // canvas ran under them once the tab came back.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitPanelWidth();
    return QWidget::eventFilter(watched, event);
}

// Room is what is left for the panel after the studio's kept width, the strip and the rail.
// m_roomBeside already holds the asides' width, which is why hiding them adds it back. The panel's
// present width plays no part, so repeated calls do not drift.
void EditorRightToolbar::fitPanelWidth()
{
    const int full = m_look.px(kPanelWidth);
    // Without a parent, or before keepRoomBeside() as in the constructor's own rebuild(), there is
    // nothing to share and the full width stands.
    if (!parentWidget() || m_roomBeside <= 0) {
        m_panelBox->setOpenWidth(full);
        return;
    }
    const int floor = std::min(full, m_look.px(kPanelFloorWidth));
    // The strip and the rail as they stand open: the panel is fitted before either shows.
    int room = parentWidget()->width() - m_roomBeside - m_look.px(kToolbarStripWidth) - m_look.px(kRailWidth);
    int asides = 0;
    // Measured from limits and hints, not from width(), so that a column hidden right now still
    // counts.
    for (const QPointer<QWidget> &aside : m_asides)
        if (aside)
            asides += aside->maximumWidth() < QWIDGETSIZE_MAX ? aside->maximumWidth() : aside->sizeHint().width();
    // How far the canvas may shrink before the pages must go: 240 - 190 = 50. With a floor of 240,
    // a room of 200 is enough (200 + 50 = 250) and the panel gets 240, 40 of it from the canvas; a
    // room of 180 is not (230), and asides 100 wide are hidden.
    const int canvasGives = kStudioCanvasFloorWidth - kStudioCanvasLeastWidth;
    // The pages step aside only while a panel shows: closing it brings them back. Only in a studio
    // on screen: one still being built is laid out at sizes it never shows, and a canvas fitted
    // while they were away kept its page under them once they came back.
    m_asidesAway = asides > 0 && m_panelOpen && !m_railCollapsed && parentWidget()->isVisible() && room + canvasGives < floor;
    for (const QPointer<QWidget> &aside : m_asides)
        if (aside)
            aside->setVisible(!m_asidesAway);
    if (!m_asidesAway) {
        m_panelBox->setOpenWidth(std::clamp(room, floor, full));   // the canvas gives what the panel's floor takes
        return;
    }
    // The asides' width is now free: a room of 180 with asides of 100 gives a panel of 280. The
    // lower bound drops from the floor to the least width, and the inner min keeps the clamp's
    // bounds in order.
    m_panelBox->setOpenWidth(std::clamp(room + asides, std::min(floor, m_look.px(kPanelLeastWidth)), full));
}

// A click on the entry already shown does not close it, and a collapsed rail comes out together
// with the panel.
void EditorRightToolbar::choose(const QString &id)
{
    m_activePanelId = id;
    m_panelOpen = true;
    m_railCollapsed = false;
    rebuild();
}

void EditorRightToolbar::closePanel()
{
    m_panelOpen = false;
    rebuild();
}

void EditorRightToolbar::toggleCollapsed()
{
    // m_panelOpen is left as it was: expanding brings the panel back if it was open before
    // collapsing, and only the rail if it was closed.
    m_railCollapsed = !m_railCollapsed;
    rebuild();
}

void EditorRightToolbar::rebuild()
{
    // A closed panel leaves no entry marked, even though the chosen id is kept.
    for (RailEntry *entry : m_entries)
        entry->setActive(m_panelOpen && entry->id() == m_activePanelId);
    if (!m_panels.empty()) {
        const EditorRightToolbarPanel &shown = shownPanel();
        m_title->setText(shown.label);
        if (shown.child) {
            // Added once; on later visits the content is already in the stack and is only raised.
            if (m_content->indexOf(shown.child) < 0)
                m_content->addWidget(shown.child);
            m_content->setCurrentWidget(shown.child);
        }
    }
    fitPanelWidth();   // opening or closing the panel may move the studio's pages aside or back
    // Collapsing wins over an open panel: both boxes close and only the strip is left to click.
    m_panelBox->setOpen(m_panelOpen && !m_railCollapsed);
    m_railBox->setOpen(!m_railCollapsed);
    // The cast holds because m_toggle is created as a CollapseStrip and never replaced.
    static_cast<CollapseStrip *>(m_toggle)->setCollapsed(m_railCollapsed);
}

} // namespace brevadine::app
