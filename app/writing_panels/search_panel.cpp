// app/writing_panels/search_panel.cpp
#include "app/writing_panels/search_panel.h"

#include "app/components/press_keys.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_state.h"
#include "app/writing_panels/panel_text.h"
#include "app/workspace/tree/tree_icons.h"
#include "common/icons/icon.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::RecordList;

namespace {

// Gathers the text of a project's scenes into memory, matches a query against it and shows the
// hits as a list of cards. The constructor starts buildIndex(), a coroutine that fills m_entries
// and m_texts and ends in runSearch(). Changes to the field or the case toggle also lead to
// runSearch(), which rebuilds m_matches and hands over to refresh(), where the widgets are redrawn
// from the members. Cards and the previous and next buttons go through jumpTo(), which moves the
// editor and refreshes. A match names its scene by position in m_entries, so a new m_entries must
// be followed at once by a new search.
constexpr Argb kAccent = 0xFF6366F1;
constexpr Argb kMatchYellow = 0xFFFFD54F;
constexpr double kSearchPanelPadding = 16;
constexpr double kNavSide = 26;

// Gives Qt's order with alpha first, so opaque red is "#ffff0000". Web CSS puts alpha last, so
// this text suits Qt's own parsers only.
QString css(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// Alpha is written as a fraction from 0 to 1 and the other channels as 0 to 255: kAccent, fully
// opaque, gives "rgba(99,102,241,1)".
QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QToolButton *navButton(const ToolbarLook &look, const QString &icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedSize(look.px(kNavSide), look.px(kNavSide));
    button->setIcon(common::Icon(icon, ToolbarLook::color(kToolbarInk), look.px(16)));
    button->setIconSize(QSize(look.px(16), look.px(16)));
    // The button has no border, so the focus has to show as a background; it shares the one used
    // for hovering.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                         " QToolButton:hover, QToolButton:focus { background: %2; }")
                              .arg(look.px(4))
                              .arg(rgba(ToolbarLook::color(kToolbarInk, 0.10))));
    return button;
}

void styleToggle(QToolButton *toggle, const ToolbarLook &look)
{
    const QColor accent = ToolbarLook::color(kAccent);
    // The transparent border keeps its pixel reserved, so checking the toggle colours the border
    // without shifting the text. The focus rule stands last because it has the same weight as the
    // checked rule and must win when both apply. The first arg() call fills %1 to %4 together;
    // each later one fills the lowest number left.
    toggle->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid transparent; border-radius: %5px;"
                                         " padding: %6px %7px; font-weight: 700; }"
                                         " QToolButton:checked { color: %3; background: %4; border-color: %3; }"
                                         " QToolButton:focus { border-color: %8; }")
                              .arg(rgba(ToolbarLook::color(kToolbarInk, 0.45)), rgba(ToolbarLook::color(kToolbarInk, 0.06)), css(accent),
                                   rgba(ToolbarLook::color(kAccent, 0.18)))
                              .arg(look.px(4))
                              .arg(look.px(2))
                              .arg(look.px(8))
                              .arg(rgba(ToolbarLook::color(kToolbarInk, 0.4))));
}

} // namespace

// The selection is fixed when the card is built; refresh() shows a new one by building new cards.
SearchResultCard::SearchResultCard(const ToolbarLook &look, const MatchSnippet &snippet, const QString &label, bool selected,
                                   QWidget *parent)
    : QFrame(parent), m_selected(selected), m_label(new QLabel(label, this)), m_snippet(new QLabel(this)),
      m_plainSnippet(snippet.before + snippet.match + snippet.after)
{
    setObjectName(QStringLiteral("searchResult"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QColor accent = ToolbarLook::color(kAccent);
    // QLabel is itself a QFrame, so a selector without the object name would draw the background
    // and border around both labels as well. The name in the selector must match the one set
    // above.
    setStyleSheet(QStringLiteral("QFrame#searchResult { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                 " QFrame#searchResult:focus { border-color: %4; }")
                      .arg(selected ? rgba(ToolbarLook::color(kAccent, 0.14)) : rgba(ToolbarLook::color(kToolbarInk, 0.04)),
                           selected ? css(accent) : rgba(ToolbarLook::color(kToolbarInk, 0.08)))
                      .arg(look.px(8))
                      .arg(rgba(ToolbarLook::color(kToolbarInk, 0.5))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(look.px(10), look.px(8), look.px(10), look.px(8));
    column->setSpacing(look.px(4));
    m_label->setObjectName(QStringLiteral("resultLabel"));
    QFont small = m_label->font();
    small.setPointSizeF(10);
    small.setWeight(QFont::DemiBold);
    m_label->setFont(small);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(ToolbarLook::color(kToolbarMutedText))));
    // Ignoring the label's own width keeps a long chapter or scene title from forcing the card
    // wider than the panel.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_label);
    m_snippet->setObjectName(QStringLiteral("resultSnippet"));
    m_snippet->setWordWrap(true);
    m_snippet->setTextFormat(Qt::RichText);
    const QColor mark = selected ? accent : ToolbarLook::color(kMatchYellow);
    const QString markFill = rgba(selected ? ToolbarLook::color(kAccent, 0.35) : ToolbarLook::color(kMatchYellow, 0.25));
    // The text is the writer's own, so it is escaped before it goes into rich text; a "<" in a
    // scene would otherwise be read as markup. All five values go in through one arg() call,
    // because chained calls would take a "%2" inside the scene's text for a placeholder.
    m_snippet->setText(QStringLiteral("%1<span style=\"font-weight:700; color:%3; background-color:%4\">%2</span>%5")
                           .arg(snippet.before.toHtmlEscaped(), snippet.match.toHtmlEscaped(), css(selected ? ToolbarLook::color(kToolbarInk) : mark),
                                markFill, snippet.after.toHtmlEscaped()));
    m_snippet->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(ToolbarLook::color(kToolbarInk, 0.8))));
    // At most three lines: the snippet is at most about a hundred characters and the card is narrow.
    m_snippet->setMaximumHeight(m_snippet->fontMetrics().lineSpacing() * 3 + 2);
    column->addWidget(m_snippet);
}

QString SearchResultCard::label() const
{
    return m_label->text();
}

QString SearchResultCard::snippetText() const
{
    return m_plainSnippet;
}

void SearchResultCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the card does not count, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT chosen();
    // This runs after chosen(), whose handler rebuilds the whole list. The card is still alive
    // here only because refresh() uses deleteLater().
    QFrame::mouseReleaseEvent(event);
}

void SearchResultCard::keyPressEvent(QKeyEvent *event)
{
    // A key that activates the card stops here; the base class would leave it unhandled and let it
    // travel on to the parent.
    if (pressesFocusedItem(*event)) {
        Q_EMIT chosen();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The container is kept as a reference, so it must outlive the panel.
SearchPanel::SearchPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId), m_editor(inputs.editorRef)
{
    setObjectName(QStringLiteral("searchPanel"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(kSearchPanelPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(10));

    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("searchQuery"));
    m_query->setPlaceholderText(tr("Search manuscript..."));
    m_query->setStyleSheet(panelFieldStyle(look));
    QPalette fieldColours = m_query->palette();
    fieldColours.setColor(QPalette::PlaceholderText, ToolbarLook::color(kToolbarMutedText));
    m_query->setPalette(fieldColours);
    m_query->addAction(common::Icon("search", ToolbarLook::color(kToolbarMutedText), look.px(16)), QLineEdit::LeadingPosition);
    m_clear = m_query->addAction(common::Icon("close", ToolbarLook::color(kToolbarMutedText), look.px(16)),
                                 QLineEdit::TrailingPosition);
    m_clear->setToolTip(tr("Clear"));
    m_clear->setVisible(false);
    // Clearing emits textChanged, so the search and the list follow without a call here.
    connect(m_clear, &QAction::triggered, this, [this] {
        m_query->clear();
        m_query->setFocus();
    });
    column->addWidget(m_query);

    auto *options = new QHBoxLayout;
    options->setSpacing(look.px(4));
    m_case = new QToolButton(this);
    m_case->setObjectName(QStringLiteral("caseSensitive"));
    m_case->setText(QStringLiteral("Aa"));
    m_case->setToolTip(tr("Case sensitive"));
    m_case->setAccessibleName(tr("Case sensitive"));
    m_case->setCheckable(true);
    m_case->setFocusPolicy(Qt::StrongFocus);
    styleToggle(m_case, look);
    options->addWidget(m_case);
    options->addStretch(1);
    m_ring = new ProgressRing(look.px(14), 2, ToolbarLook::color(look.colors.mist), this);
    options->addWidget(m_ring);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("searchCount"));
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(ToolbarLook::color(kToolbarMutedText))));
    options->addWidget(m_count);
    m_previous = navButton(look, "arrow_upward", tr("Previous"), this);
    m_previous->setObjectName(QStringLiteral("previousMatch"));
    m_next = navButton(look, "arrow_downward", tr("Next"), this);
    m_next->setObjectName(QStringLiteral("nextMatch"));
    options->addWidget(m_previous);
    options->addWidget(m_next);
    column->addLayout(options);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(m_scroll);
    m_results = new QVBoxLayout(list);
    m_results->setContentsMargins(0, 0, 0, 0);
    m_results->setSpacing(look.px(6));
    m_scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    column->addWidget(m_scroll, 1);
    m_message = panelMessage(look, {}, this);
    column->addWidget(m_message);
    column->addStretch(0);

    // Every change of the field's value runs the search again: the text, the caret and the selection.
    connect(m_query, &QLineEdit::textChanged, this, &SearchPanel::runSearch);
    connect(m_query, &QLineEdit::cursorPositionChanged, this, &SearchPanel::runSearch);
    connect(m_query, &QLineEdit::selectionChanged, this, &SearchPanel::runSearch);
    connect(m_case, &QToolButton::toggled, this, &SearchPanel::runSearch);
    connect(m_next, &QToolButton::clicked, this, &SearchPanel::showNext);
    connect(m_previous, &QToolButton::clicked, this, &SearchPanel::showPrevious);
    refresh();
    // The task runs at once up to its first suspension and carries on after the returned object is
    // dropped, possibly for longer than the panel lives.
    buildIndex();
}

// The index and the matches stay as they are; the new scene and editor count from the next search
// or jump.
void SearchPanel::setInputs(const ToolPanelInputs &inputs)
{
    m_sceneId = inputs.sceneId;
    m_editor = inputs.editorRef;
}

// With no value here, callers fall back on the stored text of the scene.
std::optional<QString> SearchPanel::liveText() const
{
    const DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    // The editor's focused scene stands for the edited one only when it is that scene.
    if (!state || !m_sceneId || state->focusedSceneId() != m_sceneId)
        return std::nullopt;
    return state->getPlainText();
}

QCoro::Task<> SearchPanel::buildIndex()
{
    // The panel can be deleted during any await. After each one, only locals are touched until
    // self has been checked, which is why the entries and texts are gathered on the side and moved
    // into the members at the end.
    QPointer self(this);
    ProviderContainer &container = m_container;
    m_indexing = true;
    refresh();
    std::optional<protocol::Project> project;
    try {
        project = co_await futureOf(container, initialLoadProvider);
    } catch (const std::exception &) {
        project.reset();
    }
    if (!self)
        co_return;
    // A failed load and an absent project end alike. m_indexed stays false, so refresh() does not
    // claim that no matches were found in scenes that were not read.
    if (!project) {
        m_indexing = false;
        refresh();
        co_return;
    }
    std::vector<SearchSceneEntry> entries;
    // Lists that are absent count as empty. The order of these loops is the order of the results,
    // and so the order that next and previous follow.
    for (const protocol::Book &book : project->books.value_or(RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(RecordList<protocol::Draft>()))
            for (const protocol::Chapter &chapter : draft.chapters.value_or(RecordList<protocol::Chapter>()))
                for (const protocol::Scene &scene : chapter.scenes.value_or(RecordList<protocol::Scene>()))
                    entries.push_back(SearchSceneEntry{.chapterTitle = chapter.title, .scene = scene});
    const std::optional<QString> live = liveText();
    // All loads start before the first is awaited, so they run side by side.
    std::vector<std::pair<protocol::Uuid, QCoro::Task<std::optional<QString>>>> loads;
    std::map<protocol::Uuid, QString> texts;
    for (const SearchSceneEntry &entry : entries) {
        // The edited scene is taken from the editor and not loaded. runSearch() asks for the live
        // text again, so this copy serves once the editor no longer offers one.
        if (live && entry.scene.id == m_sceneId) {
            texts[entry.scene.id] = *live;
            continue;
        }
        loads.emplace_back(entry.scene.id, futureOf(container, sceneContentProvider(OptionalId(entry.scene.id))));
    }
    for (auto &[sceneId, load] : loads) {
        QString text;
        try {
            text = storedContentPlainText(co_await std::move(load));
        } catch (const std::exception &) {
            text.clear();   // a scene that cannot be read is searched as empty
        }
        texts[sceneId] = text;
    }
    if (!self)
        co_return;
    m_entries = std::move(entries);
    m_texts = std::move(texts);
    m_indexing = false;
    m_indexed = true;
    // Until now m_entries was empty, so a query typed during indexing found nothing; this repeats
    // it over the full index.
    runSearch();
}

void SearchPanel::runSearch()
{
    m_matches.clear();
    // Each run goes back to the first match, even one caused only by a move of the caret or the
    // selection.
    m_current = 0;
    const QString query = m_query->text();
    if (!query.isEmpty()) {
        const std::optional<QString> live = liveText();
        for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
            const protocol::Uuid &id = m_entries[size_t(i)].scene.id;
            const auto indexed = m_texts.find(id);
            // The live text wins over the index for the edited scene, so unsaved typing is found
            // too. A scene missing from the index is searched as empty.
            const QString text = live && id == m_sceneId ? *live : indexed == m_texts.end() ? QString() : indexed->second;
            for (const TextMatch &range : findTextMatches(text, query, m_case->isChecked()))
                m_matches.push_back(ManuscriptMatch{.entry = i, .range = range, .text = text});
        }
    }
    refresh();
}

// Works from the members alone and rebuilds the list each time, so it can be called after any
// change to them.
void SearchPanel::refresh()
{
    const bool hasQuery = !m_query->text().isEmpty();
    m_clear->setVisible(hasQuery);
    m_ring->setVisible(m_indexing);
    m_count->setVisible(!m_indexing && hasQuery);
    m_previous->setVisible(!m_indexing && hasQuery);
    m_next->setVisible(!m_indexing && hasQuery);
    // Positions count from 0 inside and from 1 on screen: with seven matches and m_current at 2,
    // this reads "3 of 7".
    m_count->setText(m_matches.empty() ? tr("No results") : tr("%1 of %2").arg(m_current + 1).arg(m_matches.size()));
    m_previous->setEnabled(!m_matches.empty());
    m_next->setEnabled(!m_matches.empty());

    // takeAt() hands over the layout item but leaves the widget alone, so each needs its own
    // disposal. The closing stretch is an item without a widget and is removed here too.
    while (QLayoutItem *item = m_results->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
    SearchResultCard *currentCard = nullptr;
    for (qsizetype i = 0; i < qsizetype(m_matches.size()); ++i) {
        const ManuscriptMatch &match = m_matches[size_t(i)];
        const SearchSceneEntry &entry = m_entries[size_t(match.entry)];
        auto *card = new SearchResultCard(m_look, matchSnippet(match.text, match.range),
                                          matchLabel(entry.chapterTitle, entry.scene.title, entry.scene.sceneNumber), i == m_current,
                                          m_scroll->widget());
        // The index is captured by value and stays right for the card's life, since each new set
        // of matches comes with a refresh() that discards the old cards.
        connect(card, &SearchResultCard::chosen, this, [this, i] { jumpTo(i); });
        m_results->addWidget(card);
        if (i == m_current)
            currentCard = card;
    }
    m_results->addStretch(1);
    m_scroll->setVisible(hasQuery && !m_matches.empty());
    // With a query but no finished index, neither message fits, and the last branch hides the
    // label.
    if (hasQuery && m_matches.empty() && m_indexed) {
        m_message->setText(tr("No matches found"));
        m_message->setStyleSheet({});
        m_message->show();
    } else if (!hasQuery) {
        m_message->setText(tr("Search across all scenes in your manuscript"));
        m_message->setStyleSheet(QStringLiteral("font-style: italic;"));
        m_message->show();
    } else {
        m_message->hide();
    }
    if (currentCard) {
        // The cards were added a moment ago and have no positions yet. Without laying them out
        // now, the scroll below would aim at a stale place.
        m_scroll->widget()->layout()->activate();
        m_scroll->ensureWidgetVisible(currentCard, 0, m_look.px(8));
    }
}

QString SearchPanel::countText() const
{
    // The label's text is set even while it is hidden, so the text alone would not tell whether a
    // count is shown.
    return m_count->isHidden() ? QString() : m_count->text();
}

QList<SearchResultCard *> SearchPanel::resultCards() const
{
    QList<SearchResultCard *> cards;
    // The stretch at the end has no widget; the cast turns that null into null, and it is skipped.
    for (int i = 0; i < m_results->count(); ++i)
        if (auto *card = qobject_cast<SearchResultCard *>(m_results->itemAt(i)->widget()))
            cards.append(card);
    return cards;
}

void SearchPanel::jumpTo(qsizetype index)
{
    if (m_matches.empty() || index < 0 || index >= qsizetype(m_matches.size()))
        return;
    const ManuscriptMatch &match = m_matches[size_t(index)];
    const protocol::Uuid sceneId = m_entries[size_t(match.entry)].scene.id;
    // The end is exclusive: a match from 12 to 17 is 5 characters long.
    const qsizetype length = match.range.end - match.range.start;
    if (DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr) {
        // The highlight is left with the editor's state for whichever scene holds the match.
        // Selecting and scrolling at once is done only when that is the scene being edited.
        state->setPendingHighlight(sceneId, match.range.start, length);
        if (sceneId == m_sceneId)
            state->selectAndScrollToAnchor(match.range.start, length, sceneId);
    }
    // Set even without an editor, so the list and the count still move to the chosen match.
    m_current = index;
    refresh();
}

void SearchPanel::showNext()
{
    // The check also keeps the remainder from dividing by zero. From the last of five matches, (4
    // + 1) % 5 wraps to 0.
    if (!m_matches.empty())
        jumpTo((m_current + 1) % qsizetype(m_matches.size()));
}

void SearchPanel::showPrevious()
{
    // The size is added before taking one away because % keeps a negative sign in C++. From the
    // first of five, (0 + 5 - 1) % 5 gives 4, where -1 would be turned down by jumpTo().
    if (!m_matches.empty())
        jumpTo((m_current + qsizetype(m_matches.size()) - 1) % qsizetype(m_matches.size()));
}

} // namespace brevadine::app
