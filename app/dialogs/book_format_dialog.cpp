// app/dialogs/book_format_dialog.cpp
#include "app/dialogs/book_format_dialog.h"

#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/settings/format_builder_screen.h"
#include "app/settings/shared_formats_gallery.h"
#include "app/state/book_formats.h"
#include "app/state/project_actions.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::BookFormat;
using protocol::Uuid;

namespace {

constexpr int kListHeight = 320;   // beyond it the rows scroll
constexpr int kDefaultRow = 0;   // the button id of the built-in preset; theme i has i + 1 (-1 would be "any id")

const QString kDenseRow = QStringLiteral("QRadioButton { padding: 2px 4px; }");
const QString kIconButton = QStringLiteral(
    "QToolButton { background: transparent; border: none; border-radius: 6px; padding: 4px; }"
    "QToolButton:hover, QToolButton:focus { background: rgba(38, 42, 60, 0.08); }");

// The tip doubles as the accessible name, since the button shows an icon and no text a screen
// reader could read.
QToolButton *iconButton(const QString &icon, const QColor &color, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, color, 18, common::DisabledLook::Same));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setStyleSheet(kIconButton);
    return button;
}

} // namespace

// The order of initialisation matters: the base class reads book.title before m_book moves the
// book away, and m_selected then reads the id from m_book, as the parameter is empty by that time.
// m_list exists before m_rows because the layout is installed on it.
BookFormatDialog::BookFormatDialog(ProviderContainer &container, protocol::Book book, QWidget *parent)
    : BrevadineDialog(container, tr("Formatting Theme — ") + book.title, 520, parent), m_book(std::move(book)),
      m_selected(m_book.formatId), m_choices(new QButtonGroup(this)), m_list(new QWidget), m_rows(new QVBoxLayout(m_list))
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Pressable at all times, busy or not: they only open other views.
    auto *starters = new QHBoxLayout;
    starters->setSpacing(8);
    auto *newTheme = new DialogButton(tr("New theme…"), false, content);
    m_browse = new DialogButton(tr("Browse shared…"), false, content);
    starters->addWidget(newTheme);
    starters->addWidget(m_browse);
    starters->addStretch();
    column->addLayout(starters);
    column->addSpacing(12);
    // Both views get the dialog's own parent and not the dialog, so they do not hang on its
    // lifetime; nullopt opens the builder without a theme, where a row's Edit passes one.
    connect(newTheme, &QPushButton::clicked, this, [this] {
        FormatBuilderScreen::show(this->container(), parentWidget(), std::nullopt);   // not awaited
    });
    connect(m_browse, &QPushButton::clicked, this, [this] { SharedFormatsGallery::show(this->container(), parentWidget()); });

    m_list->setObjectName(QStringLiteral("dialogForm"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_scroll = new QScrollArea(content);
    m_scroll->setObjectName(QStringLiteral("dialogBody"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_list);
    m_scroll->setMaximumHeight(kListHeight);
    column->addWidget(m_scroll);
    setContent(content);

    m_cancel = addAction(tr("Cancel"), false);
    m_assign = addAction(tr("Assign to book"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_assign, &QPushButton::clicked, this, [this] { assign(); });
    // idClicked comes from a press and not from setChecked, so the rebuild in showFormats can
    // check a row without passing through choose(). Id 3 reads m_rowIds[2]; id 0 gives no theme.
    connect(m_choices, &QButtonGroup::idClicked, this, [this](int id) {
        choose(id == kDefaultRow ? std::nullopt : std::optional<Uuid>(m_rowIds[static_cast<size_t>(id - 1)]));
    });
    // Registered last, because showFormats uses m_browse, m_cancel and m_scroll: all of them must
    // exist by the time it first runs.
    m_formats = container.listen(
        bookFormatsProvider,
        [this](const std::vector<BookFormat> *, const std::vector<BookFormat> &formats) { showFormats(formats); }, true);
}

QCoro::Task<> BookFormatDialog::show(ProviderContainer &container, QWidget *parent, protocol::Book book)
{
    // No delete follows: closeWith() hides the dialog and schedules its deletion, so the pointer
    // must not be used after the wait.
    auto *dialog = new BookFormatDialog(container, std::move(book), parent);
    co_await dialog->run();
}

void BookFormatDialog::showFormats(const std::vector<BookFormat> &formats)
{
    // Asked before the rows are taken out, since afterwards the focused row would no longer be
    // inside the list. With no focused widget the answer is false.
    const bool hadFocus = m_list->isAncestorOf(QApplication::focusWidget());
    // takeAt hands over the layout item alone: the widget inside it needs its own removal, and the
    // item its own delete.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);   // out of the dialog at once; a press it is handling may still run
            widget->deleteLater();
        }
        delete item;
    }
    // The old radio buttons still exist until deleteLater takes effect. Left in the group, they
    // would share ids with the new rows, and button(1) could return a row that is already gone.
    // buttons() returns a list of its own, so removing while walking it is allowed.
    for (QAbstractButton *button : m_choices->buttons())
        m_choices->removeButton(button);
    // Emptied before formatRow runs, which derives each button id from the length of this vector.
    m_rowIds.clear();

    auto *preset = new QRadioButton(tr("Default (built-in preset at export)"), m_list);
    preset->setStyleSheet(kDenseRow);
    m_choices->addButton(preset, kDefaultRow);
    m_rows->addWidget(preset);
    preset->show();   // shown now, so that the list's height counts it
    QList<QWidget *> tabOrder{m_browse, preset};
    for (const BookFormat &format : formats)
        m_rows->addWidget(formatRow(format, m_list, tabOrder));
    tabOrder << m_cancel;   // new rows join the focus chain at its end: put them back between the buttons
    // Links neighbours pairwise. With one theme the list is browse, preset, choice, edit, delete,
    // cancel: six widgets, five links.
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    if (formats.empty()) {
        auto *none = new QLabel(tr("No saved themes yet. Create one with \"New theme…\" or save a copy from the shared gallery."),
                                m_list);
        none->setObjectName(QStringLiteral("noThemesText"));
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; margin: 12px 0px;")
                                .arg(cssColor(withOpacity(QColor::fromRgba(colors().softInk), 0.7))));
        m_rows->addWidget(none);
        none->show();
    }
    // A list with a height hint of 90 gets a minimum of 90 and shows whole; one of 500 gets 320,
    // which is also the maximum, and scrolls.
    m_scroll->setMinimumHeight(std::min(kListHeight, m_list->sizeHint().height()));
    // A theme the list does not hold (deleted elsewhere, or not loaded yet) shows no row as chosen.
    const auto at = m_selected ? std::ranges::find(m_rowIds, *m_selected) : m_rowIds.end();
    if (!m_selected)
        preset->setChecked(true);
    else if (at != m_rowIds.end())
        m_choices->button(static_cast<int>(at - m_rowIds.begin()) + 1)->setChecked(true);
    // With no row checked the preset takes only the focus: it stays unchecked and m_selected keeps
    // its id.
    QAbstractButton *focus = m_choices->checkedButton() ? m_choices->checkedButton() : preset;
    // Set anew on every rebuild, because the widget named before belongs to the rows just removed
    // and run() focuses whatever is stored here.
    setFirstFocus(focus);
    if (hadFocus)
        focus->setFocus();
    // Does nothing while the dialog is hidden; showEvent places the card then.
    refit();
}

QWidget *BookFormatDialog::formatRow(const BookFormat &format, QWidget *parent, QList<QWidget *> &tabOrder)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dialogForm"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto *choice = new QRadioButton(format.name, row);
    choice->setStyleSheet(kDenseRow);
    // Pushed before the button joins the group, so that the new size is its id: the first theme
    // makes the size 1 and gets id 1, leaving 0 to the preset.
    m_rowIds.push_back(format.id);
    m_choices->addButton(choice, static_cast<int>(m_rowIds.size()));
    line->addWidget(choice, 1);
    const QColor iconColor = QColor::fromRgba(colors().softInk);
    QToolButton *edit = iconButton("edit", iconColor, tr("Edit"), row);
    edit->setObjectName(QStringLiteral("editTheme"));
    QToolButton *remove = iconButton("delete", iconColor, tr("Delete"), row);
    remove->setObjectName(QStringLiteral("deleteTheme"));
    line->addWidget(edit);
    line->addWidget(remove);
    tabOrder << choice << edit << remove;
    row->show();
    // Both handlers hold a copy of the theme, as the reference belongs to the list being shown and
    // the press comes later.
    connect(edit, &QToolButton::clicked, this, [this, format] { FormatBuilderScreen::show(container(), parentWidget(), format); });
    connect(remove, &QToolButton::clicked, this, [this, format] { deleteTheme(format); });
    return row;
}

void BookFormatDialog::choose(std::optional<Uuid> formatId)
{
    m_selected = formatId;
}

// perform() calls this with true before the write and, if the dialog is still open after a
// failure, with false again.
void BookFormatDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);   // the rows and the row buttons stay pressable
    m_cancel->setEnabled(!busy);
    m_assign->setEnabled(!busy);
}

// The theme is taken by value so that it lives in the coroutine: the row whose button started it
// may be removed during the wait.
QCoro::Task<> BookFormatDialog::deleteTheme(BookFormat format)
{
    // The dialog can close while the confirmation is open. The guard tells, and the container is
    // fetched now so that the removal never reaches through the dialog.
    QPointer self(this);
    ProviderContainer &container = this->container();
    const Uuid formatId = format.id;
    // Named locals: g++ 12 mishandles temporaries that live across a co_await.
    std::function<QCoro::Task<>()> remove = [&container, formatId] { return bookFormatsProvider.notifier(container).remove(formatId); };
    const QString title = tr("Delete formatting theme?");
    const QString message = QLatin1Char('"') + format.name + QLatin1Char('"') + tr(" will be permanently removed.");
    try {
        const bool deleted = co_await ConfirmDeleteDialog::run(container, parentWidget(), std::move(remove), title, message);
        // Tested before any member is touched: a declined deletion changes nothing, and a dialog
        // that is gone has no choice to correct.
        if (!deleted || !self)
            co_return;
        if (m_selected == formatId) {
            m_selected.reset();   // the book would name a theme that is gone: the preset takes its place
            // Checking the button by code does not reach choose(), hence the separate reset of
            // m_selected.
            m_choices->button(kDefaultRow)->setChecked(true);
        }
        // The pressed button went with its row: the focus goes back to the choice.
        if (QAbstractButton *chosen = m_choices->checkedButton())
            chosen->setFocus();
        else
            m_choices->button(kDefaultRow)->setFocus();
    } catch (...) {
        // The list and the choice stay as they were; the author hears why.
        if (self && self->isShown())
            showNotice(tr("Failed to delete: ") + protocol::noticeText(std::current_exception()));
    }
}

void BookFormatDialog::assign()
{
    // Keeps a second write from starting while one is still running.
    if (isBusy())
        return;
    // The ids are copied into the write, so picking another row while it runs does not change what
    // is assigned. Success closes the dialog with true; a failure shows the notice and leaves it
    // open.
    perform([&container = container(), bookId = m_book.id, formatId = m_selected] {
        return ProjectActions::assignBookFormat(container, bookId, formatId);
    }, tr("Failed to assign: "));
}

} // namespace brevadine::app
