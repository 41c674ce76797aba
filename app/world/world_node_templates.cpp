// app/world/world_node_templates.cpp
#include "app/world/world_node_templates.h"

#include "app/components/manuscript/world_node_hover.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/screens/startup_screens.h"
#include "app/state/world_actions.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Uuid;
using protocol::WorldNodeTemplate;
using protocol::WorldNodeTemplateField;
using protocol::WorldNodeType;

namespace {

// Runs two dialogs: a list of a project's templates and an editor for one of them. The manager
// fetches into m_all, filter() narrows that into m_shown and showList() builds the rows; adding,
// editing, cloning and deleting load the list again once they succeed. The editor changes its own
// copy of the fields through inputs bound to field positions, and save() gathers them into one
// record. The manager's coroutines check after each wait that the dialog still exists and is shown
// before they touch its members.
constexpr QRgb kSoftInk = 0xFF666B88;
constexpr QRgb kDanger = 0xFF8A4A4A;

// The label is what the author reads, translated when shown; fieldType is the text stored in the
// template. worldNodeFieldInput compares against the same words, so a changed fieldType here would
// turn a new checkbox or multiline field into a plain line input.
struct FieldKind
{
    const char *label;
    const char *fieldType;
};
constexpr std::array kFieldKinds{FieldKind{"Text", "text"}, FieldKind{"Multiline", "multiline"}, FieldKind{"Number", "number"},
                                 FieldKind{"Checkbox", "checkbox"}};

QString typeLabel(WorldNodeType type)
{
    return QString::fromUtf16(worldNodeTypeLook(type).label);
}

QLabel *messageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("dialogMessage"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #B3261E; font-size: 12px;"));
    // Starts hidden because message() reads the hidden state as "nothing to tell".
    label->hide();
    return label;
}

QToolButton *rowButton(const char *icon, const QString &tip, QRgb color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, QColor::fromRgba(color), 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Done in the named locals below: g++ 12 mishandles aggregates that live across a co_await.
WorldNodeTemplate cloneOf(const WorldNodeTemplate &source, const Uuid &projectId)
{
    WorldNodeTemplate copy;
    // The clone belongs to the given project even when its source has no project. A default
    // template, which offers no edit or delete button, thus yields a copy that does. The source's
    // id is deliberately absent from what is copied.
    copy.projectId = projectId;
    copy.name = QObject::tr("Copy of ") + source.name;
    copy.type = source.type;
    copy.fields = source.fields;   // name, label, kind and options, in order
    return copy;
}

} // namespace

QString internalFieldName(const QString &typed)
{
    // Nothing is trimmed and only plain spaces are replaced: "Eye Color" becomes "eye_color" and "
    // Age" becomes "_age".
    return typed.toLower().replace(u' ', u'_');
}

QString newFieldName(const std::vector<WorldNodeTemplateField> &fields)
{
    // Counting up from the number of fields: a name already in the template is never taken again.
    for (size_t number = fields.size();; ++number) {
        // With field_0, field_1 and field_2 and the middle one removed, the count is 2: field_2 is
        // taken, so the result is field_3. The loop ends because a finite list can block only so
        // many numbers.
        const QString name = QStringLiteral("field_") + QString::number(number);
        if (std::ranges::none_of(fields, [&](const WorldNodeTemplateField &field) { return field.name == name; }))
            return name;
    }
}

// ---- the manager

WorldNodeTemplateManager::WorldNodeTemplateManager(ProviderContainer &container, Uuid projectId, std::optional<WorldNodeType> type,
                                                   QWidget *parent)
    : BrevadineDialog(container, type ? typeLabel(*type) + tr(" Templates") : tr("World Node Templates"), 800, parent),
      m_projectId(projectId), m_type(type)
{
    setObjectName(QStringLiteral("worldNodeTemplateManager"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_message = messageLabel(content);
    column->addWidget(m_message);
    m_stack = new QStackedWidget(content);
    auto *loading = new QWidget(m_stack);
    (new QVBoxLayout(loading))->addWidget(new ProgressRing(28, 3, QColor::fromRgba(0xFF6366F1), loading), 0, Qt::AlignCenter);
    // The order of the pages matters: loadTemplates() selects the loading page as index 0 and
    // showList() selects the scrolling list as index 2. A page added before either would shift
    // those numbers.
    m_stack->addWidget(loading);
    m_empty = new QLabel(tr("No templates defined yet."), m_stack);
    m_empty->setObjectName(QStringLiteral("noTemplates"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: #666B88;"));
    m_stack->addWidget(m_empty);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_list->setObjectName(QStringLiteral("templateList"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);
    content->setMinimumHeight(qMin(600, contentHeightLimit()));
    setContent(content);

    auto *leading = new QWidget;
    auto *leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(16);
    auto *add = new DialogButton(tr("Add Template"), false, leading);
    add->setObjectName(QStringLiteral("addTemplate"));
    connect(add, &QPushButton::clicked, this, [this] { editTemplate(std::nullopt); });
    leadingRow->addWidget(add);
    // The box exists only when the manager was opened for one type. Without a type there is
    // nothing to narrow, and filter() tests the pointer before using it.
    if (m_type) {
        m_showAll = new QCheckBox(tr("Show all types"), leading);
        m_showAll->setObjectName(QStringLiteral("showAllTypes"));
        connect(m_showAll, &QCheckBox::stateChanged, this, [this] { filter(); });   // from the list at hand
        leadingRow->addWidget(m_showAll);
    }
    addLeadingAction(leading);
    DialogButton *close = addAction(tr("Close"), true);
    connect(close, &QPushButton::clicked, this, [this] { closeWith(false); });
    setFirstFocus(add);
    // Comes last because the task starts running at once and uses the stack built above. Nobody
    // awaits it, so it catches its fetch errors itself.
    loadTemplates();
}

QCoro::Task<> WorldNodeTemplateManager::show(ProviderContainer &container, QWidget *parent, Uuid projectId,
                                             std::optional<WorldNodeType> type)
{
    auto *dialog = new WorldNodeTemplateManager(container, projectId, type, parent);
    co_await dialog->run();
}

QString WorldNodeTemplateManager::message() const
{
    // isHidden() tells whether the label itself was hidden, so the answer does not depend on the
    // dialog being on screen, as isVisible() would.
    return m_message->isHidden() ? QString() : m_message->text();
}

void WorldNodeTemplateManager::tell(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

QCoro::Task<> WorldNodeTemplateManager::loadTemplates()
{
    QPointer self(this);
    m_loading = true;
    // The progress ring appears only while nothing is listed. A reload after a save leaves the old
    // rows in view until the new list arrives.
    if (m_all.empty())
        m_stack->setCurrentIndex(0);
    // A local lives in the coroutine's frame, so it outlasts the dialog should that be destroyed
    // during the fetch.
    const Uuid projectId = m_projectId;
    // An empty optional means the fetch failed, while an empty list means the project has no
    // templates. The first keeps m_all, the second replaces it.
    std::optional<protocol::RecordList<WorldNodeTemplate>> fetched;
    QString failure;
    try {
        fetched = co_await WorldBuilderActions::getTemplates(container(), projectId);
    } catch (...) {
        // Only the text is made here. Showing it needs the dialog, which may be gone by now, so
        // that waits until after the check below.
        failure = tr("Error loading templates: ") + protocol::noticeText(std::current_exception());
    }
    // The pointer has to be tested first, since isShown() is a call on the dialog itself.
    if (!self || !isShown())
        co_return;
    // Must be cleared before filter(): showList() returns early while loading with an empty m_all,
    // so a project without templates would keep the progress ring.
    m_loading = false;
    if (fetched)
        m_all.assign(fetched->begin(), fetched->end());
    else
        showNotice(failure);   // what was listed stays
    filter();
}

void WorldNodeTemplateManager::filter()
{
    // True whenever m_type is empty, which is what makes reading *m_type in the loop below valid.
    const bool all = !m_type || (m_showAll && m_showAll->checkState() == Qt::Checked);
    m_shown.clear();
    for (const WorldNodeTemplate &each : m_all)
        if (all || each.type == *m_type)
            m_shown.push_back(each);
    showList();
}

void WorldNodeTemplateManager::showList()
{
    // takeAt hands over the layout item, which is deleted here at once, while its widget is
    // deleted later. The closing stretch is an item without a widget.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();   // a row's own button may be the one that asked
        }
        delete item;
    }
    // Reached when "Show all types" is toggled during the first load: the ring stays instead of a
    // claim that there are no templates.
    if (m_loading && m_all.empty())
        return;
    // Also the case when the project has templates but none of the chosen type.
    if (m_shown.empty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    for (const WorldNodeTemplate &each : m_shown) {
        const WorldNodeTypeLook &look = worldNodeTypeLook(each.type);
        auto *row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("templateRow"));
        row->setProperty("templateName", each.name);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(12);
        auto *icon = new QLabel(row);
        icon->setPixmap(common::Icon(look.iconName, QColor::fromRgba(kSoftInk), 22).pixmap());
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(each.name, row);
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet(QStringLiteral("font-weight: 600; color: #0A0B12;"));
        texts->addWidget(name);
        auto *subtitle = new QLabel(QString::fromUtf16(look.label) + QStringLiteral(" • ") + QString::number(each.fields.size()) + tr(" fields"), row);
        subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #666B88;"));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // A template without a project is a default one: it can be cloned but gets no edit or
        // delete button.
        if (!each.projectId) {
            auto *chip = new QLabel(tr("Default"), row);
            chip->setObjectName(QStringLiteral("defaultChip"));
            chip->setStyleSheet(QStringLiteral("background: #ECEDF5; color: #666B88; border-radius: 6px; padding: 2px 8px; font-size: 11px;"));
            line->addWidget(chip);
        } else {
            QToolButton *edit = rowButton("edit", tr("Edit"), kSoftInk, row);
            edit->setObjectName(QStringLiteral("editTemplate"));
            // The lambda holds its own copy of the template because filter() clears m_shown on
            // each reload, which would leave a reference dangling.
            connect(edit, &QToolButton::clicked, this, [this, each] { editTemplate(each); });
            line->addWidget(edit);
            QToolButton *remove = rowButton("delete", tr("Delete"), kDanger, row);
            remove->setObjectName(QStringLiteral("deleteTemplate"));
            connect(remove, &QToolButton::clicked, this, [this, each] { deleteTemplate(each); });
            line->addWidget(remove);
        }
        QToolButton *clone = rowButton("content_copy", tr("Clone"), kSoftInk, row);
        clone->setObjectName(QStringLiteral("cloneTemplate"));
        connect(clone, &QToolButton::clicked, this, [this, each] { cloneTemplate(each); });
        line->addWidget(clone);
        m_rows->addWidget(row);
    }
    // Keeps a short list at the top instead of spreading its rows over the whole height.
    m_rows->addStretch(1);
    m_stack->setCurrentIndex(2);
}

QCoro::Task<> WorldNodeTemplateManager::editTemplate(std::optional<WorldNodeTemplate> edited)
{
    QPointer self(this);
    // Adding starts at the manager's type; editing keeps the template's own.
    const std::optional<WorldNodeType> initial = edited ? std::nullopt : m_type;
    const Result saved = co_await TemplateEditorDialog::show(container(), this, m_projectId, std::move(edited), initial);
    if (!self || !isShown())
        co_return;
    // A cancelled editor returns an empty result, which leaves both the list and any earlier
    // message as they were.
    if (saved == std::optional(true)) {
        tell(QString());
        loadTemplates();
    }
}

QCoro::Task<> WorldNodeTemplateManager::cloneTemplate(WorldNodeTemplate cloned)
{
    QPointer self(this);
    // Made before the wait as a local, so the save does not depend on the row or dialog that asked
    // for it.
    const WorldNodeTemplate copy = cloneOf(cloned, m_projectId);
    QString failure;
    try {
        co_await WorldBuilderActions::saveTemplate(container(), copy);
    } catch (...) {
        failure = tr("Could not clone template: ") + protocol::noticeText(std::current_exception());
    }
    if (!self || !isShown())
        co_return;
    // An empty failure hides the message of an earlier attempt, so this runs on success as well.
    tell(failure);
    if (failure.isEmpty())
        loadTemplates();
}

QCoro::Task<> WorldNodeTemplateManager::deleteTemplate(WorldNodeTemplate removed)
{
    QPointer self(this);
    const QString question = tr("Are you sure you want to delete ") + u'"' + removed.name + u'"' + u'?';
    const bool confirmed = co_await ConfirmDeleteDialog::show(container(), this, tr("Delete Template"), question);
    // The question may outlast the manager, so its existence is checked before the answer counts.
    if (!self || !isShown() || !confirmed)
        co_return;
    // Three endings are told apart: true reloads the list, false without an exception shows the
    // notice below, and an exception leaves its text in failure for the message line.
    bool deleted = false;
    QString failure;
    try {
        deleted = co_await WorldBuilderActions::deleteTemplate(container(), removed);
    } catch (...) {
        failure = tr("Could not delete template: ") + protocol::noticeText(std::current_exception());
    }
    if (!self || !isShown())
        co_return;
    tell(failure);
    if (deleted)
        loadTemplates();
    else if (failure.isEmpty())
        showNotice(tr("Cannot delete template. It might be in use."));   // the server refused: the list stays
}

// ---- the template editor

TemplateEditorDialog::TemplateEditorDialog(ProviderContainer &container, Uuid projectId, std::optional<WorldNodeTemplate> edited,
                                           std::optional<WorldNodeType> initialType, QWidget *parent)
    : BrevadineDialog(container, edited ? tr("Edit Template") : tr("Create Template"), 700, parent), m_projectId(projectId),
      m_edited(std::move(edited)), m_selectedType(m_edited ? m_edited->type : initialType.value_or(WorldNodeType::character))
{
    setObjectName(QStringLiteral("templateEditorDialog"));
    // The fields are edited as a copy. Cancel simply drops it, and the manager's list shows
    // changes only after a save and a reload.
    if (m_edited)
        m_fields = m_edited->fields;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_name = new DialogTextField(*this, FieldDecoration{.label = tr("Template Name"), .hint = QString(), .icon = std::nullopt}, content);
    m_name->setObjectName(QStringLiteral("templateName"));
    m_name->edit()->setObjectName(QStringLiteral("templateNameEdit"));
    m_name->edit()->setText(m_edited ? m_edited->name : QString());
    m_name->setCheck([](const QString &text) { return text.isEmpty() ? tr("Required") : QString(); });   // spaces pass
    column->addWidget(m_name);

    m_typeChoice = new DialogChoiceField(*this, FieldDecoration{.label = tr("Target Node Type"), .hint = QString(), .icon = std::nullopt},
                                         content);
    m_typeChoice->setObjectName(QStringLiteral("targetType"));
    QComboBox *types = m_typeChoice->box();
    types->setIconSize(QSize(18, 18));
    // Each row carries its type number as data because rows and numbers differ by one: row 0 holds
    // type 1. Code that reads the choice must use the data and not the row index.
    for (size_t n = 1; n < protocol::kWorldNodeTypeNames.size(); ++n) {   // every type but folder
        const WorldNodeTypeLook &look = worldNodeTypeLook(WorldNodeType(n));
        types->addItem(common::Icon(look.iconName, QColor::fromRgba(look.color), 18), QString::fromUtf16(look.label), int(n));
    }
    types->setCurrentIndex(types->findData(int(m_selectedType)));
    // activated fires only for a choice by the user, so the setCurrentIndex above does not pass
    // through here.
    connect(types, &QComboBox::activated, this, [this, types](int index) { m_selectedType = WorldNodeType(types->itemData(index).toInt()); });
    column->addWidget(m_typeChoice);

    auto *fieldsHead = new QHBoxLayout;
    auto *caption = new QLabel(tr("Fields"), content);
    caption->setStyleSheet(QStringLiteral("font-weight: 700;"));
    fieldsHead->addWidget(caption);
    fieldsHead->addStretch(1);
    auto *add = new QPushButton(common::Icon("add", QColor::fromRgba(0xFF6366F1), 18), tr("Add Field"), content);
    add->setObjectName(QStringLiteral("addField"));
    add->setProperty("dialogSecondary", true);   // a text button in the dialog's ink; flat, it would write in white
    connect(add, &QPushButton::clicked, this, &TemplateEditorDialog::addField);
    fieldsHead->addWidget(add);
    column->addLayout(fieldsHead);
    auto *rule = new QFrame(content);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #DDE1E7;"));
    column->addWidget(rule);
    m_cards = new QWidget(content);
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    column->addWidget(m_cards);
    m_message = messageLabel(content);
    column->addWidget(m_message);
    column->addStretch(1);
    content->setMinimumHeight(qMin(600, contentHeightLimit()));
    setContent(content);

    m_cancel = addAction(tr("Cancel"), false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    m_save = addAction(tr("Save"), true);
    m_save->setObjectName(QStringLiteral("saveTemplate"));
    connect(m_save, &QPushButton::clicked, this, &TemplateEditorDialog::save);
    // Enter in the name starts a save without going through the Save button, which is why save()
    // checks for itself whether one is running.
    connect(m_name->edit(), &QLineEdit::returnPressed, this, &TemplateEditorDialog::save);
    setFirstFocus(m_name->edit());
    // Needs the finished form: it reads the layout of the cards' parent and ends with refit(), so
    // it runs after setContent.
    showFields();
}

QCoro::Task<BrevadineDialog::Result> TemplateEditorDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId,
                                                                std::optional<WorldNodeTemplate> edited,
                                                                std::optional<WorldNodeType> initialType)
{
    auto *dialog = new TemplateEditorDialog(container, projectId, std::move(edited), initialType, parent);
    const Result result = co_await dialog->run();
    // Callers get either true or nothing; a false result is folded into the empty one, so "saved"
    // has a single form.
    co_return result == std::optional(true) ? result : std::nullopt;
}

QString TemplateEditorDialog::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void TemplateEditorDialog::addField()
{
    WorldNodeTemplateField field;
    // The name is chosen before the field joins the list. With two fields it tries field_2 first.
    field.name = newFieldName(m_fields);
    field.label = tr("New Field");
    // Has to be one of the kinds in kFieldKinds, or the new card's box would show no choice.
    field.fieldType = QStringLiteral("text");
    m_fields.push_back(std::move(field));
    showFields();
}

void TemplateEditorDialog::removeField(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_fields.size()))
        return;
    // Erasing moves the later fields down one place, so the cards must be rebuilt. After removing
    // field 1 of 0, 1 and 2, the old last card would still write to m_fields[2], past the end.
    m_fields.erase(m_fields.begin() + index);
    showFields();
}

void TemplateEditorDialog::showFields()
{
    // Every card is made anew because its inputs know their field only by position. Any code that
    // adds, removes or reorders fields has to end here.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();   // the card's own delete button may be the one that asked
        }
        delete item;
    }
    for (size_t n = 0; n < m_fields.size(); ++n) {
        const WorldNodeTemplateField &field = m_fields[n];
        auto *card = new QFrame(m_cards);
        card->setObjectName(QStringLiteral("fieldCard"));
        card->setStyleSheet(QStringLiteral("QFrame#fieldCard { background: white; border: 1px solid #DDE1E7; border-radius: 8px; }"));
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(12, 10, 12, 10);
        rows->setSpacing(8);
        auto *first = new QHBoxLayout;
        auto *label = new QLineEdit(field.label, card);
        label->setObjectName(QStringLiteral("fieldLabel"));
        label->setPlaceholderText(tr("Label"));
        label->setAccessibleName(tr("Label"));
        // Typing writes straight into m_fields without a rebuild, so the input being typed in
        // survives and keeps its cursor.
        connect(label, &QLineEdit::textEdited, this, [this, n](const QString &text) { m_fields[n].label = text; });
        first->addWidget(label, 2);
        auto *kind = new QComboBox(card);
        kind->setObjectName(QStringLiteral("fieldType"));
        kind->setAccessibleName(tr("Type"));
        for (const FieldKind &each : kFieldKinds)
            kind->addItem(tr(each.label), QString::fromLatin1(each.fieldType));
        // A kind made elsewhere has no entry: the box shows none until the author picks one.
        kind->setCurrentIndex(kind->findData(field.fieldType));
        // Reads the stored kind from the item's data, as the visible text is translated. A kind
        // without an entry stays in the field until a choice is made.
        connect(kind, &QComboBox::activated, this, [this, n, kind](int index) { m_fields[n].fieldType = kind->itemData(index).toString(); });
        first->addWidget(kind, 1);
        QToolButton *remove = rowButton("delete", tr("Remove field"), 0xFFD32F2F, card);
        remove->setObjectName(QStringLiteral("removeField"));
        connect(remove, &QToolButton::clicked, this, [this, n] { removeField(qsizetype(n)); });
        first->addWidget(remove);
        rows->addLayout(first);
        // Filled from the stored name, so "Eye Color" typed here reads "eye_color" once another
        // field is added or removed and the cards are rebuilt.
        auto *internal = new QLineEdit(field.name, card);
        internal->setObjectName(QStringLiteral("fieldName"));
        internal->setPlaceholderText(tr("e.g. eye_color"));
        internal->setAccessibleName(tr("Internal Name"));
        // The input keeps the text as typed; the stored name is its lower-cased, underscored form.
        connect(internal, &QLineEdit::textEdited, this, [this, n](const QString &text) { m_fields[n].name = internalFieldName(text); });
        rows->addWidget(internal);
        m_cardColumn->addWidget(card);
        card->show();   // now, not when the layout next runs: the form's height below counts it
    }
    // The form stands at least 600 high, and as high as its cards need: a set minimum below that
    // is what the scrolling body would give it, squeezing every card's rows.
    QWidget *form = m_cards->parentWidget();
    // Drops the cached sizes first, so that the minimum asked for below is worked out from the new
    // cards.
    form->layout()->invalidate();
    // With a height limit of 900, cards needing 750 give 750 and cards needing 400 give 600. With
    // a limit of 500, the latter give 500. The minimum is set on each rebuild, so it also shrinks
    // after a removal.
    form->setMinimumHeight(std::max(qMin(600, contentHeightLimit()), form->layout()->minimumSize().height()));
    refit();
}

void TemplateEditorDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_save->setLoading(busy);
    // Cancel is disabled while the save runs and comes back when it ends, so a failed save can
    // still be abandoned.
    m_cancel->setEnabled(!busy);
}

void TemplateEditorDialog::save()
{
    // The busy check stops a second Enter in the name field from sending the record twice. An
    // empty name ends here through the field's own check.
    if (isBusy() || !m_name->validate())
        return;
    // The id is set only when editing, so the record names the template it replaces; a new one
    // keeps the default id.
    WorldNodeTemplate record;
    if (m_edited)
        record.id = m_edited->id;
    record.projectId = m_projectId;
    record.name = m_name->text();   // exactly as typed
    record.type = m_selectedType;
    record.fields = m_fields;
    // Clears the last failure before trying again, so an old error does not stand beside a running
    // save.
    m_message->hide();
    ProviderContainer *c = &container();
    // The action captures the container's address and its own copy of the record rather than the
    // dialog, so later typing cannot alter what is being saved. Only the failure callback uses the
    // dialog.
    performTelling([c, record]() { return ignoringResult(WorldBuilderActions::saveTemplate(*c, record)); }, tr("Could not save template: "),
                   [this](const QString &text) {
                       m_message->setText(text);
                       m_message->show();
                   });
}

} // namespace brevadine::app

#include "moc_world_node_templates.cpp"
