// app/writing_panels/spellcheck_panel.cpp
#include "app/writing_panels/spellcheck_panel.h"

#include "app/components/snack_bar.h"
#include "app/spell_check/spell_check_service.h"
#include "app/spell_check/spell_underlines.h"
#include "app/writing_panels/panel_chips.h"
#include "app/writing_panels/panel_text.h"
#include "app/writing_panels/wrapping_row.h"
#include "common/icons/icon.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Keeps a list of cards in step with the ranges that the active spell checker reports. follow
// finds the editor's current state and its checker, attach moves the panel's listener to that
// checker, and scheduleRebuild gathers notifications into one deferred rebuild, which hands the
// ranges to the cards. A card fetches its own suggestions in a coroutine, and its signals lead
// back to the panel's fix, ignore and learn. The panel does not own the checker, and calls it only
// while m_state is still there.
constexpr Argb kWordRed = 0xFFE05252;
constexpr Argb kCleanGreen = 0xFF5C8A64;
constexpr double kSpellcheckPanelPadding = 16;
constexpr double kSpellcheckPanelChipGap = 6;
constexpr std::chrono::milliseconds kNothingDoneNotice{4'000};

} // namespace

SpellErrorCard::SpellErrorCard(ProviderContainer &container, const ToolbarLook &look, QWidget *parent)
    : PanelCard(look, kSpellcheckPanelPadding - 4, parent), m_container(container), m_look(look), m_wordLabel(new QLabel(this)),
      m_ignore(new SmallButton(look, tr("Ignore"), this)), m_learn(new SmallButton(look, tr("Learn"), this)),
      m_chips(new QWidget(this)), m_none(new QLabel(tr("No suggestions"), this))
{
    setObjectName(QStringLiteral("spellErrorCard"));
    QVBoxLayout *column = content();
    column->setSpacing(look.px(8));
    auto *top = new QHBoxLayout;
    m_wordLabel->setObjectName(QStringLiteral("misspeltWord"));
    QFont bold = m_wordLabel->font();
    bold.setPointSizeF(14);
    bold.setWeight(QFont::Bold);
    m_wordLabel->setFont(bold);
    QPalette red = m_wordLabel->palette();
    red.setColor(QPalette::WindowText, ToolbarLook::color(kWordRed));
    m_wordLabel->setPalette(red);
    // Ignored keeps the word's width out of the layout's minimum, so a very long word is cut off
    // instead of widening the card; the tooltip set in setWord still shows it whole.
    m_wordLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_wordLabel, 1);
    m_ignore->setObjectName(QStringLiteral("ignoreWord"));
    m_learn->setObjectName(QStringLiteral("learnWord"));
    top->addWidget(m_ignore);
    top->addWidget(m_learn);
    column->addLayout(top);
    // No pointer to this row is kept: showSuggestions and suggestionChips reach it through
    // m_chips->layout(), so it has to be in place before either runs.
    new WrappingRow(look.px(kSpellcheckPanelChipGap), m_chips);
    column->addWidget(m_chips);
    m_none->setObjectName(QStringLiteral("noSuggestions"));
    QPalette muted = m_none->palette();
    muted.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));
    m_none->setPalette(muted);
    column->addWidget(m_none);
    m_chips->hide();
    connect(m_ignore, &QAbstractButton::clicked, this, &SpellErrorCard::ignoreRequested);
    connect(m_learn, &QAbstractButton::clicked, this, &SpellErrorCard::learnRequested);
}

void SpellErrorCard::setWord(const QString &word, const SpellRange &range)
{
    // Taken over even when the word is the same, since edits earlier in the text move the word,
    // and a fix has to aim at its present place.
    m_range = range;
    // m_hasWord tells a new card from one whose word is empty. rebuild passes an empty string when
    // the checker has no word for a range, and m_word also starts out empty.
    if (m_hasWord && word == m_word)
        return;   // the same word keeps its suggestions
    m_hasWord = true;
    m_word = word;
    m_wordLabel->setText(word);
    m_wordLabel->setToolTip(word);
    // The old chips go before the new answer is awaited, so a click in between cannot put a
    // suggestion for the former word into the new range.
    showSuggestions({});
    fetchSuggestions(word);
}

// The word is taken by value because the coroutine's frame needs its own copy across the await.
QCoro::Task<> SpellErrorCard::fetchSuggestions(QString word)
{
    // Numbers the requests so that late answers can be told apart: if "teh" is request 1 and
    // "wrod" follows as request 2, the answer to 1 finds m_request at 2 and is dropped.
    const quint64 request = ++m_request;
    QPointer self(this);
    QStringList suggestions;
    try {
        suggestions = co_await m_container.read(spellCheckServiceProvider)->suggestions(word);
    } catch (const std::exception &) {
        suggestions.clear();   // stays at "No suggestions"
    }
    // The card may have been deleted during the await, so self is tested before m_request, a
    // member, is read.
    if (self && request == m_request)
        showSuggestions(suggestions);
}

void SpellErrorCard::showSuggestions(const QStringList &suggestions)
{
    QLayout *row = m_chips->layout();
    // takeAt hands over the layout item but not its widget, so the chip and the item are disposed
    // of separately.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
    for (const QString &suggestion : suggestions) {
        auto *chip = new PanelChip(m_look, suggestion, 12, {}, m_chips);
        chip->setObjectName(QStringLiteral("suggestion"));
        // The suggestion is captured by value, as the list it comes from is gone by the time a
        // chip is clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, suggestion] { Q_EMIT fixRequested(suggestion); });
        row->addWidget(chip);
    }
    m_chips->setVisible(!suggestions.isEmpty());
    m_none->setVisible(suggestions.isEmpty());
}

QList<PanelChip *> SpellErrorCard::suggestionChips() const
{
    QList<PanelChip *> chips;
    for (int i = 0; i < m_chips->layout()->count(); ++i)
        if (auto *chip = qobject_cast<PanelChip *>(m_chips->layout()->itemAt(i)->widget()))
            chips.append(chip);
    return chips;
}

bool SpellErrorCard::showsNoSuggestions() const
{
    // isHidden looks at the label's own flag, so the answer also holds while the card is not on
    // screen, where isVisible would be false.
    return !m_none->isHidden();
}

SpellcheckPanel::SpellcheckPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_editor(inputs.editorRef)
{
    setObjectName(QStringLiteral("spellcheckPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_underlines = new QCheckBox(tr("Show underlines in editor"), this);
    m_underlines->setObjectName(QStringLiteral("showUnderlines"));
    m_underlines->setChecked(container.read(spellUnderlinesProvider));
    QPalette ink = m_underlines->palette();
    ink.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarInk));
    m_underlines->setPalette(ink);
    const int padding = look.px(kSpellcheckPanelPadding);
    m_underlines->setContentsMargins(padding, look.px(12), padding, look.px(12));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(padding, look.px(12), padding, look.px(12));
    row->addWidget(m_underlines, 1);
    column->addLayout(row);
    // The box's new value is stored; the stored value comes back through the watch below.
    connect(m_underlines, &QCheckBox::toggled, this, [this](bool checked) {
        spellUnderlinesProvider.notifier(m_container).setEnabled(checked);
    });
    m_underlinesWatch = container.listen(spellUnderlinesProvider, [this](const bool *, bool enabled) {
        // Keeps the stored value from being written back through toggled when it is merely being
        // shown.
        const QSignalBlocker quiet(m_underlines);
        m_underlines->setChecked(enabled);
    });
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(ToolbarLook::color(kToolbarInk, 0.08).name(QColor::HexArgb)));
    column->addWidget(divider);

    // The order in which pages are added matters: 0 is the message, 1 the page without errors and
    // 2 the card list. rebuild and message() use these numbers.
    m_pages = new QStackedLayout;
    m_message = panelMessage(look, tr("Open a scene to check spelling."), this);
    m_pages->addWidget(m_message);
    m_clean = new QWidget(this);
    auto *clean = new QVBoxLayout(m_clean);
    clean->addStretch(1);
    auto *tick = new QLabel(m_clean);
    tick->setAlignment(Qt::AlignCenter);
    tick->setPixmap(common::Icon("check_circle", ToolbarLook::color(kCleanGreen), look.px(40)).pixmap());
    clean->addWidget(tick);
    auto *cleanText = panelMessage(look, tr("No spelling errors found."), m_clean);
    cleanText->setObjectName(QStringLiteral("noSpellingErrors"));
    clean->addWidget(cleanText);
    clean->addStretch(2);
    m_pages->addWidget(m_clean);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(look.px(10), look.px(10), look.px(10), look.px(10));
    m_list->setSpacing(look.px(4));
    // This stretch stays the last item and holds the cards at the top; rebuild inserts new cards
    // just before it.
    m_list->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    m_pages->addWidget(scroll);
    column->addLayout(m_pages, 1);

    // After the first frame, as a checker that is still being set up may notify at once.
    QTimer::singleShot(0, this, &SpellcheckPanel::follow);
}

SpellcheckPanel::~SpellcheckPanel()
{
    // The listener captures this, so it has to be removed before the panel goes. If m_state is
    // null the checker went with it and must not be touched.
    if (m_checker && m_state)
        m_checker->removeListener(m_checkerListener);
}

void SpellcheckPanel::setInputs(const ToolPanelInputs &inputs)
{
    m_editor = inputs.editorRef;
    follow();
}

// Runs at start, on new inputs and at each change the state signals. With no editor, or an editor
// without a state, it detaches and the panel falls back to its message page.
void SpellcheckPanel::follow()
{
    DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    if (state != m_state) {
        attach(nullptr);   // while the old state, and so its checker, may still be there
        if (m_state)
            disconnect(m_state, nullptr, this, nullptr);
        m_state = state;
        if (state)
            connect(state, &DocumentEditorState::changed, this, &SpellcheckPanel::follow);   // focus moved to another scene
    }
    // Also reached when the state is the same, since its active checker can be another one after a
    // change; attach returns at once if it is not.
    attach(state ? state->activeSpellChecker() : nullptr);
}

void SpellcheckPanel::attach(RichSpellChecker *checker)
{
    if (checker == m_checker)
        return;
    // A checker lives as long as its editor's state: a state that is gone took its checker along.
    if (m_checker && m_state)
        m_checker->removeListener(m_checkerListener);
    m_checker = checker;
    // Stored together with the checker, as the id is what removeListener needs later; 0 stands for
    // no listener.
    m_checkerListener = checker ? checker->addListener([this] { scheduleRebuild(); }) : 0;
    scheduleRebuild();
}

void SpellcheckPanel::scheduleRebuild()
{
    // Several notifications before the event loop runs again lead to a single rebuild. The delay
    // also means that cards are not rearranged in the middle of a checker's callback or a card's
    // own signal.
    if (m_rebuildDue)
        return;
    m_rebuildDue = true;
    QTimer::singleShot(0, this, &SpellcheckPanel::rebuild);
}

void SpellcheckPanel::rebuild()
{
    // Cleared first, so that a notification arriving during the rebuild queues another instead of
    // being lost.
    m_rebuildDue = false;
    // m_checker may dangle once the state is gone, so a null m_state counts as having no checker.
    RichSpellChecker *checker = m_state ? m_checker : nullptr;
    const SpellRanges ranges = checker ? checker->misspelled() : SpellRanges();
    // Cards are kept by position: one whose word stays keeps its suggestions.
    QList<SpellErrorCard *> shown = cards();
    // Surplus cards are taken from the end. With words A, B and C flagged, losing C leaves the
    // first two cards untouched; losing A drops the third card, and the other two become B and C
    // and ask for suggestions again.
    while (shown.size() > ranges.size()) {
        SpellErrorCard *extra = shown.takeLast();
        m_list->removeWidget(extra);
        extra->hide();
        extra->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
        extra->deleteLater();
    }
    while (shown.size() < ranges.size()) {
        auto *card = new SpellErrorCard(m_container, m_look, m_list->parentWidget());
        // Word and range are read from the card at the click, not captured here, because setWord
        // may have given the card others since. fix receives references into the card, which stay
        // valid as rebuilds are deferred.
        connect(card, &SpellErrorCard::fixRequested, this, [this, card](const QString &replacement) {
            fix(card->word(), card->range(), replacement);
        });
        connect(card, &SpellErrorCard::ignoreRequested, this, [this, card] { ignore(card->word()); });
        connect(card, &SpellErrorCard::learnRequested, this, [this, card] { learn(card->word()); });
        m_list->insertWidget(m_list->count() - 1, card);
        shown.append(card);
    }
    for (qsizetype i = 0; i < ranges.size(); ++i)
        shown[i]->setWord(checker->wordFor(ranges[i]).value_or(QString()), ranges[i]);
    m_pages->setCurrentIndex(!checker ? 0 : ranges.isEmpty() ? 1 : 2);
}

QList<SpellErrorCard *> SpellcheckPanel::cards() const
{
    QList<SpellErrorCard *> shown;
    // The stretch item has no widget and is skipped. The result runs from top to bottom, the order
    // in which rebuild pairs cards with ranges.
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *card = qobject_cast<SpellErrorCard *>(m_list->itemAt(i)->widget()))
            shown.append(card);
    return shown;
}

QString SpellcheckPanel::message() const
{
    switch (m_pages->currentIndex()) {
    case 0: return m_message->text();
    case 1: return tr("No spelling errors found.");
    default: return {};
    }
}

void SpellcheckPanel::fix(const QString &word, const SpellRange &range, const QString &replacement)
{
    RichSpellChecker *checker = m_state ? m_checker : nullptr;
    if (!checker)
        return;
    // The text may have moved on since the check: only the word that was flagged is replaced.
    if (checker->wordFor(range) == word && checker->applyCorrection(range, replacement))
        return;
    // Reached when the range holds another word, holds none (an empty optional equals no string),
    // or the checker turned the correction down. The recheck brings the ranges, and through the
    // listener the cards, up to date.
    checker->forceRecheck();
    SnackBar::show(this, tr("Nothing was replaced: the text there has changed."), 0xFF30344B, kNothingDoneNotice);
}

// Takes a copy of the word, since the card it came from may be rebuilt or deleted during the
// await. On failure no recheck is asked for here.
QCoro::Task<> SpellcheckPanel::ignore(QString word)
{
    QPointer self(this);
    try {
        co_await m_container.read(spellCheckServiceProvider)->ignoreWord(word);
    } catch (const std::exception &) {
        co_return;   // the service reports what it can; nothing to add here
    }
    // Panel and state are tested again after the await, as either may have gone. The recheck goes
    // to the checker active now, which may not be the one from the moment of the click.
    if (self && m_state && m_checker)
        m_checker->forceRecheck();
}

// Runs the same course as ignore: its own copy of the word, no recheck after an exception, and the
// same tests once the await is over.
QCoro::Task<> SpellcheckPanel::learn(QString word)
{
    QPointer self(this);
    try {
        co_await m_container.read(spellCheckServiceProvider)->learnWord(word);
    } catch (const std::exception &) {
        co_return;
    }
    if (self && m_state && m_checker)
        m_checker->forceRecheck();
}

} // namespace brevadine::app
