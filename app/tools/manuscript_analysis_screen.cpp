// app/tools/manuscript_analysis_screen.cpp
#include "app/tools/manuscript_analysis_screen.h"

#include "app/ai/ai_failure_notice.h"
#include "app/ai/ai_platform_views.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/theme/theme_fonts.h"
#include "app/tools/tool_views.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "protocol/client/client.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::Book;

namespace {

// Lets the author pick a book of the current project, sends it to the server for analysis and lays
// the answer out as cards. Two page stacks carry the display: showBooks() chooses the page of the
// book controls, and refresh() chooses the body's page from m_analyzing, m_error and m_report. A
// project change passes through watchBooks(), which moves the book subscription, to showBooks().
// analyze() marks the screen busy, waits for the server, then stores a report or an error and
// refreshes. These values are stack indexes, so their order must match the order in which
// buildControls() adds its pages.
enum ControlsPage { booksLoadingPage, booksFailedPage, noBooksPage, bookRowPage };
// Indexes into the body's stack: buildBody() has to add its pages in this same order, 0 to 3, or
// refresh() would turn to the wrong one.
enum ManuscriptAnalysisScreenBodyPage { analyzingPage, failedPage, reportPage, placeholderPage };

const QColor kStrengths = QColor::fromRgb(0x5C, 0x8A, 0x64);
const QColor kConcerns = QColor::fromRgb(0xB8, 0x8A, 0x3B);

// The pointer turns null once the screen is destroyed. isHidden() is true only for a widget hidden
// itself, so a screen whose parent is merely out of view still counts as shown, which isVisible()
// would deny.
bool manuscriptAnalysisScreenStillShown(const QPointer<ManuscriptAnalysisScreen> &screen)
{
    return screen && !screen->isHidden();
}

// A titled card of items, each led by a bullet in the card's colour.
QFrame *listCard(const QString &name, const QString &title, const char *icon, const QColor &color, const QStringList &items, const QColor &ink,
                 QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    // The object name doubles as the style selector, so it has to be usable as a style sheet id;
    // the rule then reaches this card and not the labels in it, which are frames as well.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(name, cssColor(withOpacity(color, 0.06)), cssColor(withOpacity(color, 0.3))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *badge = new QLabel(card);
    badge->setPixmap(common::Icon(icon, color, 18).pixmap());
    badge->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    header->addWidget(badge);
    QLabel *heading = styledLabel(title.toUpper(), QStringLiteral("font-size: 12px; font-weight: 800; letter-spacing: 0.8px; color: %1; background: transparent; border: none;")
                                                       .arg(cssColor(color)),
                                  card);
    heading->setObjectName(QStringLiteral("cardTitle"));
    header->addWidget(heading, 1);
    column->addLayout(header);
    for (const QString &item : items) {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        auto *bullet = new QWidget(card);
        bullet->setFixedSize(6, 6);
        bullet->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px; border: none;").arg(cssColor(color)));
        // Top alignment keeps the bullet beside the first line when the item wraps over several.
        line->addWidget(bullet, 0, Qt::AlignTop);
        QLabel *text = styledLabel(item, QStringLiteral("font-size: 14px; color: %1; background: transparent; border: none;").arg(cssColor(ink)), card);
        text->setObjectName(QStringLiteral("cardItem"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    return card;
}

} // namespace

ManuscriptAnalysisScreen::ManuscriptAnalysisScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent)
    : QWidget(parent), m_container(container), m_onBack(std::move(back))
{
    paintToolScreen(this, QStringLiteral("manuscriptAnalysisScreen"));
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(12);
    m_back = backArrow(QColor::fromRgba(colors.ink), m_onBack, this);
    column->addLayout(toolHeader(m_back, tr("Manuscript Analysis"), 24, colors, this));
    column->addWidget(buildControls());
    column->addWidget(toolRule(this));
    column->addWidget(buildBody(), 1);
    // Listening starts after both stacks are built, because watchBooks() leads to showBooks(),
    // which writes to the controls and may call refresh(), which writes to the body.
    m_projectWatch = m_container.listen(initialLoadProvider, [this](const auto *, const auto &) { watchBooks(); });
    // Takes in the project as it stands now, without waiting for the provider to change.
    watchBooks();
    // showBooks() returns before its own refresh() when there is no project, no list yet, an empty
    // list or an error. Without this call the body would then stay on its first page, the one for
    // a running analysis.
    refresh();
}

QWidget *ManuscriptAnalysisScreen::buildControls()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = toolPrimaryColor(m_container);
    const QColor soft = QColor::fromRgba(colors.softInk);
    m_controls = new QStackedWidget(this);
    m_controls->setObjectName(QStringLiteral("bookControls"));
    // Maximum stops the controls from growing past their size hint, so spare height goes to the
    // body, which is added with a stretch of 1.
    m_controls->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto *loading = new QProgressBar(m_controls);
    loading->setObjectName(QStringLiteral("booksLoading"));
    // Equal minimum and maximum of 0 turn the bar into a busy indicator without a percentage.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedHeight(3);
    m_controls->addWidget(loading);

    m_booksFailure = styledLabel(QString(), QStringLiteral("font-size: 13px; color: #B3261E;"), m_controls);
    m_booksFailure->setObjectName(QStringLiteral("booksFailure"));
    m_booksFailure->setWordWrap(true);
    m_controls->addWidget(m_booksFailure);

    QLabel *none = styledLabel(tr("Create a book in your current project to analyze it."),
                               QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), m_controls);
    none->setObjectName(QStringLiteral("noBooks"));
    m_controls->addWidget(none);

    auto *page = new QWidget(m_controls);
    page->setObjectName(QStringLiteral("bookRow"));
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *label = new QLabel(tr("Book"), page);
    row->addWidget(label);
    m_bookBox = new QComboBox(page);
    m_bookBox->setObjectName(QStringLiteral("bookBox"));
    m_bookBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);   // long titles are cut
    m_bookBox->setMinimumContentsLength(18);
    label->setBuddy(m_bookBox);
    // activated is sent for the user's own choice and not for setCurrentIndex(), so refilling the
    // box in showBooks() does not reach selectBook() and clear the report.
    connect(m_bookBox, &QComboBox::activated, this, &ManuscriptAnalysisScreen::selectBook);
    row->addWidget(m_bookBox, 1);
    m_analyze = new QPushButton(common::Icon("analytics", Qt::white, 18, common::DisabledLook::Same), tr("Analyze"), page);
    m_analyze->setObjectName(QStringLiteral("analyzeBook"));
    m_analyze->setCursor(Qt::PointingHandCursor);
    m_analyze->setStyleSheet(filledButtonStyle(primary));
    m_analyzeSpinner = new ProgressRing(16, 2, Qt::white, m_analyze);
    m_analyzeSpinner->hide();
    // The returned task is dropped: a QCoro task starts at once and runs on after its Task object
    // is gone. Failures therefore have to be dealt with inside analyze(), as there is no caller to
    // receive them.
    connect(m_analyze, &QPushButton::clicked, this, [this] { analyze(); });
    row->addWidget(m_analyze);
    pageColumn->addLayout(row);
    // The tool and the flag must match those given to effectivePlatformForTool() in analyze(), so
    // that the choice offered here is the one the analysis resolves.
    m_platform = new ToolPlatformDropdown(m_container, aiTools::kAiEditor, false, QMargins(0, 2, 0, 2), page);
    pageColumn->addWidget(m_platform);
    m_controls->addWidget(page);
    return m_controls;
}

QWidget *ManuscriptAnalysisScreen::buildBody()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("analysisBody"));

    auto [analyzing, analyzingColumn] = centredPage(QStringLiteral("analysisRunning"), m_body);
    analyzingColumn->addWidget(new ProgressRing(36, 3, primary, analyzing), 0, Qt::AlignCenter);
    analyzingColumn->addWidget(centredLabel(tr("Reading your manuscript…"), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), analyzing));
    analyzingColumn->addWidget(centredLabel(tr("This can take up to a minute for a full book."), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), analyzing));
    analyzingColumn->addStretch();
    m_body->addWidget(analyzing);

    auto [failed, failedColumn] = centredPage(QStringLiteral("analysisFailed"), m_body);
    failedColumn->addWidget(centredIcon("error_outline", QColor::fromRgb(0x8A, 0x4A, 0x4A), 44, failed));
    m_errorLabel = centredLabel(QString(), QStringLiteral("font-size: 14px; color: %1;").arg(cssColor(ink)), failed);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedColumn->addWidget(m_errorLabel);
    QPushButton *tryAgain = tryAgainButton(filledButtonStyle(primary), failed);
    connect(tryAgain, &QPushButton::clicked, this, [this] { analyze(); });
    failedColumn->addWidget(tryAgain, 0, Qt::AlignCenter);
    failedColumn->addStretch();
    m_body->addWidget(failed);

    // This scroll area stays for the life of the screen; buildReport() replaces only the widget
    // inside it.
    m_reportList = toolScrollArea(QStringLiteral("analysisReport"), QStringLiteral("reportContent"), m_body);
    m_body->addWidget(m_reportList);

    auto [placeholder, placeholderColumn] = centredPage(QStringLiteral("analysisPlaceholder"), m_body);
    placeholderColumn->addWidget(centredIcon("menu_book", withOpacity(soft, 0.5), 44, placeholder));
    placeholderColumn->addWidget(centredLabel(tr("Pick a book and run an analysis"), QStringLiteral("font-size: 14px; color: %1;").arg(cssColor(soft)), placeholder));
    placeholderColumn->addStretch();
    m_body->addWidget(placeholder);
    return m_body;
}

// Runs once at construction and again on each change of the current project's load. The book
// subscription is replaced when the project's id differs, so reloading the same project keeps the
// existing one, while showBooks() runs either way.
void ManuscriptAnalysisScreen::watchBooks()
{
    const AsyncValue<std::optional<protocol::Project>> current = m_container.read(initialLoadProvider);
    const std::optional<protocol::Project> *project = current.valueOrNull();
    // There are two levels of absence: the pointer is null while the load has no value, and the
    // optional it points to is empty when the load gave no project. Both end as no id.
    const std::optional<protocol::Uuid> projectId = project && *project ? std::optional((*project)->id) : std::nullopt;
    if (projectId != m_projectId || (projectId && !m_watchingBooks)) {
        m_projectId = projectId;
        // The old subscription is let go here even if no project follows, so a project that was
        // left no longer drives the list.
        m_booksWatch = {};
        m_watchingBooks = projectId.has_value();
        if (projectId)
            m_booksWatch = m_container.listen(projectBooksProvider(projectId), [this](const auto *, const auto &) { showBooks(); });
    }
    showBooks();
}

void ManuscriptAnalysisScreen::showBooks()
{
    if (!m_projectId) {
        // Also while the current project loads.
        m_controls->setCurrentIndex(noBooksPage);
        return;
    }
    const AsyncValue<protocol::RecordList<Book>> books = m_container.read(projectBooksProvider(m_projectId));
    // The error is tested before the value, so a failed load is reported even if the state still
    // holds a list. With neither an error nor a value, the list is still loading.
    if (books.hasError()) {
        m_booksFailure->setText(tr("Could not load books: ") + protocol::noticeText(books.errorPtr()));
        m_controls->setCurrentIndex(booksFailedPage);
        return;
    }
    const protocol::RecordList<Book> *list = books.valueOrNull();
    if (!list) {
        m_controls->setCurrentIndex(booksLoadingPage);
        return;
    }
    if (list->empty()) {
        m_controls->setCurrentIndex(noBooksPage);
        return;
    }
    // The first book is only a default for when nothing has been chosen; a later update of the
    // list does not move the choice back to it.
    if (!m_selectedBook)
        m_selectedBook = list->front().id;
    {
        // Clearing and refilling the box changes its current index several times; the blocker
        // keeps those steps silent and ends with this inner block.
        const QSignalBlocker quiet(m_bookBox);
        m_bookBox->clear();
        // The id travels as text in the item's data, because titles can repeat; selectBook()
        // parses it back and the lookup below finds the row by it, wherever the book now stands in
        // the list.
        for (const Book &book : *list)
            m_bookBox->addItem(book.title, book.id.toString());
        m_bookBox->setCurrentIndex(m_bookBox->findData(m_selectedBook->toString()));
    }
    m_controls->setCurrentIndex(bookRowPage);
    // The Analyze button depends on m_selectedBook, which may just have received its default.
    refresh();
}

void ManuscriptAnalysisScreen::selectBook(int index)
{
    const QString id = m_bookBox->itemData(index).toString();
    // An index without an item gives an invalid variant, hence an empty string, and the choice
    // stays as it was.
    if (id.isEmpty())
        return;
    m_selectedBook = protocol::Uuid::parse(id);
    // The report and the error belong to the book analysed before, so both go and the body returns
    // to the placeholder. activated is also sent when the same book is picked again, so that
    // clears them too.
    m_report.reset();
    m_error.reset();
    refresh();
}

// Brings the buttons and the body in line with the state; it changes no state itself, so it can be
// called after any change.
void ManuscriptAnalysisScreen::refresh()
{
    // With the box locked during an analysis, the author cannot switch books, and the answer is
    // not shown under another title.
    m_bookBox->setEnabled(!m_analyzing);
    m_analyze->setEnabled(!m_analyzing && m_selectedBook.has_value());
    showToolBusy(m_analyze, m_analyzeSpinner, m_analyzing, m_analyzing ? tr("Analyzing…") : tr("Analyze"),
             common::Icon("analytics", Qt::white, 18, common::DisabledLook::Same), 12);
    // The order sets the precedence: a running analysis covers an error, and an error covers a
    // report. A report is therefore visible only once m_error has been cleared, which analyze()
    // does before it sends the request.
    if (m_analyzing) {
        m_body->setCurrentIndex(analyzingPage);
    } else if (m_error) {
        m_errorLabel->setText(*m_error);
        m_body->setCurrentIndex(failedPage);
    } else if (m_report) {
        m_body->setCurrentIndex(reportPage);
    } else {
        m_body->setCurrentIndex(placeholderPage);
    }
}

// Builds the whole page anew from m_report instead of updating labels. Empty parts get no card, so
// a report with only a summary and two sections yields one label and two cards.
void ManuscriptAnalysisScreen::buildReport()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    // Created without a parent, since setWidget() at the end hands it to the scroll area.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reportContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 8, 24);
    column->setSpacing(14);
    if (m_report) {
        if (!m_report->summary.isEmpty()) {
            QLabel *summary = styledLabel(m_report->summary, QStringLiteral("font-size: 15px; line-height: 150%; color: %1;").arg(cssColor(ink)), content);
            summary->setObjectName(QStringLiteral("reportSummary"));
            summary->setWordWrap(true);
            summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(summary);
        }
        if (!m_report->strengths.isEmpty())
            column->addWidget(listCard(QStringLiteral("strengthsCard"), tr("Strengths"), "check_circle", kStrengths, m_report->strengths, ink, content));
        if (!m_report->concerns.isEmpty())
            column->addWidget(listCard(QStringLiteral("concernsCard"), tr("Concerns"), "warning_amber", kConcerns, m_report->concerns, ink, content));
        for (const ReportSection &section : m_report->sections) {
            auto *card = new QFrame(content);
            card->setObjectName(QStringLiteral("sectionCard"));
            card->setStyleSheet(QStringLiteral("QFrame#sectionCard { background: white; border: 1px solid rgba(0, 0, 0, 20); border-radius: 12px; }"));
            auto *inside = new QVBoxLayout(card);
            inside->setContentsMargins(16, 14, 16, 14);
            inside->setSpacing(6);
            QLabel *title = styledLabel(section.title.toUpper(), QStringLiteral("font-size: 12px; font-weight: 800; letter-spacing: 0.8px; color: %1; border: none;").arg(cssColor(primary)), card);
            title->setObjectName(QStringLiteral("sectionTitle"));
            title->setWordWrap(true);
            inside->addWidget(title);
            QLabel *assessment = styledLabel(section.assessment, QStringLiteral("font-size: 14px; color: %1; border: none;").arg(cssColor(ink)), card);
            assessment->setObjectName(QStringLiteral("sectionAssessment"));
            assessment->setWordWrap(true);
            assessment->setTextInteractionFlags(Qt::TextSelectableByMouse);
            inside->addWidget(assessment);
            column->addWidget(card);
        }
        if (!m_report->nextSteps.isEmpty())
            column->addWidget(listCard(QStringLiteral("nextStepsCard"), tr("Next steps"), "arrow_forward", primary, m_report->nextSteps, ink, content));
    }
    // Takes the spare height, so the cards of a short report stay together at the top.
    column->addStretch();
    // QScrollArea deletes the widget it held before, and with it the previous report's labels, so
    // no pointer to them may be kept. The layout is already in place, as setWidget() requires.
    m_reportList->setWidget(content);
}

QCoro::Task<> ManuscriptAnalysisScreen::analyze()
{
    // Both the Analyze button and the Try again button lead here. The second test turns away a
    // call made while an earlier one still waits for its answer.
    if (!m_selectedBook || m_analyzing)
        co_return;
    const protocol::Uuid bookId = *m_selectedBook;
    const ApiKeyStatuses statuses = currentApiKeyStatuses(m_container);
    const ToolPlatformPrefs prefs = currentToolPlatformPrefs(m_container);
    // Resolved at each press, not when the screen is built, so a platform or key changed since
    // then counts.
    const std::optional<AiPlatform> platform = effectivePlatformForTool(statuses, prefs, aiTools::kAiEditor, false);
    m_report.reset();
    // This path ends before m_analyzing is set: no request is sent, and the body shows the message
    // on the failed page. The old report is already gone by then.
    if (isClientExecutedPlatform(statuses, platform)) {
        // The server reads the book and asks the model: it cannot ask one only this device reaches.
        m_error = tr("The analysis runs on the server, so it needs a cloud platform or a local model server the server can reach. "
                     "Choose one under AI platform.");
        refresh();
        co_return;
    }
    // Set before the first co_await, because control returns to the event loop there and another
    // press could otherwise start a second request.
    m_analyzing = true;
    m_error.reset();
    refresh();
    // The screen can be destroyed during the wait while the coroutine lives on, so this guard is
    // taken beforehand and lives in the coroutine, not in the screen.
    QPointer<ManuscriptAnalysisScreen> self(this);
    std::optional<QString> answer;
    std::optional<QString> failure;
    try {
        protocol::Client *client = m_container.read(clientProvider);
        // A missing client is thrown as an error, so that it takes the same way through the catch
        // block as a failed call.
        if (!client)
            throw protocol::ClientError(tr("Not signed in"));
        answer = co_await client->manuscriptAnalysis.analyzeBook(bookId, platform);
    } catch (...) {
        // current_exception() holds the error only inside the handler, so it is turned into text
        // here. After the block, answer is empty exactly when something was thrown.
        failure = aiFailureNotice(std::current_exception());
    }
    // Nothing between the co_await and this test may touch a member: this may already be dangling,
    // and only self can tell.
    if (!manuscriptAnalysisScreenStillShown(self))
        co_return;   // the report has nowhere to go
    m_analyzing = false;
    if (answer) {
        m_report = ManuscriptReport::parse(*answer);
        // refresh() merely turns to the report page and does not fill it, so the cards have to be
        // built first.
        buildReport();
    } else {
        m_error = failure;
    }
    refresh();
}

} // namespace brevadine::app

#include "moc_manuscript_analysis_screen.cpp"
