// app/illustrations/illustration_generation_dialog.cpp
#include "app/illustrations/illustration_generation_dialog.h"

#include "app/collaboration/collaboration_views.h"
#include "app/components/clear_layout.h"
#include "app/illustrations/illustration_picture.h"
#include "app/illustrations/reference_chips.h"
#include "app/screens/startup_screens.h"
#include "app/state/illustration_actions.h"
#include "app/state/visual_books.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::CharacterSheet;
using protocol::IllustrationAsset;
using protocol::IllustrationGenerationResult;
using protocol::RecordList;
using protocol::StyleBible;
using protocol::Uuid;

namespace {

// Runs the dialog in which an author describes a scene, has candidate illustrations generated and
// approves one. Its state lives in a few members (candidates, busy flag, error text, ids under
// decision), and refresh() derives the visible face, texts and enabled buttons from them, so the
// code changes state first and calls refresh() afterwards. An empty candidate list shows the setup
// form, a filled one the review grid, which rebuildGrid() fills. The coroutines guard against the
// dialog being destroyed while they wait, and an approved asset reaches the caller of ask()
// through a shared value.
constexpr double kWidth = 680;
constexpr int kHeight = 720;
constexpr int kTileWidth = 220;
// Width over height: a tile 220 wide comes to 275 high.
constexpr double kTileRatio = 0.8;

// The first text is translated and shown, the second is stored as the item's data and sent with
// the request, so a translation does not change the request.
const std::pair<const char *, const char *> kAspects[] = {{"Square", "square"}, {"Portrait", "portrait"}, {"Landscape", "landscape"}};

QLabel *sectionTitle(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 700;"));
    return label;
}

// A section of chips: a 14-unit gap, the bold title, 6 below it the chips.
QWidget *chipSection(const QString &title, ReferenceChips *chips)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionTitle(title));
    column->addWidget(chips);
    return section;
}

// Works for records with an id and a name, here character sheets and style bibles. Assets are
// labelled by file name instead, so refreshReferences() builds their chips itself.
template<typename Record>
std::vector<ReferenceChip> namedChips(const RecordList<Record> &records)
{
    std::vector<ReferenceChip> chips;
    for (const Record &each : records)
        chips.push_back(ReferenceChip{.id = each.id, .label = each.name});
    return chips;
}

} // namespace

// The tip doubles as the accessible name and as the key by which candidateButton() finds the
// button, so changing it affects all three. The radius of 17 is half the fixed side of 34 and
// makes the button round.
QToolButton *candidateAction(const QString &icon, const QString &tip, bool filled, QColor primary, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, filled ? QColor(Qt::white) : primary, 18));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(34, 34);
    button->setStyleSheet(filled ? QStringLiteral("QToolButton { background: %1; border-radius: 17px; } QToolButton:disabled { background: #C9CBDA; }"
                                                  "QToolButton:focus { border: 2px solid #1E2470; }").arg(primary.name())
                                 : QStringLiteral("QToolButton { border-radius: 17px; } QToolButton:focus { border: 2px solid %1; }").arg(primary.name()));
    return button;
}

QString estimatedCostText(std::optional<double> cost)
{
    // Written as a negated comparison so that NaN is dropped along with zero and negative costs.
    // The empty result makes refresh() hide the label; a cost of 0.08 reads "$0.0800".
    if (!cost || !(*cost > 0))
        return QString();
    return QObject::tr("Estimated cost: $") + QString::number(*cost, 'f', 4);
}

// Builds both faces once; later changes show, hide and refill these widgets. The order matters at
// the end: refresh() touches the faces, the chips and both action buttons, so it can run only
// after they all exist.
IllustrationGenerationDialog::IllustrationGenerationDialog(ProviderContainer &container, Uuid projectId, RecordList<IllustrationAsset> referenceAssets,
                                                           QString aspectRatio, PictureBookImages *images, QWidget *parent)
    : BrevadineDialog(container, tr("Generate illustration"), kWidth, parent), m_projectId(projectId),
      m_referenceAssets(std::move(referenceAssets)), m_images(images)
{
    setObjectName(QStringLiteral("illustrationGenerationDialog"));
    auto *content = new QWidget;
    // Caps the content at 560, leaving 160 of the nominal height for the rest of the dialog.
    content->setMaximumHeight(kHeight - 160);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *subtitle = new QLabel(tr("Describe the scene, then review and approve a candidate."));
    subtitle->setStyleSheet(QStringLiteral("color: #6B6E80;"));
    column->addWidget(subtitle);
    m_cost = new QLabel;
    m_cost->setObjectName(QStringLiteral("generationCost"));
    m_cost->setStyleSheet(QStringLiteral("color: #6B6E80;"));
    column->addWidget(m_cost);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("generationError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme().error.name()));

    m_faces = new QStackedWidget;
    // The setup face.
    auto *setup = new QWidget;
    auto *form = new QVBoxLayout(setup);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);
    form->addWidget(sectionTitle(tr("Scene prompt")));
    m_prompt = new QPlainTextEdit;
    m_prompt->setObjectName(QStringLiteral("scenePrompt"));
    m_prompt->setPlaceholderText(tr("A bear cub splashing in a sunlit pond"));
    m_prompt->setTabChangesFocus(true);
    m_prompt->setFixedHeight(3 * m_prompt->fontMetrics().lineSpacing() + 18);
    m_prompt->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B9BCCB; border-radius: 8px; padding: 6px; background: #FFFFFF; color: #1F2233; }"
                                           "QPlainTextEdit:focus { border: 2px solid #4B57D8; }"));
    form->addWidget(m_prompt);
    // The error label goes third in the form, index 2, after the title and the prompt. refresh()
    // uses the same index when it brings the label back from the review face.
    form->addWidget(m_error);
    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    const auto dropDown = [&](const QString &label, QComboBox *box) {
        auto *field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(new QLabel(label));
        field->addWidget(box);
        choices->addLayout(field, 1);
    };
    m_aspect = new QComboBox;
    m_aspect->setObjectName(QStringLiteral("aspectChoice"));
    for (const auto &[label, value] : kAspects)
        m_aspect->addItem(tr(label), QString::fromLatin1(value));
    // findData() gives -1 for an unknown ratio, and max() turns that into 0, so the choice falls
    // back to Square.
    m_aspect->setCurrentIndex(std::max(0, m_aspect->findData(aspectRatio)));
    m_count = new QComboBox;
    m_count->setObjectName(QStringLiteral("countChoice"));
    // The number is stored as the item's data too, and generate() reads that rather than the
    // label.
    for (int n = 1; n <= 4; ++n)
        m_count->addItem(QString::number(n), n);
    dropDown(tr("Aspect"), m_aspect);
    dropDown(tr("Candidates"), m_count);
    form->addLayout(choices);
    m_sheetChips = new ReferenceChips(6, m_images);
    m_bibleChips = new ReferenceChips(6, m_images);
    m_assetChips = new ReferenceChips(6, m_images);
    m_sheetSection = chipSection(tr("Character sheets"), m_sheetChips);
    m_bibleSection = chipSection(tr("Style bibles"), m_bibleChips);
    m_assetSection = chipSection(tr("Reference images"), m_assetChips);
    form->addWidget(m_sheetSection);
    form->addWidget(m_bibleSection);
    form->addWidget(m_assetSection);
    form->addStretch(1);
    // A toggle changes the chosen ids and then redraws the chips from them, so the id lists remain
    // the record of what is chosen and the chips just show it.
    m_sheetChips->onToggle = [this](const Uuid &id) { toggleReference(m_sheetIds, id); refreshReferences(); };
    m_bibleChips->onToggle = [this](const Uuid &id) { toggleReference(m_bibleIds, id); refreshReferences(); };
    m_assetChips->onToggle = [this](const Uuid &id) { toggleReference(m_assetIds, id); refreshReferences(); };
    auto *setupScroll = new QScrollArea;
    setupScroll->setFrameShape(QFrame::NoFrame);
    setupScroll->setWidgetResizable(true);
    setupScroll->setWidget(setup);
    m_faces->addWidget(setupScroll);
    // The review face.
    m_review = new QWidget;
    auto *reviewColumn = new QVBoxLayout(m_review);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    m_reviewSpinner = new ProgressRing(36, 3, theme().primary, m_review);
    reviewColumn->addWidget(m_reviewSpinner, 0, Qt::AlignCenter);
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(12);
    auto *gridScroll = new QScrollArea;
    gridScroll->setObjectName(QStringLiteral("candidateGrid"));
    gridScroll->setFrameShape(QFrame::NoFrame);
    gridScroll->setWidgetResizable(true);
    gridScroll->setWidget(m_grid);
    // Tall enough for one full row of tiles: 275 plus 12.
    gridScroll->setMinimumHeight(int(kTileWidth / kTileRatio) + 12);
    reviewColumn->addWidget(gridScroll, 1);
    m_faces->addWidget(m_review);
    column->addWidget(m_faces, 1);
    setContent(content);

    m_close = addAction(tr("Close"), false);
    m_generate = addAction(tr("Generate"), true);
    m_generate->setObjectName(QStringLiteral("generateButton"));
    // Closing is refused while a generation or variant request runs; refresh() also disables the
    // button for that time.
    connect(m_close, &QPushButton::clicked, this, [this] { if (!m_busy) closeWith(std::nullopt); });
    // Nothing awaits the returned task, so generate() has to turn a failure into the error text
    // itself instead of letting it escape.
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    setFirstFocus(m_prompt);

    // The same key as in refreshReferences(), so the two watches follow exactly the lists that it
    // reads.
    const OptionalId key(m_projectId);
    m_sheetsWatch = container.listen(characterSheetsProvider(key), [this](const auto *, const auto &) { refreshReferences(); }, false);
    m_biblesWatch = container.listen(styleBiblesProvider(key), [this](const auto *, const auto &) { refreshReferences(); }, false);
    refresh();
}

// Creates the dialog, waits for it and returns the approved asset, or nullopt when it closed
// without an approval.
QCoro::Task<std::optional<IllustrationAsset>> IllustrationGenerationDialog::ask(ProviderContainer &container, Uuid projectId,
                                                                                RecordList<IllustrationAsset> referenceAssets, QString aspectRatio,
                                                                                PictureBookImages *images, QWidget *parent)
{
    auto *dialog = new IllustrationGenerationDialog(container, projectId, std::move(referenceAssets), std::move(aspectRatio), images, parent);
    const std::shared_ptr<std::optional<IllustrationAsset>> approved = dialog->m_approved;   // outlives the dialog
    const Result closed = co_await dialog->run();
    // decide() stores the asset before it closes with true, so a true result comes with a value.
    co_return closed.value_or(false) ? *approved : std::nullopt;
}

// Tiles are added in candidate order, so the layout index equals the candidate index. The tooltip
// must match the translated text given to candidateAction(); a wrong index or text gives nullptr.
QToolButton *IllustrationGenerationDialog::candidateButton(qsizetype index, const QString &tooltip) const
{
    QLayoutItem *item = index < m_gridLayout->count() ? m_gridLayout->itemAt(int(index)) : nullptr;
    if (!item || !item->widget())
        return nullptr;
    for (QToolButton *button : item->widget()->findChildren<QToolButton *>())
        if (button->toolTip() == tooltip)
            return button;
    return nullptr;
}

// Redraws the three chip sections from the current lists and the chosen ids. It runs on a toggle,
// when a watched list changes and from refresh().
void IllustrationGenerationDialog::refreshReferences()
{
    const OptionalId key(m_projectId);
    // While a list loads again, or after it failed, the last one loaded stays; none: no section.
    const AsyncValue<RecordList<CharacterSheet>> sheets = container().read(characterSheetsProvider(key));
    const AsyncValue<RecordList<StyleBible>> bibles = container().read(styleBiblesProvider(key));
    const RecordList<CharacterSheet> *sheetList = sheets.valueOrNull();
    const RecordList<StyleBible> *bibleList = bibles.valueOrNull();
    m_sheetSection->setVisible(sheetList && !sheetList->empty());
    m_bibleSection->setVisible(bibleList && !bibleList->empty());
    if (sheetList)
        m_sheetChips->setChips(namedChips(*sheetList), m_sheetIds);
    if (bibleList)
        m_bibleChips->setChips(namedChips(*bibleList), m_bibleIds);
    // These assets were handed to the constructor and have no watch, so this section shows the
    // same images while the dialog lives.
    m_assetSection->setVisible(!m_referenceAssets.empty());
    std::vector<ReferenceChip> assetChips;
    for (const IllustrationAsset &asset : m_referenceAssets)
        assetChips.push_back(ReferenceChip{.id = asset.id, .label = asset.originalFileName});
    m_assetChips->setChips(assetChips, m_assetIds);
}

// Brings the widgets in line with the state and changes no state itself, so it can be called again
// at any time after construction.
void IllustrationGenerationDialog::refresh()
{
    const QString cost = estimatedCostText(m_estimatedCost);
    m_cost->setText(cost);
    m_cost->setVisible(!cost.isEmpty());
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    // While generate() runs the list is empty, so the setup form stays up with its loading button;
    // while variant() runs the old candidates remain, so the review face stays up with the
    // spinner.
    const bool reviewing = !m_candidates.empty();
    // During review the error has no place in the setup form: it shows above the grid.
    QLayout *home = reviewing ? m_review->layout() : m_prompt->parentWidget()->layout();
    // The label is moved only when it sits on the wrong face. Inserting it in the other layout
    // also gives it the new parent widget.
    if (m_error->parentWidget() != home->parentWidget()) {
        if (reviewing)
            static_cast<QVBoxLayout *>(home)->insertWidget(0, m_error);
        else
            static_cast<QVBoxLayout *>(home)->insertWidget(2, m_error);
    }
    m_faces->setCurrentWidget(reviewing ? m_review : m_faces->widget(0));
    m_reviewSpinner->setVisible(reviewing && m_busy);
    // The grid's parent is the scroll area's viewport and the next one up the scroll area itself,
    // so this hides the whole scroll area and leaves its place to the spinner.
    m_grid->parentWidget()->parentWidget()->setVisible(!m_busy);
    m_close->setEnabled(!m_busy);
    m_generate->setVisible(!reviewing);
    m_generate->setLoading(m_busy && !reviewing);
    m_generate->setText(m_busy ? tr("Generating…") : tr("Generate"));
    m_generate->setEnabled(!m_busy);
    m_prompt->setReadOnly(m_busy);
    refreshReferences();
    refit();
}

// Throws away the tiles and builds new ones from m_candidates and m_deciding. Any change to either
// needs this call as well as refresh(), which leaves the tiles alone.
void IllustrationGenerationDialog::rebuildGrid()
{
    clearLayout(m_gridLayout);   // rebuilt from a tile's own buttons, inside their click
    const int columns = 2;
    for (qsizetype n = 0; n < qsizetype(m_candidates.size()); ++n) {
        // A copy, because the click handlers below capture it and can outlast the current contents
        // of m_candidates.
        const IllustrationAsset candidate = m_candidates[size_t(n)];
        auto *tile = new QWidget(m_grid);
        tile->setObjectName(QStringLiteral("candidateTile"));
        tile->setFixedWidth(kTileWidth);
        auto *tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(0, 0, 0, 0);
        tileColumn->setSpacing(6);
        auto *picture = new IllustrationPicture(candidate, m_images, 10, tile);
        // The picture gets 229 of the tile's 275; the other 46 are for the gap of 6 and the row of
        // buttons.
        picture->setFixedSize(kTileWidth, int(kTileWidth / kTileRatio) - 46);
        tileColumn->addWidget(picture);
        auto *buttons = new QHBoxLayout;
        const bool deciding = m_deciding.contains(candidate.id.toString());
        QToolButton *approveButton = candidateAction(QStringLiteral("check_rounded"), tr("Approve & place"), true, theme().primary, tile);
        QToolButton *varyButton = candidateAction(QStringLiteral("refresh_rounded"), tr("Regenerate variant"), false, theme().primary, tile);
        QToolButton *rejectButton = candidateAction(QStringLiteral("delete_outline_rounded"), tr("Reject"), false, theme().primary, tile);
        // Nothing is sent twice: a candidate's buttons wait while its approval or rejection runs.
        for (QToolButton *each : {approveButton, varyButton, rejectButton})
            each->setEnabled(!deciding);
        connect(approveButton, &QToolButton::clicked, this, [this, candidate] { decide(candidate, CandidateVerdict::approve); });
        connect(varyButton, &QToolButton::clicked, this, [this, candidate] { variant(candidate); });
        connect(rejectButton, &QToolButton::clicked, this, [this, candidate] { decide(candidate, CandidateVerdict::reject); });
        buttons->addStretch(1);
        buttons->addWidget(approveButton);
        buttons->addStretch(1);
        buttons->addWidget(varyButton);
        buttons->addStretch(1);
        buttons->addWidget(rejectButton);
        buttons->addStretch(1);
        tileColumn->addLayout(buttons);
        // Two tiles to a row: candidate 3 lands in row 1, column 1.
        m_gridLayout->addWidget(tile, int(n / columns), int(n % columns), Qt::AlignTop | Qt::AlignLeft);
    }
}

// Sends the prompt with the chosen aspect, count and references, and shows the candidates that
// come back. A failure or an empty result leaves m_candidates empty, so the author is back at the
// setup form with the prompt still there.
QCoro::Task<> IllustrationGenerationDialog::generate()
{
    if (m_busy)
        co_return;
    const QString prompt = m_prompt->toPlainText().trimmed();
    // A prompt of nothing but spaces or line breaks is empty after trimming and is refused before
    // any request.
    if (prompt.isEmpty()) {
        m_errorText = tr("Describe the scene first.");
        refresh();
        co_return;
    }
    // The dialog can be destroyed while the request is awaited, so members are touched after that
    // only once self has been checked.
    QPointer self(this);
    ProviderContainer &c = container();
    m_busy = true;
    m_errorText.reset();
    // Emptied before refresh(), so that the setup face is the one shown during the request.
    m_candidates.clear();
    refresh();
    const QString aspect = m_aspect->currentData().toString();
    const qint64 count = m_count->currentData().toInt();
    try {
        const IllustrationGenerationResult result =
            co_await IllustrationGenerationActions::generate(c, aspect, m_sheetIds, count, m_projectId, prompt, m_assetIds, m_bibleIds);
        if (self) {
            m_candidates = result.assets;
            m_estimatedCost = result.totalCostEstimateUsd;
        }
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (self)
            m_errorText = failure;
    }
    if (!self)
        co_return;
    m_busy = false;
    rebuildGrid();
    refresh();
}

// Asks for new variants of one candidate. Unlike generate(), it keeps the current candidates until
// the answer arrives, so after a failure they are all still there to choose from.
QCoro::Task<> IllustrationGenerationDialog::variant(IllustrationAsset candidate)
{
    if (m_busy)
        co_return;
    QPointer self(this);
    ProviderContainer &c = container();
    m_busy = true;
    m_errorText.reset();
    refresh();
    try {
        const IllustrationGenerationResult result = co_await IllustrationGenerationActions::variant(c, candidate.id, m_projectId);
        if (self)
            m_candidates = result.assets;   // the whole list is replaced
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (self)
            m_errorText = failure;
    }
    if (!self)
        co_return;
    m_busy = false;
    rebuildGrid();
    refresh();
}

// Approves or rejects one candidate. The asset is taken by value because rebuildGrid() below
// discards the clicked button along with the handler that held its copy.
QCoro::Task<> IllustrationGenerationDialog::decide(IllustrationAsset candidate, CandidateVerdict verdict)
{
    const QString id = candidate.id.toString();
    // The guard goes by id and not by m_busy, so a second candidate can be decided while the first
    // one still waits.
    if (m_deciding.contains(id))
        co_return;
    QPointer self(this);
    ProviderContainer &c = container();
    m_errorText.reset();
    m_deciding.insert(id);
    // The tiles are rebuilt before the wait so that this candidate's buttons are disabled during
    // it.
    rebuildGrid();
    refresh();
    const CandidateDecision decision = co_await decideCandidate(c, verdict, candidate.id, m_projectId);
    if (!self)
        co_return;
    // The id goes first: rebuildGrid() at the end then enables the buttons again if the candidate
    // is still in the list, as after a failure.
    m_deciding.erase(id);
    if (decision.failure)
        m_errorText = decision.failure;
    // The asset has to be stored before closing, since ask() reads it once the dialog has closed.
    // Returning at once skips the redraw of a dialog that is done.
    if (decision.approved) {
        *m_approved = decision.approved;
        closeWith(true);
        co_return;
    }
    // Removal goes by id, not by position, because the list may have changed during the wait; an
    // id that is gone removes nothing. Rejecting the last candidate empties the list and brings
    // the setup form back.
    if (decision.rejected)
        std::erase_if(m_candidates, [&](const IllustrationAsset &each) { return each.id == candidate.id; });
    rebuildGrid();
    refresh();
}

} // namespace brevadine::app

#include "moc_illustration_generation_dialog.cpp"
