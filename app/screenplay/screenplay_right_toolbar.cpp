// app/screenplay/screenplay_right_toolbar.cpp
#include "app/screenplay/screenplay_right_toolbar.h"

#include "common/icons/icon.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

namespace {

// Builds the tool rail, the sliding panel area beside it and the document panel's list of entries.
// A click on a rail button runs choose(), which replaces the content through showContent() when
// the panel differs and then calls updateLook(). That method derives the target widths, icons and
// checked buttons from m_active, m_open and m_collapsed, and slide() moves the widths there.
// Changes of scale, window kind or room go through applySizes() instead, which sets the sizes
// without sliding. The document panel stands apart: its entries only call the functions it was
// given.
const QColor kIcon(0xC8, 0xCB, 0xE0);
const QColor kDim(0x66, 0x6B, 0x88);

// Document has no return of its own in the switch: it shares the last line with a value outside
// the enum, so the result is never null.
const char *iconOf(ScreenplayToolbarPanel panel)
{
    switch (panel) {
    case ScreenplayToolbarPanel::inspector:
        return "tune_rounded";
    case ScreenplayToolbarPanel::goals:
        return "insights_rounded";
    case ScreenplayToolbarPanel::outline:
        return "format_list_bulleted_rounded";
    case ScreenplayToolbarPanel::beats:
        return "view_quilt_outlined";
    case ScreenplayToolbarPanel::series:
        return "live_tv_outlined";
    case ScreenplayToolbarPanel::bible:
        return "menu_book_outlined";
    case ScreenplayToolbarPanel::review:
        return "rate_review_outlined";
    case ScreenplayToolbarPanel::document:
        break;
    }
    return "description_outlined";
}

} // namespace

// The translated text for people, used as panel title, tooltip and accessible name. Object names
// are built from screenplayPanelName(), which stays the same in every language.
QString screenplayPanelLabel(ScreenplayToolbarPanel panel)
{
    switch (panel) {
    case ScreenplayToolbarPanel::inspector:
        return QObject::tr("Inspector");
    case ScreenplayToolbarPanel::goals:
        return QObject::tr("Goals & Insights");
    case ScreenplayToolbarPanel::outline:
        return QObject::tr("Outline");
    case ScreenplayToolbarPanel::beats:
        return QObject::tr("Beat Board");
    case ScreenplayToolbarPanel::series:
        return QObject::tr("Season Board");
    case ScreenplayToolbarPanel::bible:
        return QObject::tr("Series Bible");
    case ScreenplayToolbarPanel::review:
        return QObject::tr("Review & History");
    case ScreenplayToolbarPanel::document:
        break;
    }
    return QObject::tr("Document");
}

QString screenplayPanelName(ScreenplayToolbarPanel panel)
{
    // Indexed by the enum's integer value, so the order here must follow the enum in the header:
    // beats is 3 and gives "beats". A panel added to the enum needs its name at the same place, or
    // the index runs past the end or picks a neighbour's name.
    static const char *const names[] = {"inspector", "goals", "outline", "beats", "series", "bible", "review", "document"};
    return QString::fromLatin1(names[int(panel)]);
}

QString textForm(ScreenplayToolbarPanel panel)
{
    return QStringLiteral("ScreenplayToolbarPanel.") + screenplayPanelName(panel);
}

// An initial panel that is not among the offered ones gives way to the first offered. With an
// empty list it is kept, since front() needs at least one element. m_panels is declared before
// m_active in the class, so it is already filled when m_active is worked out from it.
ScreenplayRightToolbar::ScreenplayRightToolbar(QList<ScreenplayToolbarPanel> panels, MakeContent makeContent,
                                               ScreenplayToolbarPanel initialPanel, double scale, bool mobile, QWidget *parent)
    : QWidget(parent), m_panels(std::move(panels)), m_make(std::move(makeContent)), m_scale(scale), m_mobile(mobile),
      m_active(m_panels.contains(initialPanel) || m_panels.isEmpty() ? initialPanel : m_panels.front())
{
    setObjectName(QStringLiteral("screenplayRightToolbar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);   // as wide as what shows: collapsed, the strip alone
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("screenplay-toolbar-toggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_toggle, &QToolButton::clicked, this, &ScreenplayRightToolbar::toggleCollapsed);
    row->addWidget(m_toggle);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("screenplayPanelArea"));
    m_area->setAutoFillBackground(true);
    QPalette raised = m_area->palette();
    raised.setColor(QPalette::Window, QColor(0x13, 0x14, 0x1F));
    // The application's palette is the light theme's, whose text is dark: the panels' labels
    // stand on this dark ground and take their ink from here.
    raised.setColor(QPalette::WindowText, kIcon);
    m_area->setPalette(raised);
    m_area->installEventFilter(this);   // the frame follows its height, never its width
    // No layout in the area: the frame keeps the panel's width and the area clips it.
    m_frame = new QWidget(m_area);
    m_frame->setObjectName(QStringLiteral("screenplayPanelFrame"));
    m_frameColumn = new QVBoxLayout(m_frame);
    m_frameColumn->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 4, 4);
    m_title = new QLabel(m_frame);
    m_title->setObjectName(QStringLiteral("screenplayPanelTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setPalette(raised);
    auto *close = new QToolButton(m_frame);
    close->setIcon(common::Icon("chevron_right", kIcon, 18));
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &ScreenplayRightToolbar::closePanel);
    header->addWidget(m_title, 1);
    header->addWidget(close);
    m_frameColumn->addLayout(header);
    row->addWidget(m_area);

    m_rail = new QWidget(this);
    m_rail->setObjectName(QStringLiteral("screenplayRail"));
    auto *scroll = new QScrollArea(m_rail);
    // A click on a button would give the keyboard to the first of its parents that takes it
    // from a click: the script keeps it instead.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *buttons = new QWidget(scroll);
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(4, 8, 4, 8);
    column->setSpacing(4);
    // m_buttons gets one button per panel in the order of m_panels. railButton() and updateLook()
    // rely on the same index in both lists.
    for (const ScreenplayToolbarPanel panel : m_panels) {
        auto *button = new QToolButton(buttons);
        button->setObjectName(QStringLiteral("screenplay-toolbar-") + screenplayPanelName(panel));
        button->setToolTip(screenplayPanelLabel(panel));
        button->setAccessibleName(screenplayPanelLabel(panel));
        button->setAutoRaise(true);
        // A click flips a checkable button by itself, so clicking the chosen panel's button would
        // uncheck it. choose() ends in updateLook(), which sets the check again from the state.
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, panel] { choose(panel); });
        column->addWidget(button, 0, Qt::AlignHCenter);
        m_buttons.push_back(button);
    }
    column->addStretch(1);
    scroll->setWidget(buttons);
    auto *railColumn = new QVBoxLayout(m_rail);
    railColumn->setContentsMargins(0, 0, 0, 0);
    railColumn->addWidget(scroll);
    row->addWidget(m_rail);
    for (QVariantAnimation *animation : {&m_areaSlide, &m_railSlide}) {
        animation->setDuration(kSlideMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    // Each step fixes minimum and maximum width alike, so the row's layout cannot stretch or
    // squeeze the area in mid-slide.
    connect(&m_areaSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant &width) { m_area->setFixedWidth(width.toInt()); });
    connect(&m_railSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant &width) { m_rail->setFixedWidth(width.toInt()); });
    // The fixed width, not the laid-out one, which follows only at the next layout pass.
    connect(&m_areaSlide, &QVariantAnimation::finished, this, [this] { m_area->setVisible(m_area->minimumWidth() > 0); });
    connect(&m_railSlide, &QVariantAnimation::finished, this, [this] { m_rail->setVisible(m_rail->minimumWidth() > 0); });
    // The content comes first, while nothing is sized yet: there is no old content, so nothing
    // fades. applySizes() then gives the frame, area and rail their first widths without a slide.
    showContent();
    applySizes();
}

// The area is resized at each step of a slide as well. The frame gets the full panel width every
// time, so its content is uncovered or clipped and not laid out anew for each width. The event is
// only watched and goes on to the area.
bool ScreenplayRightToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        m_frame->setGeometry(0, 0, panelWidth(), m_area->height());
    return QWidget::eventFilter(watched, event);
}

void ScreenplayRightToolbar::setScale(double scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    applySizes();
}

void ScreenplayRightToolbar::setMobile(bool mobile)
{
    if (mobile == m_mobile)
        return;
    m_mobile = mobile;
    applySizes();
}

// Sizes are applied only when the resulting panel width changes, because applySizes() cuts a
// running slide short. At scale 1, going from a room of 800 to 900 gives 320 both times and leaves
// the slide alone.
void ScreenplayRightToolbar::setRoom(int width)
{
    const int before = panelWidth();
    m_room = width;
    if (panelWidth() != before)
        applySizes();
}

// At 800 by 600 the full panel left the script a column of about 150 px, a word a line.
int ScreenplayRightToolbar::panelWidth() const
{
    const int full = int(kPanelWidth * m_scale);
    if (m_room <= 0)
        return full;
    // Worked at scale 1 outside mobile: the strips take 50 + 14 = 64. A room of 800 leaves 800 -
    // 64 - 300 = 436, cut to the full 320; 600 leaves 236, used as it is; 500 leaves 136, raised
    // to 220, and there the script gets less than its 300.
    const int strips = int((kRailWidth + (m_mobile ? kMobileStrip : kStrip)) * m_scale);
    return std::clamp(m_room - strips - int(kScriptRoom * m_scale), int(kNarrowestPanel * m_scale), full);
}

void ScreenplayRightToolbar::setGround(const QColor &ground)
{
    // Starts from the area's present palette, so the light text ink set in the constructor stays
    // and only the ground changes.
    QPalette raised = m_area->palette();
    raised.setColor(QPalette::Window, ground);
    m_area->setPalette(raised);
}

// Puts every size at its end value for the present scale and flags. Call it after changing
// anything that panelWidth() or the strip widths depend on.
void ScreenplayRightToolbar::applySizes()
{
    // Products are cut to whole pixels, not rounded: 14 at a scale of 1.25 is 17.5 and becomes 17.
    m_toggle->setFixedWidth(int((m_mobile ? kMobileStrip : kStrip) * m_scale));
    for (QToolButton *button : std::as_const(m_buttons)) {
        button->setFixedSize(int(kButton * m_scale), int(kButton * m_scale));
        button->setIconSize(QSize(int(21 * m_scale), int(21 * m_scale)));
    }
    m_frame->setGeometry(0, 0, panelWidth(), m_area->height());
    // A new size is taken at once: only the author's own opening and closing slide.
    for (QVariantAnimation *animation : {&m_areaSlide, &m_railSlide})
        animation->stop();
    const bool shown = m_open && !m_collapsed;
    m_area->setFixedWidth(shown ? panelWidth() : 0);
    m_area->setVisible(shown);
    m_rail->setFixedWidth(m_collapsed ? 0 : int(kRailWidth * m_scale));
    m_rail->setVisible(!m_collapsed);
    // The widths already match here, so in a visible toolbar its slide() calls find nothing to
    // move. It still refreshes the icons and the checked buttons.
    updateLook();
}

void ScreenplayRightToolbar::slide(QVariantAnimation &animation, QWidget *widget, int width)
{
    // The fixed width reached so far, so a slide reversed midway goes on from there: an area
    // closing at 200 opens again from 200, not from 0. A hidden widget counts as 0 whatever width
    // it last had. This is read before the widget is shown below.
    const int from = widget->isVisible() ? widget->minimumWidth() : 0;
    // Already on the way to this width: starting again would stretch the slide, and updateLook()
    // asks on every change of state, also when this widget is not concerned.
    if (animation.state() == QAbstractAnimation::Running && animation.endValue().toInt() == width)
        return;
    animation.stop();
    // Nothing to do only if the visibility fits as well: shown for a width above 0, hidden for 0.
    if (from == width && (width > 0) == widget->isVisible())
        return;
    // Opening shows the widget before the slide, so that it can be seen growing. When closing it
    // stays visible until the finished handler hides it at 0.
    if (width > 0)
        widget->setVisible(true);
    if (!isVisible()) {   // nothing to watch: the end at once
        widget->setFixedWidth(width);
        widget->setVisible(width > 0);
        return;
    }
    widget->setFixedWidth(from);
    animation.setStartValue(from);
    animation.setEndValue(width);
    animation.start();
}

// Null for a panel that the toolbar was not given.
QToolButton *ScreenplayRightToolbar::railButton(ScreenplayToolbarPanel panel) const
{
    const qsizetype at = m_panels.indexOf(panel);
    return at < 0 ? nullptr : m_buttons[at];
}

void ScreenplayRightToolbar::choose(ScreenplayToolbarPanel panel)
{
    // Compared before m_active is overwritten. Content is also made again when the QPointer has
    // gone null because the widget was destroyed elsewhere. Choosing the active panel after
    // closing or collapsing just uncovers the same content with its state.
    const bool other = panel != m_active || !m_content;
    m_active = panel;
    m_open = true;
    m_collapsed = false;
    if (other)
        showContent();
    updateLook();
}

void ScreenplayRightToolbar::closePanel()
{
    // m_active and the content stay, so choosing the same panel brings it back as it was.
    m_open = false;
    updateLook();
}

void ScreenplayRightToolbar::toggleCollapsed()
{
    // m_open is left as it is: expanding again shows the panel only if it was open before
    // collapsing.
    m_collapsed = !m_collapsed;
    updateLook();
}

// Swaps the content for that of m_active. The old widget must live until fadeIn() has taken its
// picture, so the new one is made and laid out first and the old one deleted last.
void ScreenplayRightToolbar::showContent()
{
    QPointer<QWidget> old = m_content;
    m_title->setText(screenplayPanelLabel(m_active));
    m_content = m_make ? m_make(m_active, m_frame) : nullptr;
    // With no maker, or one that returns null, an empty widget takes the place, so that m_content
    // can be laid out and faded like any other.
    if (!m_content)
        m_content = new QWidget(m_frame);
    m_frameColumn->addWidget(m_content, 1);
    fadeIn(old);
    delete old.data();   // its state goes with it: coming back starts it afresh
}

void ScreenplayRightToolbar::fadeIn(QWidget *old)
{
    // No fade for the first content, or while the area or the whole toolbar is hidden: the new
    // content then simply stands there.
    if (!old || !m_area->isVisible() || !isVisible())
        return;
    // The old content's last look fades out above the new one as that fades in.
    auto *leaving = new QLabel(m_frame);
    leaving->setObjectName(QStringLiteral("screenplayPanelLeaving"));
    // A picture is enough, and it lets showContent() delete the real widget at once.
    leaving->setPixmap(old->grab());
    leaving->setGeometry(old->geometry());
    // Clicks reach the new content underneath while the picture is still fading.
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child made in a parent that is already visible stays hidden until it is shown.
    leaving->show();
    // The widget owns the effect and the effect owns the animation, so deleting the widget or
    // replacing its effect also ends the fade.
    const auto fade = [](QWidget *widget, double from, double to) {
        auto *effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(from);
        widget->setGraphicsEffect(effect);
        auto *animation = new QPropertyAnimation(effect, "opacity", effect);
        animation->setDuration(kFadeMs);
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->start();
        return animation;
    };
    QPropertyAnimation *in = fade(m_content, 0.0, 1.0);
    fade(leaving, 1.0, 0.0);
    // Drawn plainly again once faded in; the picture of the old goes with the fade, also when
    // the new content is itself replaced first. Queued: the effect owns the animation that signals.
    QWidget *arriving = m_content;
    connect(in, &QPropertyAnimation::finished, arriving, [arriving] { arriving->setGraphicsEffect(nullptr); }, Qt::QueuedConnection);
    connect(in, &QObject::destroyed, leaving, &QObject::deleteLater);
}

// Brings the whole toolbar in line with the state; every change of m_active, m_open or m_collapsed
// has to end here. At scale 1 with an open panel at full width, collapsing slides the area from
// 320 to 0 and the rail from 50 to 0, which leaves only the toggle strip.
void ScreenplayRightToolbar::updateLook()
{
    slide(m_areaSlide, m_area, m_open && !m_collapsed ? panelWidth() : 0);
    slide(m_railSlide, m_rail, m_collapsed ? 0 : int(kRailWidth * m_scale));
    m_toggle->setIcon(common::Icon(m_collapsed ? "chevron_right" : "chevron_left", kIcon, 14));
    m_toggle->setToolTip(m_collapsed ? tr("Expand toolbar") : tr("Collapse toolbar"));
    for (int n = 0; n < m_panels.size(); ++n) {
        // A closed panel lights no button although it is still the active one. Collapsing does not
        // count here, as the rail is then hidden anyway.
        const bool selected = m_panels[n] == m_active && m_open;
        m_buttons[n]->setChecked(selected);
        m_buttons[n]->setIcon(common::Icon(iconOf(m_panels[n]), selected ? kIcon : kDim, 21));
    }
}

namespace {

QToolButton *panelEntry(const QString &title, const char *icon, const std::function<void()> &onTap, QWidget *parent)
{
    auto *entry = new QToolButton(parent);
    // The title is kept apart from the text, because the save and title page entries put a status
    // line into their text. entry() searches by this property.
    entry->setProperty("entryTitle", title);
    entry->setText(title);
    entry->setToolButtonStyle(icon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    if (icon)
        entry->setIcon(common::Icon(icon, kIcon, 20));
    entry->setAutoRaise(true);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 6px; }"));
    // The lambda holds its own copy of onTap, so the caller's function may go away. An empty
    // function makes the click do nothing.
    QObject::connect(entry, &QToolButton::clicked, parent, [onTap] {
        if (onTap)
            onTap();
    });
    return entry;
}

} // namespace

ScreenplayDocumentPanel::ScreenplayDocumentPanel(QString saveStatusLabel, ScreenplayDocumentActions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("screenplayDocumentPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    // Made without a title; setSaveStatusLabel() at the end of the constructor gives it its two
    // lines of text.
    m_save = panelEntry(QString(), "save_outlined", actions.onSaveNow, this);
    m_save->setObjectName(QStringLiteral("screenplaySaveEntry"));
    column->addWidget(m_save);
    m_titlePage = panelEntry(tr("Title page"), "badge_outlined", actions.onEditTitlePage, this);
    m_titlePage->setObjectName(QStringLiteral("screenplayTitlePageEntry"));
    column->addWidget(m_titlePage);
    // Unlike the other entries, which copy their action when they are made, this one looks up
    // m_onEpisodeDetails at the click, so setEpisodeDetails() can exchange it later.
    m_episode = panelEntry(tr("Episode details"), "edit_note", [this] {
        if (m_onEpisodeDetails)
            m_onEpisodeDetails();
    }, this);
    column->addWidget(m_episode);
    // Needs m_episode to exist already, since it also sets whether the entry is listed.
    setEpisodeDetails(std::move(actions.onEpisodeDetails));
    column->addWidget(panelEntry(tr("Export screenplay"), "upload", actions.onExport, this));
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *heading = new QLabel(tr("Import"), this);
    QFont large = heading->font();
    large.setPointSizeF(large.pointSizeF() * 1.1);
    large.setWeight(QFont::Medium);
    heading->setFont(large);
    QPalette light = heading->palette();
    light.setColor(QPalette::WindowText, kIcon);
    heading->setPalette(light);
    column->addWidget(heading);
    column->addWidget(panelEntry(tr("Final Draft (FDX)"), nullptr, actions.onImportFdx, this));
    column->addWidget(panelEntry(tr("Fountain"), nullptr, actions.onImportFountain, this));
    column->addWidget(panelEntry(tr("Markdown"), nullptr, actions.onImportMarkdown, this));
    column->addWidget(panelEntry(tr("Word document"), nullptr, actions.onImportDocx, this));
    column->addStretch(1);
    setSaveStatusLabel(saveStatusLabel);
}

void ScreenplayDocumentPanel::setTitlePageStatus(const QString &label)
{
    m_titlePage->setProperty("statusLabel", label);
    // With the status "Saved" the entry reads "Title page" and "Saved" on two lines; an empty
    // status leaves the single line.
    m_titlePage->setText(label.isEmpty() ? tr("Title page") : tr("Title page") + u'\n' + label);
}

void ScreenplayDocumentPanel::setEpisodeDetails(std::function<void()> onEpisodeDetails)
{
    m_onEpisodeDetails = std::move(onEpisodeDetails);
    m_episode->setVisible(bool(m_onEpisodeDetails));
}

// Takes the title as translated, without any status line. isHidden() asks whether the entry itself
// was hidden, so entries are found even while the panel is not on screen.
QToolButton *ScreenplayDocumentPanel::entry(const QString &title) const
{
    for (QToolButton *each : findChildren<QToolButton *>())
        if (each->property("entryTitle").toString() == title && !each->isHidden())
            return each;
    return nullptr;
}

void ScreenplayDocumentPanel::setSaveStatusLabel(const QString &label)
{
    // The bare label is kept as a property, so that saveStatusLabel() need not cut it out of the
    // two-line text.
    m_save->setProperty("statusLabel", label);
    m_save->setText(label + u'\n' + tr("Save screenplay now"));
}

QString ScreenplayDocumentPanel::saveStatusLabel() const
{
    return m_save->property("statusLabel").toString();
}

} // namespace brevadine::app

#include "moc_screenplay_right_toolbar.cpp"
