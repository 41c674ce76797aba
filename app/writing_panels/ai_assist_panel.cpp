// app/writing_panels/ai_assist_panel.cpp
#include "app/writing_panels/ai_assist_panel.h"

#include "app/ai/ai_failure_notice.h"
#include "app/ai/ai_platform_views.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/ai/local_llm_service.h"
#include "app/ai/local_model_keys.h"
#include "app/components/snack_bar.h"
#include "app/events/app_event.h"
#include "app/events/shell_events.h"
#include "app/screens/startup_screens.h"
#include "app/state/session_state.h"
#include "app/state/world_state.h"
#include "app/writing_panels/ai_panel_parts.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/panel_text.h"
#include "app/writing_panels/wrapping_row.h"
#include "app/writing_aids/ai_prompts.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::AiPlatform;

namespace {

constexpr double kAiPanelPadding = 16;
// Passed only with the on-device call; the call to the server carries no such limit.
constexpr qint64 kGenerateTokens = 2048;
constexpr Argb kErrorRed = 0xFFC25B5B;
constexpr Argb kInsertGreen = 0xFF4E8A5E;
constexpr std::chrono::milliseconds kShortNotice{1'000};
constexpr std::chrono::milliseconds kLongNotice{4'000};

QString hex(const QColor &color)
{
    // The alpha goes first, as #AARRGGBB, a form Qt style sheets read, so translucent colours keep
    // their opacity in the sheets below.
    return color.name(QColor::HexArgb);
}

} // namespace

const std::vector<AiGenMode> &aiGenModes()
{
    // The key ties the parts together: it names the tile, is compared in refresh() and generate(),
    // and is sent with the request. The order is also the order of the tiles, and the first entry
    // is what mode() falls back to. The last field makes insert() try to replace the passage.
    static const std::vector<AiGenMode> modes{
        {QStringLiteral("continue"), QStringLiteral("Continue"), QStringLiteral("play_arrow"),
         QStringLiteral("Writes the next few sentences from your cursor."), false},
        {QStringLiteral("expand"), QStringLiteral("Expand"), QStringLiteral("unfold_more"),
         QStringLiteral("Enriches the selected passage with more detail."), true},
        {QStringLiteral("describe"), QStringLiteral("Describe"), QStringLiteral("visibility"),
         QStringLiteral("Describes the selection, or the subject you type below."), false},
        {QStringLiteral("brainstorm"), QStringLiteral("Brainstorm"), QStringLiteral("lightbulb_outline"),
         QStringLiteral("Lists ideas for the request you type below."), false}};
    return modes;
}

const QStringList &aiTones()
{
    // Each text is both the chip's caption and the value sent as the tone, so changing one changes
    // the request as well.
    static const QStringList tones{QStringLiteral("Neutral"), QStringLiteral("Tense"),    QStringLiteral("Wistful"),
                                   QStringLiteral("Lighthearted"), QStringLiteral("Ominous"), QStringLiteral("Romantic")};
    return tones;
}

QString lastCodePoints(const QString &text, qsizetype limit)
{
    qsizetype from = text.size();
    // Walks back from the end and steps over both halves of a pair at once. For "a😀b" and a limit
    // of 2 it goes from 4 to 3 to 1 and gives "😀b". A text within the limit comes back whole.
    for (qsizetype kept = 0; from > 0 && kept < limit; ++kept) {
        --from;
        if (from > 0 && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
            --from;
    }
    return text.mid(from);
}

AiAssistPanel::AiAssistPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId), m_editor(inputs.editorRef)
{
    setObjectName(QStringLiteral("aiAssistPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without a scene the panel holds the message alone and none of the controls exist. refresh()
    // and setInputs() therefore test m_generate before they touch any of them.
    if (!m_sceneId) {
        m_message = panelMessage(look, tr("Open a scene to use AI Assist."), this);
        column->addWidget(m_message, 1);
        return;
    }
    buildBody();
    refresh();
}

void AiAssistPanel::buildBody()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    layout()->addWidget(scroll);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    const int padding = m_look.px(kAiPanelPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(m_look.px(10));

    column->addWidget(new SectionLabel(tr("Mode"), body));
    auto *tiles = new QGridLayout;
    tiles->setSpacing(m_look.px(8));
    for (const AiGenMode &mode : aiGenModes()) {
        auto *tile = new ChoiceChip(m_look, mode.label, mode.icon, 10, body);
        tile->setObjectName(QStringLiteral("aiMode_") + mode.key);
        // Ignoring the width hint lets the two columns follow the panel's width, not the longest
        // label.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(tile, &QAbstractButton::clicked, this, [this, key = mode.key] { selectMode(key); });
        // The number of tiles so far gives the cell, so the tile must be appended after this line:
        // the third one finds 2 and goes to row 1, column 0.
        tiles->addWidget(tile, int(m_modeTiles.size()) / 2, int(m_modeTiles.size()) % 2);
        m_modeTiles.push_back(tile);
    }
    column->addLayout(tiles);
    m_description = new QLabel(body);
    m_description->setObjectName(QStringLiteral("aiModeDescription"));
    m_description->setWordWrap(true);
    QPalette muted = m_description->palette();
    muted.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));
    m_description->setPalette(muted);
    column->addWidget(m_description);

    // The label and the field share one parent so that refresh() can hide both at once for Expand.
    m_requestBlock = new QWidget(body);
    auto *request = new QVBoxLayout(m_requestBlock);
    request->setContentsMargins(0, m_look.px(4), 0, 0);
    request->setSpacing(m_look.px(6));
    m_requestLabel = new SectionLabel(QString(), m_requestBlock);
    request->addWidget(m_requestLabel);
    m_request = new GrowingTextField(m_look, 3, false, m_requestBlock);
    m_request->setObjectName(QStringLiteral("aiRequest"));
    request->addWidget(m_request);
    column->addWidget(m_requestBlock);

    column->addWidget(new SectionLabel(tr("Tone"), body));
    auto *tones = new QWidget(body);
    // The row attaches itself to `tones` through its parent argument; the loop reaches it again as
    // tones->layout().
    new WrappingRow(m_look.px(6), tones);
    for (const QString &tone : aiTones()) {
        auto *chip = new ChoiceChip(m_look, tone, {}, -1, tones);
        // The chips all carry the same object name, so toneChip() and refresh() tell them apart by
        // their text.
        chip->setObjectName(QStringLiteral("aiTone"));
        connect(chip, &QAbstractButton::clicked, this, [this, tone] { selectTone(tone); });
        tones->layout()->addWidget(chip);
        m_toneChips.push_back(chip);
    }
    column->addWidget(tones);

    // generate() passes the same tool key and the same flag to effectivePlatformForTool; keep the
    // two places alike, so that the run uses the platform chosen here.
    column->addWidget(new ToolPlatformDropdown(m_container, aiTools::kAiGenerate, false, QMargins(0, m_look.px(4), 0, m_look.px(4)), body));

    m_generate = new QPushButton(common::Icon("auto_awesome", ToolbarLook::color(kToolbarInk), m_look.px(18)), tr("Generate"), body);
    m_generate->setObjectName(QStringLiteral("aiGenerate"));
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setFixedHeight(m_look.px(40));
    // Each arg() call fills the lowest place markers still open, so the order of the chain
    // matters: two colours, the radius, then %4 and %5. %4 occurs twice and is filled in both
    // places.
    m_generate->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; font-weight: 600; }"
                                             " QPushButton:focus { border: 2px solid %4; }"
                                             " QPushButton:disabled { background: %5; color: %4; }")
                                  .arg(hex(m_look.accent), hex(ToolbarLook::color(kToolbarInk)))
                                  .arg(m_look.px(10))
                                  .arg(hex(ToolbarLook::color(kToolbarInk, 0.7)),
                                       hex(QColor(m_look.accent.red(), m_look.accent.green(), m_look.accent.blue(), 110))));
    // The ring is a child of the button and belongs to no layout, so refresh() has to place it by
    // hand.
    m_ring = new ProgressRing(m_look.px(14), 2, ToolbarLook::color(kToolbarInk), m_generate);
    m_ring->hide();
    // The returned task is dropped. A QCoro task starts at once and runs on without its Task
    // object, so generate() must catch its own errors and check that the panel still exists.
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    column->addWidget(m_generate);

    m_errorBox = new QLabel(body);
    m_errorBox->setObjectName(QStringLiteral("aiError"));
    m_errorBox->setWordWrap(true);
    m_errorBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorBox->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: %5px; }")
                                  .arg(hex(ToolbarLook::color(kErrorRed, 0.16)), hex(ToolbarLook::color(kToolbarInk)),
                                       hex(ToolbarLook::color(kErrorRed, 0.5)))
                                  .arg(m_look.px(8))
                                  .arg(m_look.px(10)));
    column->addWidget(m_errorBox);

    m_resultBlock = new QWidget(body);
    auto *result = new QVBoxLayout(m_resultBlock);
    result->setContentsMargins(0, m_look.px(4), 0, 0);
    result->setSpacing(m_look.px(8));
    result->addWidget(new SectionLabel(tr("Result"), m_resultBlock));
    m_resultText = new QLabel(m_resultBlock);
    m_resultText->setObjectName(QStringLiteral("aiResult"));
    m_resultText->setWordWrap(true);
    // The reply is free text from a model; as plain text, any markup in it shows as characters and
    // is not rendered.
    m_resultText->setTextFormat(Qt::PlainText);
    m_resultText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_resultText->setMinimumHeight(m_look.px(40));
    m_resultText->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: %5px; }")
                                    .arg(hex(ToolbarLook::color(m_look.colors.interfaceSecondary)), hex(ToolbarLook::color(kToolbarInk)),
                                         hex(ToolbarLook::color(kToolbarInk, 0.12)))
                                    .arg(m_look.px(8))
                                    .arg(m_look.px(10)));
    result->addWidget(m_resultText);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(m_look.px(6));
    m_insert = new QPushButton(m_resultBlock);
    m_insert->setObjectName(QStringLiteral("aiInsert"));
    m_insert->setCursor(Qt::PointingHandCursor);
    m_insert->setFixedHeight(m_look.px(34));
    m_insert->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 0 %4px; font-weight: 600; }"
                                           " QPushButton:focus { border: 2px solid %2; }")
                                .arg(hex(ToolbarLook::color(kInsertGreen)), hex(ToolbarLook::color(kToolbarInk)))
                                .arg(m_look.px(8))
                                .arg(m_look.px(14)));
    connect(m_insert, &QPushButton::clicked, this, &AiAssistPanel::insert);
    actions->addWidget(m_insert, 1);
    m_regenerate = new ActionButton(m_look, QStringLiteral("refresh"), tr("Regenerate"), {}, m_resultBlock);
    m_regenerate->setObjectName(QStringLiteral("aiRegenerate"));
    connect(m_regenerate, &QAbstractButton::clicked, this, [this] { generate(); });
    actions->addWidget(m_regenerate);
    m_copy = new ActionButton(m_look, QStringLiteral("content_copy"), tr("Copy"), {}, m_resultBlock);
    m_copy->setObjectName(QStringLiteral("aiCopy"));
    connect(m_copy, &QAbstractButton::clicked, this, &AiAssistPanel::copyResult);
    actions->addWidget(m_copy);
    result->addLayout(actions);
    column->addWidget(m_resultBlock);
    column->addStretch(1);

    scroll->setWidget(body);
    // QScrollArea::setWidget turns the widget's background filling on, so this has to come after
    // it for the panel's own background to show through.
    body->setAutoFillBackground(false);
}

void AiAssistPanel::setInputs(const ToolPanelInputs &inputs)
{
    // The factory keys this panel by its scene, so only the editor can change here.
    m_editor = inputs.editorRef;
    // Everything below belongs to the old scene: its draft, its error and the passage a draft
    // would replace.
    if (inputs.sceneId != m_sceneId) {
        ++m_run;   // a reply for the old scene is dropped
        m_sceneId = inputs.sceneId;
        // The dropped run returns before its setBusy(false), so the busy state must be cleared
        // here or the Generate button would stay disabled.
        m_busy = false;
        m_result.reset();
        m_error.reset();
        m_passage.reset();
        if (m_generate)
            refresh();
    }
}

QString AiAssistPanel::message() const
{
    return m_message ? m_message->text() : QString();
}

const AiGenMode &AiAssistPanel::mode() const
{
    const auto &modes = aiGenModes();
    const auto found = std::ranges::find(modes, m_modeKey, &AiGenMode::key);
    // An unknown key gives the first mode. The reference stays valid because the table is static.
    return found != modes.end() ? *found : modes.front();
}

ChoiceChip *AiAssistPanel::modeTile(const QString &key) const
{
    for (ChoiceChip *tile : m_modeTiles)
        if (tile->objectName() == QStringLiteral("aiMode_") + key)
            return tile;
    return nullptr;
}

ChoiceChip *AiAssistPanel::toneChip(const QString &tone) const
{
    for (ChoiceChip *chip : m_toneChips)
        if (chip->text() == tone)
            return chip;
    return nullptr;
}

bool AiAssistPanel::showsRequestField() const
{
    // isHidden() gives the block's own state; isVisible() would also be false whenever the panel
    // itself is not on screen.
    return m_requestBlock && !m_requestBlock->isHidden();
}

void AiAssistPanel::selectMode(const QString &key)
{
    m_modeKey = key;
    // A refusal such as the one asking for a selection belongs to the mode it was made in. The
    // draft and its passage stay, so a result can still be inserted after the mode has changed.
    m_error.reset();
    refresh();
}

void AiAssistPanel::selectTone(const QString &tone)
{
    m_tone = tone;
    refresh();
}

void AiAssistPanel::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Derives the whole view from the members, so callers change their fields first and then call this
// once. Calling it again without a change does no harm.
void AiAssistPanel::refresh()
{
    if (!m_generate)
        return;
    const AiGenMode &current = mode();
    // Compares with the key mode() settled on and not with m_modeKey, so one tile is checked even
    // when the key is unknown.
    for (ChoiceChip *tile : m_modeTiles)
        tile->setChecked(tile->objectName() == QStringLiteral("aiMode_") + current.key);
    for (ChoiceChip *chip : m_toneChips)
        chip->setChecked(chip->text() == m_tone);
    m_description->setText(current.description);
    const bool brainstorm = current.key == u"brainstorm";
    m_requestBlock->setVisible(current.key != u"expand");
    m_requestLabel->setText(brainstorm ? tr("REQUEST") : tr("SUBJECT (OPTIONAL)"));
    m_request->setPlaceholderText(brainstorm ? tr("e.g. ways this scene could end") : tr("e.g. the abandoned lighthouse"));

    m_generate->setEnabled(!m_busy);
    m_generate->setText(m_busy ? tr("Writing…") : tr("Generate"));
    // The icon makes room for the ring, which is shown in its place while a run is on.
    m_generate->setIcon(m_busy ? QIcon() : QIcon(common::Icon("auto_awesome", ToolbarLook::color(kToolbarInk), m_look.px(18))));
    m_ring->setVisible(m_busy);
    if (m_busy) {
        const int textWidth = m_generate->fontMetrics().horizontalAdvance(m_generate->text());
        // The button centres its text, so the text starts at half the free width and the ring ends
        // a small gap before it. With a width of 300, a text of 60, a ring of 14 and a gap of 8
        // the ring goes to 120 - 14 - 8 = 98. The busy text must already be set, since it is what
        // gets measured.
        m_ring->move((m_generate->width() - textWidth) / 2 - m_ring->width() - m_look.px(8), (m_generate->height() - m_ring->height()) / 2);
    }
    m_errorBox->setVisible(m_error.has_value());
    m_errorBox->setText(m_error.value_or(QString()));
    // Visibility follows whether a result exists, not its length: an empty reply still shows the
    // block, and insert() then does nothing.
    m_resultBlock->setVisible(m_result.has_value());
    m_resultText->setText(m_result.value_or(QString()));
    const bool replaces = current.replacesSelection;
    m_insert->setText(replaces ? tr("Replace") : tr("Insert"));
    m_insert->setIcon(common::Icon(replaces ? "find_replace" : "keyboard_return", ToolbarLook::color(kToolbarInk), m_look.px(16)));
    m_regenerate->setEnabled(!m_busy);
}

QCoro::Task<> AiAssistPanel::generate()
{
    // Generate and Regenerate both come here, so one run at a time is enforced here as well as by
    // the disabled buttons.
    if (m_busy)
        co_return;
    DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    if (!state || !m_sceneId) {
        m_error = tr("Open a scene to use AI Assist.");
        refresh();
        co_return;
    }
    // The mode, the selection and the texts are copied before the first wait, because the author
    // can go on editing and changing modes while the model writes.
    const AiGenMode current = mode();
    const SceneSelection selection = state->getCurrentSelection();
    QString sceneText = state->getPlainText().value_or(QString());
    const QString selected = selection.text.value_or(QString());
    const QString typed = m_request->toPlainText().trimmed();
    // Expand works on the selected passage alone: text typed in another mode stays in the hidden
    // field and is not sent.
    const QString request = current.key == u"expand" ? selected : (typed.isEmpty() ? selected : typed);
    // Each mode has its own least input. Continue is content with either a scene that is not blank
    // or a prompt, so a typed prompt is enough in an empty scene.
    std::optional<QString> refusal;
    if (current.key == u"expand" && selected.isEmpty())
        refusal = tr("Select the passage you want to expand.");
    else if (current.key == u"describe" && request.isEmpty())
        refusal = tr("Select a subject or type what to describe.");
    else if (current.key == u"brainstorm" && request.isEmpty())
        refusal = tr("Type what you want ideas for.");
    else if (current.key == u"continue" && sceneText.trimmed().isEmpty() && request.isEmpty())
        refusal = tr("Write something first, or type a prompt.");
    // A refusal returns before the old result is cleared and before a run number is taken, so an
    // earlier draft remains on the panel beside the error.
    if (refusal) {
        m_error = refusal;
        refresh();
        co_return;
    }
    // The end of the scene is kept and its beginning dropped. This follows the checks above, which
    // look at the whole text.
    sceneText = lastCodePoints(sceneText, kAiSceneTextKept);
    // A passage left from an earlier draft must not stand in for this one, so it goes even when
    // the new mode replaces nothing.
    m_passage.reset();
    // The selected text is known to be present here, since Expand was refused without it; start
    // and length are taken as set along with it. With no focused scene no passage is stored, and
    // insert() will place the text after the cursor.
    if (current.replacesSelection && state->focusedSceneId())
        m_passage = Passage{*state->focusedSceneId(), *selection.start, *selection.length, selected};

    // The number identifies this run. setInputs() raises m_run when the scene changes, so the
    // comparison after the waits can tell that this reply is out of date.
    const quint64 run = ++m_run;
    m_error.reset();
    m_result.reset();
    setBusy(true);

    // Statuses and preferences are read once, so a change of settings during the run cannot move
    // it to another platform halfway.
    const ApiKeyStatuses statuses = currentApiKeyStatuses(m_container);
    const ToolPlatformPrefs prefs = currentToolPlatformPrefs(m_container);
    const std::optional<AiPlatform> platform = effectivePlatformForTool(statuses, prefs, aiTools::kAiGenerate, false);
    // From here to the check of `self` the code uses locals alone: the panel may be destroyed
    // during a co_await, and reading a member afterwards would touch freed memory.
    const protocol::Uuid sceneId = *m_sceneId;
    const QString tone = m_tone;
    ProviderContainer &container = m_container;
    QPointer self(this);
    std::optional<QString> reply;
    std::optional<QString> failure;
    try {
        // This branch dereferences the platform, so it relies on isClientExecutedPlatform() being
        // true only when one is set.
        if (isClientExecutedPlatform(statuses, platform)) {
            if (!statusForPlatform(statuses, *platform))
                throw LocalLlmError(QStringLiteral("No connection is set up for ") + aiPlatformDisplayName(*platform));
            const std::optional<protocol::Uuid> key = sceneId;
            const auto &mentioned = linkedWorldNodesProvider(key);
            const WorldNodeList nodes = co_await futureOf(container, mentioned);
            const std::vector<protocol::WorldNode> named(nodes.begin(), nodes.end());
            // On the device the application writes the prompt itself and adds the world entries
            // linked to the scene. The server branch sends the raw parts and the scene's id
            // instead.
            const QString prompt = AiPrompts::buildGeneratePrompt(current.key, request, sceneText, AiPrompts::buildBibleBlock(named), tone);
            reply = co_await generateOnDevice(container, statuses, *platform, kGenerateTokens, prompt);
        } else {
            // A missing client is thrown as an error, so it reaches the author through the same
            // catch as a failed call.
            protocol::Client *client = container.read(clientProvider);
            if (!client)
                throw protocol::ClientError(QStringLiteral("Not signed in"));
            reply = co_await client->aiGenerate.generate(current.key, request, sceneText, sceneId, tone, platform);
        }
    } catch (...) {
        // Catching everything matters because the callers drop the task and nobody else would see
        // the exception. The text is kept in a local, as the panel may be gone by now.
        failure = aiFailureNotice(std::current_exception());
    }
    // `self` must be tested first, since m_run is a member of the panel. The busy flag is left
    // alone: setInputs() has cleared it already, and a newer run may have set it again.
    if (!self || run != m_run)
        co_return;   // the panel closed or its scene changed meanwhile
    if (failure)
        m_error = failure;
    else
        m_result = reply->trimmed();
    // Comes last because it also refreshes the view, which shows the error or the result stored
    // just above.
    setBusy(false);
}

void AiAssistPanel::insert()
{
    // An empty draft is refused, since inserting it over a selection would simply delete the
    // passage.
    if (!m_result || m_result->isEmpty())
        return;
    DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    if (!state)
        return;
    const AiGenMode current = mode();
    // The mode at the time of the click decides, not the one the draft was made in: an Expand
    // draft inserted under Continue goes in as new text.
    bool replace = current.replacesSelection;
    bool movedAside = false;
    if (replace) {
        // Only the passage the draft was made from is replaced, and only while it is still the
        // selection as it was: anything else the author has selected since keeps its words.
        const SceneSelection now = state->getCurrentSelection();
        // The text is compared as well as the range, because an edit can leave the range
        // unchanged: nine characters at 120 may have become nine others. A draft made in a mode
        // that replaces nothing has no passage, so under Expand it fails here too and is added as
        // new text.
        const bool same = m_passage && state->focusedSceneId() == m_passage->sceneId && now.start == m_passage->start
                       && now.length == m_passage->length && now.text == m_passage->text;
        if (!same) {
            replace = false;
            movedAside = true;
        }
    }
    // A replacement takes the passage's place exactly; added text is set apart from what stands
    // before it by two line breaks.
    const QString text = replace ? *m_result : QStringLiteral("\n\n") + *m_result;
    QPointer self(this);
    // When the editor refuses the text, the draft stays on the panel for another try. `self` is
    // tested because the insertion may close this panel, after which no member may be used.
    if (!state->insertGeneratedText(text, replace) || !self)
        return;
    // Fired only once the editor has taken the text, so copied or abandoned drafts do not count as
    // accepted.
    AppEvent::fire<AiDraftAcceptedEvent>(m_container, current.key);
    // Clearing the draft hides the result block, so a second click cannot insert the same text
    // twice.
    m_result.reset();
    m_passage.reset();
    refresh();
    // The text did not go where the button said, so this notice explains it and stays four seconds
    // instead of one.
    if (movedAside)
        SnackBar::show(this, tr("The passage has changed since, so the text went in after the cursor."), 0xFF30344B, kLongNotice);
    else
        SnackBar::show(this, tr("Inserted into scene."), 0xFF30344B, kShortNotice);
}

void AiAssistPanel::copyResult()
{
    // The draft is kept after copying, so it can still be inserted or copied again.
    if (!m_result)
        return;
    QGuiApplication::clipboard()->setText(*m_result);
    SnackBar::show(this, tr("Copied."), 0xFF30344B, kShortNotice);
}

} // namespace brevadine::app
