// app/dialogs/custom_page_dialog.cpp
#include "app/dialogs/custom_page_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/rich_text_box.h"
#include "app/local/clock_provider.h"
#include "app/state/matter_pages.h"
#include "common/icons/icon.h"
#include "export/matter/matter_page_labels.h"
#include "protocol/client/notice_text.h"

#include <QGridLayout>
#include <QPointer>

#include <algorithm>

namespace brevadine::app {
namespace {

using protocol::FrontMatterPageType;

// Builds the form that creates or edits one front- or back-matter page and turns its fields into a
// record to save. The table of page types is filtered by side and by the types the book already
// uses, and what remains fills the drop-down, with each type kept as an int in its item's data.
// Saving assembles the record and hands it to the create or update action. The page that comes
// back goes into an optional shared with the waiting show(), which reads it after the dialog has
// run; without a completed save it stays empty.
QString labelOf(FrontMatterPageType type)
{
    return exporter::matterPageTypeLabel(type);
}

// A flag that is not set here keeps the default of the config type.
richtext::RichSimpleToolbarConfig pageToolbar()
{
    richtext::RichSimpleToolbarConfig config;
    config.showFontFamilyButton = true;
    config.showFontSizeButton = true;
    config.showTextColorButton = true;
    config.showBackgroundColorButton = true;
    config.showClearFormatButton = true;
    config.showAlignmentButtons = true;
    config.showHeaderStyleButton = true;
    config.showQuoteButton = true;
    config.showIndentButtons = true;
    config.showLinkButton = true;
    return config;   // undo, redo, inline code, sub- and superscript, check list, code block and search stay off
}

} // namespace

// The table is built on the first call and returned by reference to a static, so iterators into it
// stay valid between calls; the constructor relies on that when it looks up an icon. A type
// without a row here can't be offered in the drop-down.
const std::vector<MatterPageTypeRow> &matterPageTypeRows()
{
    static const std::vector<MatterPageTypeRow> rows{
        {FrontMatterPageType::titlePage, MatterSide::Front, "text_fields"},
        {FrontMatterPageType::copyright, MatterSide::Front, "insert_drive_file"},
        {FrontMatterPageType::dedication, MatterSide::Front, "sticky_note_2"},
        {FrontMatterPageType::epigraph, MatterSide::Front, "history_edu"},
        {FrontMatterPageType::tableOfContents, MatterSide::Front, "notes"},
        {FrontMatterPageType::foreword, MatterSide::Front, "description"},
        {FrontMatterPageType::preface, MatterSide::Front, "edit_note"},
        {FrontMatterPageType::acknowledgements, MatterSide::Front, "hub"},
        {FrontMatterPageType::introduction, MatterSide::Front, "menu_book"},
        {FrontMatterPageType::prologue, MatterSide::Front, "auto_stories"},
        {FrontMatterPageType::epilogue, MatterSide::Back, "bookmarks"},
        {FrontMatterPageType::afterword, MatterSide::Back, "subtitles"},
        {FrontMatterPageType::aboutAuthor, MatterSide::Back, "category"},
        {FrontMatterPageType::blank, MatterSide::Both, "insert_drive_file"},
        {FrontMatterPageType::custom, MatterSide::Both, "edit"}};
    return rows;
}

std::vector<FrontMatterPageType> availableMatterPageTypes(const std::set<FrontMatterPageType> &existing, bool isBackMatter,
                                                          std::optional<FrontMatterPageType> editedType)
{
    std::vector<FrontMatterPageType> offered;
    const MatterSide side = isBackMatter ? MatterSide::Back : MatterSide::Front;
    for (const MatterPageTypeRow &row : matterPageTypeRows()) {
        // Back matter in a book that has an epilogue and a blank page gets afterword, aboutAuthor,
        // blank and custom. When that epilogue is the page being edited, it is offered too, ahead
        // of the others. With no edited type the comparison with the empty optional is false, so
        // the set alone decides.
        if (row.side == MatterSide::Both || (row.side == side && (row.type == editedType || !existing.contains(row.type))))
            offered.push_back(row.type);
    }
    return offered;
}

// The base class is initialised first, so the title is put together from inputs before they are
// moved into m_inputs. The body must read m_inputs, since the parameter has been emptied by then.
// m_content stays null until its look has been worked out below.
NewCustomPageDialog::NewCustomPageDialog(ProviderContainer &container, CustomPageDialogInputs inputs,
                                         std::shared_ptr<std::optional<protocol::FrontMatterPage>> result, QWidget *parent)
    : BrevadineDialog(container,
                      QStringLiteral("%1%2 Page").arg(inputs.page ? tr("Edit ") : tr("New "), inputs.isBackMatter ? tr("Back Matter") : tr("Front Matter")),
                      1024, parent),
      m_inputs(std::move(inputs)), m_result(std::move(result)),
      m_type(new DialogChoiceField(*this, FieldDecoration{tr("Page Type"), {}, {}})),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Page Title (optional)"), {}, "edit_note"})),
      m_content(nullptr)
{
    const std::optional<protocol::FrontMatterPage> &page = m_inputs.page;
    const QColor ink = QColor::fromRgba(colors().inkBlack);
    m_type->box()->setObjectName(QStringLiteral("pageTypeField"));
    for (const FrontMatterPageType type : availableMatterPageTypes(m_inputs.existingTypes, m_inputs.isBackMatter,
                                                                   page ? std::optional(page->pageType) : std::nullopt)) {
        // No check against the end is needed: the type came from this same table a moment ago, so
        // its row is found.
        const auto row = std::ranges::find(matterPageTypeRows(), type, &MatterPageTypeRow::type);
        m_type->box()->addItem(common::Icon(row->icon, ink, 18, common::DisabledLook::Same), labelOf(type), int(type));
    }
    // A new page starts as custom, a type that is offered whatever the book already contains. The
    // lookup compares ints, which is why the items above store int(type).
    m_type->box()->setCurrentIndex(m_type->box()->findData(int(page ? page->pageType : FrontMatterPageType::custom)));
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_title->edit()->setText(page ? page->title.value_or(QString()) : QString());
    // The placeholder is set by hand this once, because the signal that keeps it up to date is
    // connected after the first index was chosen.
    m_title->edit()->setPlaceholderText(labelOf(chosenType()));
    connect(m_type->box(), &QComboBox::currentIndexChanged, this, [this] { m_title->edit()->setPlaceholderText(labelOf(chosenType())); });
    // Return in the title moves on to the next field and doesn't save, as the content is still to
    // be written.
    connect(m_title->edit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    const RichTextBoxLook look{.height = 360,
                               .boxStyle = QStringLiteral("background: rgba(255, 255, 255, 0.6); border: 1px solid %1; border-radius: 8px;")
                                               .arg(cssColor(withOpacity(ink, 0.2))),
                               .divider = withOpacity(ink, 0.15),
                               .editorFill = QStringLiteral("background: transparent;"),
                               .editorSpacing = 12};
    // The tolerant reader: a plain-text or unreadable content opens as its words, so saving keeps them.
    m_content = new RichTextBox(page ? page->content.value_or(QString()) : QString(), pageToolbar(),
                                dialogEditorConfig(QColor::fromRgba(colors().storm), tr("Write the page content…")), look);

    auto *fields = new QWidget;
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->addWidget(m_type, 0, 0, Qt::AlignTop);
    grid->addWidget(m_title, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setContent(dialogForm({}, {fields, m_content}, true));
    setFirstFocus(m_title->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(page ? tr("Save") : tr("Create"), true);
    // Cancel does nothing while a save is running, so this button can't close the dialog with an
    // empty answer before the server has replied.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!isBusy())
            closeWith(std::nullopt);
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

// The result lives in a shared optional and not in the dialog, so it can be read after run() has
// ended, whatever has become of the dialog by then. It must not be read earlier, since the save
// fills it while the dialog runs.
QCoro::Task<std::optional<protocol::FrontMatterPage>> NewCustomPageDialog::show(ProviderContainer &container, QWidget *parent,
                                                                                CustomPageDialogInputs inputs)
{
    auto result = std::make_shared<std::optional<protocol::FrontMatterPage>>();
    auto *dialog = new NewCustomPageDialog(container, std::move(inputs), result, parent);
    co_await dialog->run();
    co_return *result;
}

// Reverses the int(type) stored with each item, so the answer does not depend on the position or
// the label of the item.
FrontMatterPageType NewCustomPageDialog::chosenType() const
{
    return FrontMatterPageType(m_type->box()->currentData().toInt());
}

// Locks the type and title fields for the time of the save and shows the progress on the save
// button; a call with false undoes both.
void NewCustomPageDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_type->box()->setEnabled(!busy);
    m_title->edit()->setEnabled(!busy);
    m_save->setLoading(busy);
}

void NewCustomPageDialog::save()
{
    // A second click during a running save would otherwise send the page twice, and in create mode
    // that means two pages.
    if (isBusy())
        return;
    const FrontMatterPageType type = chosenType();
    // A title of spaces counts as none and is replaced by the label of the chosen type, the same
    // text the placeholder showed.
    const QString title = m_title->trimmed().isEmpty() ? labelOf(type) : m_title->trimmed();
    const protocol::BookMatterPlacement placement = m_inputs.isBackMatter ? protocol::BookMatterPlacement::back
                                                                          : protocol::BookMatterPlacement::front;
    protocol::FrontMatterPage page;
    if (m_inputs.page) {
        // Starting from a copy of the edited page keeps the fields this form doesn't show, such as
        // its sort order and creation time.
        page = *m_inputs.page;
    } else {
        page.bookId = m_inputs.bookId;
        page.sortOrder = m_inputs.initialSortOrder;
        page.createdAt = container().read(clockProvider)->currentTime();
    }
    // From here on both modes are alike: the form's values replace whatever the copied page held,
    // and the placement follows the side the dialog was opened for.
    page.placement = placement;
    page.pageType = type;
    page.title = title;
    page.content = m_content->storedText();
    const bool editing = m_inputs.page.has_value();
    const QString bookTitle = m_inputs.bookTitle;
    // The coroutine works on copies and on this shared pointer, not on the dialog's members, so it
    // can finish and store its answer without the dialog. The container is captured by reference
    // and has to outlive the save.
    std::shared_ptr<std::optional<protocol::FrontMatterPage>> result = m_result;
    // The notice of a failure goes through the dialog only while it is shown: once closed there is
    // nothing to save again from.
    perform([&state = container(), page, bookTitle, editing, result]() -> QCoro::Task<> {
        if (editing)
            *result = co_await FrontMatterActions::updatePage(state, page, bookTitle);
        else
            *result = co_await FrontMatterActions::createPage(state, page, bookTitle);
    }, tr("Error saving page: "));
}

} // namespace brevadine::app
