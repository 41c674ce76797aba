// app/home/activity_log_section.cpp
#include "app/home/activity_log_section.h"

#include "app/components/flow_layout.h"
#include "app/components/view_helpers.h"
#include "app/home/activity_list_view.h"
#include "app/home/activity_log_model.h"
#include "app/home/filter_chip.h"
#include "app/home/home_time.h"
#include "app/home/project_search_box.h"
#include "app/local/clock_provider.h"
#include "app/components/help_icon_button.h"
#include "app/state/author_profile_state.h"
#include "app/state/navigation_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the activity screen once and then only updates it. The first show subscribes to the
// activity provider; each value it delivers goes through showEntries(), which picks the state page
// (index 0) or the list page (index 1) and loads the model. Typing and chip clicks both end in
// refilter(), which hands the component and the search text to the model first and then derives
// the chips, the count line and the empty text from it. The window's width separately drives
// arrange(), which moves the back button between two layouts.
QString css(QRgb colour)
{
    // The mask drops the alpha byte and the zero padding keeps six digits: 0xFF0097A7 becomes
    // #0097a7, where unpadded it would be only #97a7.
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

ActivityLogSection::ActivityLogSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_model(new ActivityLogModel(this))
{
    setObjectName(QStringLiteral("activityLogSection"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFEDEEF8));
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 28, 40, 16);
    column->setSpacing(12);

    // Header.
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    m_title = new QLabel(tr("Activity Log"), this);
    m_title->setObjectName(QStringLiteral("activityLogTitle"));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(css(colors.ink)));
    titles->addWidget(m_title);
    auto *subtitle = new QLabel(tr("Your complete writing history."), this);
    subtitle->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(css(colors.softInk)));
    titles->addWidget(subtitle);
    auto *back = new QPushButton(common::Icon("arrow_back", QColor::fromRgba(colors.ink), 18), tr("Back to Dashboard"), this);
    back->setObjectName(QStringLiteral("backToDashboard"));
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #DADCEB; border-radius: 8px; padding: 6px 12px;"
                                       " color: %1; } QPushButton:focus { border: 2px solid #6366F1; }").arg(css(colors.ink)));
    // The click only writes the wanted section to the provider; this widget does not hide or close
    // itself.
    connect(back, &QPushButton::clicked, this,
            [this] { requestedSectionProvider.notifier(m_container).set(BrevadineSection::dashboard); });
    // The button is in no layout yet: arrange() places it, under the titles or among the actions.
    m_back = back;
    m_titles = titles;
    header->addLayout(titles, 1);
    m_help = new HelpIconButton(container, QStringLiteral("activity_log"), this);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(10);
    m_actions->addWidget(m_help);
    header->addLayout(m_actions);
    column->addLayout(header);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #DADCEB;"));
    column->addWidget(line);

    // Body: the state text, or the controls and the list.
    m_body = new QStackedWidget(this);
    m_state = new QLabel(m_body);
    m_state->setObjectName(QStringLiteral("activityLogState"));
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(css(colors.softInk)));
    m_body->addWidget(m_state);
    auto *content = new QWidget(m_body);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    // The callback ignores the text it is given, because refilter() reads the box itself and so
    // serves the chips as well.
    m_search = new ProjectSearchBox(tr("Search activities\u2026"), [this](const QString &) { refilter(); }, content);
    m_search->setObjectName(QStringLiteral("activitySearch"));
    m_search->setFixedHeight(38);
    contentColumn->addWidget(m_search);
    auto *chipRow = new QWidget(content);
    auto *chips = new FlowLayout(8, chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    auto *all = new FilterChip(tr("All"), QColor::fromRgba(0xFF6366F1), chipRow);
    all->setProperty("component", QStringLiteral("all"));
    connect(all, &QAbstractButton::clicked, this, [this] { chooseComponent(std::nullopt); });
    // "All" has to go in first: from here on the chip of component i is m_chips[i + 1], and
    // showEntries() and refilter() rely on that offset.
    m_chips.push_back(all);
    chips->addWidget(all);
    for (size_t i = 0; i < ActivityLogModel::kComponents; ++i) {
        const auto component = protocol::EventComponent(i);
        const ComponentLook look = activityLook(component);
        auto *chip = new FilterChip(look.label, look.color, chipRow);
        chip->setProperty("component", protocol::enumName(component));
        // A second click on the chosen chip clears the filter. The comparison is made at click
        // time against the current m_component, and an unset one equals no component, so a first
        // click always selects.
        connect(chip, &QAbstractButton::clicked, this,
                [this, component] { chooseComponent(m_component == component ? OptionalComponent() : OptionalComponent(component)); });
        m_chips.push_back(chip);
        chips->addWidget(chip);
    }
    contentColumn->addWidget(chipRow);
    m_count = new QLabel(content);
    m_count->setObjectName(QStringLiteral("activityCount"));
    m_count->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(css(colors.softInk)));
    contentColumn->addWidget(m_count);
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #DADCEB;"));
    contentColumn->addWidget(divider);
    m_empty = new QLabel(content);
    m_empty->setObjectName(QStringLiteral("activityEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("font-size: 14px; color: %1; padding: 32px;").arg(css(colors.softInk)));
    contentColumn->addWidget(m_empty);
    // The list's time function captures this bare pointer, so the clock has to outlive the list.
    protocol::Clock *clock = container.read(clockProvider);
    m_list = new ActivityListView(*m_model, ActivityRowDelegate::Look::log, colors.ink, colors.softInk,
                                  container.read(localTimeZoneProvider), [clock] { return clock->currentTime(); }, content);
    m_list->setObjectName(QStringLiteral("activityList"));
    contentColumn->addWidget(m_list, 1);
    m_body->addWidget(content);
    column->addWidget(m_body, 1);
    // m_narrow already starts as false and resizeEvent() acts only on a change, so without this
    // call a wide window would never get its back button placed or its title font set.
    arrange(false);
}

void ActivityLogSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag keeps it to one subscription, which hiding the
    // screen does not end.
    if (m_watching)
        return;
    m_watching = true;
    m_watch = m_container.listen(authorActivityLogProvider, [this](const auto *, const auto &entries) { showEntries(entries); }, true);
}

void ActivityLogSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The whole window's width decides, not this widget's, and the layout is rebuilt only when the
    // answer flips, not at every step of a drag.
    const bool narrow = isMobileScreen(window()->width());
    if (narrow != m_narrow)
        arrange(narrow);
}

void ActivityLogSection::arrange(bool narrow)
{
    m_narrow = narrow;
    QFont titleFont = displayFont(24, QFont::Bold);
    // The pixel size replaces the size passed to displayFont(), so the title is 24 pixels high
    // when narrow and 32 when wide.
    titleFont.setPixelSize(narrow ? 24 : 32);
    m_title->setFont(titleFont);
    m_help->setVisible(!narrow);
    // Wide: help and "Back to Dashboard" at the right; narrow: the button under the titles.
    m_titles->removeWidget(m_back);
    // The button is taken out of both layouts before it joins one, so it never has an item in
    // each. Removing it from a layout that does not hold it does nothing, which lets the first
    // call from the constructor take the same path.
    m_actions->removeWidget(m_back);
    if (narrow)
        m_titles->addWidget(m_back, 0, Qt::AlignLeft);
    else
        m_actions->addWidget(m_back);
    layout()->setContentsMargins(narrow ? 16 : 40, narrow ? 16 : 28, narrow ? 16 : 40, 16);
}

void ActivityLogSection::showEntries(const AsyncValue<protocol::RecordList<protocol::ActivityLog>> &entries)
{
    // An error wins even when an older value is still held. Having neither a value nor a load
    // under way counts as a failure too, so the screen cannot stay on the loading text with
    // nothing coming.
    if (entries.hasError() || (!entries.valueOrNull() && !entries.isLoading())) {
        m_state->setText(tr("Could not load activity."));
        m_body->setCurrentIndex(0);
        return;
    }
    // Only a load without any value shows the loading text; a reload that still carries the
    // previous entries falls through and keeps the list on screen.
    if (!entries.valueOrNull()) {
        m_state->setText(tr("Loading\u2026"));
        m_body->setCurrentIndex(0);
        return;
    }
    // The model applies its existing filter to the new entries at once, so a chosen component and
    // a search text survive a reload. The refilter() at the end is still needed for the count line
    // and the empty text.
    m_model->setEntries(*entries.valueOrNull());
    m_chips.front()->setCount(m_model->totalCount());
    for (size_t i = 0; i < ActivityLogModel::kComponents; ++i)
        m_chips[i + 1]->setCount(m_model->countOf(protocol::EventComponent(i)));
    m_body->setCurrentIndex(1);
    refilter();
}

void ActivityLogSection::chooseComponent(OptionalComponent component)
{
    m_component = component;
    refilter();
}

void ActivityLogSection::refilter()
{
    m_model->setFilter(m_component, m_search->text());
    m_chips.front()->setSelected(!m_component);
    // With no component chosen the comparison is false for each chip, which leaves "All" as the
    // only selected one.
    for (size_t i = 0; i < ActivityLogModel::kComponents; ++i)
        m_chips[i + 1]->setSelected(m_component == protocol::EventComponent(i));
    // Both numbers are read after setFilter(), so they describe the new filter: 3 matches among
    // 120 entries give "Showing 3 of 120 entries".
    m_count->setText(tr("Showing %1 of %2 entries").arg(m_model->rowCount()).arg(m_model->totalCount()));
    const bool none = m_model->rowCount() == 0;
    // An empty log and a filter without matches both give zero rows; the total tells them apart.
    m_empty->setText(m_model->totalCount() == 0 ? tr("No activity recorded yet.") : tr("No results for the current search or filter."));
    m_empty->setVisible(none);
    m_list->setVisible(!none);
}

QString ActivityLogSection::countLine() const
{
    return m_count->text();
}

QString ActivityLogSection::bodyText() const
{
    if (m_body->currentIndex() == 0)
        return m_state->text();
    // isHidden() reports the label's own flag. isVisible() would also be false while the screen
    // itself is not shown, and the text would then be lost.
    return !m_empty->isHidden() ? m_empty->text() : QString();
}

} // namespace brevadine::app

#include "moc_activity_log_section.cpp"
