// app/spell_check/spell_context_menu.cpp
#include "app/spell_check/spell_context_menu.h"

#include "app/spell_check/spell_check_service.h"
#include "richtext/editor/raw_editor/selection_toolbar.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

namespace {

// Builds the menu shown over a misspelled word: a row of replacements, a row with Ignore and
// Learn, and the editor's own toolbar below them. The constructor lays these out and then starts
// loadSuggestions, which fills the first row through showSuggestions if the menu still exists when
// the answer comes. A click leads to replaceWith or stopFlagging, and both hide the editor's
// toolbar. After construction the lifetime token is tested before each use of the checker, which
// may go before the menu does.
QString menuText(const char *text)
{
    return QCoreApplication::translate("SpellContextMenu", text);
}

QToolButton *menuButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    // A click must not move the keyboard focus from the editor to the button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Runs on after the menu has gone: the checker looks again once the service knows the word.
QCoro::Task<> forgetMisspelling(std::shared_ptr<SpellCheckService> service, QString word, bool learn, RichSpellChecker *checker,
                                common::LifetimeToken checkerAlive)
{
    try {
        if (learn)
            co_await service->learnWord(word);
        else
            co_await service->ignoreWord(word);
    } catch (const std::exception &error) {
        qWarning().noquote() << (learn ? QStringLiteral("Could not learn the word: ") : QStringLiteral("Could not ignore the word: "))
                                    + QString::fromUtf8(error.what());
    }
    // The text has not changed, so no check would start by itself; this one removes the underline.
    // It also runs after a failure. The token is tested after the await, since the checker may
    // have gone during it.
    if (!checkerAlive.expired())
        checker->forceRecheck();
}

} // namespace

// The word is read from the checker once, here, and later edits do not alter what is looked up,
// learned or ignored. It is empty when the text no longer reaches the end of the range.
SpellContextMenu::SpellContextMenu(richtext::RichRawEditor &editor, RichSpellChecker &checker, common::LifetimeToken checkerAlive,
                                   std::shared_ptr<SpellCheckService> service, SpellRange range, QWidget *parent)
    : QFrame(parent), m_editor(&editor), m_checker(checker), m_checkerAlive(std::move(checkerAlive)), m_service(std::move(service)),
      m_range(range), m_word(checker.wordFor(range).value_or(QString())), m_suggestions(new QHBoxLayout),
      m_noSuggestions(new QLabel(menuText("No suggestions"), this))
{
    // The style sheet's #spellContextMenu selector depends on this name; it keeps the border and
    // background off the other frames inside, such as the separator line.
    setObjectName(QStringLiteral("spellContextMenu"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_StyledBackground);
    // Light on whatever window it opens over, like the page the words stand on.
    setStyleSheet(QStringLiteral("QFrame#spellContextMenu { background: #F7F7FC; border: 1px solid #C4C5DA; border-radius: 6px; }"
                                 "QToolButton, QLabel { color: #2B2D42; padding: 3px 6px; border: none; border-radius: 4px; }"
                                 "QToolButton:hover { background: #E3E4F2; }"
                                 "QLabel { color: #6B6E8A; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(0);
    m_suggestions->setSpacing(2);
    m_noSuggestions->setObjectName(QStringLiteral("spellNoSuggestions"));
    m_noSuggestions->setContentsMargins(6, 4, 6, 4);
    m_suggestions->addWidget(m_noSuggestions);   // until the suggestions arrive, and when there are none
    m_suggestions->addStretch(1);
    column->addLayout(m_suggestions);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(2);
    QToolButton *ignore = menuButton(menuText("Ignore"), QStringLiteral("spellIgnore"), this);
    QToolButton *learn = menuButton(menuText("Learn"), QStringLiteral("spellLearn"), this);
    connect(ignore, &QToolButton::clicked, this, [this] { stopFlagging(false); });
    connect(learn, &QToolButton::clicked, this, [this] { stopFlagging(true); });
    actions->addWidget(ignore);
    actions->addWidget(learn);
    actions->addStretch(1);
    column->addLayout(actions);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    auto *standard = new richtext::EditorSelectionToolbar(editor, this);
    standard->setFrameShape(QFrame::NoFrame);
    standard->setAutoFillBackground(false);
    column->addWidget(standard);
    // Comes last because the coroutine runs at once up to its first suspension, and
    // showSuggestions needs the finished layout.
    loadSuggestions();
}

QCoro::Task<> SpellContextMenu::loadSuggestions()
{
    // The menu may be closed while the service works. The service and word are copied for the same
    // reason, and self is tested before any member is used again.
    QPointer self(this);
    const std::shared_ptr<SpellCheckService> service = m_service;
    const QString word = m_word;
    QStringList suggestions;
    try {
        suggestions = co_await service->suggestions(word);
    } catch (const std::exception &) {
        co_return;   // "No suggestions" stays
    }
    if (self)
        showSuggestions(suggestions);
}

void SpellContextMenu::showSuggestions(const QStringList &suggestions)
{
    if (suggestions.isEmpty())
        return;
    m_noSuggestions->hide();
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        QToolButton *button = menuButton(suggestions[i], QStringLiteral("spellSuggestion"), this);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        connect(button, &QToolButton::clicked, this, [this, suggestion = suggestions[i]] { replaceWith(suggestion); });
        // Inserting at i keeps the service's order and pushes the hidden label and the stretch to
        // the right: two suggestions take places 0 and 1, the label 2, the stretch 3.
        m_suggestions->insertWidget(int(i), button);
    }
    // Grown in place: as wide as the suggestions need, still inside the window.
    layout()->activate();
    // The menu may grow but never shrinks below its present size.
    const QSize size = sizeHint().expandedTo(this->size());
    // In a parent 400 wide, a menu 300 wide at x 150 moves to 100. One 500 wide goes to 0: the
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow.
    const int left = parentWidget() ? std::clamp(x(), 0, std::max(0, parentWidget()->width() - size.width())) : x();
    setGeometry(QRect(QPoint(left, y()), size));
}

void SpellContextMenu::replaceWith(const QString &suggestion)
{
    if (!m_checkerAlive.expired())
        m_checker.applyCorrection(m_range, suggestion);   // nothing when the word has changed meanwhile
    if (m_editor)
        m_editor->hideToolbar();
}

void SpellContextMenu::stopFlagging(bool learn)
{
    // Not awaited, so the menu can close at once; the coroutine holds its own copies of the
    // service, word and token.
    forgetMisspelling(m_service, m_word, learn, &m_checker, m_checkerAlive);
    if (m_editor)
        m_editor->hideToolbar();
}

} // namespace brevadine::app
