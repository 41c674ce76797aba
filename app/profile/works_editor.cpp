// app/profile/works_editor.cpp
#include "app/profile/works_editor.h"

#include "app/dialogs/dialog_fields.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::PublishedWork;

namespace {

// Edits a list of published works held in memory: nothing here calls a server, and the result is
// read back through works(). Two members decide what is on screen: m_editingIndex, empty for no
// form, kAdding for a new work, otherwise the position being edited; and m_saving, which takes
// away the ways to start a change. The public methods alter that state or m_works and then call
// rebuild, which lays out the rows again through makeRow and puts the single form in its place.
// The chosen genre lives in m_workGenre, not in the combo box, which only displays it.
const QString kFieldStyle = QStringLiteral(
    "QLineEdit, QPlainTextEdit, QComboBox { background: white; border: 1px solid rgba(10, 11, 18, 40); border-radius: 6px; "
    "padding: 6px 8px; font-size: 13px; color: #0A0B12; }"
    "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 1px solid #30344B; }");

// Takes a field without a parent: adding it to the box's layout makes the box its owner. The box
// itself has no parent yet either, so the caller must put it into a layout.
QWidget *labelled(const QString &label, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label);
    caption->setStyleSheet(QStringLiteral("font-size: 11px; color: rgba(10, 11, 18, 140);"));
    column->addWidget(caption);
    column->addWidget(field);
    field->setAccessibleName(label);
    return box;
}

// Blank text becomes none rather than an empty string: "  " gives none, " a " gives "a".
std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

QPushButton *iconButton(const QString &icon, const QColor &color, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(common::Icon(icon, color, 18, common::DisabledLook::Same));
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 15px; background: transparent; }"
                                         "QPushButton:hover, QPushButton:focus { background: rgba(10, 11, 18, 18); }"));
    return button;
}

} // namespace

// Joining a list puts the separator only between parts that exist: a year of 2021 without a genre
// gives "2021", with no dot before it. An empty genre string counts as no genre.
QString workSubtitle(const PublishedWork &work)
{
    QStringList parts;
    if (work.genre && !work.genre->isEmpty())
        parts << *work.genre;
    if (work.year)
        parts << QString::number(*work.year);
    return parts.join(QStringLiteral(" · "));
}

// The fields start without a parent and get one when labelled places them in the form below. The
// form is built once and never deleted by rebuild, so the pointers handed out by the field getters
// stay good for the editor's lifetime.
WorksEditor::WorksEditor(protocol::Uuid authorId, protocol::RecordList<PublishedWork> works, ConfirmDelete confirm, QWidget *parent)
    : QWidget(parent), m_authorId(authorId), m_works(std::move(works)), m_confirm(std::move(confirm)),
      m_add(new QPushButton(tr("Add"), this)), m_lines(new QVBoxLayout), m_form(new QWidget(this)), m_title(new QLineEdit),
      m_genre(new QComboBox), m_year(new QLineEdit), m_description(new QPlainTextEdit), m_url(new QLineEdit)
{
    setObjectName(QStringLiteral("worksEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *caption = new QLabel(tr("PUBLISHED WORKS"));
    caption->setStyleSheet(QStringLiteral("font-size: 10px; font-weight: 800; letter-spacing: 1.2px; color: rgba(10, 11, 18, 102);"));
    header->addWidget(caption);
    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(10, 11, 18, 25);"));
    header->addWidget(rule, 1);
    m_add->setObjectName(QStringLiteral("addWorkLink"));
    m_add->setIcon(common::Icon("add", QColor(0xFF30344B), 16, common::DisabledLook::Same));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #30344B; font-weight: 600; padding: 2px 6px; }"
                                        "QPushButton:focus { background: rgba(48, 52, 75, 25); border-radius: 4px; }"));
    header->addWidget(m_add);
    column->addLayout(header);
    m_lines->setSpacing(6);
    column->addLayout(m_lines);

    // The form, reused for every work.
    m_form->setObjectName(QStringLiteral("workForm"));
    m_form->setAttribute(Qt::WA_StyledBackground);
    // The selector names the form's object name so that the tint stays off its child widgets;
    // kFieldStyle then styles the fields by their class.
    m_form->setStyleSheet(QStringLiteral("QWidget#workForm { background: rgba(48, 52, 75, 18); border-radius: 8px; }") + kFieldStyle);
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(8);
    m_title->setObjectName(QStringLiteral("workTitleField"));
    form->addWidget(labelled(tr("Title"), m_title));
    auto *genreRow = new QHBoxLayout;
    m_genre->setObjectName(QStringLiteral("workGenreField"));
    m_genre->setPlaceholderText(tr("Genre"));
    // The genre names go in untranslated, because the item text is what gets stored in a work and
    // what rebuild looks up again with findText.
    for (const char *genre : kWorkGenres)
        m_genre->addItem(QString::fromUtf8(genre));
    // The activated signal comes from a choice by the user, not from setCurrentIndex. With
    // currentIndexChanged, rebuild's own call would overwrite m_workGenre, and a work whose genre
    // is not in the list would lose it just by being opened.
    connect(m_genre, &QComboBox::activated, this, [this](int index) { m_workGenre = m_genre->itemText(index); });
    genreRow->addWidget(labelled(tr("Genre"), m_genre), 1);
    m_year->setObjectName(QStringLiteral("workYearField"));
    // Only a hint for on-screen keyboards; letters can still be typed, so commit checks the text
    // itself.
    m_year->setInputMethodHints(Qt::ImhDigitsOnly);
    QWidget *year = labelled(tr("Year"), m_year);
    year->setFixedWidth(90);
    genreRow->addWidget(year);
    form->addLayout(genreRow);
    m_description->setObjectName(QStringLiteral("workDescriptionField"));
    m_description->setFixedHeight(56);
    // Tab moves on to the URL field instead of being typed into the description.
    m_description->setTabChangesFocus(true);
    form->addWidget(labelled(tr("Description"), m_description));
    m_url->setObjectName(QStringLiteral("workUrlField"));
    m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    form->addWidget(labelled(tr("Purchase URL"), m_url));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelWorkButton"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #30344B; padding: 6px 12px; font-weight: 600; }"
                                         "QPushButton:focus { background: rgba(48, 52, 75, 25); border-radius: 6px; }"));
    auto *save = new QPushButton(tr("Save Work"));
    save->setObjectName(QStringLiteral("saveWorkButton"));
    save->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; background: #30344B; color: white; "
                                       "padding: 6px 14px; font-weight: 600; } QPushButton:focus { background: #4A4F6E; }"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    form->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &WorksEditor::cancel);
    connect(save, &QPushButton::clicked, this, &WorksEditor::commit);
    connect(m_title, &QLineEdit::returnPressed, this, &WorksEditor::commit);
    connect(m_add, &QPushButton::clicked, this, &WorksEditor::startAdd);
    m_form->hide();
    // Draws the initial rows and sets the genre box to no choice, so the first display follows the
    // same path as later ones.
    rebuild();
}

// The rows' buttons get their enabled state when they are made, so a change of the flag needs new
// rows. An open form stays open with its text.
void WorksEditor::setSaving(bool saving)
{
    m_saving = saving;
    rebuild();
}

// The form still holds whatever was last typed, so each field is emptied first; the genre box
// follows m_workGenre in rebuild. Focus comes last because rebuild hides the form and shows it
// again.
void WorksEditor::startAdd()
{
    m_title->clear();
    m_year->clear();
    m_description->clear();
    m_url->clear();
    m_workGenre.reset();
    m_editingIndex = kAdding;
    rebuild();
    m_title->setFocus();
}

// Loads the work into the shared form, replacing any text already there; an index outside the list
// changes nothing. Missing optional values become empty fields, which commit turns back into none.
void WorksEditor::startEdit(int index)
{
    if (index < 0 || index >= int(m_works.size()))
        return;
    const PublishedWork &work = m_works[index];
    m_title->setText(work.title);
    m_workGenre = work.genre;
    m_year->setText(work.year ? QString::number(*work.year) : QString());
    m_description->setPlainText(work.description.value_or(QString()));
    m_url->setText(work.purchaseUrl.value_or(QString()));
    m_editingIndex = index;
    rebuild();
    m_title->setFocus();
}

// Does nothing without an open form. A blank title also returns early and leaves the form open, so
// the other fields keep their text.
void WorksEditor::commit()
{
    if (!m_editingIndex)
        return;
    const QString title = m_title->text().trimmed();
    if (title.isEmpty())
        return;
    bool isNumber = false;
    // Text that is not a whole number leaves the work without a year: " 2021 " gives 2021, while
    // "c. 2021" and an empty field give none.
    const int year = m_year->text().trimmed().toInt(&isNumber);
    PublishedWork work;
    // A new work gets its id here, since remove finds works by id. An edited one keeps its id,
    // author and sort order, none of which the form shows.
    if (*m_editingIndex == kAdding) {
        work.id = protocol::Uuid::random();
        work.authorId = m_authorId;
        work.sortOrder = 0;
    } else {
        const PublishedWork &old = m_works[*m_editingIndex];
        work.id = old.id;
        work.authorId = old.authorId;
        work.sortOrder = old.sortOrder;
    }
    work.title = title;
    work.year = isNumber ? std::optional<qint64>(year) : std::nullopt;
    work.description = trimmedOrNone(m_description->toPlainText());
    work.purchaseUrl = trimmedOrNone(m_url->text());
    work.genre = m_workGenre;
    // With three works, kAdding appends at position 3, while an index of 1 replaces the second in
    // place. The index is still valid here because remove refuses to act while a form is open.
    if (*m_editingIndex == kAdding)
        m_works.push_back(std::move(work));
    else
        m_works[*m_editingIndex] = std::move(work);
    // Cleared only after its last use above, and before rebuild, which would otherwise show the
    // form again.
    m_editingIndex.reset();
    rebuild();
}

// The typed text stays in the hidden fields and does no harm: startAdd and startEdit both
// overwrite every field. m_works was never touched.
void WorksEditor::cancel()
{
    m_editingIndex.reset();
    rebuild();
}

// Refused while a form is open, because removing an earlier work would shift the position in
// m_editingIndex to another work.
void WorksEditor::remove(int index)
{
    if (index < 0 || index >= int(m_works.size()) || m_editingIndex)
        return;
    // The id is captured, not the index: the confirmation may answer later, when positions could
    // have changed. If the work has gone by then, erase_if matches nothing.
    const protocol::Uuid id = m_works[index].id;
    const auto drop = [this, id] {
        std::erase_if(m_works, [&](const PublishedWork &work) { return work.id == id; });
        rebuild();
    };
    if (m_confirm)
        m_confirm(m_works[index], drop);
    else
        drop();
}

// The one place that turns state into widgets. The form is hidden first and reappears only if
// m_editingIndex calls for it; the old rows are thrown away, but the form is spared because its
// fields are reused.
void WorksEditor::rebuild()
{
    m_form->hide();
    m_form->setParent(this);
    while (QLayoutItem *item = m_lines->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != m_form) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        // takeAt hands over the layout item, so it is freed here; deleting it does not delete the
        // widget it held.
        delete item;
    }
    m_add->setVisible(!m_editingIndex && !m_saving);
    if (m_works.empty() && !m_editingIndex) {
        auto *empty = new QLabel(tr("No published works yet."));
        empty->setObjectName(QStringLiteral("noWorksText"));
        empty->setStyleSheet(QStringLiteral("font-size: 12px; color: rgba(10, 11, 18, 110);"));
        m_lines->addWidget(empty);
    }
    // The form stands in for the row being edited: with three works and index 1 the order is row,
    // form, row. kAdding is -1 and an empty optional equals no number, so in both cases all works
    // get rows.
    for (int i = 0; i < int(m_works.size()); ++i) {
        if (m_editingIndex == i) {
            m_lines->addWidget(m_form);
            m_form->show();
        } else {
            m_lines->addWidget(makeRow(i));
        }
    }
    // A new work's form goes below the rows, where commit will append the work.
    if (m_editingIndex == kAdding) {
        m_lines->addWidget(m_form);
        m_form->show();
    }
    // Only one of the twenty is shown as chosen; an older value stays in m_workGenre unseen.
    const int genre = m_workGenre ? m_genre->findText(*m_workGenre) : -1;
    m_genre->setCurrentIndex(genre);
}

// Builds one row for the current state. The index caught by its buttons holds only until the list
// changes, which is why commit and remove rebuild right afterwards.
QWidget *WorksEditor::makeRow(int index)
{
    const PublishedWork &work = m_works[index];
    const bool dimmed = m_editingIndex.has_value();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("workRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(dimmed ? QStringLiteral("QWidget#workRow { background: rgba(10, 11, 18, 6); border-radius: 8px; }")
                              : QStringLiteral("QWidget#workRow { background: rgba(10, 11, 18, 12); border-radius: 8px; }"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(work.title);
    title->setObjectName(QStringLiteral("workRowTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: rgba(10, 11, 18, %1);").arg(dimmed ? 90 : 255));
    texts->addWidget(title);
    if (const QString subtitle = workSubtitle(work); !subtitle.isEmpty()) {
        auto *below = new QLabel(subtitle);
        below->setObjectName(QStringLiteral("workRowSubtitle"));
        below->setStyleSheet(QStringLiteral("font-size: 11px; color: rgba(10, 11, 18, %1);").arg(dimmed ? 60 : 140));
        texts->addWidget(below);
    }
    line->addLayout(texts, 1);
    // While a form is open the other rows are dimmed and have no buttons, so no second edit or
    // deletion can start from them. While saving, the buttons stay in view but are disabled.
    if (!dimmed) {
        QPushButton *edit = iconButton("edit", QColor(0xFF30344B), QStringLiteral("editWorkButton"), row);
        QPushButton *bin = iconButton("delete", QColor(0x80CF3030), QStringLiteral("deleteWorkButton"), row);
        edit->setEnabled(!m_saving);
        bin->setEnabled(!m_saving);
        connect(edit, &QPushButton::clicked, this, [this, index] { startEdit(index); });
        connect(bin, &QPushButton::clicked, this, [this, index] { remove(index); });
        line->addWidget(edit);
        line->addWidget(bin);
    }
    return row;
}

} // namespace brevadine::app
