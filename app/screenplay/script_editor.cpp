// app/screenplay/script_editor.cpp
#include "app/screenplay/script_editor.h"

#include "app/dialogs/confirm_delete_dialog.h"
#include "app/screenplay/screenplay_inks.h"
#include "app/screenplay/script_block_column.h"
#include "app/screenplay/script_block_widget.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/script_validation.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using screenplay::ScriptBlock;
using screenplay::ScriptElementType;

namespace {

constexpr int kToolbarHeight = 48;
// Taken off the editor's width once in total, not at each side.
constexpr int kSheetMargin = 48;
constexpr int kSheetMaxWidth = 920;
constexpr int kColumnMargin = 24;
constexpr int kColumnMarginMin = 4;
const QColor kIconColor(0xC8, 0xCB, 0xE0);
const QColor kAmber(0xF5, 0x9E, 0x0B);

// An icon button for the toolbar. It refuses the focus, so a click on it leaves the caret in the
// block being written; the tip doubles as the accessible name, since the button shows no text.
QToolButton *toolButton(const char *icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, kIconColor, 20));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Ctrl on this system: the Control or the Command key.
bool ctrl(Qt::KeyboardModifiers mods)
{
    // Qt reports the Command key as ControlModifier and the Control key as MetaModifier on macOS,
    // so testing both takes either key there.
    return mods & (Qt::ControlModifier | Qt::MetaModifier);
}

// The page under the blocks. Painted here rather than filled from a palette, which a style sheet
// of the window around the editor would replace.
class PageBackground : public QWidget
{
public:
    PageBackground(QColor colour, QWidget *parent) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

} // namespace

// The order matters: the toolbar and the column must stand before rebuild() runs, because
// rebuild() writes to their widgets. The onFocusChanged and onRefreshed callbacks in the inputs
// can already fire from that rebuild(), before the caller holds the finished editor.
ScriptEditor::ScriptEditor(ProviderContainer &container, ScriptEditorInputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("scriptEditor"));
    setFocusPolicy(Qt::StrongFocus);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    // A style sheet here would reach every block of a long script and style each one slowly:
    // the toolbar has its own, the page is painted.
    const QColor ink = QColor::fromRgba(colors.mist);
    const QColor page = QColor::fromRgba(colors.editorBackground);
    // The script is set in dark ink on a light page and in light ink on a dark one.
    m_ink = page.lightnessF() > 0.5 ? QColor::fromRgba(colors.ink) : QColor(0xE6, 0xE7, 0xF0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    // The buttons' hover and pressed fills are the toolbar's own dark shades: the style's would
    // be the light palette's button colour, under which the pale glyphs vanish, and a menu
    // button keeps it after its menu closes until the pointer crosses it again.
    m_toolbar->setStyleSheet(QStringLiteral("QLabel { color: %1; } #scriptToolbar { background: %2; border-bottom: 1px solid %3; }"
                                            " QToolButton { background: transparent; border: none; border-radius: 6px; padding: 4px; }"
                                            " QToolButton:hover { background: %4; }"
                                            " QToolButton:pressed, QToolButton:open { background: %3; }"
                                            " QToolButton::menu-indicator { image: none; width: 0; }")
                                 .arg(ink.name(), QColor::fromRgba(colors.interfaceBlue).name(), QColor::fromRgba(colors.deepSlate).name(),
                                      QColor::fromRgba(colors.surface3).name()));
    layout->addWidget(m_toolbar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scriptPage"));
    // The page widget grows to at least the viewport's size, so its painted colour also fills the
    // room below a short script.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A scroll area accepts the focus by default and would then scroll on the arrow keys, which
    // handleKey() uses to go from block to block.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette colours = m_scroll->palette();
    colours.setColor(QPalette::Window, page);
    colours.setColor(QPalette::WindowText, ink);
    m_scroll->setPalette(colours);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *background = new PageBackground(page, m_scroll);
    background->setObjectName(QStringLiteral("scriptPageBackground"));
    auto *centring = new QHBoxLayout(background);
    centring->setContentsMargins(0, 16, 0, 16);
    m_sheet = new QWidget(background);
    m_sheet->setObjectName(QStringLiteral("scriptSheet"));
    m_sheet->setMaximumWidth(kSheetMaxWidth);
    m_column = new QVBoxLayout(m_sheet);
    m_column->setContentsMargins(kColumnMargin, 16, kColumnMargin, 16);
    m_column->setSpacing(0);
    m_empty = new QLabel(tr("Add a script element to begin writing."), m_sheet);
    m_empty->setObjectName(QStringLiteral("scriptEmpty"));
    setInk(*m_empty, ScreenplayInks::of(colors).text);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);   // the sheet beside a panel is narrower than the line
    QFont italic = m_empty->font();
    italic.setItalic(true);
    m_empty->setFont(italic);
    m_column->addWidget(m_empty);
    m_column->addStretch(1);
    m_views = std::make_unique<ScriptBlockColumn>(m_sheet, m_column);
    // The sheet's stretch of 100 against 1 at each side gives it nearly the whole width until it
    // meets its maximum; what is left over then goes to the two sides equally and centres it.
    centring->addStretch(1);
    centring->addWidget(m_sheet, 100);
    centring->addStretch(1);
    m_scroll->setWidget(background);
    layout->addWidget(m_scroll, 1);
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshDelayMs);
    connect(&m_refresh, &QTimer::timeout, this, &ScriptEditor::refresh);
    rebuild();
    // Runs after the constructor has returned, when the editor can be in its window. With no block
    // focused, the editor itself takes the focus, so the first typed key reaches keyPressEvent()
    // and can start an empty script.
    QTimer::singleShot(0, this, [this] {
        if (!m_inputs.controller || !m_inputs.controller->focusedBlockId())
            setFocus(Qt::OtherFocusReason);
    });
}

ScriptEditor::~ScriptEditor() = default;

// New inputs can change the rules, the labels or the suggestions while the blocks stay equal,
// which the comparison in showStructure() would not notice. m_restyle makes it set each kept view
// again, so it has to be raised before rebuild().
void ScriptEditor::setInputs(ScriptEditorInputs inputs)
{
    m_inputs = std::move(inputs);
    m_restyle = true;
    rebuild();
}

void ScriptEditor::buildToolbar()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("scriptToolbar"));
    m_toolbar->setFixedHeight(kToolbarHeight);
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(2);
    auto *notes = new QLabel(m_toolbar);
    notes->setPixmap(common::Icon("sticky_note_2_outlined", kIconColor, 18).pixmap());
    m_pages = new QLabel(m_toolbar);
    m_pages->setObjectName(QStringLiteral("scriptPageEstimate"));
    row->addWidget(notes);
    row->addWidget(m_pages);
    row->addStretch(1);

    m_find = toolButton("search", tr("Find in script"), m_toolbar);
    connect(m_find, &QToolButton::clicked, this, &ScriptEditor::findInScript);
    m_check = toolButton("fact_check_outlined", tr("Check script"), m_toolbar);
    connect(m_check, &QToolButton::clicked, this, &ScriptEditor::checkScript);
    m_undo = toolButton("undo", tr("Undo"), m_toolbar);
    connect(m_undo, &QToolButton::clicked, this, &ScriptEditor::undo);
    m_redo = toolButton("redo", tr("Redo"), m_toolbar);
    connect(m_redo, &QToolButton::clicked, this, &ScriptEditor::redo);
    for (QToolButton *button : {m_find, m_check, m_undo, m_redo})
        row->addWidget(button);

    m_commands = toolButton("more_vert", tr("Script commands"), m_toolbar);
    m_commands->setObjectName(QStringLiteral("scriptCommands"));
    m_commands->setPopupMode(QToolButton::InstantPopup);
    // This menu offers the foldable buttons' commands again, so they stay within reach when a
    // narrow editor hides those buttons; the menu's own button is not among the folding ones.
    auto *commands = new QMenu(m_commands);
    // The keys stand in the entries' texts as plain words and bind nothing. handleKey() acts on
    // them and isMapped() claims them, so a changed key has to be changed in all three places.
    QAction *find = commands->addAction(tr("Find in script  ⌘/Ctrl F"), this, &ScriptEditor::findInScript);
    QAction *check = commands->addAction(tr("Check script"), this, &ScriptEditor::checkScript);
    QAction *undoAction = commands->addAction(tr("Undo"), this, &ScriptEditor::undo);
    QAction *redoAction = commands->addAction(tr("Redo"), this, &ScriptEditor::redo);
    QAction *duplicate = commands->addAction(tr("Duplicate element"), this, &ScriptEditor::duplicateFocused);
    QAction *up = commands->addAction(tr("Move element up  Alt/Option ↑"), this, [this] { moveFocusedElement(-1); });
    QAction *down = commands->addAction(tr("Move element down  Alt/Option ↓"), this, [this] { moveFocusedElement(1); });
    QAction *remove = commands->addAction(tr("Delete element  Ctrl Backspace"), this, &ScriptEditor::deleteFocusedElement);
    Q_UNUSED(find);
    Q_UNUSED(check);
    // The entries' states are worked out each time the menu opens, so they need no update when the
    // script changes. With three blocks and the last one focused, at is 2: up is on, and down is
    // off because 2 is not below 2. Without a controller at is -1 and these six entries are off.
    connect(commands, &QMenu::aboutToShow, this, [=, this] {
        const auto &controller = m_inputs.controller;
        const int at = controller ? controller->focusedIndex() : -1;
        const int count = controller ? int(controller->document().blocks.size()) : 0;
        undoAction->setEnabled(controller && controller->canUndo());
        redoAction->setEnabled(controller && controller->canRedo());
        duplicate->setEnabled(at >= 0);
        up->setEnabled(at > 0);
        down->setEnabled(at >= 0 && at < count - 1);
        remove->setEnabled(at >= 0);
    });
    m_commands->setMenu(commands);

    m_deleteButton = toolButton("delete_outline", tr("Delete current element"), m_toolbar);
    connect(m_deleteButton, &QToolButton::clicked, this, &ScriptEditor::deleteFocusedElement);
    m_duplicateButton = toolButton("content_copy", tr("Duplicate current element"), m_toolbar);
    connect(m_duplicateButton, &QToolButton::clicked, this, &ScriptEditor::duplicateFocused);
    m_upButton = toolButton("arrow_upward", tr("Move element up"), m_toolbar);
    connect(m_upButton, &QToolButton::clicked, this, [this] { moveFocusedElement(-1); });
    m_downButton = toolButton("arrow_downward", tr("Move element down"), m_toolbar);
    connect(m_downButton, &QToolButton::clicked, this, [this] { moveFocusedElement(1); });
    row->addWidget(m_commands);
    for (QToolButton *button : {m_deleteButton, m_duplicateButton, m_upButton, m_downButton})
        row->addWidget(button);

    m_add = toolButton("add", tr("Add script element"), m_toolbar);
    m_add->setObjectName(QStringLiteral("scriptAddElement"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *add = new QMenu(m_add);
    // The cast needs the element types to be numbered from 0 without gaps up to the count.
    for (int n = 0; n < screenplay::kScriptElementTypeCount; ++n) {
        const auto type = ScriptElementType(n);
        add->addAction(screenplay::elementTypeLabel(type), this, [this, type] { insertElement(type); });
    }
    m_add->setMenu(add);
    row->addWidget(m_add);
    // First to give way: the moves, duplicate and delete, which have their keys; last: undo,
    // redo and the page count, which a writer looks for most.
    m_folding = {m_downButton, m_upButton, m_duplicateButton, m_deleteButton, m_check, notes, m_find, m_redo, m_undo, m_pages};
    // Set, not left to the row's layout: the layout would ask for room for every button shown,
    // and the window could never narrow the toolbar enough for one to give way.
    const QMargins margins = row->contentsMargins();
    // Room for the two buttons that never fold, the one gap between them and the row's margins.
    // foldToolbar() starts its sum from this minimum, so a further button that should always stay
    // has to be added here too.
    m_toolbar->setMinimumWidth(margins.left() + margins.right() + m_commands->sizeHint().width() + row->spacing()
                               + m_add->sizeHint().width());
}

// True once each folding widget has been hidden. It asks isHidden() and not isVisible(), which
// would also say no while the window around the editor is not shown yet.
bool ScriptEditor::isCompact() const
{
    return std::ranges::all_of(m_folding, &QWidget::isHidden);
}

// Adds up the width the full row would need, then hides widgets from the front of m_folding until
// the rest fits. Say the minimum is 100 and four widgets need 30 each: that makes 220. At a width
// of 170 the first goes (190), then the second (160), and the other two stay. Once one fits, the
// sum no longer changes, so the hidden widgets are always the first ones of the list.
void ScriptEditor::foldToolbar()
{
    const auto *row = static_cast<QHBoxLayout *>(m_toolbar->layout());
    // The size hint does not depend on whether the widget is shown, so a hidden one is counted the
    // same way and can come back when the editor widens.
    const auto needs = [row](const QWidget *widget) { return widget->sizeHint().width() + row->spacing(); };
    int wanted = m_toolbar->minimumWidth();
    for (const QWidget *widget : std::as_const(m_folding))
        wanted += needs(widget);
    for (QWidget *widget : std::as_const(m_folding)) {
        const bool fits = wanted <= width();   // the toolbar spans the editor
        widget->setVisible(fits);
        if (!fits)
            wanted -= needs(widget);
    }
}

QString ScriptEditor::pageLabel() const
{
    return m_pages->text();
}

void ScriptEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    foldToolbar();
    // At an editor width of 250 the sheet is at most 202 wide and its side margin 202 / 15 = 13.
    // From 408 up the margin stays at 24, and from 968 up the sheet stays at 920.
    const int sheet = std::clamp(width() - kSheetMargin, 0, kSheetMaxWidth);
    m_sheet->setMaximumWidth(sheet);
    // A narrow sheet, beside a panel in a small window, keeps its width for the words.
    const int side = std::clamp(sheet / 15, kColumnMarginMin, kColumnMargin);
    if (m_column->contentsMargins().left() != side)
        m_column->setContentsMargins(side, 16, side, 16);
}

// Paginates and validates the whole script, which is too much for each keystroke. That is why
// typing reaches it through refreshLater(), while updateCommands() holds the cheap part that can
// run at once.
void ScriptEditor::updateToolbar()
{
    const auto &controller = m_inputs.controller;
    if (!controller)
        return;
    const screenplay::ScriptDocument &document = controller->document();
    const int pages = screenplay::ScreenplayPaginator::pageCount(document);
    m_pages->setText(pages == 1 ? tr("1 page") : tr("%1 pages").arg(pages));
    foldToolbar();   // a longer count may need a button's room
    const bool findings = !screenplay::validateScriptDocument(document).isEmpty();
    m_check->setIcon(common::Icon("fact_check_outlined", findings ? kAmber : kIconColor, 20));
    m_check->setProperty("hasFindings", findings);
    updateCommands();
}

// Sets which buttons apply from the controller's present state. After typing, this follows with
// the delayed refresh; the undo and redo keys do not wait for it, since undo() and redo() ask the
// controller themselves.
void ScriptEditor::updateCommands()
{
    const auto &controller = m_inputs.controller;
    if (!controller)
        return;
    const int at = controller->focusedIndex();
    const int count = int(controller->document().blocks.size());
    m_undo->setEnabled(controller->canUndo());
    m_redo->setEnabled(controller->canRedo());
    m_deleteButton->setEnabled(at >= 0);
    m_duplicateButton->setEnabled(at >= 0);
    m_upButton->setEnabled(at > 0);
    m_downButton->setEnabled(at >= 0 && at < count - 1);
}

// Makes a view and wires it up, but does not register it: the caller puts it into m_blocks and
// into the column. The id given here serves for the object name alone. The callbacks use the id
// they are called with, because a block's id can change while its view stays.
ScriptBlockWidget *ScriptEditor::makeBlock(const QString &id)
{
    ScriptBlockCallbacks callbacks;
    callbacks.onChanged = [this](const QString &blockId, const QString &text) {
        // Only the typed block's view follows at once (a cue takes its capitals); the rest of a
        // long script waits for the pause.
        m_inputs.controller->replaceText(blockId, text);
        showBlock(blockId);
        // The page count, the validation and onRefreshed wait for the pause, while onChanged goes
        // out with each edit.
        refreshLater();
        if (m_inputs.onChanged)
            m_inputs.onChanged();
    };
    callbacks.onTap = [this](const QString &blockId) { focusElement(blockId); };
    callbacks.onTypeChanged = [this](const QString &blockId, ScriptElementType type) {
        m_inputs.controller->changeType(blockId, type);
        notify();
    };
    // The chosen name replaces the block's whole text, not just the letters typed so far.
    callbacks.onSuggestionSelected = [this](const QString &blockId, const QString &name) {
        m_inputs.controller->replaceText(blockId, name);
        notify();
    };
    auto *made = new ScriptBlockWidget(std::move(callbacks), m_sheet);
    made->setInk(m_ink);
    made->setObjectName(QStringLiteral("scriptBlock_") + id);
    // Lets eventFilter() see the field's keys and focus changes before the field acts on them.
    made->field()->installEventFilter(this);
    return made;
}

// Moves the views to their blocks' new ids, so a field keeps its caret and focus through a save.
// The controller's document must hold the new ids before this is called: otherwise rebuild() would
// find the renamed views belonging to no block, delete them and make others.
void ScriptEditor::renameBlocks(const QHash<QString, QString> &renamed)
{
    for (auto it = renamed.cbegin(); it != renamed.cend(); ++it) {
        // A block further down may not have its view yet; it gets one later under its new id.
        const QPointer<ScriptBlockWidget> view = m_blocks.take(it.key());
        if (!view)
            continue;
        view->setObjectName(QStringLiteral("scriptBlock_") + it.value());
        m_blocks.insert(it.value(), view);
    }
    rebuild();
}

// Brings views, page count and findings up to date at once; showChange() does the same for the
// views but leaves the costly part to the timer.
void ScriptEditor::rebuild()
{
    showStructure();
    refresh();
}

// The commands follow at once, because a focus move or an undo changes which of them apply.
void ScriptEditor::showChange()
{
    showStructure();
    updateCommands();
    refreshLater();
}

// Makes the column match the document by comparing from both ends. Take A B C D with B and C
// swapped: head is 1 for A and tail is 1 for D, so the views of B and C are lifted out and put
// back as C B. If nothing moved, head covers the whole column and nothing is lifted.
void ScriptEditor::showStructure()
{
    const auto &controller = m_inputs.controller;
    if (!controller)
        return;
    const QList<ScriptBlock> &blocks = controller->document().blocks;
    const std::optional<QString> &focused = controller->focusedBlockId();
    // A long script is shown from its top at once and the rest follows a chunk per turn of the
    // event loop; the focused block always has its view.
    qsizetype limit = std::min(blocks.size(), std::max(m_built, qsizetype(kFirstBuild)));
    // Once every block has its view, a block added gets its view at once: the column's last views
    // then stay the document's last blocks, and the change costs its neighbourhood alone.
    if (m_builtAll)
        limit = blocks.size();
    // The column holds an unbroken run of views from the document's first block, so a focus at
    // index 700 needs the 700 views before it too, built in this one call.
    if (focused)
        limit = std::max(limit, qsizetype(controller->focusedIndex()) + 1);

    // The list as it was before take() below. Its length is compared again further down, to tell
    // whether views were lifted out.
    const QList<ScriptBlockWidget *> shown = m_views->views();
    // Null for a block without a view, which never equals a shown view; so a new block ends the
    // runs counted below.
    const auto viewAt = [&](qsizetype at) -> ScriptBlockWidget * { return m_blocks.value(blocks[at].id); };
    // The views before and after the change stay in the column; only those between are lifted
    // out and put back, so a block added, removed or moved costs its neighbourhood, not the script.
    qsizetype head = 0;
    while (head < shown.size() && head < limit && shown[head] == viewAt(head))
        ++head;
    // Both limits leave out the head, so no view is counted at both ends. Deleting B from A B C D
    // leaves limit 3, head 1 and tail 2: take(1, 2) lifts out B alone and nothing is put back.
    qsizetype tail = 0;
    while (tail < shown.size() - head && tail < limit - head && shown[shown.size() - 1 - tail] == viewAt(limit - 1 - tail))
        ++tail;
    // The column lays itself out once for what changed, not once per view lifted or put back.
    m_views->take(head, shown.size() - tail);
    QList<ScriptBlockWidget *> between;
    between.reserve(limit - tail - head);
    for (qsizetype at = head; at < limit - tail; ++at) {
        // A view just lifted out is found again by its id and reused, so a moved block keeps its
        // field; a block without a view gets a new one.
        between.push_back(readyBlock(at));
        m_blocks.insert(blocks[at].id, between.back());
    }
    m_views->insert(head, between);
    // The views kept in place follow only what changed under them: undo gives a block its old
    // text, a focus move changes two.
    const auto follow = [&](qsizetype at) {
        ScriptBlockWidget *view = viewAt(at);
        const ScriptBlock &block = blocks[at];
        if (m_restyle || view->block() != block || view->showsFocused() != (focused == block.id))
            view->setBlock(block, controller->rules(), focused == block.id, m_inputs.showElementLabels, m_inputs.characterSuggestions,
                           m_inputs.locationSuggestions);
    };
    for (qsizetype at = 0; at < head; ++at)
        follow(at);
    for (qsizetype at = limit - tail; at < limit; ++at)
        follow(at);
    // The kept views have the new inputs by now, and views made later get them from readyBlock().
    m_restyle = false;
    // Gathering the ids costs the length of the script, so it is skipped when no view can have
    // lost its block: the map holds as many entries as there are shown blocks, and no view was
    // lifted out.
    if (m_blocks.size() != limit || head + tail < shown.size()) {
        // Views of blocks that left the document go; each id that stays has its one view.
        QSet<QString> ids;
        ids.reserve(limit);
        for (qsizetype at = 0; at < limit; ++at)
            ids.insert(blocks[at].id);
        for (auto it = m_blocks.begin(); it != m_blocks.end();) {
            if (ids.contains(it.key())) {
                ++it;
                continue;
            }
            if (it.value()) {
                // Hidden at once, but deleted only from the event loop: an undo key pressed in a
                // field can remove that very block while the field's own event is still being
                // handled.
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_blocks.erase(it);
        }
    }
    m_empty->setVisible(blocks.isEmpty());
    // The number of blocks, counted from the first, that have their view in the column.
    // buildLater() goes on from here.
    m_built = limit;
    m_builtAll = m_built >= blocks.size();
    if (!m_builtAll)
        buildLater();
    const int at = controller->focusedIndex();
    const std::optional<screenplay::ScriptElementType> focusedType = at >= 0 ? std::optional(blocks[at].type) : std::nullopt;
    // Also reported when the focused block keeps its id but changes its type, as Tab makes it do.
    // The new values are stored before the call, so a callback that leads back here does not
    // report the same change twice.
    if (focused != m_shownFocus || focusedType != m_shownFocusType) {
        m_shownFocus = focused;
        m_shownFocusType = focusedType;
        if (m_inputs.onFocusChanged)
            m_inputs.onFocusChanged();
    }
}

void ScriptEditor::refreshLater()
{
    // Starting a running timer sets it back to the full delay, so a burst of typing ends in one
    // refresh after the last key.
    m_refresh.start();
}

// Does a waiting refresh now, and nothing when none is waiting. Saving and the script check call
// it, so that neither goes ahead with an outdated page count or mark.
void ScriptEditor::flushRefresh()
{
    if (m_refresh.isActive())
        refresh();
}

void ScriptEditor::refresh()
{
    // Drops a waiting run, which this one makes needless.
    m_refresh.stop();
    updateToolbar();
    if (m_inputs.onRefreshed)
        m_inputs.onRefreshed();
}

// Gives one view its block's present state without touching the column. It does nothing when the
// block has no view or has left the document.
void ScriptEditor::showBlock(const QString &id)
{
    ScriptBlockWidget *widget = m_blocks.value(id);
    const auto &controller = m_inputs.controller;
    if (!widget || !controller)
        return;
    const QList<ScriptBlock> &blocks = controller->document().blocks;
    const auto block = std::ranges::find(blocks, id, &ScriptBlock::id);
    if (block != blocks.end())
        widget->setBlock(*block, controller->rules(), controller->focusedBlockId() == id, m_inputs.showElementLabels,
                         m_inputs.characterSuggestions, m_inputs.locationSuggestions);
}

// Returns the view for the block at this index, made if need be and already set to its text, focus
// and suggestions, so that it enters the column with its final content. The caller registers it in
// m_blocks and inserts it.
ScriptBlockWidget *ScriptEditor::readyBlock(qsizetype at)
{
    const auto &controller = m_inputs.controller;
    const ScriptBlock &block = controller->document().blocks[at];
    ScriptBlockWidget *widget = m_blocks.value(block.id);
    if (!widget)
        widget = makeBlock(block.id);
    widget->setBlock(block, controller->rules(), controller->focusedBlockId() == block.id, m_inputs.showElementLabels,
                     m_inputs.characterSuggestions, m_inputs.locationSuggestions);
    return widget;
}

// Adds the next chunk of views from the event loop, so keys and clicks are handled between chunks.
// showStructure() may ask again while a chunk is waiting; the flag keeps it to one at a time.
void ScriptEditor::buildLater()
{
    if (m_buildQueued)
        return;
    m_buildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, or the call at the end could not queue the next chunk.
        m_buildQueued = false;
        if (!m_inputs.controller)
            return;
        const QList<ScriptBlock> &blocks = m_inputs.controller->document().blocks;
        // The script may have become shorter since the chunk was queued, so the document is read
        // afresh and the count held within it.
        m_built = std::min(m_built, blocks.size());
        // With 60 of 100 blocks built and a chunk of 25, this turn would make the views 60 to 84
        // and the next one 85 to 99.
        const qsizetype end = std::min(blocks.size(), m_built + kBuildChunk);
        // The column lays itself out once for the chunk, not once per block added to it.
        QList<ScriptBlockWidget *> chunk;
        chunk.reserve(end - m_built);
        for (qsizetype at = m_built; at < end; ++at) {
            chunk.push_back(readyBlock(at));
            m_blocks.insert(blocks[at].id, chunk.back());
        }
        // Correct only while the column holds exactly the first m_built views, which
        // showStructure() leaves behind.
        m_views->insert(m_built, chunk);
        m_built = end;
        m_builtAll = m_built >= blocks.size();
        if (!m_builtAll)
            buildLater();
    });
}

// Follows a change made through the controller. The views come first, so onChanged finds the
// editor already showing the new state.
void ScriptEditor::notify()
{
    showChange();
    if (m_inputs.onChanged)
        m_inputs.onChanged();
}

// Focuses a block and brings it into view. showChange() makes sure that the block has its view,
// even far down a script still being built; scrolling waits a turn, so that the layout can place
// that view first.
void ScriptEditor::focusElement(const QString &id)
{
    if (!m_inputs.controller)
        return;
    m_inputs.controller->focusBlock(id);
    showChange();
    QTimer::singleShot(0, this, [self = QPointer(this), id] {
        if (!self || !self->isVisible())
            return;
        if (ScriptBlockWidget *widget = self->m_blocks.value(id)) {
            // A quarter down the viewport.
            const int top = widget->mapTo(self->m_scroll->widget(), QPoint(0, 0)).y();
            // With the block at 1000 and a viewport 600 high the target is 850, which leaves the
            // block 150 below the upper edge. Near the top the result turns negative and is held
            // at 0.
            const int target = top - self->m_scroll->viewport()->height() / 4;
            self->scrollTo(std::max(0, target));
            // Any reason but the mouse will do: eventFilter() takes a mouse focus for a tap on the
            // block.
            widget->field()->setFocus(Qt::OtherFocusReason);
        }
    });
}

void ScriptEditor::scrollTo(int value)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int target = std::clamp(value, bar->minimum(), bar->maximum());
    // The old animation must end before the bar's value is read below: the new one then starts
    // where the old one got to, and the two never pull at the bar together.
    m_scrollAnimation.stop();
    if (target == bar->value())
        return;
    m_scrollAnimation.setTargetObject(bar);
    m_scrollAnimation.setPropertyName("value");
    m_scrollAnimation.setDuration(kScrollAnimationMs);
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);
    m_scrollAnimation.setStartValue(bar->value());
    m_scrollAnimation.setEndValue(target);
    m_scrollAnimation.start();
}

// The dialogs call this right after exec() returns, while they still exist as locals of their
// function.
void ScriptEditor::focusLater(const QString &id)
{
    // Once the dialog has gone and its window has given the focus back.
    QTimer::singleShot(0, this, [self = QPointer(this), id] {
        if (self)
            self->focusElement(id);
    });
}

// Names the keys that eventFilter() claims before a shortcut can take them. It has to stay in step
// with handleKey(), which does the work when the key then arrives as an ordinary key press.
bool ScriptEditor::isMapped(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // Ctrl+Tab is not claimed, so a shortcut of the window can still have it.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && !ctrl(mods)))
        return true;
    if (ctrl(mods) && (key == Qt::Key_F || key == Qt::Key_S || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_D ||
                       key == Qt::Key_Z))
        return true;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return true;
    // Just the Control modifier counts here, not Meta as in ctrl(); handleKey() tests the same.
    return key == Qt::Key_Backspace && (mods & Qt::ControlModifier);
}

// Runs the script's keys and returns whether the key was used; false leaves it to the field or to
// the base class. It is reached from eventFilter() when a field has the focus and from
// keyPressEvent() when the editor has it. The order of the tests counts, since several keys match
// more than one of them.
bool ScriptEditor::handleKey(QKeyEvent *event)
{
    // A held key acts once; its repeats are not taken here.
    if (event->isAutoRepeat() || !m_inputs.controller)
        return false;
    screenplay::ScriptEditorController &controller = *m_inputs.controller;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // A copy, so the id passed on below stays the same even if the controller moves its focus
    // during the call.
    const std::optional<QString> focused = controller.focusedBlockId();
    // Qt usually reports Shift+Tab as Backtab, but it can also come as Tab with Shift. Both have
    // to be caught before the plain Tab further down.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))) {
        controller.cycleTypeBackward();
        notify();
        return true;
    }
    if (ctrl(mods) && key == Qt::Key_F) {
        findInScript();
        return true;
    }
    if (ctrl(mods) && key == Qt::Key_S) {
        // A waiting refresh goes out first, so onRefreshed has run before onSave.
        flushRefresh();
        if (m_inputs.onSave)
            m_inputs.onSave();
        return true;
    }
    if (ctrl(mods) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Without a focused block nothing is inserted, yet the key still counts as used.
        if (focused) {
            controller.insertNewBlockAfter(*focused);
            notify();
        }
        return true;
    }
    if (ctrl(mods) && key == Qt::Key_D) {
        duplicateFocused();
        return true;
    }
    // Has to come before the plain Ctrl+Z, which would match this key as well and undo instead of
    // redo.
    if (ctrl(mods) && (mods & Qt::ShiftModifier) && key == Qt::Key_Z) {
        redo();
        return true;
    }
    if (ctrl(mods) && key == Qt::Key_Z) {
        undo();
        return true;
    }
    // Tab, Enter and Backspace carry control characters or no text, so they do not count as
    // printable and go on to the tests below.
    const bool printable = !ctrl(mods) && !event->text().isEmpty() && event->text().front().isPrint();
    if (printable && controller.document().blocks.isEmpty()) {
        // An empty script has no field to take the key: it starts a scene heading, as the "+"
        // menu's first entry does, and the key goes into it instead of nowhere.
        insertElement(screenplay::ScriptElementType::sceneHeading);
        const std::optional<QString> started = controller.focusedBlockId();
        // insertElement() has updated the views before it returns, so the new block's view can be
        // looked up straight away.
        if (ScriptBlockWidget *widget = started ? m_blocks.value(*started) : nullptr) {
            widget->field()->setFocus(Qt::OtherFocusReason);
            // The key that came in was not meant for this field, so a copy is sent to it. The copy
            // passes through eventFilter() and back into handleKey(), where the script is no
            // longer empty: the printable test returns false and the field types the letter.
            QKeyEvent typed(QEvent::KeyPress, key, mods, event->text());
            QCoreApplication::sendEvent(widget->field(), &typed);
        }
        return true;
    }
    if (printable)
        return false;   // typed into the field
    if (key == Qt::Key_Tab) {
        controller.cycleTypeForward();
        notify();
        return true;
    }
    // The arrows go from block to block even inside a text of several lines. With Alt they take
    // the block along instead.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int delta = key == Qt::Key_Up ? -1 : 1;
        if (mods & Qt::AltModifier)
            moveFocusedElement(delta);
        else {
            controller.moveFocus(delta);
            notify();
        }
        return true;
    }
    if (key == Qt::Key_Backspace && (mods & Qt::ControlModifier)) {
        deleteFocusedElement();
        return true;
    }
    return false;
}

bool ScriptEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Qt asks with this event before it looks for a shortcut. Accepting it makes the key arrive as
    // a KeyPress next, which the branch below hands to handleKey().
    if (event->type() == QEvent::ShortcutOverride) {
        // The script's keys go to the map, not to the window's shortcuts or the field's own.
        auto *key = static_cast<QKeyEvent *>(event);
        if (isMapped(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // A click on the toolbar or the page around the blocks gives the editor the focus: it
        // goes on to the block last written in, never away from the script.
        if (auto *field = qobject_cast<ScriptTextField *>(watched); field && focusProxy() != field)
            setFocusProxy(field);
    }
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        // A tap on a block that the controller does not hold focused focuses it; a window
        // that gets its focus back does not.
        for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it)
            if (it.value() && it.value()->field() == watched && m_inputs.controller &&
                m_inputs.controller->focusedBlockId() != it.key()) {
                // Copied out of the map, whose entries may have changed by the time the timer
                // fires.
                const QString id = it.key();
                // Waits until the field has finished with the click before the views change under
                // it. The controller is asked again then, since the focus may have moved on in the
                // meantime.
                QTimer::singleShot(0, this, [self = QPointer(this), id] {
                    if (self && self->m_inputs.controller && self->m_inputs.controller->focusedBlockId() != id) {
                        self->m_inputs.controller->focusBlock(id);
                        self->showChange();
                    }
                });
            }
    }
    return QWidget::eventFilter(watched, event);
}

// Gets keys while the editor itself has the focus, as with an empty script, and keys that a field
// left unaccepted.
void ScriptEditor::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

// The key can arrive with nothing to undo, unlike the disabled button; the test keeps onChanged
// from going out for nothing.
void ScriptEditor::undo()
{
    if (m_inputs.controller && m_inputs.controller->canUndo()) {
        m_inputs.controller->undo();
        notify();
    }
}

void ScriptEditor::redo()
{
    if (m_inputs.controller && m_inputs.controller->canRedo()) {
        m_inputs.controller->redo();
        notify();
    }
}

void ScriptEditor::duplicateFocused()
{
    if (m_inputs.controller && m_inputs.controller->focusedBlockId()) {
        m_inputs.controller->duplicateBlock(*m_inputs.controller->focusedBlockId());
        notify();
    }
}

// The buttons are off at the two ends of the script, but the Alt keys are not, so moveBlock() can
// be asked to move the first block up or the last one down.
void ScriptEditor::moveFocusedElement(int delta)
{
    if (m_inputs.controller && m_inputs.controller->focusedBlockId()) {
        m_inputs.controller->moveBlock(*m_inputs.controller->focusedBlockId(), delta);
        notify();
    }
}

// With the block at index 2 focused, the new one goes in at 3. With none focused it goes to the
// front, provided focusedIndex() is -1 then.
void ScriptEditor::insertElement(ScriptElementType type)
{
    if (!m_inputs.controller)
        return;
    m_inputs.controller->insertBlockAt(m_inputs.controller->focusedIndex() + 1, type);
    notify();
}

void ScriptEditor::deleteFocusedElement()
{
    if (!m_inputs.controller || !m_inputs.controller->focusedBlockId() || m_deleting)
        return;
    // Taken before the question is asked: the focus may move while the dialog is open, and the
    // answer is about this block.
    const QString id = *m_inputs.controller->focusedBlockId();
    // Keeps a second delete from opening another dialog while this one waits for its answer.
    m_deleting = true;
    // The lambda captures nothing on purpose. Its parameters are copied into the coroutine and
    // live as long as it does, while captures would go with the temporary lambda as soon as the
    // coroutine first waits.
    [](QPointer<ScriptEditor> self, QString id) -> QCoro::Task<> {
        const bool confirmed = co_await ConfirmDeleteDialog::show(self->m_container, self, tr("Delete screenplay element?"),
                                                                  tr("This element will be removed from the screenplay."), tr("Delete"));
        // The editor may have been closed while the question stood open; nothing of it may be
        // touched then.
        if (!self)
            co_return;
        // Cleared after a refusal too, or no further element could be deleted.
        self->m_deleting = false;
        if (confirmed && self->m_inputs.controller) {
            self->m_inputs.controller->removeBlock(id);
            self->notify();
        }
    }(this, id);
}

// Lists the blocks that contain the typed text and focuses the chosen one after the dialog has
// closed. exec() keeps this function running while the dialog is open, which is why the lambdas
// may hold references to its locals.
void ScriptEditor::findInScript()
{
    if (!m_inputs.controller)
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("findInScriptDialog"));
    dialog.setWindowTitle(tr("Find in script"));
    dialog.setFixedWidth(520);
    auto *column = new QVBoxLayout(&dialog);
    auto *title = new QLabel(tr("Find in script"), &dialog);
    auto *query = new QLineEdit(&dialog);
    query->setObjectName(QStringLiteral("findInScriptQuery"));
    query->setPlaceholderText(tr("Search text"));
    query->addAction(common::Icon("search", kIconColor, 18), QLineEdit::LeadingPosition);
    auto *matches = new QListWidget(&dialog);
    matches->setObjectName(QStringLiteral("findInScriptMatches"));
    matches->setMaximumHeight(320);
    auto *none = new QLabel(tr("No matching script elements."), &dialog);
    none->setObjectName(QStringLiteral("findInScriptNone"));
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    column->addWidget(title);
    column->addWidget(query);
    column->addWidget(matches);
    column->addWidget(none);
    column->addWidget(buttons);
    // A copy of the list, so the rows keep to one state of the script while the dialog runs its
    // own event loop.
    const QList<ScriptBlock> blocks = m_inputs.controller->document().blocks;
    const auto refresh = [&] {
        const QString needle = query->text().trimmed().toLower();
        matches->clear();
        for (const ScriptBlock &block : blocks) {
            // An empty query lists the whole script. Both sides are in lower case, so " Int "
            // finds "INT. HOUSE".
            if (!needle.isEmpty() && !block.text.toLower().contains(needle))
                continue;
            // At most the first two lines of the text: "a\nb\nc" is shown as "a\nb".
            QString shown = block.text.isEmpty() ? tr("(Empty element)") : block.text.section(u'\n', 0, 1);
            auto *item = new QListWidgetItem(shown + u'\n' + screenplay::elementTypeLabel(block.type), matches);
            // The id travels with the row, because a filtered row's number says nothing about the
            // block's place in the script.
            item->setData(Qt::UserRole, block.id);
        }
        matches->setVisible(matches->count() > 0);
        none->setVisible(matches->count() == 0);
    };
    connect(query, &QLineEdit::textChanged, &dialog, refresh);
    QString chosen;
    const auto choose = [&](QListWidgetItem *item) {
        chosen = item->data(Qt::UserRole).toString();
        dialog.accept();
    };
    connect(matches, &QListWidget::itemActivated, &dialog, choose);
    // Enter chooses through itemActivated and a single click through itemClicked. Where the
    // platform sends both for one click, the second sets the same id again.
    connect(matches, &QListWidget::itemClicked, &dialog, choose);
    // Fills the list before anything is typed.
    refresh();
    query->setFocus();
    if (dialog.exec() == QDialog::Accepted && !chosen.isEmpty())
        focusLater(chosen);
}

// Shows the validation's findings and focuses the block of the one chosen.
void ScriptEditor::checkScript()
{
    if (!m_inputs.controller)
        return;
    flushRefresh();   // the toolbar's mark agrees with the findings shown
    const QList<screenplay::ScriptValidationIssue> findings = screenplay::validateScriptDocument(m_inputs.controller->document());
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("checkScriptDialog"));
    // One finding reads "1 script finding", three read "3 script findings".
    const QString heading = findings.isEmpty() ? tr("Script check passed")
                                               : QString::number(findings.size()) + tr(" script ") +
                                                     (findings.size() == 1 ? tr("finding") : tr("findings"));
    dialog.setWindowTitle(heading);
    dialog.setFixedWidth(560);
    auto *column = new QVBoxLayout(&dialog);
    auto *title = new QLabel(heading, &dialog);
    title->setObjectName(QStringLiteral("checkScriptTitle"));
    column->addWidget(title);
    QString chosen;
    if (findings.isEmpty()) {
        column->addWidget(new QLabel(tr("No structural issues were found."), &dialog));
    } else {
        auto *list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("checkScriptFindings"));
        for (const screenplay::ScriptValidationIssue &finding : findings) {
            auto *item = new QListWidgetItem(common::Icon("warning_amber", kAmber, 18), finding.message + u'\n' + finding.code, list);
            item->setData(Qt::UserRole, finding.blockId);
        }
        // The connections keep their own copies of this lambda, and what it refers to, chosen and
        // dialog, lives on after this block ends.
        const auto choose = [&](QListWidgetItem *item) {
            chosen = item->data(Qt::UserRole).toString();
            dialog.accept();
        };
        connect(list, &QListWidget::itemActivated, &dialog, choose);
        connect(list, &QListWidget::itemClicked, &dialog, choose);
        column->addWidget(list);
    }
    auto *buttons = new QDialogButtonBox(&dialog);
    connect(buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole), &QPushButton::clicked, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    // A finding without a block id closes the dialog when chosen but leaves the focus where it
    // was; Close does the same.
    if (dialog.exec() == QDialog::Accepted && !chosen.isEmpty())
        focusLater(chosen);
}

} // namespace brevadine::app

#include "moc_script_editor.cpp"
