// app/writing_panels/quest_tracker_panel.cpp
#include "app/writing_panels/quest_tracker_panel.h"

#include "app/screens/startup_screens.h"
#include "app/state/quest_state.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/goal_widgets.h"
#include "common/icons/icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Shows a quest board as a scrolling column: a level card, a heading and rows of open quests, or a
// lone ring or message while the board is loading or has failed. The provider's subscription calls
// rebuild(), which empties the column and fills it again from the provider's current state, so
// widgets are replaced and not updated. The label and bar pointers hold until the next rebuild.
// The accessors read back from those widgets and thus report what was last built.
constexpr Argb kLevelTone = 0xFF818CF8;
constexpr Argb kQuestBar = 0xFF7EB8A4;

// The colour goes into a style sheet as #AARRGGBB, which keeps its alpha. The sheet must end in a
// semicolon, because rebuild() appends more declarations to it for the labels of the level card.
QLabel *line(const QString &text, double points, QFont::Weight weight, QColor color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

class MedalMark : public QWidget
{
public:
    MedalMark(int size, QWidget *parent) : QWidget(parent) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        common::Icon("military_tech", ToolbarLook::color(kLevelTone)).paint(painter, QRectF(rect()));
    }
};

} // namespace

// Entries without a quest are dropped before the comparison, so neither it nor the rows built from
// the result dereference a null quest. With `repeatable` at 3, an entry completed twice stays and
// one completed three times goes.
std::vector<protocol::QuestBoardEntry> openQuests(const protocol::QuestBoard &board)
{
    std::vector<protocol::QuestBoardEntry> open;
    for (const protocol::QuestBoardEntry &entry : board.entries)
        if (entry.quest && entry.completionsThisPeriod < entry.quest->repeatable)
            open.push_back(entry);
    return open;
}

// `entry.quest` must be set, as openQuests() ensures. The figures are read once, here. Amounts of
// 3 and 5 give a bar of 0.6, divided as doubles so the fraction is not lost, and the text "3/5".
QuestTrackerRow::QuestTrackerRow(const protocol::QuestBoardEntry &entry, const ToolbarLook &look, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("questRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, look.px(8), 0, look.px(8));
    column->setSpacing(look.px(6));
    auto *top = new QHBoxLayout;
    m_name = line(entry.quest->name, 13, QFont::DemiBold, ToolbarLook::color(kToolbarInk), this);
    m_name->setWordWrap(true);
    // The stretch gives the name all the spare width, so a long one wraps while the reward keeps
    // its place at the right.
    top->addWidget(m_name, 1);
    top->addWidget(line(QStringLiteral("+%1").arg(entry.quest->pointsReward), 12, QFont::Bold, ToolbarLook::color(kLevelTone), this));
    column->addLayout(top);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(look.px(10));
    m_bar = new ProgressLine(look.px(5), ToolbarLook::color(kQuestBar), ToolbarLook::color(kToolbarMutedText, 0.12), this);
    // A quest of no amount has nothing left to do: its bar is full.
    m_bar->setValue(entry.quest->goalAmount > 0 ? double(entry.currentAmount) / double(entry.quest->goalAmount) : 1.0);
    bottom->addWidget(m_bar, 1);
    m_amount = line(QStringLiteral("%1/%2").arg(entry.currentAmount).arg(entry.quest->goalAmount), 11, QFont::Normal,
                    ToolbarLook::color(kToolbarMutedText), this);
    bottom->addWidget(m_amount);
    column->addLayout(bottom);
}

QString QuestTrackerRow::name() const { return m_name->text(); }
QString QuestTrackerRow::amountText() const { return m_amount->text(); }
double QuestTrackerRow::progress() const { return m_bar->value(); }

QuestTrackerPanel::QuestTrackerPanel(ProviderContainer &container, const ToolbarLook &look, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look)
{
    setObjectName(QStringLiteral("questTrackerPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets long lines wrap with the horizontal bar
    // switched off. It also fills the viewport's height, so the stretches in rebuild() have room
    // to centre or push up.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(look.px(16), look.px(16), look.px(16), look.px(16));
    m_column->setSpacing(0);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    outer->addWidget(scroll);
    // The callback ignores the values it is handed; rebuild() reads the provider itself, so the
    // first fill and the later ones take the same path.
    m_board = container.listen(questBoardProvider, [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

void QuestTrackerPanel::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately;
    // spacers have no widget. Widgets go through deleteLater() and may outlive this call for a
    // moment, still children of the content but no longer in the column.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // Cleared before the branches below, since the early returns leave some of them unset; the
    // accessors then answer with an empty text or 0 instead of reaching a deleted widget.
    m_level = m_points = m_message = nullptr;
    m_levelBar = nullptr;
    QWidget *content = m_column->parentWidget();
    const auto board = m_container.read(questBoardProvider);
    // Loading and failure both return early, so value() is reached only when neither holds.
    if (board.isLoading()) {
        m_column->addStretch(1);
        m_column->addWidget(new ProgressRing(m_look.px(24), 2.5, m_look.accent, content), 0, Qt::AlignCenter);
        m_column->addStretch(1);
        return;
    }
    const QColor muted = ToolbarLook::color(kToolbarMutedText);
    if (board.hasError()) {
        m_message = line(tr("Could not load quests."), 13, QFont::Normal, muted, content);
        m_message->setAlignment(Qt::AlignCenter);
        m_column->addStretch(1);
        m_column->addWidget(m_message);
        m_column->addStretch(1);
        return;
    }
    const protocol::QuestBoard &shown = board.value();

    auto *level = new QFrame(content);
    // The style rule below selects by this name. QLabel is a QFrame too, so a plain QFrame rule
    // would also draw the box around the labels inside the card.
    level->setObjectName(QStringLiteral("questLevel"));
    level->setStyleSheet(QStringLiteral("QFrame#questLevel { background: %1; border: 1px solid %2; border-radius: %3px; }")
                             .arg(ToolbarLook::color(kLevelTone, 0.10).name(QColor::HexArgb),
                                  ToolbarLook::color(kLevelTone, 0.30).name(QColor::HexArgb))
                             .arg(m_look.px(12)));
    auto *levelColumn = new QVBoxLayout(level);
    const int padding = m_look.px(14);
    levelColumn->setContentsMargins(padding, padding, padding, padding);
    levelColumn->setSpacing(m_look.px(10));
    auto *top = new QHBoxLayout;
    top->setSpacing(m_look.px(8));
    top->addWidget(new MedalMark(m_look.px(20), level));
    m_level = line(tr("Level %1").arg(shown.questLevel), 14, QFont::Bold, ToolbarLook::color(kToolbarInk), level);
    // setStyleSheet() replaces the whole sheet, so the old one is put in front; otherwise the
    // colour set by line() would be lost.
    m_level->setStyleSheet(m_level->styleSheet() + QStringLiteral(" border: none; background: transparent;"));
    top->addWidget(m_level, 1);
    m_points = line(tr("%1 pts").arg(shown.questPoints), 13, QFont::DemiBold, ToolbarLook::color(kLevelTone), level);
    m_points->setStyleSheet(m_points->styleSheet() + QStringLiteral(" border: none; background: transparent;"));
    top->addWidget(m_points);
    levelColumn->addLayout(top);
    m_levelBar = new ProgressLine(m_look.px(6), ToolbarLook::color(kLevelTone), ToolbarLook::color(kLevelTone, 0.15), level);
    m_levelBar->setValue(progressOf(shown.questPoints, shown.nextLevelAt));
    levelColumn->addWidget(m_levelBar);
    m_column->addWidget(level);

    m_column->addSpacing(m_look.px(20));
    auto *label = line(tr("IN PROGRESS"), 10, QFont::Bold, ToolbarLook::color(kToolbarMutedText), content);
    // font() gives a copy, so the spacing takes effect only once the font is set back on the
    // label.
    QFont spaced = label->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    label->setFont(spaced);
    m_column->addWidget(label);
    m_column->addSpacing(m_look.px(6));

    // Filtering comes before the limit, so finished quests do not use up any of the eight places:
    // with ten open, the first eight in board order are shown.
    const std::vector<protocol::QuestBoardEntry> open = openQuests(shown);
    if (open.empty()) {
        m_message = line(tr("All caught up — great work! New quests refresh each day, week and month."), 13, QFont::Normal, muted, content);
        m_message->setWordWrap(true);
        m_column->addWidget(m_message);
    }
    for (size_t n = 0; n < open.size() && n < kShownQuests; ++n)
        m_column->addWidget(new QuestTrackerRow(open[n], m_look, content));
    // Takes up the height left over, so a short list stays at the top instead of spreading out.
    m_column->addStretch(1);
}

// Walks the layout and not the content's children, which may still include rows waiting for
// deletion. Spacers yield a null widget, which qobject_cast passes on as null, and the level card
// and labels fail the cast.
QList<QuestTrackerRow *> QuestTrackerPanel::rows() const
{
    QList<QuestTrackerRow *> shown;
    for (int n = 0; n < m_column->count(); ++n)
        if (auto *row = qobject_cast<QuestTrackerRow *>(m_column->itemAt(n)->widget()))
            shown << row;
    return shown;
}

QString QuestTrackerPanel::levelText() const { return m_level ? m_level->text() : QString(); }
QString QuestTrackerPanel::pointsText() const { return m_points ? m_points->text() : QString(); }
double QuestTrackerPanel::levelProgress() const { return m_levelBar ? m_levelBar->value() : 0; }
QString QuestTrackerPanel::message() const { return m_message ? m_message->text() : QString(); }

} // namespace brevadine::app
