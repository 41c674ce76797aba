// app/illustrations/batch_illustration_dialog.cpp
#include "app/illustrations/batch_illustration_dialog.h"

#include "app/illustrations/illustration_generation_dialog.h"
#include "app/illustrations/illustration_picture.h"
#include "app/illustrations/reference_chips.h"
#include "app/screens/startup_screens.h"
#include "app/state/illustration_actions.h"
#include "app/state/visual_books.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using protocol::CharacterSheet;
using protocol::IllustrationAsset;
using protocol::IllustrationGenerationResult;
using protocol::RecordList;
using protocol::StyleBible;
using protocol::Uuid;

namespace {

// Runs a dialog with one card per page, where each scene is described, generated and then approved
// or rejected. The state lives in maps and sets keyed by the page id as text; handlers change that
// state and call refresh, which redraws the cards and buttons from it. generateAll awaits
// generatePage for one pending page after another, Regenerate calls it for a single page, and
// decide settles a candidate. Approved art gathers in the shared m_approved list, which ask
// returns after the dialog has closed. Code after an await checks m_alive first, since the dialog
// may be gone.
constexpr double kBatchIllustrationDialogWidth = 760;

} // namespace

// One page's card: its header, its description, its error and exactly one state below them.
struct BatchIllustrationDialog::Row
{
    BatchIllustrationPage page;
    QWidget *card = nullptr;
    QLabel *check = nullptr;
    QPlainTextEdit *description = nullptr;
    QLabel *error = nullptr;
    // refreshRow chooses a page by its number from 0 to 4, so the constructor has to add the pages
    // in exactly this order.
    QStackedWidget *state = nullptr;   // nothing, spinner, candidate, placed, rejected
    QWidget *candidate = nullptr;
    // Null until the page gets its first candidate, then replaced when refreshRow finds a
    // candidate with another id.
    IllustrationPicture *thumbnail = nullptr;
    QToolButton *approve = nullptr;
    QToolButton *regenerate = nullptr;
    QToolButton *reject = nullptr;
    QLabel *placed = nullptr;
    QLabel *rejected = nullptr;
};

// Builds a row for each page and only then the footer buttons, the subscriptions and the first
// refresh, because refresh uses the rows as well as m_done and m_generateAll. The cards take their
// pages from m_pages, since the pages argument has been moved from by the time the body runs.
BatchIllustrationDialog::BatchIllustrationDialog(ProviderContainer &container, Uuid projectId, std::vector<BatchIllustrationPage> pages,
                                                 RecordList<IllustrationAsset> referenceAssets, PictureBookImages *images, QWidget *parent)
    : BrevadineDialog(container, tr("Generate all page illustrations"), kBatchIllustrationDialogWidth, parent), m_projectId(projectId), m_pages(std::move(pages)),
      m_referenceAssets(std::move(referenceAssets)), m_images(images)
{
    setObjectName(QStringLiteral("batchIllustrationDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *subtitle = new QLabel(tr("Describe each scene, then generate and approve art per page."));
    subtitle->setStyleSheet(QStringLiteral("color: #6B6E80; font-size: 12px;"));
    column->addWidget(subtitle);
    m_cost = new QLabel;
    m_cost->setObjectName(QStringLiteral("batchCost"));
    m_cost->setStyleSheet(QStringLiteral("color: #6B6E80; font-size: 12px;"));
    column->addWidget(m_cost);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("batchError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme().error.name()));
    column->addWidget(m_error);
    m_namedChips = new ReferenceChips(10, m_images);
    m_assetChips = new ReferenceChips(10, m_images);
    column->addWidget(m_namedChips);
    column->addWidget(m_assetChips);
    // Character sheets and style bibles share one strip and a toggle brings just an id, so the
    // current sheet list decides which selection it belongs to. An id not found there counts as a
    // style bible.
    m_namedChips->onToggle = [this](const Uuid &id) {
        const AsyncValue<RecordList<CharacterSheet>> sheets = this->container().read(characterSheetsProvider(OptionalId(m_projectId)));
        const RecordList<CharacterSheet> *list = sheets.valueOrNull();
        const bool isSheet = list && std::ranges::any_of(*list, [&](const CharacterSheet &each) { return each.id == id; });
        toggleReference(isSheet ? m_sheetIds : m_bibleIds, id);
        refreshReferences();
    };
    m_assetChips->onToggle = [this](const Uuid &id) { toggleReference(m_assetIds, id); refreshReferences(); };

    auto *rows = new QWidget;
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(12);
    for (const BatchIllustrationPage &page : m_pages) {
        auto row = std::make_unique<Row>();
        row->page = page;
        row->card = new QWidget(rows);
        row->card->setObjectName(QStringLiteral("batchPageRow"));
        row->card->setAttribute(Qt::WA_StyledBackground);
        row->card->setStyleSheet(QStringLiteral("QWidget#batchPageRow { background: #F4F5FA; border-radius: 10px; }"));
        auto *cardColumn = new QVBoxLayout(row->card);
        cardColumn->setContentsMargins(12, 12, 12, 12);
        cardColumn->setSpacing(8);
        auto *header = new QHBoxLayout;
        auto *title = new QLabel(tr("Page %1").arg(page.pageNumber));
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto *badge = new QLabel(page.aspectRatio);
        badge->setStyleSheet(QStringLiteral("background: #DDE1FB; color: #1E2470; border-radius: 8px; padding: 2px 8px; font-size: 11px;"));
        row->check = new QLabel;
        row->check->setPixmap(common::Icon(QStringLiteral("check_circle_rounded"), QColor(0x2E, 0x7D, 0x32), 18).pixmap());
        header->addWidget(title);
        header->addWidget(badge);
        header->addStretch(1);
        header->addWidget(row->check);
        cardColumn->addLayout(header);
        auto *label = new QLabel(tr("Scene description"));
        label->setStyleSheet(QStringLiteral("font-size: 12px; color: #4A5078;"));
        cardColumn->addWidget(label);
        row->description = new QPlainTextEdit;
        row->description->setObjectName(QStringLiteral("sceneDescription"));
        row->description->setPlaceholderText(tr("Describe this page scene..."));
        row->description->setTabChangesFocus(true);
        // Room for two lines: at a line spacing of 16 px the field is 2 * 16 + 18 = 50 px high.
        row->description->setFixedHeight(2 * row->description->fontMetrics().lineSpacing() + 18);
        row->description->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B9BCCB; border-radius: 8px; padding: 4px; background: #FFFFFF; color: #1F2233; }"
                                                        "QPlainTextEdit:focus { border: 2px solid #4B57D8; }"));
        // Typing can turn Generate all on or off, so each change refreshes. No text is set in this
        // constructor, so the slot cannot run before the buttons it uses exist.
        connect(row->description, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
        cardColumn->addWidget(row->description);
        row->error = new QLabel;
        row->error->setObjectName(QStringLiteral("pageError"));
        row->error->setWordWrap(true);
        row->error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme().error.name()));
        cardColumn->addWidget(row->error);
        row->state = new QStackedWidget;
        row->state->addWidget(new QWidget);
        auto *spinnerBox = new QWidget;
        auto *spinnerRow = new QHBoxLayout(spinnerBox);
        spinnerRow->addWidget(new ProgressRing(24, 2.5, theme().primary, spinnerBox), 0, Qt::AlignCenter);
        row->state->addWidget(spinnerBox);
        row->candidate = new QWidget;
        auto *candidateRow = new QHBoxLayout(row->candidate);
        candidateRow->setContentsMargins(0, 0, 0, 0);
        candidateRow->setSpacing(8);
        candidateRow->addStretch(1);   // the thumbnail goes in front of it when a candidate arrives
        const Uuid pageId = page.pageId;
        // The tooltip doubles as a key: pageButton finds a button by comparing it.
        row->approve = candidateAction(QStringLiteral("check_rounded"), tr("Approve and place"), true, theme().primary, row->candidate);
        row->regenerate = candidateAction(QStringLiteral("refresh_rounded"), tr("Regenerate"), false, theme().primary, row->candidate);
        row->reject = candidateAction(QStringLiteral("delete_outline_rounded"), tr("Reject"), false, theme().primary, row->candidate);
        connect(row->approve, &QToolButton::clicked, this, [this, pageId] { decide(pageId, CandidateVerdict::approve); });
        connect(row->regenerate, &QToolButton::clicked, this, [this, pageId] { generatePage(pageId); });
        connect(row->reject, &QToolButton::clicked, this, [this, pageId] { decide(pageId, CandidateVerdict::reject); });
        candidateRow->addWidget(row->approve);
        candidateRow->addWidget(row->regenerate);
        candidateRow->addWidget(row->reject);
        row->state->addWidget(row->candidate);
        row->placed = new QLabel(tr("Illustration placed"));
        row->placed->setObjectName(QStringLiteral("pageState"));
        row->placed->setStyleSheet(QStringLiteral("color: #2E7D32; font-size: 12px; font-weight: 600;"));
        row->state->addWidget(row->placed);
        row->rejected = new QLabel(tr("Candidate rejected"));
        row->rejected->setObjectName(QStringLiteral("pageState"));
        row->rejected->setStyleSheet(QStringLiteral("color: #6B6E80; font-size: 12px;"));
        row->state->addWidget(row->rejected);
        cardColumn->addWidget(row->state);
        rowsColumn->addWidget(row->card);
        m_rows.push_back(std::move(row));
    }
    rowsColumn->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("batchPageRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    scroll->setMinimumHeight(360);
    column->addWidget(scroll, 1);
    setContent(content);

    m_done = addAction(tr("Done"), false);
    m_generateAll = addAction(tr("Generate all"), true);
    m_generateAll->setObjectName(QStringLiteral("generateAllButton"));
    // While generateAll runs, Done does nothing; refresh also disables it for that time.
    connect(m_done, &QPushButton::clicked, this, [this] { if (!m_running) closeWith(true); });
    connect(m_generateAll, &QPushButton::clicked, this, [this] { generateAll(); });
    if (!m_rows.empty())
        setFirstFocus(m_rows.front()->description);

    const OptionalId key(m_projectId);
    // Keeps the chips current when the project's sheets or bibles change; the first fill is the
    // direct call below.
    m_sheetsWatch = container.listen(characterSheetsProvider(key), [this](const auto *, const auto &) { refreshReferences(); }, false);
    m_biblesWatch = container.listen(styleBiblesProvider(key), [this](const auto *, const auto &) { refreshReferences(); }, false);
    refreshReferences();
    refresh();
}

BatchIllustrationDialog::~BatchIllustrationDialog() { *m_alive = false; }

// Returns the pages approved so far with their art, however the dialog was closed; the result of
// run itself is not looked at. Nothing touches dialog after the await, since it may be deleted by
// then.
QCoro::Task<BatchPlacements> BatchIllustrationDialog::ask(ProviderContainer &container, Uuid projectId, std::vector<BatchIllustrationPage> pages,
                                                          RecordList<IllustrationAsset> referenceAssets, PictureBookImages *images, QWidget *parent)
{
    auto *dialog = new BatchIllustrationDialog(container, projectId, std::move(pages), std::move(referenceAssets), images, parent);
    const std::shared_ptr<BatchPlacements> approved = dialog->m_approved;   // outlives the dialog
    co_await dialog->run();
    co_return *approved;
}

// Null for an unknown id. Rows are made one for one from m_pages, so ids out of pendingPages can
// be used without a check.
BatchIllustrationDialog::Row *BatchIllustrationDialog::rowOf(const Uuid &pageId) const
{
    for (const std::unique_ptr<Row> &row : m_rows)
        if (row->page.pageId == pageId)
            return row.get();
    return nullptr;
}

QPlainTextEdit *BatchIllustrationDialog::descriptionField(const Uuid &pageId) const
{
    const Row *row = rowOf(pageId);
    return row ? row->description : nullptr;
}

QToolButton *BatchIllustrationDialog::pageButton(const Uuid &pageId, const QString &tooltip) const
{
    const Row *row = rowOf(pageId);
    if (!row)
        return nullptr;
    for (QToolButton *button : {row->approve, row->regenerate, row->reject})
        if (button->toolTip() == tooltip)
            return button;
    return nullptr;
}

// Only the placed and rejected pages of the stack are labels; for the blank, spinner and candidate
// pages the cast gives null.
QLabel *BatchIllustrationDialog::pageStateLabel(const Uuid &pageId) const
{
    const Row *row = rowOf(pageId);
    return row ? qobject_cast<QLabel *>(row->state->currentWidget()) : nullptr;
}

QLabel *BatchIllustrationDialog::pageErrorLabel(const Uuid &pageId) const
{
    const Row *row = rowOf(pageId);
    return row ? row->error : nullptr;
}

bool BatchIllustrationDialog::hasCandidate(const Uuid &pageId) const { return m_candidates.contains(pageId.toString()); }

// A page is pending while it has no candidate, no approval and no rejection. Of five pages with
// one in each of those states, two are left. A rejected page counts as settled, so Generate all
// does not draw it again.
std::vector<Uuid> BatchIllustrationDialog::pendingPages() const
{
    std::vector<Uuid> pending;
    for (const BatchIllustrationPage &page : m_pages) {
        const QString id = page.pageId.toString();
        const bool approved = std::ranges::any_of(*m_approved, [&](const auto &each) { return each.first == page.pageId; });
        if (!m_candidates.contains(id) && !approved && !m_rejected.contains(id))
            pending.push_back(page.pageId);
    }
    return pending;
}

// Rebuilds both strips from the providers, the given assets and the current selections. A list
// that has no value yet adds no chips, and a strip without chips is hidden.
void BatchIllustrationDialog::refreshReferences()
{
    const OptionalId key(m_projectId);
    const AsyncValue<RecordList<CharacterSheet>> sheets = container().read(characterSheetsProvider(key));
    const AsyncValue<RecordList<StyleBible>> bibles = container().read(styleBiblesProvider(key));
    std::vector<ReferenceChip> named;
    if (const RecordList<CharacterSheet> *list = sheets.valueOrNull())
        for (const CharacterSheet &each : *list)
            named.push_back(ReferenceChip{.id = each.id, .label = each.name});
    if (const RecordList<StyleBible> *list = bibles.valueOrNull())
        for (const StyleBible &each : *list)
            named.push_back(ReferenceChip{.id = each.id, .label = each.name});
    std::vector<Uuid> chosen = m_sheetIds;
    chosen.insert(chosen.end(), m_bibleIds.begin(), m_bibleIds.end());
    m_namedChips->setChips(named, chosen);
    m_namedChips->setVisible(!named.empty());
    std::vector<ReferenceChip> assets;
    for (const IllustrationAsset &asset : m_referenceAssets) {
        // Caps the asset strip at kMostReferenceChips; assets beyond it, in list order, get no
        // chip.
        if (assets.size() == kMostReferenceChips)
            break;
        assets.push_back(ReferenceChip{.id = asset.id, .label = asset.originalFileName, .thumbnailPath = asset.storagePath,
                                       .thumbnailWidth = int(asset.pixelWidth), .thumbnailHeight = int(asset.pixelHeight)});
    }
    m_assetChips->setChips(assets, m_assetIds);
    m_assetChips->setVisible(!assets.empty());
}

// Derives the whole card from the maps and sets, so it can be called as often as needed. The
// description is locked while its page is being generated and after approval.
void BatchIllustrationDialog::refreshRow(Row &row)
{
    const QString id = row.page.pageId.toString();
    const auto approved = std::ranges::find_if(*m_approved, [&](const auto &each) { return each.first == row.page.pageId; });
    const bool isApproved = approved != m_approved->end();
    const bool generating = m_generating.contains(id);
    row.check->setVisible(isApproved);
    row.description->setReadOnly(generating || isApproved);
    row.description->setEnabled(!generating && !isApproved);
    const auto error = m_errors.find(id);
    row.error->setVisible(error != m_errors.end());
    row.error->setText(error != m_errors.end() ? error->second : QString());
    const auto candidate = m_candidates.find(id);
    // The order of these tests matters. Regenerate leaves the old candidate in place while it
    // runs, so generating has to come before the candidate or the spinner would not show then; the
    // rest are asked in turn, ending with the blank page.
    if (generating) {
        row.state->setCurrentIndex(1);
    } else if (candidate != m_candidates.end()) {
        // refresh runs on each change of text in any card, so the picture is rebuilt only when the
        // asset id differs. The first time the thumbnail is null, and deleting null does nothing.
        if (!row.thumbnail || row.thumbnail->asset().id != candidate->second.id) {
            delete row.thumbnail;
            row.thumbnail = new IllustrationPicture(candidate->second, m_images, 8, row.candidate);
            row.thumbnail->setFixedSize(88, 66);
            static_cast<QHBoxLayout *>(row.candidate->layout())->insertWidget(0, row.thumbnail);
        }
        // Keeps approve, regenerate and reject from crossing a decision that is still on its way.
        const bool deciding = m_deciding.contains(id);
        for (QToolButton *each : {row.approve, row.regenerate, row.reject})
            each->setEnabled(!deciding);
        row.state->setCurrentIndex(2);
    } else if (isApproved) {
        row.state->setCurrentIndex(3);
    } else if (m_rejected.contains(id)) {
        row.state->setCurrentIndex(4);
    } else {
        row.state->setCurrentIndex(0);
    }
}

// The way from page state to screen: generateAll, generatePage and decide change members and then
// call this.
void BatchIllustrationDialog::refresh()
{
    const QString cost = estimatedCostText(m_estimatedCost);
    m_cost->setText(cost);
    m_cost->setVisible(!cost.isEmpty());
    m_error->setText(m_dialogError.value_or(QString()));
    m_error->setVisible(m_dialogError.has_value());
    for (const std::unique_ptr<Row> &row : m_rows)
        refreshRow(*row);
    // Generate all needs at least one pending page with real text: with "  " and "A fox" it is on,
    // with blanks alone it is off.
    bool anyDescribed = false;
    for (const Uuid &pageId : pendingPages())
        anyDescribed = anyDescribed || !rowOf(pageId)->description->toPlainText().trimmed().isEmpty();
    m_done->setEnabled(!m_running);
    m_generateAll->setLoading(m_running);
    m_generateAll->setText(m_running ? tr("Generating…") : tr("Generate all"));
    m_generateAll->setEnabled(!m_running && anyDescribed);
}

// Generates every pending described page in turn. m_running blocks a second start and, through
// refresh, turns off Done and the button itself. A page that fails keeps its error in its own card
// and the loop goes on, because generatePage catches what the request throws.
QCoro::Task<> BatchIllustrationDialog::generateAll()
{
    if (m_running)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    m_running = true;
    m_dialogError.reset();
    refresh();
    // Taken once, because the pending list shrinks as pages get candidates during the loop.
    const std::vector<Uuid> snapshot = pendingPages();
    try {
        for (const Uuid &pageId : snapshot) {
            if (alive.expired() || !isShown())
                co_return;   // the dialog went: no further page starts
            // Checked again for each page, since text and candidates can change during the earlier
            // awaits. A blank page is passed over without an error, unlike in generatePage.
            if (rowOf(pageId)->description->toPlainText().trimmed().isEmpty() || m_candidates.contains(pageId.toString()))
                continue;
            QCoro::Task<> page = generatePage(pageId);
            co_await std::move(page);   // strictly one page at a time
        }
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (!alive.expired())
            m_dialogError = failure;
    }
    if (alive.expired())
        co_return;
    m_running = false;
    refresh();
}

// Generates one page, for generateAll or the Regenerate button. A page already being generated or
// an unknown id is ignored, and a blank description leaves an error in the card without a request.
QCoro::Task<> BatchIllustrationDialog::generatePage(Uuid pageId)
{
    Row *row = rowOf(pageId);
    const QString id = pageId.toString();
    if (!row || m_generating.contains(id))
        co_return;
    const QString prompt = row->description->toPlainText().trimmed();
    if (prompt.isEmpty()) {
        m_errors[id] = tr("Describe the scene first.");
        refresh();
        co_return;
    }
    // Taken before the await; afterwards a weak pointer that has expired means the dialog is gone
    // and no member may be touched.
    const std::weak_ptr<bool> alive = m_alive;
    ProviderContainer &c = container();
    const QString aspect = row->page.aspectRatio;
    // Marked and refreshed before the request starts, so the spinner shows and the description is
    // locked while it runs.
    m_generating.insert(id);
    m_errors.erase(id);
    refresh();
    try {
        const IllustrationGenerationResult result =
            co_await IllustrationGenerationActions::generate(c, aspect, m_sheetIds, 1, m_projectId, prompt, m_assetIds, m_bibleIds);
        if (!alive.expired()) {
            // An empty result, like a failure, keeps any earlier candidate, so a Regenerate that
            // brings nothing loses nothing. Otherwise only the first asset is kept and an earlier
            // rejection is lifted.
            if (!result.assets.empty()) {
                m_candidates[id] = result.assets.front();
                m_rejected.erase(id);
            }
            m_estimatedCost = result.totalCostEstimateUsd;
        }
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (!alive.expired())
            m_errors[id] = failure;
    }
    if (alive.expired())
        co_return;
    // Reached after success and failure alike, or the card would stay on the spinner.
    m_generating.erase(id);
    refresh();
}

// Sends the verdict for the page's current candidate. Without a candidate, or with a decision
// already under way, it does nothing, so a double click counts once.
QCoro::Task<> BatchIllustrationDialog::decide(Uuid pageId, CandidateVerdict verdict)
{
    const QString id = pageId.toString();
    const auto candidate = m_candidates.find(id);
    if (candidate == m_candidates.end() || m_deciding.contains(id))
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    ProviderContainer &c = container();
    // Copied because the map may change during the await and the iterator is not to be used after
    // it.
    const Uuid assetId = candidate->second.id;
    m_errors.erase(id);
    m_deciding.insert(id);
    refresh();
    const CandidateDecision decision = co_await decideCandidate(c, verdict, assetId, m_projectId);
    if (alive.expired())
        co_return;
    // Lifted whatever the outcome. After a failure without a verdict the candidate stays, and its
    // buttons can be used again.
    m_deciding.erase(id);
    if (decision.failure)
        m_errors[id] = *decision.failure;
    if (decision.approved) {
        // The pair goes into the list that ask returns. Erasing the candidate is part of the step:
        // refreshRow tests for a candidate before approval and would otherwise keep showing the
        // buttons.
        m_approved->emplace_back(pageId, *decision.approved);
        m_candidates.erase(id);
    }
    if (decision.rejected) {
        // The rejected mark also takes the page out of pendingPages.
        m_candidates.erase(id);
        m_rejected.insert(id);
    }
    refresh();
}

} // namespace brevadine::app

#include "moc_batch_illustration_dialog.cpp"
