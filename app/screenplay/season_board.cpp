// app/screenplay/season_board.cpp
#include "app/screenplay/season_board.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Builds a season's episodes as a column of clickable cards and passes the episode of a clicked
// card to a callback. setEpisodes deletes the previous content widget and builds a new one, so a
// pointer obtained from card() lasts only until the next call. A click goes from the card's mouse
// release to a closure made for that episode, then through a zero-length timer to the board's
// callback. Object names tie the parts together: style sheets, card() and shownTexts() all find
// widgets by them, so a renamed widget must be renamed there too.
bool notBlank(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

// The text is elided as if on one line of 400 pixels, two lines of 200 each, and word wrap then
// breaks the result. The height cap holds the label to two line spacings plus 2 pixels. The
// tooltip keeps the uncut text, which shownTexts() reads back.
QLabel *twoLines(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setToolTip(text);
    const QFontMetrics metrics(label->font());
    label->setText(metrics.elidedText(text, Qt::ElideRight, 2 * 200));
    label->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
    return label;
}

} // namespace

StatusChip::StatusChip(const QString &status, QWidget *parent) : QLabel(status, parent)
{
    setObjectName(QStringLiteral("episodeStatusChip"));
    const QColor color = QColor::fromRgba(colorOf(status));
    // name() gives #RRGGBB without the alpha, which loses nothing here because colorOf returns
    // only opaque colours.
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px; padding: 1px 8px; font-size: 11px; }")
                      .arg(color.name()));
}

QRgb StatusChip::colorOf(const QString &status)
{
    if (status == u"locked")
        return 0xFF5C8A64;
    if (status == u"rewriting")
        return 0xFFB88A3B;
    return 0xFF9698B4;   // any other text, "draft" and "Locked" included
}

EpisodeCard::EpisodeCard(const protocol::ScreenplayEpisode &episode, int pageCount, bool isCurrent, std::function<void()> onTap,
                         QWidget *parent)
    : QFrame(parent), m_onTap(std::move(onTap)), m_current(isCurrent)
{
    setObjectName(QStringLiteral("season-board-") + episode.code);
    setCursor(Qt::PointingHandCursor);
    // The selector carries the card's own object name because QLabel derives from QFrame: a bare
    // QFrame rule would also put the background and border on the labels inside. The object name
    // must therefore be set before this line.
    setStyleSheet(isCurrent ? QStringLiteral("QFrame#%1 { background: rgba(124, 131, 253, 0.20); border: 1px solid #7C83FD; "
                                             "border-radius: 8px; }")
                                  .arg(objectName())
                            : QStringLiteral("QFrame#%1 { background: rgba(255, 255, 255, 0.05); border-radius: 8px; }").arg(objectName()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    auto *code = new QLabel(episode.code, this);
    code->setObjectName(QStringLiteral("episodeCode"));
    QFont bold = code->font();
    bold.setBold(true);
    code->setFont(bold);
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("episodeTitle"));
    title->setText(QFontMetrics(title->font()).elidedText(episode.title, Qt::ElideRight, 160));
    // With an ignored width the title makes no demand on the layout; its stretch of 1 gives it
    // what the code and page count leave.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *pages = new QLabel(QString::number(pageCount) + tr(" pp"), this);
    pages->setObjectName(QStringLiteral("episodePages"));
    top->addWidget(code);
    top->addWidget(title, 1);
    top->addWidget(pages);
    column->addLayout(top);
    // A missing, empty or whitespace-only logline adds no label at all, so it leaves no gap in the
    // column.
    if (notBlank(episode.logline)) {
        auto *logline = new QLabel(*episode.logline, this);
        logline->setObjectName(QStringLiteral("episodeLogline"));
        logline->setWordWrap(true);
        column->addWidget(logline);
    }
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(new StatusChip(episode.status, this), 0, Qt::AlignTop);
    // Without notes, a stretch takes their place, so the chip keeps its own width at the left.
    if (notBlank(episode.storyNotes))
        statusRow->addWidget(twoLines(*episode.storyNotes, QStringLiteral("episodeStoryNotes"), this), 1);
    else
        statusRow->addStretch(1);
    column->addLayout(statusRow);
    if (notBlank(episode.productionNotes))
        column->addWidget(twoLines(*episode.productionNotes, QStringLiteral("episodeProductionNotes"), this));
}

// Looks the labels up by name in a fixed order and skips those that were not created. A card with
// no logline and no notes gives four texts: code, title, pages and status.
QStringList EpisodeCard::shownTexts() const
{
    QStringList texts;
    for (const char *name : {"episodeCode", "episodeTitle", "episodePages", "episodeLogline", "episodeStatusChip", "episodeStoryNotes",
                             "episodeProductionNotes"})
        if (const auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            texts << (label->toolTip().isEmpty() ? label->text() : label->toolTip());   // the whole of a cut text
    return texts;
}

// A tap counts on release, and only if the pointer is still inside the card, so dragging off it
// cancels. The card is used again after m_onTap returns, so the callback must not delete it
// directly.
void EpisodeCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

SeasonBoard::SeasonBoard(std::function<void(const protocol::ScreenplayEpisode &)> onOpenEpisode, QWidget *parent, QColor ink)
    : QWidget(parent), m_onOpen(std::move(onOpenEpisode)), m_ink(std::move(ink))
{
    setObjectName(QStringLiteral("seasonBoard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    // Needs the column created above, because setEpisodes adds its content to layout().
    setEpisodes({}, std::nullopt);
}

void SeasonBoard::setEpisodes(const protocol::RecordList<protocol::ScreenplayEpisode> &episodes,
                              const std::optional<protocol::Uuid> &currentEpisodeId)
{
    m_episodes = episodes;
    m_current = currentEpisodeId;
    // Deleting the old content also deletes its cards and takes it out of the layout. On the first
    // call the pointer is null and nothing happens.
    delete m_content;
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (episodes.empty()) {
        auto *empty = new QLabel(tr("No episodes yet."), m_content);
        empty->setObjectName(QStringLiteral("seasonBoardEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
    }
    for (const protocol::ScreenplayEpisode &episode : episodes) {
        // An episode without a document shows 0 pages.
        const int pages = episode.document ? int(episode.document->pageCount) : 0;
        // After the tap has ended: opening a tab may rebuild this board.
        auto open = [this, episode] { QTimer::singleShot(0, this, [this, episode] { if (m_onOpen) m_onOpen(episode); }); };
        // The closure holds its own copy of the episode, so it stays valid if the list is replaced
        // before the timer fires. The board is the timer's context, so nothing runs once the board
        // is gone. An empty m_current equals no id, and then no card is highlighted.
        column->addWidget(new EpisodeCard(episode, pages, m_current == episode.id, std::move(open), m_content));
    }
    column->addStretch(1);
    inkLabels(*m_content, m_ink);
    layout()->addWidget(m_content);
}

// Gives null when no card has this code.
EpisodeCard *SeasonBoard::card(const QString &code) const
{
    return m_content ? m_content->findChild<EpisodeCard *>(QStringLiteral("season-board-") + code) : nullptr;
}

} // namespace brevadine::app

#include "moc_season_board.cpp"
