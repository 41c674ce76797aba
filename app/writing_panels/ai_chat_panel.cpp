// app/writing_panels/ai_chat_panel.cpp
#include "app/writing_panels/ai_chat_panel.h"

#include "app/ai/ai_failure_notice.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/ai/local_llm_service.h"
#include "app/ai/local_model_keys.h"
#include "app/components/bottom_sheet.h"
#include "app/components/clear_layout.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/state/world_state.h"
#include "app/writing_aids/ai_prompts.h"
#include "app/writing_panels/ai_assist_panel.h"
#include "app/writing_panels/ai_panel_parts.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/panel_text.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::WorldNode;
using protocol::WorldNodeType;

namespace {

// Lengths here are unscaled: each use passes them through ToolbarLook::px, so a new length needs
// the same treatment to follow the toolbar's scale.
constexpr double kAiChatPanelPadding = 12;
constexpr double kBubbleWidth = 250;
constexpr double kBubbleGap = 10;
// Handed to generateOnDevice only; the server call in send() passes no such figure.
constexpr qint64 kChatTokens = 1024;
constexpr Argb kAiChatPanelErrorRed = 0xFFD27272;
constexpr Argb kSheetBackground = 0xFF181B34;

// Writes the colour as #AARRGGBB, the form Qt style sheets read with the alpha first. The plain
// QColor::name() would drop the alpha, and the faint fills used here would come out solid: an
// alpha of 0.22 becomes the leading 38, 0.06 becomes 0F.
QString aiChatPanelHex(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// The colour goes in through the palette, not a style sheet, so the label keeps its normal font
// and metrics. The picker relies on that when it measures this label's font to shorten the notes.
QLabel *mutedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));
    label->setPalette(muted);
    return label;
}

// One message: the author's at the right in the accent tint, replies at the left on a faint box.
QWidget *bubble(const ToolbarLook &look, const ChatMessage &message, const QString &speaker)
{
    // Only the exact role "user" counts as the author; a message with any other role is drawn as a
    // reply, at the left and under the speaker's name.
    const bool mine = message.role == u"user";
    // Made without a parent: adding the row to the conversation's layout gives it one, and with it
    // an owner.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *box = new QFrame(row);
    // The style sheet below selects by this name, so the fill and the rounded corners stay on the
    // frame and are not inherited by the labels inside it.
    box->setObjectName(QStringLiteral("chatBubble"));
    box->setMaximumWidth(look.px(kBubbleWidth));
    QColor fill = mine ? look.accent : ToolbarLook::color(kToolbarInk);
    fill.setAlphaF(mine ? 0.22 : 0.06);
    box->setStyleSheet(QStringLiteral("#chatBubble { background: %1; border-radius: %2px; }").arg(aiChatPanelHex(fill)).arg(look.px(12)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(look.px(12), look.px(8), look.px(12), look.px(10));
    column->setSpacing(look.px(3));
    auto *label = new QLabel((mine ? QObject::tr("You") : speaker).toUpper(), box);
    // bubbleLabels() finds the label by this name, and reads it in the upper case set here, such
    // as "YOU".
    label->setObjectName(QStringLiteral("bubbleLabel"));
    QFont small = label->font();
    small.setPointSizeF(8.5);
    small.setWeight(QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(small);
    QPalette tint = label->palette();
    tint.setColor(QPalette::WindowText, mine ? look.accent.lighter(140) : ToolbarLook::color(kToolbarMutedText));
    label->setPalette(tint);
    column->addWidget(label);
    auto *text = new QLabel(message.content, box);
    text->setObjectName(QStringLiteral("bubbleText"));
    // Without this QLabel guesses the format, and a message that contains something like tags
    // would be rendered as rich text instead of shown as it was written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette ink = text->palette();
    ink.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarInk));
    text->setPalette(ink);
    column->addWidget(text);
    // The stretch takes up the spare width: placed before the box it pushes it to the right edge,
    // placed after it, to the left.
    if (mine)
        line->addStretch(1);
    line->addWidget(box);
    if (!mine)
        line->addStretch(1);
    return row;
}

} // namespace

// Keeps the newest kChatHistorySent messages in their order; a shorter conversation goes whole.
// With a cap of 4, six messages would start at index 2.
std::vector<ChatMessage> chatHistoryToSend(const std::vector<ChatMessage> &messages)
{
    // The sizes are unsigned, so the comparison must come first: subtracting the cap from a
    // smaller size would wrap to a huge index.
    const size_t from = messages.size() > kChatHistorySent ? messages.size() - kChatHistorySent : 0;
    return {messages.begin() + qsizetype(from), messages.end()};
}

// Builds the profile text for the on-device prompt, one item to a line, leaving out blank notes
// and blank fields. A node named Mara with the notes " Sea captain " and the fields Age "41" and
// Fear " " gives "Name: Mara", "Sea captain" and "Age: 41". The server call does not use it; it
// sends the character's id.
QString personaFor(const WorldNode &node)
{
    QString profile = QStringLiteral("Name: ") + node.name;
    if (const QString notes = node.notes.value_or(QString()).trimmed(); !notes.isEmpty())
        profile += u'\n' + notes;
    if (node.extraFields)
        for (const auto &[name, value] : *node.extraFields)
            if (const QString kept = value.trimmed(); !kept.isEmpty())
                profile += u'\n' + name + QStringLiteral(": ") + kept;
    return profile;
}

// ---- the character picker

CharacterPickerSheet::CharacterPickerSheet(ProviderContainer &container, const ToolbarLook &look, protocol::Uuid projectId, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(look), m_projectId(projectId), m_search(new QLineEdit(this))
{
    // The sheet builds its fixed parts once; rebuild() then fills m_list again whenever the query
    // or the project's characters change. A choice leaves through the picked signal, and closing
    // the sheet is left to whoever opened it.
    setObjectName(QStringLiteral("characterPickerSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(look.px(20), look.px(4), look.px(20), look.px(16));
    column->setSpacing(look.px(10));
    auto *heading = new QLabel(tr("Interview a character"), this);
    QFont bold = heading->font();
    bold.setPointSizeF(15);
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    QPalette ink = heading->palette();
    ink.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarInk));
    heading->setPalette(ink);
    column->addWidget(heading);
    m_search->setObjectName(QStringLiteral("characterSearch"));
    m_search->setPlaceholderText(tr("Search characters…"));
    m_search->addAction(common::Icon("search", ToolbarLook::color(kToolbarMutedText), 18), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(panelFieldStyle(look));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Trimmed here and lowered in rebuild(), so stray spaces or capitals in the search field
        // do not hide a match.
        m_query = text.trimmed();
        rebuild();
    });
    column->addWidget(m_search);
    m_list = new QVBoxLayout;
    m_list->setSpacing(look.px(2));
    column->addLayout(m_list);
    column->addStretch(1);
    // The callback ignores what it is given, because rebuild() reads the provider itself. The
    // direct call after it draws the first state without waiting for a change. m_list has to exist
    // before either runs.
    m_watch = container.listen(characterNodesProvider(projectId), [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

// The list may hold a message or a progress ring instead of rows; the cast passes over those, so
// the result is empty in such states.
QList<QAbstractButton *> CharacterPickerSheet::rows() const
{
    QList<QAbstractButton *> found;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *row = qobject_cast<QAbstractButton *>(m_list->itemAt(i)->widget()))
            found.append(row);
    return found;
}

// Looks only at the list's own items. The name and notes labels sit inside the row buttons and are
// not items of this layout, so a list of characters gives an empty string.
QString CharacterPickerSheet::message() const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *line = qobject_cast<QLabel *>(m_list->itemAt(i)->widget()))
            return line->text();
    return {};
}

// Draws the whole list afresh and ends in one of four states: an error line, a progress ring, the
// matching rows, or the line for no match.
void CharacterPickerSheet::rebuild()
{
    clearLayout(m_list);
    const AsyncValue<WorldNodeList> nodes = m_container.read(characterNodesProvider(m_projectId));
    // Tested before hasValue(), so where both hold, the error line is what shows.
    if (nodes.hasError()) {
        m_list->addWidget(panelMessage(m_look, tr("Could not load characters: ") + protocol::noticeText(nodes.errorPtr()), this));
        return;
    }
    if (!nodes.hasValue()) {
        m_list->addWidget(new ProgressRing(m_look.px(22), 2, ToolbarLook::color(m_look.colors.mist)), 0, Qt::AlignCenter);
        return;
    }
    const QString query = m_query.toLower();
    for (const WorldNode &node : nodes.value()) {
        // Matches any part of the name regardless of case, so "ann" keeps both Hannah and Joanna.
        // The notes are not searched, and an empty query keeps every character.
        if (!query.isEmpty() && !node.name.toLower().contains(query))
            continue;
        auto *row = new QPushButton(this);
        row->setObjectName(QStringLiteral("characterRow"));
        row->setCursor(Qt::PointingHandCursor);
        // The visible name is a child label and the button's own text is empty, so assistive tools
        // need the name given here.
        row->setAccessibleName(node.name);
        row->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: %1px; text-align: left; }"
                                          " QPushButton:hover, QPushButton:focus { background: %2; }")
                               .arg(m_look.px(8))
                               .arg(aiChatPanelHex(ToolbarLook::color(kToolbarInk, 0.08))));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(m_look.px(8), m_look.px(6), m_look.px(8), m_look.px(6));
        line->setSpacing(m_look.px(12));
        auto *icon = new QLabel(row);
        icon->setPixmap(common::Icon("person", ToolbarLook::color(kToolbarMutedText), m_look.px(22)).pixmap());
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *name = new QLabel(node.name, row);
        name->setObjectName(QStringLiteral("characterName"));
        QPalette ink = name->palette();
        ink.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarInk));
        name->setPalette(ink);
        texts->addWidget(name);
        const QString notes = node.notes.value_or(QString()).trimmed();
        if (!notes.isEmpty()) {
            QLabel *under = mutedLabel(QString(), row);
            // With the width ignored, long notes cannot widen the row or the sheet around it.
            under->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // Folds line breaks and runs of spaces into single spaces, so that notes of several
            // lines take one line in the row.
            const QString oneLine = notes.simplified();
            // Measured with the label's own font, which is why the label is created empty and gets
            // its text only now. The tooltip keeps the full line.
            under->setText(under->fontMetrics().elidedText(oneLine, Qt::ElideRight, m_look.px(520)));
            under->setToolTip(oneLine);
            texts->addWidget(under);
        }
        line->addLayout(texts, 1);
        // A push button takes its size hint from its own text and icon, not from a layout put
        // inside it. Without a minimum height the row would shrink to that of an empty button and
        // cut off the labels; rows with a notes line get 52, the others 40.
        row->setMinimumHeight(m_look.px(notes.isEmpty() ? 40 : 52));
        // The node is captured by value: the loop's reference points into a local list that is
        // gone by the time the row is clicked.
        connect(row, &QPushButton::clicked, this, [this, node] { Q_EMIT picked(node); });
        m_list->addWidget(row);
    }
    // Reached both when the project has no characters and when the query matches none, so the text
    // has to suit both.
    if (m_list->count() == 0)
        m_list->addWidget(panelMessage(m_look, tr("No matching characters. Add characters in World Building."), this));
}

// ---- the panel

AiChatPanel::AiChatPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId), m_editor(inputs.editorRef)
{
    setObjectName(QStringLiteral("aiChatPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a scene the panel is just this message. buildBody() does not run, so the pages,
    // chips and composer stay null, and the other methods test for that before touching them.
    // setInputs() does not build the body later either.
    if (!m_sceneId) {
        m_message = panelMessage(look, tr("Open a scene to chat with your story."), this);
        column->addWidget(m_message, 1);
        return;
    }
    buildBody();
    // Linked characters can change while the panel is open; only the chips are redrawn then, and
    // the conversation stays as it is.
    m_nodesWatch = container.listen(linkedWorldNodesProvider(m_sceneId), [this](const auto *, const auto &) { rebuildChips(); });
    rebuildChips();
    refresh();
}

// Creates the widgets once, top to bottom: persona chips with the clear button, the pages, the
// error line, the composer. It expects the constructor's column layout to be in place, and sets no
// state-dependent text or visibility; refresh() does that and must follow.
void AiChatPanel::buildBody()
{
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    const int padding = m_look.px(kAiChatPanelPadding);

    auto *personaRow = new QHBoxLayout;
    personaRow->setContentsMargins(padding, padding, padding, m_look.px(8));
    personaRow->setSpacing(m_look.px(6));
    auto *chipScroll = new QScrollArea(this);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipScroll->viewport()->setAutoFillBackground(false);
    m_chips = new QWidget(chipScroll);
    // The layout is put on the widget before the widget goes into the scroll area, as QScrollArea
    // requires; otherwise the content might not be shown.
    auto *chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(m_look.px(6));
    chipScroll->setWidget(m_chips);
    // Must follow setWidget(), which turns the background fill on; set any earlier, it would be
    // undone and a solid box would cover the toolbar's background.
    m_chips->setAutoFillBackground(false);
    chipScroll->setFixedHeight(m_look.px(40));
    personaRow->addWidget(chipScroll, 1);
    m_clear = new ActionButton(m_look, QStringLiteral("cleaning_services"), tr("Clear chat"), {}, this);
    m_clear->setObjectName(QStringLiteral("clearChat"));
    connect(m_clear, &QAbstractButton::clicked, this, &AiChatPanel::clearChat);
    personaRow->addWidget(m_clear);
    column->addLayout(personaRow);

    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(aiChatPanelHex(ToolbarLook::color(kToolbarInk, 0.08))));
    column->addWidget(divider);

    // The order of the pages matters: 0 is the empty state and 1 the messages, and refresh(),
    // emptyStateText() and scrollToEnd() use these indexes.
    m_pages = new QStackedWidget(this);
    auto *empty = new QWidget(m_pages);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    m_emptyIcon = new QLabel(empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyIcon);
    m_emptyText = panelMessage(m_look, QString(), empty);
    m_emptyText->setObjectName(QStringLiteral("chatEmptyText"));
    emptyColumn->addWidget(m_emptyText);
    // Twice the stretch used above, so the icon and text sit with a third of the spare height over
    // them and two thirds below.
    emptyColumn->addStretch(2);
    m_pages->addWidget(empty);
    m_scroll = new QScrollArea(m_pages);
    m_scroll->setObjectName(QStringLiteral("chatMessages"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(m_scroll);
    m_bubbles = new QVBoxLayout(list);
    m_bubbles->setContentsMargins(padding, padding, padding, padding);
    m_bubbles->setSpacing(m_look.px(kBubbleGap));
    m_scroll->setWidget(list);
    // After setWidget() for the same reason as the chips: that call switches the fill on.
    list->setAutoFillBackground(false);
    m_pages->addWidget(m_scroll);
    column->addWidget(m_pages, 1);

    m_errorLine = new QLabel(this);
    m_errorLine->setObjectName(QStringLiteral("chatError"));
    m_errorLine->setWordWrap(true);
    m_errorLine->setContentsMargins(padding, m_look.px(4), padding, m_look.px(4));
    QPalette red = m_errorLine->palette();
    red.setColor(QPalette::WindowText, ToolbarLook::color(kAiChatPanelErrorRed));
    m_errorLine->setPalette(red);
    QFont small = m_errorLine->font();
    small.setPointSizeF(9);
    m_errorLine->setFont(small);
    column->addWidget(m_errorLine);

    auto *composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(padding, m_look.px(8), padding, padding);
    composerRow->setSpacing(m_look.px(8));
    auto *composer = new GrowingTextField(m_look, 4, true, this);
    composer->setObjectName(QStringLiteral("chatComposer"));
    // The returned Task is dropped. A QCoro task starts at once and runs to its end without it, so
    // send() has to deal with its own failures. The send button is connected the same way.
    connect(composer, &GrowingTextField::submitted, this, [this] { send(); });
    m_composer = composer;
    composerRow->addWidget(m_composer, 1, Qt::AlignBottom);
    auto *sendButton = new QToolButton(this);
    sendButton->setObjectName(QStringLiteral("chatSend"));
    sendButton->setToolTip(tr("Send"));
    sendButton->setAccessibleName(tr("Send"));
    sendButton->setCursor(Qt::PointingHandCursor);
    sendButton->setIcon(common::Icon("send", ToolbarLook::color(kToolbarInk), m_look.px(18)));
    sendButton->setIconSize(QSize(m_look.px(18), m_look.px(18)));
    sendButton->setFixedSize(m_look.px(38), m_look.px(38));
    sendButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                                             " QToolButton:focus { border: 2px solid %3; }")
                                  .arg(aiChatPanelHex(m_look.accent))
                                  .arg(m_look.px(19))
                                  .arg(aiChatPanelHex(ToolbarLook::color(kToolbarInk, 0.7))));
    connect(sendButton, &QToolButton::clicked, this, [this] { send(); });
    m_send = sendButton;
    composerRow->addWidget(m_send, 0, Qt::AlignBottom);
    // Shares the place of the send button: refresh() shows one or the other by m_busy.
    m_ring = new ProgressRing(m_look.px(22), 2, m_look.accent, this);
    composerRow->addWidget(m_ring, 0, Qt::AlignBottom);
    column->addLayout(composerRow);
}

void AiChatPanel::setInputs(const ToolPanelInputs &inputs)
{
    // Keyed by the scene: another scene comes as another panel. Should one come here all the same,
    // the conversation and any reply awaited for it end.
    if (inputs.sceneId == m_sceneId || !m_pages)
        return;
    m_sceneId = inputs.sceneId;
    // A reply still awaited carries the old number, so send() will not add it to the new scene's
    // conversation.
    ++m_conversation;
    m_messages.clear();
    m_persona.reset();
    m_busy = false;
    m_error.reset();
    // The old watch follows the previous scene's nodes, so it is replaced by one for the new scene
    // before the chips are redrawn.
    m_nodesWatch = m_container.listen(linkedWorldNodesProvider(m_sceneId), [this](const auto *, const auto &) { rebuildChips(); });
    rebuildChips();
    refresh();
}

QString AiChatPanel::message() const
{
    return m_message ? m_message->text() : QString();
}

// Gives the chips in the order shown: the assistant first, then the characters, then "More…". The
// trailing stretch has no widget and is passed over.
QList<ChoiceChip *> AiChatPanel::personaChips() const
{
    QList<ChoiceChip *> found;
    if (!m_chips)
        return found;
    for (int i = 0; i < m_chips->layout()->count(); ++i)
        if (auto *chip = qobject_cast<ChoiceChip *>(m_chips->layout()->itemAt(i)->widget()))
            found.append(chip);
    return found;
}

// Rebuilds the row from m_persona and the scene's linked nodes, so the checked chip follows from
// state and not from what was last clicked. A chip's own click can lead here through
// selectPersona(), so the chips being cleared may include the one whose signal is still running.
void AiChatPanel::rebuildChips()
{
    if (!m_chips)
        return;
    QLayout *row = m_chips->layout();
    clearLayout(row);
    const auto add = [&](const QString &text, const QString &icon, bool chosen, auto action) {
        auto *chip = new ChoiceChip(m_look, text, icon, -1, m_chips);
        chip->setObjectName(QStringLiteral("personaChip"));
        chip->setChecked(chosen);
        connect(chip, &QAbstractButton::clicked, this, action);
        row->addWidget(chip);
    };
    add(tr("Assistant"), QString(), !m_persona, [this] { selectPersona(std::nullopt); });
    std::vector<WorldNode> characters;
    const AsyncValue<WorldNodeList> nodes = m_container.read(linkedWorldNodesProvider(m_sceneId));
    // While the nodes are loading, or after they failed, the row still works with the assistant,
    // the chosen persona and "More…".
    if (nodes.hasData())
        for (const WorldNode &node : nodes.value())
            if (node.type == WorldNodeType::character)
                characters.push_back(node);
    // Also covers a chosen character that is no longer linked to the scene, or whose nodes have
    // not loaded yet: without this no chip would be checked while the persona is still in use.
    if (m_persona && std::ranges::none_of(characters, [&](const WorldNode &node) { return node.id == m_persona->id; }))
        characters.insert(characters.begin(), *m_persona);   // picked from the project: shown first
    for (const WorldNode &node : characters)
        add(node.name, QStringLiteral("person"), m_persona && m_persona->id == node.id, [this, node] { selectPersona(node); });
    add(tr("More…"), QStringLiteral("person_search"), false, [this] { pickProjectCharacter(); });
    qobject_cast<QHBoxLayout *>(row)->addStretch(1);
    // "More…" opens a sheet and chooses nothing itself.
    personaChips().back()->setCheckable(false);
}

// An empty node means the assistant. Changing persona starts a new conversation, since the replies
// so far were spoken by someone else; choosing the current one again keeps it.
void AiChatPanel::selectPersona(const std::optional<WorldNode> &node)
{
    const std::optional<protocol::Uuid> next = node ? std::optional(node->id) : std::nullopt;
    const std::optional<protocol::Uuid> now = m_persona ? std::optional(m_persona->id) : std::nullopt;
    if (next == now) {
        rebuildChips();   // the tapped chip stays chosen
        return;
    }
    m_persona = node;
    // Makes send() discard a reply still on its way, which would otherwise appear under the new
    // persona's name. m_busy is left alone, so the ring stays and no new message can be sent until
    // that reply or failure arrives.
    ++m_conversation;
    m_messages.clear();
    m_error.reset();
    rebuildChips();
    refresh();
}

// Keeps the persona and whatever is typed in the composer. As with a change of persona, an awaited
// reply is dropped by its number, and the panel stays busy until it comes in.
void AiChatPanel::clearChat()
{
    ++m_conversation;
    m_messages.clear();
    m_error.reset();
    refresh();
}

void AiChatPanel::pickProjectCharacter()
{
    const AsyncValue<std::optional<protocol::Project>> loaded = m_container.read(initialLoadProvider);
    const std::optional<protocol::Project> *project = loaded.valueOrNull();
    // Two cases end here without a sheet: the load has given no value, or it gave a value that
    // holds no project.
    if (!project || !*project)
        return;
    auto *sheet = new CharacterPickerSheet(m_container, m_look, (*project)->id);
    m_sheet = sheet;
    const BottomSheetLook look{.background = ToolbarLook::color(kSheetBackground)};
    BottomSheet *holder = BottomSheet::open(this, sheet, BottomSheet::Shares{0.6, 0.3, 0.6}, look);
    // The holder is kept as a QPointer because the sheet can be closed by other means; a plain
    // pointer could then dangle.
    connect(sheet, &CharacterPickerSheet::picked, this, [this, holder = QPointer(holder)](const WorldNode &node) {
        if (holder)
            holder->dismiss();
        selectPersona(node);
    });
    sheet->searchField()->setFocus(Qt::OtherFocusReason);
}

// While a reply is awaited the list also includes the speaker of the "…" bubble, which stands for
// no stored message.
QStringList AiChatPanel::bubbleLabels() const
{
    QStringList labels;
    if (!m_bubbles)
        return labels;
    for (int i = 0; i < m_bubbles->count(); ++i)
        if (QWidget *row = m_bubbles->itemAt(i)->widget())
            if (auto *label = row->findChild<QLabel *>(QStringLiteral("bubbleLabel")))
                labels << label->text();
    return labels;
}

QString AiChatPanel::emptyStateText() const
{
    return m_pages && m_pages->currentIndex() == 0 ? m_emptyText->text() : QString();
}

void AiChatPanel::rebuildConversation()
{
    clearLayout(m_bubbles);
    // One speaker serves for all replies, which holds because selectPersona() empties m_messages
    // whenever the persona changes.
    const QString speaker = m_persona ? m_persona->name : tr("Assistant");
    for (const ChatMessage &message : m_messages)
        m_bubbles->addWidget(bubble(m_look, message, speaker));
    // The "…" bubble exists only on screen. It is not put into m_messages, so it is never sent as
    // history.
    if (m_busy)
        m_bubbles->addWidget(bubble(m_look, ChatMessage{QStringLiteral("assistant"), QStringLiteral("…")}, speaker));
    // Takes up the height left under a short conversation, so the bubbles keep to the top instead
    // of spreading out.
    m_bubbles->addStretch(1);
}

// Brings the widgets in line with m_messages, m_persona, m_busy and m_error. Code that changes one
// of these calls it afterwards; nothing here changes the state, so an extra call does no harm.
void AiChatPanel::refresh()
{
    if (!m_pages)
        return;
    // A busy panel counts as talking even with no messages, as after a clear while a reply is
    // awaited: the "…" bubble then stays in view.
    const bool talking = !m_messages.empty() || m_busy;
    m_pages->setCurrentIndex(talking ? 1 : 0);
    m_emptyIcon->setPixmap(common::Icon(m_persona ? "person" : "forum", ToolbarLook::color(kToolbarInk, 0.16), m_look.px(48)).pixmap());
    m_emptyText->setText(m_persona ? tr("Interview ") + m_persona->name + tr(" — ask them anything.")
                                   : tr("Ask about your plot, characters, or what to write next."));
    rebuildConversation();
    m_clear->setVisible(!m_messages.empty());
    m_errorLine->setVisible(m_error.has_value());
    m_errorLine->setText(m_error.value_or(QString()));
    m_composer->setPlaceholderText(m_persona ? tr("Ask ") + m_persona->name + tr("…") : tr("Ask your story assistant…"));
    m_send->setVisible(!m_busy);
    m_ring->setVisible(m_busy);
}

// Scrolls on the next pass of the event loop, so it belongs after refresh(), which makes the
// bubbles. With the panel as context the timer does nothing once the panel has been destroyed.
void AiChatPanel::scrollToEnd()
{
    // After the new bubble has been laid out; past the end, so its last line shows in full.
    QTimer::singleShot(0, this, [this] {
        if (!m_scroll || m_pages->currentIndex() != 1)
            return;
        QScrollBar *bar = m_scroll->verticalScrollBar();
        auto *slide = new QPropertyAnimation(bar, "value", bar);
        slide->setDuration(200);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->setStartValue(bar->value());
        // A scroll bar limits its value to its maximum, so overshooting is harmless and also
        // covers a range that grows during the slide. With a maximum of 300 and an end of 420, the
        // bar stops at 300, or goes further if the maximum has risen by then.
        slide->setEndValue(bar->maximum() + m_look.px(120));
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Adds the question to the conversation, shows it, asks the on-device model or the server, and
// then adds the reply or shows the failure. Everything up to the first co_await runs in the
// caller's turn; after it the panel may have been changed or destroyed, so the request works from
// copies taken beforehand.
QCoro::Task<> AiChatPanel::send()
{
    if (!m_composer || !m_sceneId)
        co_return;
    const QString text = m_composer->toPlainText().trimmed();
    // m_busy is set before anything is awaited, so a second Enter or click cannot start another
    // request. The typed text stays in the composer in that case.
    if (text.isEmpty() || m_busy)
        co_return;
    // Stored before the history is taken, so the question is the last message sent. It stays if
    // the request fails, and then goes along with the next one.
    m_messages.push_back(ChatMessage{QStringLiteral("user"), text});
    m_composer->clear();
    m_busy = true;
    m_error.reset();
    refresh();
    scrollToEnd();

    const std::vector<ChatMessage> history = chatHistoryToSend(m_messages);
    const std::optional<WorldNode> persona = m_persona;
    const protocol::Uuid sceneId = *m_sceneId;
    // Compared with m_conversation when the answer comes. If it was 4 here and the author clears
    // the chat, the member is 5 by then and the answer is discarded.
    const quint64 conversation = m_conversation;
    DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    // The end of the scene is kept, not its start, at most kAiSceneTextKept code points; without
    // an editor state the text is empty. Only the on-device prompt uses it, while the server is
    // given the scene's id.
    const QString sceneText = state ? lastCodePoints(state->getPlainText().value_or(QString()), kAiSceneTextKept) : QString();
    const ApiKeyStatuses statuses = currentApiKeyStatuses(m_container);
    const ToolPlatformPrefs prefs = currentToolPlatformPrefs(m_container);
    // After a co_await the panel may be gone, and m_container with it, so the coroutine uses this
    // reference. The container itself has to outlive the request.
    ProviderContainer &container = m_container;
    QPointer self(this);
    std::optional<QString> reply;
    std::optional<QString> failure;
    try {
        const std::optional<AiPlatform> platform = effectivePlatformForTool(statuses, prefs, aiTools::kAiChat, false);
        std::vector<protocol::AiChatMessage> wire;
        for (const ChatMessage &message : history)
            wire.push_back(protocol::AiChatMessage{.role = message.role, .content = message.content});
        if (isClientExecutedPlatform(statuses, platform)) {
            // The exception is caught at the end of this same try block, so a missing connection
            // shows in the error line like any other failure.
            if (!statusForPlatform(statuses, *platform))
                throw LocalLlmError(QStringLiteral("No connection is set up for ") + aiPlatformDisplayName(*platform));
            const std::optional<protocol::Uuid> key = sceneId;
            const auto &mentioned = linkedWorldNodesProvider(key);
            // Waits for the nodes to load, where the chips make do with what is already there. All
            // linked nodes go into the prompt's block, not just characters.
            const WorldNodeList nodes = co_await futureOf(container, mentioned);
            const std::vector<WorldNode> named(nodes.begin(), nodes.end());
            const std::optional<QString> name = persona ? std::optional(persona->name) : std::nullopt;
            const std::optional<QString> profile = persona ? std::optional(personaFor(*persona)) : std::nullopt;
            const QString prompt = AiPrompts::buildChatPrompt(wire, AiPrompts::buildBibleBlock(named), name, profile, sceneText);
            reply = co_await generateOnDevice(container, statuses, *platform, kChatTokens, prompt);
        } else {
            protocol::Client *client = container.read(clientProvider);
            if (!client)
                throw protocol::ClientError(QStringLiteral("Not signed in"));
            const protocol::RecordList<protocol::AiChatMessage> records(wire);
            // Empty for the assistant; otherwise the id alone tells the server which character is
            // to answer.
            const std::optional<protocol::Uuid> characterId = persona ? std::optional(persona->id) : std::nullopt;
            const std::optional<protocol::Uuid> scene = sceneId;
            reply = co_await client->aiChat.chat(records, scene, characterId, platform);
        }
    } catch (...) {
        // Catches everything, as no caller holds the Task to receive an exception. After this
        // block exactly one of failure and reply is set, which is what makes reading the reply
        // below valid.
        failure = aiFailureNotice(std::current_exception());
    }
    // Must come before any member is used: resuming after the panel's destruction would otherwise
    // touch freed memory.
    if (!self)
        co_return;   // the panel has gone
    // Cleared before the conversation is compared: clearing the chat or changing persona leaves
    // the panel busy, and a dropped reply must still end that state.
    m_busy = false;
    if (conversation == m_conversation) {   // not cleared, and the persona unchanged, meanwhile
        if (failure)
            m_error = failure;
        else
            m_messages.push_back(ChatMessage{QStringLiteral("assistant"), reply->trimmed()});
    }
    // Runs for a dropped reply too, so that the "…" bubble goes and the send button comes back.
    refresh();
    scrollToEnd();
}

} // namespace brevadine::app
