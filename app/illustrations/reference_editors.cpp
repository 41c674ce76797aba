// app/illustrations/reference_editors.cpp
#include "app/illustrations/reference_editors.h"

#include "app/state/illustration_actions.h"
#include "common/icons/icon.h"
#include "common/json_text.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace brevadine::app {

using protocol::CharacterSheet;
using protocol::RecordList;
using protocol::StyleBible;
using protocol::Timestamp;
using protocol::Uuid;
using protocol::VisualTrait;

namespace {

// Implements two modal forms that turn typed text into a character sheet or a style bible and
// store it. Each constructor builds the fields, fills them from the record being edited, if there
// is one, and adds the foot buttons last. Save runs the shared save(), which awaits the form's own
// write() and closes the dialog with true, or reopens the fields and shows the failure. Lists pass
// through a pair of converters between JSON array text and separated text. A new record's id is
// kept in the dialog, so a repeated save addresses the same record.
constexpr double kEditorWidth = 460;
const QString kFieldStyle = QStringLiteral("QLineEdit, QPlainTextEdit { border: 1px solid #B9BCCB; border-radius: 8px; padding: 6px; background: #FFFFFF; color: #1F2233; }"
                                           "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid #4B57D8; }");

// The field has no parent yet; the layout it is put into gives it one. The object name is how it
// can be found from outside.
QLineEdit *lineField(const char *name, const QString &hint)
{
    auto *field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(hint);
    field->setStyleSheet(kFieldStyle);
    return field;
}

QPlainTextEdit *linesField(const char *name, const QString &hint, int lines)
{
    auto *field = new QPlainTextEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(hint);
    // Tab moves on to the next field, so a tab character cannot be typed here.
    field->setTabChangesFocus(true);
    // Room for the given lines plus a fixed 18 pixels: two lines at a spacing of 16 make 50.
    // Longer text scrolls.
    field->setFixedHeight(lines * field->fontMetrics().lineSpacing() + 18);
    field->setStyleSheet(kFieldStyle);
    return field;
}

// A field under its label.
QWidget *labelled(const QString &label, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *text = new QLabel(label);
    text->setStyleSheet(QStringLiteral("font-size: 12px; color: #4A5078;"));
    // The buddy ties the label to its field, for label shortcuts and for assistive tools.
    text->setBuddy(field);
    column->addWidget(text);
    column->addWidget(field);
    return box;
}

// Blank text becomes none, so an optional field left empty is stored as absent and not as an empty
// string.
std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// The save's failure, told at the foot of the window: the editor stays open with what was typed.
class SaveRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

// The separators form a regular expression character class, each one splitting by itself; escaping
// keeps special characters literal. With comma and line feed, "#7FB6C4, , #F4E9CD" splits into
// three pieces, the middle one trims to nothing, and the result is ["#7FB6C4","#F4E9CD"].
std::optional<QString> referenceListJson(const QString &text, const QString &separators)
{
    common::Json items = common::Json::array();
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[%1]").arg(QRegularExpression::escape(separators))))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            items.push_back(trimmed.toStdString());
    }
    if (items.empty())
        return std::nullopt;
    return QString::fromStdString(common::writeJson(items));
}

// Accepts whatever is stored and does not fail on bad JSON. None and empty text both give an empty
// field.
QString referenceListText(const std::optional<QString> &json, const QString &glue)
{
    if (!json || json->isEmpty())
        return QString();
    try {
        const common::Json parsed = common::parseJson(json->toUtf8());
        if (!parsed.is_array())
            return *json;
        QStringList items;
        // Items that are not strings are shown as their JSON: [1,"red"] joined by ", " reads "1,
        // red". Saving that text again as a palette makes both items strings.
        for (const common::Json &item : parsed)
            items << (item.is_string() ? QString::fromStdString(item.get<std::string>()) : QString::fromStdString(common::writeJson(item)));
        return items.join(glue);
    } catch (const std::exception &) {
        // Text that does not parse is shown as it stands, so the author can still edit it; the
        // next save turns it into an array.
        return *json;
    }
}

// The blank that the glue ", " adds is trimmed off again on the way back, so an untouched list of
// plain colours is stored unchanged.
std::optional<QString> paletteJson(const QString &text) { return referenceListJson(text, QStringLiteral(",\n")); }
QString paletteText(const std::optional<QString> &json) { return referenceListText(json, QStringLiteral(", ")); }
std::optional<QString> fragmentsJson(const QString &text) { return referenceListJson(text, QStringLiteral("\n")); }
QString fragmentsText(const std::optional<QString> &json) { return referenceListText(json, QStringLiteral("\n")); }

// ---- both editors

void ReferenceEditorDialog::addCancelAndSave()
{
    // Both buttons are null until this runs, and save() uses them, so each editor's constructor
    // must call it.
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

// Runs one save from start to finish. Failures end here as a notice, because nobody awaits the
// task and an exception leaving it would go unseen.
QCoro::Task<> ReferenceEditorDialog::save()
{
    // A second trigger while a save is under way does nothing, so one record is not sent twice in
    // parallel.
    if (isBusy())
        co_return;
    // The dialog may be destroyed while write() is suspended. The pointer lives in the coroutine's
    // frame and turns null then.
    QPointer self(this);
    setBusy(true);
    m_cancel->setEnabled(false);
    m_save->setLoading(true);
    std::optional<QString> failure;
    try {
        co_await write();
    } catch (...) {
        // Catches a missing name thrown by write() and a failed store alike. The text is kept so
        // that the check on self comes before any use of the dialog.
        failure = protocol::noticeText(std::current_exception());
    }
    // Nothing of the dialog may be touched before this check, not even its buttons.
    if (!self)
        co_return;
    if (!failure) {
        // The dialog closes while still busy, so the buttons are not enabled again on the way out.
        closeWith(true);
        co_return;
    }
    // Busy must be cleared before reopened(): the sheet editor's override enables its remove
    // buttons by asking isBusy(), and they would stay disabled in the other order.
    setBusy(false);
    m_cancel->setEnabled(true);
    m_save->setLoading(false);
    reopened();
    showNotice(tr("Save failed: ") + *failure);
}

// ---- character sheet

CharacterSheetEditorDialog::CharacterSheetEditorDialog(ProviderContainer &container, Uuid projectId, std::optional<CharacterSheet> sheet,
                                                       QWidget *parent)
    : ReferenceEditorDialog(container, sheet ? tr("Edit sheet") : tr("New character sheet"), kEditorWidth, parent), m_projectId(projectId),
      m_sheet(std::move(sheet))
{
    // The parameter has been moved into m_sheet by now, so the body reads the member. The window
    // title could still use the parameter, because the base class is initialised first.
    setObjectName(QStringLiteral("characterSheetEditor"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_name = lineField("sheetName", tr("e.g. Milo"));
    m_notes = linesField("sheetNotes", tr("Short description of the character"), 2);
    column->addWidget(labelled(tr("Name"), m_name));
    column->addWidget(labelled(tr("Notes"), m_notes));
    column->addSpacing(4);
    auto *heading = new QLabel(tr("Visual traits"));
    heading->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 700; letter-spacing: 1.2px; color: #6B6E80;"));
    column->addWidget(heading);
    auto *traits = new QWidget;
    m_traitColumn = new QVBoxLayout(traits);
    m_traitColumn->setContentsMargins(0, 0, 0, 0);
    m_traitColumn->setSpacing(12);
    column->addWidget(traits);
    auto *add = new QPushButton(common::Icon(QStringLiteral("add_rounded"), theme().primary, 18), tr("Add trait"));
    add->setObjectName(QStringLiteral("addTraitButton"));
    add->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-weight: 600; padding: 6px; text-align: left; }"
                                      "QPushButton:focus { border: 2px solid #4B57D8; border-radius: 6px; }").arg(theme().primary.name()));
    add->setMinimumWidth(add->sizeHint().width() + 24);   // the style's padding is not in the hint
    connect(add, &QPushButton::clicked, this, [this] { addTrait(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    m_palette = lineField("sheetPalette", QStringLiteral("#7FB6C4, #F4E9CD"));
    m_fragments = linesField("sheetFragments", tr("wears a mustard scarf"), 2);
    column->addWidget(labelled(tr("Palette colors (comma separated hex)"), m_palette));
    column->addWidget(labelled(tr("Prompt fragments (one per line)"), m_fragments));
    setContent(content);

    if (m_sheet) {
        m_name->setText(m_sheet->name);
        m_notes->setPlainText(m_sheet->notes.value_or(QString()));
        m_palette->setText(paletteText(m_sheet->paletteColors));
        m_fragments->setPlainText(fragmentsText(m_sheet->promptFragments));
        // Each stored trait becomes a row. The key has no field on screen but is passed along, so
        // that saving does not lose it.
        for (const VisualTrait &trait : m_sheet->traits.value_or(RecordList<VisualTrait>()))
            addTrait(trait.kind, trait.key, trait.value);
    }
    // A new sheet, or one without traits, starts with one blank row. If it stays blank, write()
    // leaves it out.
    if (m_traits.empty())
        addTrait();
    // Creates the buttons that save() works with.
    addCancelAndSave();
    setFirstFocus(m_name);
}

// Shows the editor and waits for its answer. Cancel answers false, a finished save answers true,
// and closing without an answer counts as false.
QCoro::Task<bool> CharacterSheetEditorDialog::edit(ProviderContainer &container, Uuid projectId, std::optional<CharacterSheet> sheet, QWidget *parent)
{
    auto *dialog = new CharacterSheetEditorDialog(container, projectId, std::move(sheet), parent);
    const Result answer = co_await dialog->run();
    co_return answer.value_or(false);
}

// Appends one row, for a loaded trait as well as for the button, which passes no texts. The
// widgets belong to the row widget; the TraitRow holds plain pointers to them.
void CharacterSheetEditorDialog::addTrait(const QString &kind, const QString &key, const QString &value)
{
    TraitRow row;
    row.row = new QWidget;
    row.row->setObjectName(QStringLiteral("traitRow"));
    auto *line = new QHBoxLayout(row.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    row.kind = lineField("traitKind", tr("Hair / Eyes / Build"));
    row.kind->setText(kind);
    row.value = lineField("traitValue", tr("auburn-orange fur"));
    row.value->setText(value);
    row.key = key;
    row.remove = new QToolButton;
    row.remove->setIcon(common::Icon(QStringLiteral("close_rounded"), theme().onSurface, 18));
    row.remove->setToolTip(tr("Remove trait"));
    row.remove->setAccessibleName(tr("Remove trait"));
    // The row is identified by its widget and not by an index, since removing an earlier row
    // shifts the indices of those after it.
    QWidget *shown = row.row;
    connect(row.remove, &QToolButton::clicked, this, [this, shown] { removeTrait(shown); });
    // Spare width is shared 3 to 5 between kind and description.
    line->addWidget(labelled(tr("Kind"), row.kind), 3);
    line->addWidget(labelled(tr("Description"), row.value), 5);
    // Bottom alignment puts the button beside the input fields and not beside their labels.
    line->addWidget(row.remove, 0, Qt::AlignBottom);
    m_traitColumn->addWidget(row.row);
    m_traits.push_back(row);
    refreshTraits();
}

void CharacterSheetEditorDialog::removeTrait(QWidget *row)
{
    // The form keeps at least one row, whatever the state of the button.
    if (m_traits.size() <= 1)
        return;
    // The entry goes first, so that neither refreshTraits() nor write() meets pointers to widgets
    // about to be deleted.
    std::erase_if(m_traits, [&](const TraitRow &each) { return each.row == row; });
    // Deletion waits for the event loop because this runs inside the clicked signal of a button
    // that is a child of the row; deleting it here would destroy the sender in mid-signal.
    row->deleteLater();
    refreshTraits();
}

// Brings the remove buttons into line with the row count: with two rows both are enabled, and
// after one is removed the other is disabled. Needed after each change of the rows and after a
// failed save.
void CharacterSheetEditorDialog::refreshTraits()
{
    for (const TraitRow &row : m_traits)
        row.remove->setEnabled(m_traits.size() > 1 && !isBusy());
    refit();
}

// Checks the name, then builds the sheet and its traits from the fields and stores them together.
// An exception from here reaches save(), which shows it and leaves the form open.
QCoro::Task<> CharacterSheetEditorDialog::write()
{
    const QString name = m_name->text().trimmed();
    // Thrown before an id is made or anything is sent.
    if (name.isEmpty())
        throw SaveRefused("Bad state: Please enter a name.");
    // If an earlier attempt was stored but its answer was lost, trying again names that same sheet
    // and not a second one.
    if (!m_sheet && !m_newId)
        m_newId = Uuid::random();
    const Uuid sheetId = m_sheet ? m_sheet->id : *m_newId;
    // One moment is taken for the whole save, so a new sheet and its traits carry the same
    // creation time.
    const Timestamp now = Timestamp::now();
    RecordList<VisualTrait> traits;
    for (const TraitRow &row : m_traits) {
        const QString value = row.value->text().trimmed();
        if (value.isEmpty())
            continue;   // a kind without a description says nothing
        // Each save gives every trait a new id and creation time, loaded ones included; only the
        // kind, key and description carry over. The sheet's id must be settled before this, as
        // each trait refers to it.
        traits.push_back(VisualTrait{.id = Uuid::random(), .characterSheetId = sheetId, .kind = row.kind->text().trimmed(),
                                     .key = row.key.trimmed(), .value = value, .createdAt = now});
    }
    // An edited sheet keeps its id and creation time. The traits are not part of this record but
    // travel beside it.
    const CharacterSheet sheet{.id = sheetId, .projectId = m_projectId, .name = name, .notes = trimmedOrNone(m_notes->toPlainText()),
                               .paletteColors = paletteJson(m_palette->text()), .promptFragments = fragmentsJson(m_fragments->toPlainText()),
                               .createdAt = m_sheet ? m_sheet->createdAt : now};
    // All fields have been read before this suspension, so what changes on screen afterwards does
    // not alter the record being stored.
    co_await IllustrationReferenceActions::saveCharacterSheet(container(), m_projectId, sheet, traits);
}

// ---- style bible

StyleBibleEditorDialog::StyleBibleEditorDialog(ProviderContainer &container, Uuid projectId, std::optional<StyleBible> bible, QWidget *parent)
    : ReferenceEditorDialog(container, bible ? tr("Edit style bible") : tr("New style bible"), kEditorWidth, parent), m_projectId(projectId),
      m_bible(std::move(bible))
{
    // As in the sheet editor, the parameter is already moved from here and m_bible holds the
    // record.
    setObjectName(QStringLiteral("styleBibleEditor"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_name = lineField("bibleName", tr("e.g. Watercolor Storybook"));
    m_artStyle = lineField("bibleArtStyle", tr("soft watercolor storybook"));
    m_mood = lineField("bibleMood", tr("warm and gentle"));
    m_palette = lineField("biblePalette", QStringLiteral("#7FB6C4, #F4E9CD"));
    m_fragments = linesField("bibleFragments", tr("thick textured brushwork"), 2);
    m_notes = linesField("bibleNotes", tr("Any extra style notes"), 2);
    column->addWidget(labelled(tr("Name"), m_name));
    column->addWidget(labelled(tr("Art style"), m_artStyle));
    column->addWidget(labelled(tr("Mood"), m_mood));
    column->addWidget(labelled(tr("Palette colors (comma separated hex)"), m_palette));
    column->addWidget(labelled(tr("Prompt fragments (one per line)"), m_fragments));
    column->addWidget(labelled(tr("Notes"), m_notes));
    setContent(content);
    // Optional texts that are none appear as empty fields, and trimmedOrNone() turns them back
    // into none on saving.
    if (m_bible) {
        m_name->setText(m_bible->name);
        m_artStyle->setText(m_bible->artStyle.value_or(QString()));
        m_mood->setText(m_bible->mood.value_or(QString()));
        m_palette->setText(paletteText(m_bible->paletteColors));
        m_fragments->setPlainText(fragmentsText(m_bible->promptFragments));
        m_notes->setPlainText(m_bible->notes.value_or(QString()));
    }
    addCancelAndSave();
    setFirstFocus(m_name);
}

// Answers as the sheet editor's edit() does: true only after a finished save.
QCoro::Task<bool> StyleBibleEditorDialog::edit(ProviderContainer &container, Uuid projectId, std::optional<StyleBible> bible, QWidget *parent)
{
    auto *dialog = new StyleBibleEditorDialog(container, projectId, std::move(bible), parent);
    const Result answer = co_await dialog->run();
    co_return answer.value_or(false);
}

// The counterpart of the sheet's write(), without rows: one record holds everything, so there is
// nothing to collect first.
QCoro::Task<> StyleBibleEditorDialog::write()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        throw SaveRefused("Bad state: Please enter a name.");
    // The id outlives a failed attempt, so the next one stores under the same id.
    if (!m_bible && !m_newId)
        m_newId = Uuid::random();
    // Only the id and the creation time come from the loaded bible; the other values set here are
    // read from the fields, so clearing an optional one removes its value.
    const StyleBible bible{.id = m_bible ? m_bible->id : *m_newId, .projectId = m_projectId, .name = name,
                           .notes = trimmedOrNone(m_notes->toPlainText()), .artStyle = trimmedOrNone(m_artStyle->text()),
                           .mood = trimmedOrNone(m_mood->text()), .paletteColors = paletteJson(m_palette->text()),
                           .promptFragments = fragmentsJson(m_fragments->toPlainText()),
                           .createdAt = m_bible ? m_bible->createdAt : Timestamp::now()};
    // The project id is passed beside the record, which also carries it.
    co_await IllustrationReferenceActions::saveStyleBible(container(), bible, m_projectId);
}

} // namespace brevadine::app

#include "moc_reference_editors.cpp"
