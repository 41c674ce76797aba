// app/mind_map/mind_map_overlays.cpp: what floats over the map's canvas: the menu of
// commands with the colour swatches, the hints, the search box and the zoom and history bar.
// They lie outside the repaint boundary, so pictures of the map never show them.
#include "app/mind_map/mind_map_widget.h"

#include "app/mind_map/mind_map_canvas.h"
#include "common/icons/icon.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Builds the controls over the map and keeps them in step with the widget's state. The three build
// methods create the widgets and connect them to the widget's commands. refreshOverlays() then
// reads the selection, the modes, the search and the history to set colours, icons, tips and
// visibility, and ends in placeOverlays(), which works out the geometry. The menu, search box and
// zoom bar must all be built before the first refresh that finds the menu's buttons.
constexpr QRgb kSage = 0xFF6F8A7A;
constexpr QRgb kMaterialGrey = 0xFF9E9E9E;
constexpr QRgb kMaterialOrange = 0xFFFF9800;
constexpr QRgb kMindMapOverlaysGold = 0xFFC89D4A;
constexpr QRgb kRed800 = 0xFFC62828;
constexpr QRgb kLightBlue = 0xFF03A9F4;
constexpr QRgb kLightBlueAccent = 0xFF40C4FF;
constexpr QRgb kMindMapOverlaysTealAccent = 0xFF64FFDA;
constexpr int kMenuButtonSize = 44;

// Sets the button's whole style sheet, so a later call replaces the earlier colour. A radius of
// half the button's size makes a circle, and the focus rule gives keyboard users a visible mark.
// QColor::name() leaves out the alpha value, so the background is painted opaque.
void paintRound(QToolButton *button, QRgb background)
{
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                                         "QToolButton:focus { border: 2px solid white; }")
                              .arg(QColor::fromRgba(background).name())
                              .arg(kMenuButtonSize / 2));
}

QLabel *hintLabel(const QString &text, QRgb color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; font-weight: bold; background: transparent; }")
                             .arg(QColor::fromRgba(color).name()));
    return label;
}

QToolButton *barButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // Both states get their own picture, white at about 70 and 24 per cent, so that undo and redo
    // look faded when refreshOverlays() disables them, without leaving the greying to the style.
    QIcon shown;
    shown.addPixmap(common::Icon(icon, QColor(255, 255, 255, 179), 16).pixmap(), QIcon::Normal);
    shown.addPixmap(common::Icon(icon, QColor(255, 255, 255, 61), 16).pixmap(), QIcon::Disabled);
    button->setIcon(shown);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    return button;
}

} // namespace

// Adds to the layout of m_menu, which must exist by then; the order of the calls is the order of
// the buttons from top to bottom.
QToolButton *MindMapWidget::menuButton(const QString &name, const QString &icon)
{
    auto *button = new QToolButton(m_menu);
    button->setObjectName(name);
    button->setIcon(common::Icon(icon, Qt::white, 22));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(kMenuButtonSize, kMenuButtonSize);
    // Reached with the Tab key, but a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    m_menu->layout()->addWidget(button);
    m_menu->layout()->setAlignment(button, Qt::AlignRight);
    return button;
}

// Creates the column of commands, the colour swatches and the hints. Most colours, and which
// buttons show, are left to refreshOverlays(), because they depend on the selection and the modes.
void MindMapWidget::buildMenu()
{
    // The column sits in a scroll area so that its lower buttons can still be reached when the
    // widget is too low for all of them.
    m_menuScroll = new QScrollArea(this);
    m_menuScroll->setObjectName(QStringLiteral("mindMapMenu"));
    m_menuScroll->setFrameShape(QFrame::NoFrame);
    m_menuScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches through the viewport to the menu widget itself; without it their
    // backgrounds would cover the map.
    m_menuScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                               "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                                               "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 60); border-radius: 3px; }"
                                               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // Has no parent yet: setWidget() below hands it to the scroll area, which then owns it.
    m_menu = new QWidget;
    auto *column = new QVBoxLayout(m_menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    MenuButtons &b = m_buttons;
    b.add = menuButton(QStringLiteral("addNodeButton"), QStringLiteral("add"));
    b.add->setToolTip(tr("Add node"));
    // The point passed is the map's centre, whatever part of the map is in view.
    connect(b.add, &QToolButton::clicked, this, [this] { addNode(QPointF(kMindMapCentre, kMindMapCentre)); });
    b.layout = menuButton(QStringLiteral("autoLayoutButton"), QStringLiteral("auto_awesome_mosaic"));
    b.layout->setToolTip(tr("Auto-layout"));
    connect(b.layout, &QToolButton::clicked, this, &MindMapWidget::autoLayout);
    b.search = menuButton(QStringLiteral("searchButton"), QStringLiteral("search"));
    b.search->setToolTip(tr("Find a node  (Ctrl/Cmd+F)"));
    connect(b.search, &QToolButton::clicked, this, &MindMapWidget::openSearch);
    b.boxSelect = menuButton(QStringLiteral("boxSelectButton"), QStringLiteral("highlight_alt"));
    connect(b.boxSelect, &QToolButton::clicked, this, [this] { setBoxSelectMode(!m_boxSelect); });
    b.child = menuButton(QStringLiteral("addChildButton"), QStringLiteral("account_tree"));
    b.child->setToolTip(tr("Add child node  (Tab)"));
    connect(b.child, &QToolButton::clicked, this, &MindMapWidget::addChildNode);
    b.collapse = menuButton(QStringLiteral("collapseButton"), QStringLiteral("unfold_less"));
    connect(b.collapse, &QToolButton::clicked, this, [this] {
        // The selection is read when the button is clicked, not when it is built, and it may be
        // empty by then; the delete button and the swatches test it in the same way.
        if (m_selectedId)
            toggleCollapse(*m_selectedId);
    });
    b.toNote = menuButton(QStringLiteral("branchToNoteButton"), QStringLiteral("format_list_bulleted"));
    b.toNote->setToolTip(tr("Convert branch to Note"));
    connect(b.toNote, &QToolButton::clicked, this, [this] { convertBranchToNote(); });
    b.link = menuButton(QStringLiteral("linkButton"), QStringLiteral("link"));
    connect(b.link, &QToolButton::clicked, this, &MindMapWidget::toggleLink);
    b.entity = menuButton(QStringLiteral("entityLinkButton"), QStringLiteral("attach_file"));
    connect(b.entity, &QToolButton::clicked, this, [this] {
        // One button both links and unlinks. The choice rests on the same test refreshOverlays()
        // uses for its icon and tip, so what it shows is what it does.
        const MindMapNode *node = selectedNode();
        if (node && node->isLinkedToEntity())
            unlinkEntity();
        else
            linkEntity();
    });
    b.remove = menuButton(QStringLiteral("deleteNodeButton"), QStringLiteral("delete"));
    b.remove->setToolTip(tr("Delete node"));
    // This red depends on no state, so it is set once here and not again on refresh.
    paintRound(b.remove, kRed800);
    connect(b.remove, &QToolButton::clicked, this, [this] {
        if (m_selectedId)
            deleteNode(*m_selectedId);
    });
    column->addSpacing(4);   // 16 below the delete button

    b.swatchPanel = new QWidget(m_menu);
    b.swatchPanel->setObjectName(QStringLiteral("colorPanel"));
    // Makes a plain QWidget paint the background its style sheet gives it.
    b.swatchPanel->setAttribute(Qt::WA_StyledBackground);
    b.swatchPanel->setStyleSheet(QStringLiteral("QWidget#colorPanel { background: rgba(255, 255, 255, 26); border-radius: 20px; }"));
    auto *swatches = new QVBoxLayout(b.swatchPanel);
    swatches->setContentsMargins(8, 8, 8, 8);
    swatches->setSpacing(8);
    // The swatches are added in the order of kMindMapNodeColors, and refreshOverlays() pairs the
    // two lists by index, so both must keep the same order and length.
    for (const MindMapNodeColor color : kMindMapNodeColors) {
        auto *swatch = new QToolButton(b.swatchPanel);
        swatch->setObjectName(QStringLiteral("swatch_") + mindMapNodeColorName(color));
        swatch->setToolTip(colorLabel(color));
        swatch->setFixedSize(28, 28);
        swatch->setFocusPolicy(Qt::TabFocus);
        // The colour is captured by value, since the loop variable is gone when the click comes.
        connect(swatch, &QToolButton::clicked, this, [this, color] {
            if (m_selectedId)
                updateNodeColor(*m_selectedId, color);
        });
        swatches->addWidget(swatch);
        b.swatches.push_back(swatch);
    }
    column->addWidget(b.swatchPanel, 0, Qt::AlignRight);
    // Set once the column is filled, so the scroll area starts from a complete layout.
    m_menuScroll->setWidget(m_menu);
    m_menuScroll->setWidgetResizable(true);

    m_hints = new QWidget(this);
    // Presses and drags go through the hints to what lies beneath, so a box or a group can be
    // dragged across them.
    m_hints->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *hints = new QVBoxLayout(m_hints);
    hints->setContentsMargins(0, 0, 0, 0);
    hints->setSpacing(10);
    m_boxHint = hintLabel(tr("Drag a box to select nodes"), kLightBlueAccent, m_hints);
    m_linkHint = hintLabel(tr("Select target node to link"), kMaterialOrange, m_hints);
    m_groupHint = hintLabel(tr("Drag to move group \u2022 Tap to deselect"), kMindMapOverlaysTealAccent, m_hints);
    hints->addWidget(m_boxHint);
    hints->addWidget(m_linkHint);
    hints->addWidget(m_groupHint);
}

// Wires the field to the search: a change of text runs it, Enter goes to the next match and the
// cross closes the box. Whether the box shows is decided in refreshOverlays().
void MindMapWidget::buildSearchBox()
{
    m_searchBox = new QFrame(this);
    m_searchBox->setObjectName(QStringLiteral("mindMapSearch"));
    m_searchBox->setStyleSheet(QStringLiteral("QFrame#mindMapSearch { background: rgba(0, 0, 0, 179); border: 1px solid rgba(255, 255, 255, 31);"
                                              " border-radius: 22px; }"));
    // The size is fixed, so placeOverlays() just moves the box.
    m_searchBox->setFixedSize(260, 46);
    auto *row = new QHBoxLayout(m_searchBox);
    row->setContentsMargins(14, 4, 6, 4);
    row->setSpacing(6);
    auto *icon = new QLabel(m_searchBox);
    icon->setPixmap(common::Icon("search", QColor(255, 255, 255, 179), 18).pixmap());
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_searchField = new QLineEdit(m_searchBox);
    m_searchField->setObjectName(QStringLiteral("mindMapSearchField"));
    m_searchField->setPlaceholderText(tr("Find a node\u2026"));
    m_searchField->setFrame(false);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; font-size: 13px; border: none; }"));
    m_searchCounter = new QLabel(m_searchBox);
    m_searchCounter->setObjectName(QStringLiteral("mindMapSearchCounter"));
    m_searchCounter->setStyleSheet(QStringLiteral("QLabel { color: rgba(255, 255, 255, 138); font-size: 11px; background: transparent; border: none; }"));
    auto *close = barButton(QStringLiteral("closeSearchButton"), QStringLiteral("close"), tr("Close"), m_searchBox);
    row->addWidget(icon);
    // The field takes the spare width and gives some up when the counter appears beside it.
    row->addWidget(m_searchField, 1);
    row->addWidget(m_searchCounter);
    row->addWidget(close);
    // textChanged also fires when the text is set from code, so clearing or filling the field runs
    // the search as well.
    connect(m_searchField, &QLineEdit::textChanged, this, &MindMapWidget::runSearch);
    connect(m_searchField, &QLineEdit::returnPressed, this, &MindMapWidget::nextMatch);
    connect(close, &QToolButton::clicked, this, [this] { closeSearch(true); });
}

void MindMapWidget::buildZoomControls()
{
    m_zoomControls = new QFrame(this);
    m_zoomControls->setObjectName(QStringLiteral("mindMapZoomControls"));
    m_zoomControls->setStyleSheet(QStringLiteral("QFrame#mindMapZoomControls { background: rgba(0, 0, 0, 153);"
                                                 " border: 0.5px solid rgba(255, 255, 255, 31); border-radius: 20px; }"));
    auto *row = new QHBoxLayout(m_zoomControls);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(0);
    // Undo and redo are kept as members because their enabled state follows the history; the zoom
    // and fit buttons never change, so their parent alone holds them.
    m_undoButton = barButton(QStringLiteral("undoButton"), QStringLiteral("undo"), tr("Undo  (Ctrl/Cmd+Z)"), m_zoomControls);
    m_redoButton = barButton(QStringLiteral("redoButton"), QStringLiteral("redo"), tr("Redo  (Ctrl/Cmd+Shift+Z)"), m_zoomControls);
    auto *out = barButton(QStringLiteral("zoomOutButton"), QStringLiteral("remove"), tr("Zoom out"), m_zoomControls);
    auto *fit = barButton(QStringLiteral("fitButton"), QStringLiteral("fit_screen"), tr("Fit to view"), m_zoomControls);
    auto *in = barButton(QStringLiteral("zoomInButton"), QStringLiteral("add"), tr("Zoom in"), m_zoomControls);
    row->addWidget(m_undoButton);
    row->addWidget(m_redoButton);
    row->addSpacing(4);
    row->addWidget(out);
    row->addWidget(fit);
    row->addWidget(in);
    connect(m_undoButton, &QToolButton::clicked, this, &MindMapWidget::undo);
    connect(m_redoButton, &QToolButton::clicked, this, &MindMapWidget::redo);
    // The two zoom factors cancel out, 0.8 * 1.25 = 1, so a step out and a step in bring no drift
    // in scale.
    connect(out, &QToolButton::clicked, this, [this] { zoomBy(0.8); });
    connect(fit, &QToolButton::clicked, this, &MindMapWidget::fitToView);
    connect(in, &QToolButton::clicked, this, [this] { zoomBy(1.25); });
    m_zoomControls->adjustSize();
}

// Sets everything afresh from the current state instead of following single changes, so it can be
// called after any of them and as often as needed.
void MindMapWidget::refreshOverlays()
{
    MenuButtons &b = m_buttons;
    // Before buildMenu() there is nothing to refresh.
    if (!b.add)
        return;
    // Null when no node is selected; the commands that need a node are then hidden, and the tests
    // below check the pointer before using it.
    const MindMapNode *node = selectedNode();
    const bool children = node && hasChildren(node->id);
    paintRound(b.add, m_colors.interfaceBlue);
    paintRound(b.layout, m_colors.deepSlate);
    paintRound(b.search, m_colors.deepSlate);
    paintRound(b.boxSelect, m_boxSelect ? kLightBlue : m_colors.deepSlate);
    b.boxSelect->setToolTip(m_boxSelect ? tr("Cancel box select") : tr("Box select"));
    paintRound(b.child, kSage);
    b.child->setVisible(node);
    // Collapsing and turning a branch into a note need something below the node, so a leaf offers
    // neither.
    b.collapse->setVisible(children);
    paintRound(b.collapse, m_colors.deepSlate);
    b.collapse->setToolTip(node && node->collapsed ? tr("Expand children  (Space)") : tr("Collapse children  (Space)"));
    // The icon and the tip name what a click will do, not the present state: a collapsed node
    // shows "unfold_more".
    b.collapse->setIcon(common::Icon(node && node->collapsed ? "unfold_more" : "unfold_less", Qt::white, 22));
    b.toNote->setVisible(children);
    paintRound(b.toNote, m_colors.deepSlate);
    b.link->setVisible(node);
    paintRound(b.link, m_linkMode ? kMaterialOrange : kMaterialGrey);
    b.link->setToolTip(m_linkMode ? tr("Cancel linking") : tr("Link to another node"));
    b.entity->setVisible(node);
    const bool linked = node && node->isLinkedToEntity();
    paintRound(b.entity, linked ? kMaterialGrey : kMindMapOverlaysGold);
    b.entity->setIcon(common::Icon(linked ? "link_off" : "attach_file", Qt::white, 22));
    // An entity without a title leaves the brackets empty.
    b.entity->setToolTip(linked ? tr("Unlink entity (") + node->entityTitle.value_or(QString()) + u')' : tr("Link to project entity"));
    b.remove->setVisible(node);
    for (size_t i = 0; i < b.swatches.size(); ++i) {
        const MindMapNodeColor color = kMindMapNodeColors[i];
        const bool current = node && node->colorKey == color;
        // The border is 2 pixels wide whether or not it can be seen, so the coloured disc keeps
        // its size when the selection changes; 14 is half the swatch's 28, which makes it round.
        b.swatches[i]->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 2px solid %2; border-radius: 14px; }"
                                                    "QToolButton:focus { border: 2px solid #40C4FF; }")
                                         .arg(mindMapNodeColor(color, m_colors).name(), current ? QStringLiteral("white") : QStringLiteral("transparent")));
    }
    m_boxHint->setVisible(m_boxSelect);
    m_linkHint->setVisible(m_linkMode);
    m_groupHint->setVisible(!m_group.isEmpty());
    m_searchBox->setVisible(m_searchOpen);
    m_searchCounter->setVisible(!m_matches.empty());
    // The index counts from 0, so index 2 of 7 matches reads "3/7". Without matches the text is
    // still set, but the label is hidden.
    m_searchCounter->setText(QStringLiteral("%1/%2").arg(m_matchIndex + 1).arg(m_matches.size()));
    m_undoButton->setEnabled(!m_undo.empty());
    m_redoButton->setEnabled(!m_redo.empty());
    // Comes last, because hidden buttons take no room and the menu's size is known only once
    // visibility is settled.
    placeOverlays();
}

// Works from the widget's present size and what is visible, and changes no state of the map. The
// menu keeps to the top right with the hints below it, the search box to the top left and the zoom
// bar to the bottom left.
void MindMapWidget::placeOverlays()
{
    if (!m_menuScroll)
        return;
    m_menu->adjustSize();
    const QSize menu = m_menu->sizeHint();
    // Leaves 20 pixels free above and below: in a widget 400 high, a menu of 500 is cut to 360 and
    // scrolls. The inner maximum keeps the height from going negative in a widget lower than 40.
    const int menuHeight = std::min(menu.height(), std::max(0, height() - 40));
    // A cut menu is 12 pixels wider to make room for the scroll bar and starts 12 further left, so
    // its right edge stays 20 from the widget's: at width 800 and a menu of 44, it runs from 724
    // to 780.
    m_menuScroll->setGeometry(width() - 20 - menu.width() - (menuHeight < menu.height() ? 12 : 0), 20,
                              menu.width() + (menuHeight < menu.height() ? 12 : 0), menuHeight);
    m_menuScroll->raise();
    m_hints->adjustSize();
    m_hints->setGeometry(width() - 20 - m_hints->sizeHint().width(), 20 + menuHeight + 10, m_hints->sizeHint().width(),
                         m_hints->sizeHint().height());
    // Shown when at least one of the three hints is; the conditions must match those
    // refreshOverlays() gives the single labels.
    m_hints->setVisible(m_boxSelect || m_linkMode || !m_group.isEmpty());
    m_hints->raise();
    m_searchBox->move(20, 20);
    m_searchBox->raise();
    m_zoomControls->adjustSize();
    // Placed by its own height from the bottom edge, so its size is brought up to date first.
    m_zoomControls->move(16, height() - 16 - m_zoomControls->height());
    m_zoomControls->raise();
}

} // namespace brevadine::app
