// app/illustrations/visual_references_panel.cpp
#include "app/illustrations/visual_references_panel.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/illustrations/reference_editors.h"
#include "app/screens/startup_screens.h"
#include "app/state/illustration_actions.h"
#include "app/state/visual_books.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::CharacterSheet;
using protocol::RecordList;
using protocol::StyleBible;
using protocol::Uuid;

namespace {

// Shows a project's character sheets and style bibles as two switchable lists and starts their
// editing and deletion. When a list provider reports a change, its listener calls the matching
// refresh method, which reads the provider again, builds a new tab body and puts it in place of
// the old one. Clicks start coroutines that await a dialog and leave the lists on screen alone, so
// a saved or deleted record shows up only through the provider. The widgets must exist before the
// listeners are registered, since a refresh writes into them.
const QString kMuted = QStringLiteral("#9CA0C0");

// The wording in which the two tabs differ, so that tabBody can serve both. The failure text is a
// prefix to which the error notice is appended directly, so it ends in a colon and a space.
struct TabTexts
{
    QString failure;
    QString add;
    QString empty;
};

QLabel *centred(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; padding: 16px;").arg(kMuted));
    return label;
}

QToolButton *tileButton(const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, QColor(kMuted), 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton:focus { border: 2px solid #8A93FF; border-radius: 6px; }"));
    return button;
}

// A record's card: its title, one or two muted lines, and the edit and delete buttons.
QWidget *recordTile(const QString &title, const QStringList &lines, QToolButton **edit, QToolButton **remove, const QString &editTip,
                    const QString &deleteTip, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("referenceTile"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("QWidget#referenceTile { background: #181B34; border-radius: 10px; }"));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 6, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(title, tile);
    name->setObjectName(QStringLiteral("referenceTitle"));
    // A QLabel guesses the format by default; plain text makes it show a name that contains markup
    // exactly as typed.
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("color: #FFFFFF; font-weight: 700;"));
    texts->addWidget(name);
    for (const QString &line : lines) {
        auto *label = new QLabel(tile);
        label->setObjectName(QStringLiteral("referenceLine"));
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kMuted));
        label->setText(label->fontMetrics().elidedText(line, Qt::ElideRight, 180));
        label->setToolTip(line);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    *edit = tileButton(QStringLiteral("edit_outlined"), editTip, tile);
    *remove = tileButton(QStringLiteral("delete_outline_rounded"), deleteTip, tile);
    // The caller gets both buttons through the two pointers and connects them itself, because it
    // knows the record.
    row->addWidget(*edit);
    row->addWidget(*remove);
    return tile;
}

// The tab's content for the list as the provider holds it now.
template<typename Record, typename Tile>
QWidget *tabBody(const AsyncValue<RecordList<Record>> &value, const TabTexts &texts, const std::function<void()> &add, Tile tile)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const RecordList<Record> *list = value.valueOrNull();   // the last loaded list while it loads again
    // An error takes over the tab only when there is no list to show. With a list at hand the
    // error is passed over and the list stays usable.
    if (!list && value.hasError()) {
        column->addWidget(centred(texts.failure + protocol::noticeText(value.errorPtr()), body), 1);
        return body;
    }
    // Neither a list nor an error means that loading is still going on. The equal stretches keep
    // the ring in the middle.
    if (!list) {
        column->addStretch(1);
        column->addWidget(new ProgressRing(28, 3, QColor(0x8A, 0x93, 0xFF), body), 0, Qt::AlignCenter);
        column->addStretch(1);
        return body;
    }
    auto *addTile = new QPushButton(common::Icon(QStringLiteral("add_rounded"), QColor(0x8A, 0x93, 0xFF), 18), texts.add, body);
    addTile->setObjectName(QStringLiteral("addReferenceTile"));
    addTile->setStyleSheet(QStringLiteral("QPushButton { background: #262A3C; color: #8A93FF; border: none; border-radius: 10px; padding: 12px;"
                                          " font-weight: 600; text-align: left; } QPushButton:focus { border: 2px solid #8A93FF; }"));
    QObject::connect(addTile, &QPushButton::clicked, body, add);
    column->addWidget(addTile);
    for (const Record &record : *list)
        column->addWidget(tile(record, body));
    if (list->empty()) {
        QLabel *empty = centred(texts.empty, body);
        empty->setObjectName(QStringLiteral("emptyReferences"));
        // This replaces the whole sheet set by centred, so the colour and padding are given again
        // and only the italic is new.
        empty->setStyleSheet(QStringLiteral("color: %1; font-style: italic; padding: 16px;").arg(kMuted));
        column->addWidget(empty);
    }
    column->addStretch(1);
    return body;
}

void replaceBody(QWidget *tab, QWidget *body)
{
    auto *scroll = static_cast<QScrollArea *>(tab);
    // takeWidget gives up ownership, so the old body is deleted here with its tiles and their
    // connections. On the first fill there is none, and deleting a null pointer does nothing. A
    // pointer got earlier from tabContent is invalid after this.
    delete scroll->takeWidget();
    scroll->setWidget(body);
}

QScrollArea *tabScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the body inside the viewport and stops there, so the panel's
    // dark background shows through while the tiles keep their own.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

} // namespace

VisualReferencesPanel::VisualReferencesPanel(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : QWidget(parent), m_container(container), m_projectId(projectId)
{
    setObjectName(QStringLiteral("visualReferencesPanel"));
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#visualReferencesPanel { background: #0E1022; }"));
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), container.read(brevadineColorsProvider));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(8);
    auto *caption = new QLabel(tr("VISUAL REFERENCES"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1.4px; color: %1;").arg(kMuted));
    column->addWidget(caption);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    const QString segmentStyle = QStringLiteral(
        "QPushButton { background: transparent; color: #9CA0C0; border: 1px solid rgba(156, 160, 192, 0.45); padding: 6px 10px; }"
        "QPushButton:checked { background: %1; color: %2; } QPushButton:focus { border: 2px solid #8A93FF; }")
                                     .arg(theme.primary.name(), theme.onPrimary.name());
    m_sheetsSegment = new QPushButton(common::Icon(QStringLiteral("person_outline"), QColor(kMuted), 16), tr("Character sheets"), this);
    m_biblesSegment = new QPushButton(common::Icon(QStringLiteral("palette_outlined"), QColor(kMuted), 16), tr("Style bibles"), this);
    for (QPushButton *segment : {m_sheetsSegment, m_biblesSegment}) {
        segment->setCheckable(true);
        segment->setStyleSheet(segmentStyle);
        segments->addWidget(segment, 1);
    }
    // A click on a checkable button has already toggled it, even the one that was checked.
    // chooseTab sets both states again, so exactly one segment stays down.
    connect(m_sheetsSegment, &QPushButton::clicked, this, [this] { chooseTab(0); });
    connect(m_biblesSegment, &QPushButton::clicked, this, [this] { chooseTab(1); });
    column->addLayout(segments);
    m_tabs = new QStackedWidget(this);
    m_sheets = tabScroll(m_tabs);
    m_sheets->setObjectName(QStringLiteral("characterSheetsTab"));
    m_bibles = tabScroll(m_tabs);
    m_bibles->setObjectName(QStringLiteral("styleBiblesTab"));
    // The order of these two calls gives the sheets index 0 and the bibles index 1, the numbers
    // that chooseTab and tabContent use.
    m_tabs->addWidget(m_sheets);
    m_tabs->addWidget(m_bibles);
    column->addWidget(m_tabs, 1);

    const OptionalId key(m_projectId);
    // The callbacks ignore the values they receive and let the refresh read the provider under the
    // same key. The constructor does not fill the tabs itself, so their first content comes
    // through these callbacks too.
    m_sheetsWatch = container.listen(characterSheetsProvider(key), [this](const auto *, const auto &) { refreshSheets(); }, true);
    m_biblesWatch = container.listen(styleBiblesProvider(key), [this](const auto *, const auto &) { refreshBibles(); }, true);
    chooseTab(0);
}

// Returns the body now in the tab, which the next refresh deletes, so the pointer should not be
// kept. A number other than 0 gives the bibles.
QWidget *VisualReferencesPanel::tabContent(int tab) const { return static_cast<QScrollArea *>(tab == 0 ? m_sheets : m_bibles)->widget(); }

// Expects 0 or 1. setChecked does not emit clicked, so setting the segments here does not call
// this method again.
void VisualReferencesPanel::chooseTab(int tab)
{
    m_tab = tab;
    m_sheetsSegment->setChecked(tab == 0);
    m_biblesSegment->setChecked(tab == 1);
    m_tabs->setCurrentIndex(tab);
}

void VisualReferencesPanel::refreshSheets()
{
    const AsyncValue<RecordList<CharacterSheet>> value = m_container.read(characterSheetsProvider(OptionalId(m_projectId)));
    const TabTexts texts{tr("Error loading sheets: "), tr("Add character sheet"),
                         tr("No character sheets yet. Add one to keep a character consistent across generated illustrations.")};
    replaceBody(m_sheets, tabBody<CharacterSheet>(value, texts, [this] { editSheet(std::nullopt); }, [this](const CharacterSheet &sheet, QWidget *parent) {
        // Notes that are unset or empty give no line, while the trait count is always there: a
        // sheet without notes and with three traits shows just 3 trait(s), and one with no trait
        // list shows 0 trait(s).
        QStringList lines;
        if (sheet.notes && !sheet.notes->isEmpty())
            lines << *sheet.notes;
        lines << QString::number(sheet.traits ? sheet.traits->size() : 0) + tr(" trait(s)");
        QToolButton *edit = nullptr;
        QToolButton *remove = nullptr;
        QWidget *tile = recordTile(sheet.name, lines, &edit, &remove, tr("Edit sheet"), tr("Delete sheet"), parent);
        // The lambda holds its own copy of the record, since the provider's list may have changed
        // by the time of the click. The editor therefore starts from what the tile shows.
        connect(edit, &QToolButton::clicked, this, [this, sheet] { editSheet(sheet); });
        connect(remove, &QToolButton::clicked, this, [this, sheet] { deleteSheet(sheet); });
        return tile;
    }));
}

void VisualReferencesPanel::refreshBibles()
{
    const AsyncValue<RecordList<StyleBible>> value = m_container.read(styleBiblesProvider(OptionalId(m_projectId)));
    const TabTexts texts{tr("Error loading style bibles: "), tr("Add style bible"),
                         tr("No style bibles yet. Add one to keep art style, mood and palette consistent across generated illustrations.")};
    replaceBody(m_bibles, tabBody<StyleBible>(value, texts, [this] { editBible(std::nullopt); }, [this](const StyleBible &bible, QWidget *parent) {
        // The first line is always present, with a substitute text when the style is unset or
        // empty; the mood adds a second line only when it has text.
        QStringList lines{bible.artStyle && !bible.artStyle->isEmpty() ? *bible.artStyle : tr("No style descriptor")};
        if (bible.mood && !bible.mood->isEmpty())
            lines << tr("Mood: ") + *bible.mood;
        QToolButton *edit = nullptr;
        QToolButton *remove = nullptr;
        QWidget *tile = recordTile(bible.name, lines, &edit, &remove, tr("Edit bible"), tr("Delete bible"), parent);
        connect(edit, &QToolButton::clicked, this, [this, bible] { editBible(bible); });
        connect(remove, &QToolButton::clicked, this, [this, bible] { deleteBible(bible); });
        return tile;
    }));
}

// The sheet is taken by value because it must stay in the coroutine while the dialog is open, when
// a refresh may already have deleted the tile it came from. The click handlers drop the returned
// task; a QCoro task starts at once and runs on without being awaited.
QCoro::Task<> VisualReferencesPanel::editSheet(std::optional<CharacterSheet> sheet)
{
    QPointer self(this);
    QCoro::Task<bool> editing = CharacterSheetEditorDialog::edit(m_container, m_projectId, std::move(sheet), this);
    // The order matters: the panel may be gone once the wait ends, so self is tested before
    // isVisible touches it. No message appears if the dialog returned false or the panel is
    // hidden.
    if (co_await std::move(editing) && self && isVisible())
        SnackBar::show(this, tr("Character sheet saved."));
}

QCoro::Task<> VisualReferencesPanel::editBible(std::optional<StyleBible> bible)
{
    QPointer self(this);
    QCoro::Task<bool> editing = StyleBibleEditorDialog::edit(m_container, m_projectId, std::move(bible), this);
    if (co_await std::move(editing) && self && isVisible())
        SnackBar::show(this, tr("Style bible saved."));
}

QCoro::Task<> VisualReferencesPanel::deleteSheet(CharacterSheet sheet)
{
    // The removal works on these locals and not on members, so it does not depend on the panel
    // still existing. The container is held by reference and must outlive it.
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid sheetId = sheet.id;
    std::function<QCoro::Task<>()> remove = [&container, projectId, sheetId]() -> QCoro::Task<> {
        co_await IllustrationReferenceActions::deleteCharacterSheet(container, projectId, sheetId);
    };
    try {
        QCoro::Task<bool> asked = ConfirmDeleteDialog::run(container, this, std::move(remove), tr("Delete character sheet"),
                                                           tr("Delete \"%1\" and its visual traits?").arg(sheet.name));
        co_await std::move(asked);
    } catch (...) {
        // a failed delete says nothing: the sheet stays in the list
    }
}

QCoro::Task<> VisualReferencesPanel::deleteBible(StyleBible bible)
{
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid bibleId = bible.id;
    std::function<QCoro::Task<>()> remove = [&container, projectId, bibleId]() -> QCoro::Task<> {
        // The bible's id comes before the project's id, unlike in deleteCharacterSheet. Both are
        // Uuid values, so the compiler accepts a swap.
        co_await IllustrationReferenceActions::deleteStyleBible(container, bibleId, projectId);
    };
    try {
        QCoro::Task<bool> asked =
            ConfirmDeleteDialog::run(container, this, std::move(remove), tr("Delete style bible"), tr("Delete \"%1\"?").arg(bible.name));
        co_await std::move(asked);
    } catch (...) {
        // a failed delete says nothing: the bible stays in the list
    }
}

} // namespace brevadine::app

#include "moc_visual_references_panel.cpp"
