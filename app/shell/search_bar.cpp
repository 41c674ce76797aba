// app/shell/search_bar.cpp
#include "app/shell/search_bar.h"

#include "app/components/rail_items.h"
#include "app/state/app_context.h"
#include "app/state/navigation_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace brevadine::app {
namespace {

// Grows a magnifier into a field, searches for its text after a pause and lists the hits in a
// panel parented to the window. An edit passes through onQueryChanged to the m_debounce timer and
// on to runSearch, which stores the answer in m_results and has showPanel build the grouped tiles.
// A click on a tile comes back through select, which collapses the box and sets the navigation
// providers. m_sentSequence, m_shownSequence and m_abandonedThrough together decide which answers
// still count. While a panel is up, an application-wide event filter collapses the search on a
// press outside it.
const QColor kGrey = QColor::fromRgba(0xFF9698B4);
const QColor kTitle = QColor::fromRgba(0xFFF2EBDD);

// The click region of the box and its panel together: a press inside either keeps the search open.
bool within(const QWidget *area, const QObject *target)
{
    // The walk starts at the target itself, so a press on the area's own surface counts as well as
    // one on a child at any depth.
    for (const QObject *each = target; each; each = each->parent())
        if (each == area)
            return true;
    return false;
}

} // namespace

// One hit: its kind's icon, its title and, when it has one, its breadcrumb.
class SearchResultTile : public QWidget
{
public:
    SearchResultTile(protocol::SearchResult hit, const QString &icon, std::function<void(const protocol::SearchResult &)> onClick,
                     QWidget *parent)
        : QWidget(parent), m_hit(std::move(hit)), m_icon(icon), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("searchResultTile"));
        setProperty("hitTitle", m_hit.title);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // paintEvent places its lines by fixed offsets from the top, so these heights and those
        // offsets must change together.
        setFixedHeight(m_hit.breadcrumb ? 48 : 34);
    }
    [[nodiscard]] const protocol::SearchResult &hit() const { return m_hit; }
protected:
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the tile cancels the click, as it does on a button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick(m_hit);   // copies: the panel goes before the callback returns
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_hovered)
            painter.fillRect(rect(), QColor(255, 255, 255, 18));
        // Alone with a title the 15 pixel icon is centred, (34 - 15) / 2 = 9.5 from the top; with
        // a breadcrumb it stays at 10, beside the title.
        common::Icon(m_icon, kGrey).paint(painter, QRectF(14, (m_hit.breadcrumb ? 10 : (height() - 15) / 2.0), 15, 15));
        // The text starts after a 14 margin, the 15 icon and a 10 gap, so at 39; a tile 298 wide
        // leaves 245 for it, and longer text is elided.
        const double left = 14 + 15 + 10;
        const double width = this->width() - left - 14;
        QFont titleFont = font();
        titleFont.setPixelSize(13);
        titleFont.setWeight(QFont::Medium);
        const QFontMetricsF titleMetrics(titleFont);
        painter.setFont(titleFont);
        painter.setPen(kTitle);
        painter.drawText(QRectF(left, 8, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_hit.title, Qt::ElideRight, width));
        if (m_hit.breadcrumb) {
            QFont crumbFont = font();
            crumbFont.setPixelSize(11);
            const QFontMetricsF crumbMetrics(crumbFont);
            painter.setFont(crumbFont);
            painter.setPen(withAlpha(kGrey, 0.8));
            painter.drawText(QRectF(left, 8 + titleMetrics.height() + 2, width, crumbMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, crumbMetrics.elidedText(*m_hit.breadcrumb, Qt::ElideRight, width));
        }
    }
private:
    void setHovered(bool hovered)
    {
        m_hovered = hovered;
        update();
    }
    protocol::SearchResult m_hit;
    QString m_icon;
    std::function<void(const protocol::SearchResult &)> m_onClick;
    bool m_hovered = false;
};

// The floating panel under the box, in the window's top layer.
class SearchResultsPanel : public QWidget
{
public:
    // The panel is built once from the hits and has no way to update; showPanel makes a new one
    // for each answer. Each tile gets its own copy of its hit and of the callback.
    SearchResultsPanel(ProviderContainer &container, const SearchHits &hits,
                       std::function<void(const protocol::SearchResult &)> onSelect, QWidget *window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("searchResultsPanel"));
        setAttribute(Qt::WA_NoMousePropagation);   // a press on it never reaches the window beneath
        const BrevadineColors colors = container.read(brevadineColorsProvider);
        const QColor primary = FrameLook::read(container).primary;
        // A plain QWidget subclass does not paint a style sheet background without this attribute.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#searchResultsPanel { background: %1; border: 1px solid rgba(255, 255, 255, 26);"
                                     " border-radius: 10px; }")
                          .arg(QColor::fromRgba(colors.interfaceSecondary).name()));
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 8);
        shadow->setColor(QColor(0, 0, 0, 115));
        setGraphicsEffect(shadow);
        auto *outer = new QVBoxLayout(this);
        // The one pixel margin keeps the scroll area off the border; the 2 added to the height
        // below makes up for it.
        outer->setContentsMargins(1, 1, 1, 1);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        // The scroll area, its viewport and the content are made transparent so that the panel's
        // own background shows through.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *content = new QWidget(scroll);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 4);
        column->setSpacing(0);
        for (const SearchGroup &group : groupSearchHits(hits)) {
            auto *header = new QLabel(group.kind->header.toUpper(), content);
            header->setObjectName(QStringLiteral("searchGroupHeader"));
            QFont headerFont = header->font();
            headerFont.setPixelSize(10);
            headerFont.setWeight(QFont::DemiBold);
            headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
            header->setFont(headerFont);
            header->setContentsMargins(14, 10, 14, 4);
            QPalette headerColors = header->palette();
            headerColors.setColor(QPalette::WindowText, withAlpha(primary, 0.8));
            header->setPalette(headerColors);
            column->addWidget(header);
            m_headers << header->text();
            for (const protocol::SearchResult &hit : group.hits) {
                auto *tile = new SearchResultTile(hit, group.kind->icon, onSelect, content);
                column->addWidget(tile);
                m_tiles.push_back(tile);
            }
        }
        scroll->setWidget(content);
        outer->addWidget(scroll);
        content->adjustSize();
        // The height follows the content up to the limit: content 200 high gives a panel of 202,
        // content 600 high gives 440 and scrolls.
        setFixedSize(SearchBar::kPanelWidth, std::min(SearchBar::kPanelMaxHeight, content->sizeHint().height() + 2));
    }
    [[nodiscard]] const QStringList &headers() const { return m_headers; }
    [[nodiscard]] const std::vector<SearchResultTile *> &tiles() const { return m_tiles; }
private:
    QStringList m_headers;
    std::vector<SearchResultTile *> m_tiles;
};

// The table is built on the first call, so its headers are translated then and keep that language.
// It is never changed afterwards, which lets SearchGroup hold plain pointers to its rows.
const std::vector<SearchKindRow> &searchKinds()
{
    static const std::vector<SearchKindRow> kinds{
        {QStringLiteral("project"), QObject::tr("Projects"), "eco"},
        {QStringLiteral("book"), QObject::tr("Books"), "menu_book"},
        {QStringLiteral("chapter"), QObject::tr("Chapters"), "list_alt"},
        {QStringLiteral("scene"), QObject::tr("Scenes"), "article"},
        {QStringLiteral("worldNode"), QObject::tr("World Building"), "public"},
        {QStringLiteral("plot"), QObject::tr("Plots"), "account_tree"},
        {QStringLiteral("researchBoard"), QObject::tr("Research Boards"), "science"},
    };
    return kinds;
}

// The hits are scanned once for each kind, which gives the table's order between groups and keeps
// the incoming order within one. Hits of scene, book, scene become Books with one hit, then Scenes
// with two.
std::vector<SearchGroup> groupSearchHits(const SearchHits &hits)
{
    std::vector<SearchGroup> groups;
    for (const SearchKindRow &kind : searchKinds()) {
        SearchGroup group{&kind, {}};
        for (const protocol::SearchResult &hit : hits)
            if (hit.resultType == kind.resultType)
                group.hits.push_back(hit);
        if (!group.hits.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

SearchBar::SearchBar(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_field(new QLineEdit(this)), m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("searchBar"));
    setToolTip(tr("Search"));
    setCursor(Qt::PointingHandCursor);
    const double s = uiScaleFactor(container.read(uiScaleProvider));
    setFixedHeight(int(std::lround(32 * s)));
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(tr("Search everything…"));
    m_field->setFrame(false);
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(13);
    m_field->setFont(fieldFont);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #F2EBDD; border: none; }"));
    QPalette fieldColors = m_field->palette();
    fieldColors.setColor(QPalette::PlaceholderText, withAlpha(kGrey, 0.8));
    m_field->setPalette(fieldColors);
    m_field->hide();
    // The filter sees Escape before the field handles it.
    m_field->installEventFilter(this);
    m_clear->setObjectName(QStringLiteral("searchClearButton"));
    m_clear->setIcon(common::Icon("close", kGrey, 14));
    m_clear->setIconSize(QSize(14, 14));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_clear->hide();
    connect(m_clear, &QToolButton::clicked, this, &SearchBar::clearQuery);
    // textEdited reports only the user's edits, so the clear() calls in this class do not come
    // back through onQueryChanged.
    connect(m_field, &QLineEdit::textEdited, this, &SearchBar::onQueryChanged);

    // onQueryChanged restarts this timer at each edit, so only a pause of kPauseMs lets a search
    // out, with the text as it is at that moment.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kPauseMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { runSearch(m_field->text()); });
    m_expand.setStartValue(0.0);
    m_expand.setEndValue(1.0);
    m_expand.setDuration(kExpandMs);
    m_expand.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_expand, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { applyWidth(value.toDouble()); });
    // The signal comes at the end of opening as well, where nothing is left to do. On closing, the
    // field and its text stay until here, so they shrink with the box instead of vanishing at the
    // start.
    connect(&m_expand, &QVariantAnimation::finished, this, [this] {
        if (!m_collapsing)
            return;
        m_expanded = false;
        m_collapsing = false;
        m_results.clear();
        m_field->clear();
        m_field->hide();
        m_clear->hide();
        setCursor(Qt::PointingHandCursor);
        update();
    });
    applyWidth(0);
}

// The panel is a child of the window, not of the box, so it would outlive the box if it were not
// removed here.
SearchBar::~SearchBar()
{
    m_debounce.stop();
    removePanel();
}

QWidget *SearchBar::panel() const
{
    return m_panel.data();
}

// At scale 1 the box grows from 35 at t = 0 to 300 at t = 1, the width of the panel; halfway it is
// 167.5, rounded to 168. The change of width brings on resizeEvent, which lays out the field and
// moves the panel.
void SearchBar::applyWidth(double t)
{
    m_t = t;
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    setFixedWidth(int(std::lround((35 + 265 * t) * s)));
}

// The event itself is not used, so clearQuery and onQueryChanged can pass null to lay the box out
// again when the text changes but the size does not.
void SearchBar::resizeEvent(QResizeEvent *)
{
    const int left = 8 + 14 + 6;
    // Room for the clear button is kept only while there is text: in a box 300 wide the field gets
    // 242 with text and 268 without. The lower limit of 0 below covers a box too narrow for the
    // margins.
    const int clearWidth = m_field->text().isEmpty() ? 0 : 26;
    m_field->setGeometry(left, 0, std::max(0, width() - left - clearWidth - 4), height());
    m_clear->setGeometry(width() - 26, (height() - 24) / 2, 24, 24);
    placePanel();
}

void SearchBar::moveEvent(QMoveEvent *)
{
    // The panel lies in the window, so it does not move along with the box by itself.
    placePanel();
}

void SearchBar::hideEvent(QHideEvent *)
{
    if (m_panel)
        m_panel->hide();   // follows the box: not shown while the box is not
}

// m_expanded stays true until the closing animation ends, so a call during the collapse does
// nothing.
void SearchBar::open()
{
    if (m_expanded)
        return;
    m_expanded = true;
    setCursor(Qt::ArrowCursor);
    m_field->show();
    m_expand.setDirection(QAbstractAnimation::Forward);
    m_expand.start();
    // Focus is set on the next pass of the event loop, once the press that opened the box has been
    // handled. With the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::MouseFocusReason); });
    update();
}

// The panel and any waiting search go at once; the field, its text and the results are cleared
// when the animation finishes. m_collapsing makes a second call harmless in between.
void SearchBar::collapse()
{
    if (!m_expanded || m_collapsing)
        return;
    m_collapsing = true;
    removePanel();
    abandon();
    // If the box is still opening, the change of direction turns the running animation round at
    // its current width; only a stopped one has to be started.
    m_expand.setDirection(QAbstractAnimation::Backward);
    if (m_expand.state() != QAbstractAnimation::Running)
        m_expand.start();
    update();
}

// Searches already sent cannot be recalled, so their numbers are ruled out instead: with 5 sent,
// answers up to 5 are dropped, and the next search is number 6 and counts again.
void SearchBar::abandon()
{
    m_debounce.stop();
    m_searching = false;
    m_abandonedThrough = m_sentSequence;   // what is out now never shows
}

// Unlike collapse, this leaves the box open with the focus in the field. Clearing from code does
// not emit textEdited, so the timer, the panel and the layout are dealt with here.
void SearchBar::clearQuery()
{
    m_field->clear();
    m_clear->hide();
    abandon();
    removePanel();
    m_results.clear();
    m_field->setFocus();
    resizeEvent(nullptr);
    update();
}

void SearchBar::onQueryChanged(const QString &text)
{
    m_debounce.stop();
    m_clear->setVisible(!text.isEmpty());
    resizeEvent(nullptr);
    // Spaces around the text do not count towards the two characters, so " a " sends nothing and
    // takes the panel down. With enough text the old results stay up until a new answer arrives.
    if (text.trimmed().size() >= 2) {
        // The busy mark covers the pause as well as the request.
        m_searching = true;
        m_debounce.start();
    } else {
        removePanel();
        m_results.clear();
        abandon();
    }
    update();
}

QCoro::Task<> SearchBar::runSearch(QString query)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(m_container).authorProfile;
    if (!profile)
        co_return;
    QPointer self(this);
    const quint64 sequence = ++m_sentSequence;
    // The callable is kept in the coroutine's own frame, so it lasts until the answer is in.
    const SearchCall call = m_container.read(searchCallProvider);
    SearchHits hits;
    bool answered = false;
    try {
        hits = co_await call(profile->id, query);   // the query as typed, spaces kept
        answered = true;
    } catch (const std::exception &) {
        // Silent: the spinner stops, the previous results stay.
    }
    // self is tested first because the counters are members and cannot be read once the box is
    // gone.
    if (!self || sequence <= m_abandonedThrough)
        co_return;
    // If searches 3 and 4 are both out and 4 answers first, m_shownSequence becomes 4 and the
    // answer to 3 is dropped. If 3 answers first, it is shown until 4 replaces it.
    if (answered && sequence > m_shownSequence) {   // an older answer than the one shown is dropped
        m_shownSequence = sequence;
        m_results = std::move(hits);
        if (m_results.empty())
            removePanel();
        else
            showPanel();
    }
    // Only the newest search ends the busy mark, whether it succeeded or failed, and not while a
    // further edit is waiting in the timer.
    if (sequence == m_sentSequence && !m_debounce.isActive())
        m_searching = false;
    update();
}

void SearchBar::showPanel()
{
    removePanel();
    QPointer self(this);
    // The panel belongs to the window and is deleted with a delay, so its callback holds a guarded
    // pointer to the box instead of a bare one.
    m_panel = new SearchResultsPanel(m_container, m_results, [self](const protocol::SearchResult &hit) {
        if (self)
            self->select(hit);
    }, window());
    placePanel();
    m_panel->show();
    m_panel->raise();
    qApp->installEventFilter(this);   // a press outside the box and the panel collapses
}

// This can run inside a tile's own mouse handler, by way of select and collapse, so the panel is
// hidden now and deleted later. The pointer is cleared by hand because QPointer turns null only at
// the real deletion, and a second call must find no panel.
void SearchBar::removePanel()
{
    if (!m_panel)
        return;
    qApp->removeEventFilter(this);
    m_panel->hide();
    m_panel->deleteLater();
    m_panel = nullptr;
}

void SearchBar::placePanel()
{
    if (!m_panel)
        return;
    // The point is mapped from the box to the window: a box at 600, 4 puts the panel at 600, 42.
    m_panel->move(mapTo(window(), QPoint(0, kPanelOffset)));
    m_panel->setVisible(isVisible());
}

void SearchBar::select(const protocol::SearchResult &hit)
{
    const protocol::SearchResult chosen = hit;   // the panel holding `hit` goes with the collapse
    collapse();
    const QString &hint = chosen.sectionHint;
    // A hint other than these three leads to the projects section.
    const bool inWorkspace = hint == u"manuscript" || hint == u"worldBuilding" || hint == u"planning";
    requestedSectionProvider.notifier(m_container).set(inWorkspace ? BrevadineSection::workspace : BrevadineSection::projects);
    if (chosen.resultType == u"worldNode")
        requestedWorldNodeProvider.notifier(m_container).set(chosen.id);
}

// One handler serves two filters: the field's, which is always on, and the application's, which is
// on while a panel is up.
bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        collapse();
        // Returning true keeps Escape from the field and from the widgets around it.
        return true;
    }
    // Qt delivers a press to the native window object before the widget; that object is no widget
    // and would count as outside, hence the type test. The press is not consumed, so whatever was
    // clicked still gets it.
    if (event->type() == QEvent::MouseButtonPress && m_panel && watched->isWidgetType() && !within(this, watched)
        && !within(m_panel, watched))
        collapse();
    return QWidget::eventFilter(watched, event);
}

void SearchBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_expanded)
        open();
}

void SearchBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    if (!m_expanded) {
        const double size = 19 * s;
        common::Icon("search", withAlpha(QColor::fromRgba(0xFFF7F7FC), 0.7)).paint(painter, QRectF((width() - size) / 2, (height() - size) / 2, size, size));
        return;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 38), 1));
    painter.setBrush(QColor(255, 255, 255, 18));
    // The half pixel inset centres the one pixel outline on whole pixels, which keeps it sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // The mark ends at 22, and the field starts 6 further on, at the 28 used in resizeEvent.
    const QRectF mark(8, (height() - 14) / 2.0, 14, 14);
    if (m_searching) {
        painter.setPen(QPen(kGrey, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree: this starts at the top and runs 270
        // degrees clockwise, leaving a quarter open.
        painter.drawArc(mark.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
    } else {
        common::Icon("search", kGrey).paint(painter, mark);
    }
}

} // namespace brevadine::app
