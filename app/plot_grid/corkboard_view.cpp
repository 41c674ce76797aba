// app/plot_grid/corkboard_view.cpp
#include "app/plot_grid/corkboard_view.h"

#include "app/components/tab_content_message.h"
#include "app/plot_grid/board_rules.h"
#include "app/plot_grid/scene_card.h"
#include "app/state/project_state.h"
#include "app/state/tab_host.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "richtext/toolbar/flow_layout.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

using protocol::Chapter;
using protocol::RecordList;
using protocol::Scene;

// Shows a draft's chapters as a scrolling board of scene cards, or one message or loading page in
// its place. The constructor's listener passes each state of the chapter list to show(), which
// picks the page; the page goes into the stacked layout, becomes m_shown and replaces the one
// before it. showBoard() builds new sections on each reload but takes the existing cards out of
// the old m_cards by scene id, so a scene keeps its widget. The old page may be deleted only after
// those cards have moved, since it would take its children with it.
constexpr QRgb kBoardBackground = 0xFFF7F7FC;
constexpr QRgb kCorkboardViewMutedInk = 0xFF8A8FA8;
constexpr QRgb kErrorInk = 0xFF8A4A4A;
constexpr int kCardGap = 14;

// The label has no parent yet; the layout it is added to gives it one. The colour is written with
// its alpha, so 0xFF8A8FA8 becomes #ff8a8fa8 in the style sheet.
QLabel *label(const QString &text, int pixels, QRgb color, bool bold = false, bool italic = false)
{
    auto *shown = new QLabel(text);
    QFont font = shown->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    shown->setFont(font);
    shown->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor::fromRgba(color).name(QColor::HexArgb)));
    return shown;
}

} // namespace

CorkboardView::CorkboardView(ProviderContainer &container, TabHost *controller, protocol::Uuid draftId, QWidget *parent)
    : QWidget(parent), m_container(container), m_controller(controller), m_draftId(draftId)
{
    setObjectName(QStringLiteral("corkboardView"));
    m_stack = new QStackedLayout(this);
    // The stack is made before the watch starts, because the callback adds its pages there.
    m_watch = container.listen(
        draftChaptersAndScenesProvider(OptionalId(draftId)),
        [this](const auto *, const AsyncValue<RecordList<Chapter>> &chapters) { show(chapters); }, true);
}

CorkboardView::~CorkboardView() = default;

SceneCard *CorkboardView::card(const protocol::Uuid &sceneId) const
{
    // An unknown scene gives a default QPointer, and a deleted card has cleared its own, so both
    // come back as null.
    return m_cards.value(sceneId);
}

void CorkboardView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBoardBackground));
}

void CorkboardView::show(const AsyncValue<RecordList<Chapter>> &chapters)
{
    if (chapters.isLoading()) {
        if (!m_shown) {   // a reload keeps the board at hand until the chapters are there
            auto *loading = new TabContentMessage(m_container, QString(), this);
            m_stack->addWidget(loading);
            m_stack->setCurrentWidget(loading);
            m_shown = loading;
        }
        return;
    }
    // The value is read only once loading and failure are ruled out.
    if (chapters.hasError())
        showMessage(tr("Could not load outline: ") + protocol::noticeText(chapters.errorPtr()), kErrorInk);
    else if (chapters.value().empty())
        showMessage(tr("No chapters yet. Add chapters and scenes to see them here."), kCorkboardViewMutedInk);
    else
        showBoard(chapters.value());
}

void CorkboardView::showMessage(const QString &text, QRgb color)
{
    auto *message = label(text, 14, color);
    message->setObjectName(QStringLiteral("corkboardMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    m_stack->addWidget(message);
    m_stack->setCurrentWidget(message);
    delete std::exchange(m_shown, message);
    // The cards were children of the board just deleted, so the pointers still held here are null.
    m_cards.clear();
}

void CorkboardView::showBoard(const RecordList<Chapter> &chapters)
{
    // The old board's cards move into the new one; the ones left behind go with the old board.
    // What had the focus in a card has it again once the card is in its new place.
    QHash<protocol::Uuid, QPointer<SceneCard>> cards = std::exchange(m_cards, {});
    QWidget *focusWidget = window()->focusWidget();
    // Only a focused widget inside this view counts. The pointer is guarded because the widget is
    // deleted with the old board when its scene has gone.
    const QPointer<QWidget> focused = focusWidget && isAncestorOf(focusWidget) ? focusWidget : nullptr;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("corkboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the cards wrap into rows and no horizontal bar
    // is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #corkboardContent { background: transparent; }"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("corkboardContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(28);
    for (const Chapter &chapter : chapters)
        column->addWidget(chapterSection(chapter, cards));
    // Takes up the spare height, which keeps a few short sections at the top instead of spreading
    // them out.
    column->addStretch();
    scroll->setWidget(content);
    // Read before the old board is deleted. m_shown may also be a message or a loading page, so
    // the object name is checked before the cast; after one of those the board starts at the top.
    const int scrolled = m_shown && m_shown->objectName() == QLatin1String("corkboardScroll")
                             ? static_cast<QScrollArea *>(m_shown)->verticalScrollBar()->value() : 0;
    m_stack->addWidget(scroll);
    m_stack->setCurrentWidget(scroll);
    delete std::exchange(m_shown, scroll);
    scroll->verticalScrollBar()->setValue(scrolled);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

// Moves the cards it needs out of the given hash and enters them in m_cards. What no section takes
// stays a child of the old board.
QWidget *CorkboardView::chapterSection(const Chapter &chapter, QHash<protocol::Uuid, QPointer<SceneCard>> &cards)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("chapterSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    QLabel *title = label(chapter.title, 16, 0xFF262A3C, true);
    title->setObjectName(QStringLiteral("chapterTitle"));
    header->addWidget(title);
    QLabel *summary = label(chapterSummaryText(chapter), 12, kCorkboardViewMutedInk);
    summary->setObjectName(QStringLiteral("chapterSummary"));
    header->addWidget(summary);
    header->addStretch();
    column->addLayout(header);

    const RecordList<Scene> scenes = scenesInOrder(chapter);
    // A chapter without scenes keeps its title and counts and gets a note where the cards would
    // be.
    if (scenes.empty()) {
        QLabel *note = label(tr("No scenes in this chapter."), 13, kCorkboardViewMutedInk, false, true);
        note->setObjectName(QStringLiteral("noScenesNote"));
        column->addWidget(note);
        return section;
    }
    auto *cardsBox = new QWidget;
    auto *flow = new richtext::FlowLayout(cardsBox, kCardGap);
    flow->setRowsFromStart(true);
    for (const Scene &scene : scenes) {
        // take() also removes the entry, so an id that came twice would get a new card the second
        // time instead of pulling the first one out of its place.
        SceneCard *card = cards.take(scene.id);
        if (card)
            card->setScene(scene);
        else
            card = new SceneCard(m_container, m_controller, scene, m_draftId);
        flow->addWidget(card);
        // A widget that changes its parent is hidden. This lets a moved card appear with the new
        // board, and a hidden one could not take the focus back.
        card->show();
        m_cards.insert(scene.id, card);
    }
    column->addWidget(cardsBox);
    return section;
}

} // namespace brevadine::app
