// app/shell/navigation_drawer.cpp
#include "app/shell/navigation_drawer.h"

#include "app/profile/profile_card.h"
#include "app/profile/team_chat_buttons.h"
#include "app/platform/asset_paths.h"
#include "app/state/feature_flags.h"
#include "app/state/quest_state.h"
#include "app/state/navigation_state.h"
#include "app/state/session_state.h"
#include "app/theme/theme_fonts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Lays a dimmed cover over a page and slides a panel in from its left edge, holding section items,
// chat buttons, a profile card and a version label. The constructor builds the widgets, subscribes
// to the providers, and calls refresh() before it shows anything and starts the slide. refresh()
// reads the container again and hands selection and colours to the children, so changes of state
// need no other path. A chosen item goes through select(), which closes the drawer before it
// reports the section. Choice, Escape and outside press all end in close(), which deletes the
// drawer later.
class DrawerPanel : public QWidget
{
public:
    explicit DrawerPanel(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("drawerPanel")); }
    // Set by refresh() before it asks for a repaint.
    FrameLook look;
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, look.interfaceBlue);
        gradient.setColorAt(1, look.storm);
        painter.fillRect(rect(), gradient);
    }
};

QWidget *drawerHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 12);
    row->setSpacing(0);
    auto *logo = new QLabel(header);
    // A picture that can't be loaded gives a null pixmap; the fixed size below still keeps its
    // place in the row.
    logo->setPixmap(QPixmap(assetPath(QStringLiteral("images/logo_new.png")))
                        .scaled(32, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(32, 20);
    row->addWidget(logo);
    row->addSpacing(10);
    auto *name = new QLabel(QStringLiteral("Brevadine"), header);
    QFont nameFont(kDisplayFamily);
    nameFont.setPixelSize(20);
    nameFont.setWeight(QFont::Bold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: #F2EBDD;"));
    row->addWidget(name);
    row->addSpacing(6);
    auto *tag = new QLabel(QStringLiteral("STUDIO"), header);
    QFont tagFont = tag->font();
    tagFont.setPixelSize(9);
    tagFont.setWeight(QFont::Bold);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    tag->setFont(tagFont);
    tag->setStyleSheet(QStringLiteral("color: #6366F1; border: 1px solid rgba(99, 102, 241, 128); border-radius: 3px; padding: 1px 4px;"));
    row->addWidget(tag);
    row->addStretch(1);
    return header;
}

} // namespace

BrevadineNavigationDrawer::BrevadineNavigationDrawer(ProviderContainer &container, BrevadineSection current,
                                                     Select onSelect, QWidget *page)
    : QWidget(page), m_container(container), m_onSelect(std::move(onSelect)), m_current(current), m_selected(current),
      m_panel(new DrawerPanel(this)), m_social(nullptr), m_version(nullptr), m_slide(m_panel, "pos")
{
    setObjectName(QStringLiteral("navigationDrawer"));
    setGeometry(page->rect());
    page->installEventFilter(this);   // follows the page's size
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(drawerHeader(m_panel));
    auto *divider = new QWidget(m_panel);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 20);"));
    column->addWidget(divider);
    column->addSpacing(8);

    auto *scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *items = new QVBoxLayout(list);
    items->setContentsMargins(12, 0, 12, 0);
    items->setSpacing(2);
    // Made before the loop, which places it directly under the Social item.
    m_social = new SocialSubMenu(container, list);
    for (const RailEntry &entry : railEntriesFor(container.read(questsEnabledProvider), container.read(aiEnabledProvider))) {
        auto *item = new RailItem(entry.icon, sectionLabel(entry.section), list);
        // refresh() compares this name with the selected section's to find the item to highlight.
        item->setProperty("section", sectionName(entry.section));
        connect(item, &QAbstractButton::clicked, this, [this, section = entry.section] { select(section); });
        items->addWidget(item);
        m_items.push_back(item);
        if (entry.section == BrevadineSection::social)
            items->addWidget(m_social);
    }
    items->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget fills it: the drawer's gradient shows through
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The stretch gives spare height to the list, which keeps the buttons, card and version at the
    // foot.
    column->addWidget(scroll, 1);
    column->addWidget(new TeamChatButtons(container, m_panel));
    auto *card = new QHBoxLayout;
    card->setContentsMargins(12, 4, 12, 4);
    card->addWidget(new ProfileCard(container, m_panel));
    column->addLayout(card);
    m_version = new VersionLabel(container, m_panel);
    column->addWidget(m_version);

    // Generic, so one lambda serves providers of different value types; both values are ignored
    // because refresh() reads the container itself.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(socialSubSectionProvider, again));
    m_watches.push_back(container.listen(authorProfileProvider, again));
    refresh();

    // The slide animates the position alone, from x = -280 to 0, so the size has to be set here.
    m_panel->setGeometry(-kWidth, 0, kWidth, height());
    m_slide.setDuration(200);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    m_slide.setStartValue(QPoint(-kWidth, 0));
    m_slide.setEndValue(QPoint(0, 0));
    show();
    raise();
    m_slide.start();
    // With the focus inside the drawer, a key the item leaves unhandled, such as Escape, passes up
    // to keyPressEvent().
    if (!m_items.empty())
        m_items.front()->setFocus(Qt::PopupFocusReason);
}

// Compares with the section last passed in, not with the highlighted one.
void BrevadineNavigationDrawer::setCurrentSection(BrevadineSection section)
{
    if (section == m_current)
        return;
    m_current = section;
    m_selected = section;
    refresh();
}

// The cast holds because the constructor always makes m_panel a DrawerPanel, a type the header
// can't name.
void BrevadineNavigationDrawer::refresh()
{
    const FrameLook look = FrameLook::read(m_container);
    static_cast<DrawerPanel *>(m_panel)->look = look;
    m_panel->update();
    for (RailItem *item : m_items)
        item->present(item->property("section").toString() == sectionName(m_selected), false, look);
    const bool social = m_selected == BrevadineSection::social;
    m_social->setVisible(social);
    if (social)
        m_social->present(false, readIsModerator(m_container), look);
    m_version->present(false, look);
}

void BrevadineNavigationDrawer::select(BrevadineSection section)
{
    if (section == BrevadineSection::social)
        socialSubSectionProvider.notifier(m_container).set(SocialSubSection::authors);
    // A copy, because close() emits closed() and schedules deletion: the callback stays callable
    // whatever a slot does to the drawer.
    const Select onSelect = m_onSelect;
    m_selected = section;
    close();
    if (onSelect)
        onSelect(section);
}

// Hides QWidget::close(), which is not virtual, so a call through a QWidget pointer doesn't come
// here. The flag makes closed() fire once, even if another press arrives before the deletion.
// deleteLater() is needed because this can run inside an item's click or the drawer's own event
// handler.
void BrevadineNavigationDrawer::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_watches.clear();
    hide();
    emit closed();
    deleteLater();
}

void BrevadineNavigationDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));   // the page beside the drawer, dimmed
}

// Tests the panel where it is now: with the slide at x = -200 the panel ends at 80, so a press at
// 200 closes the drawer.
void BrevadineNavigationDrawer::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void BrevadineNavigationDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A child without a layout doesn't follow its parent's size. The panel is resized, not moved, so a
// running slide goes on undisturbed, and the event still reaches the page.
bool BrevadineNavigationDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parentWidget()) {
        setGeometry(parentWidget()->rect());
        m_panel->resize(kWidth, height());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brevadine::app
