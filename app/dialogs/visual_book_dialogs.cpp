// app/dialogs/visual_book_dialogs.cpp
#include "app/dialogs/visual_book_dialogs.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/action_support.h"
#include "app/state/visual_books.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::ComicBookDocument;
using protocol::PictureBookDocument;
using protocol::Uuid;

namespace {

// Builds the dialogs that ask for a comic book's or picture book's title and page measurements and
// then create the document. The shared constructor lays out the fields and sends both the Create
// button and Enter in the title to the virtual create(), where each dialog checks its input, fills
// a record and passes the write to performTelling(). The document comes back through the shared
// m_answer, which show() copies before it runs the dialog and reads afterwards. Both the chosen
// preset and the busy state decide whether width and height can be edited, so both go through
// choosePreset().
DialogTextField *measurementField(const BrevadineDialog &dialog, const QString &label, const char *name, const char *text)
{
    auto *field = new DialogTextField(dialog, FieldDecoration{label, {}, std::nullopt});
    field->edit()->setObjectName(QString::fromLatin1(name));
    field->edit()->setText(QString::fromLatin1(text));
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);   // no filter: any text can be typed
    return field;
}

// Two fields sharing a row, 12 px apart.
QWidget *pair(DialogTextField *left, DialogTextField *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Equal stretch factors give the two fields the same share of the row's width.
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

} // namespace

// ---- what both share

VisualBookDialog::VisualBookDialog(ProviderContainer &container, Uuid projectId, const Setup &setup, QWidget *parent)
    : BrevadineDialog(container, setup.title, setup.width, parent), m_projectId(projectId),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Title"), {}, std::nullopt})), m_presets(setup.presets),
      m_inchesText(setup.inchesText), m_preset(new DialogChoiceField(*this, FieldDecoration{tr("Page size"), {}, std::nullopt})),
      m_width(measurementField(*this, tr("Width (inches)"), "widthField", "")),
      m_height(measurementField(*this, tr("Height (inches)"), "heightField", "")),
      m_bleed(measurementField(*this, tr("Bleed (inches)"), "bleedField", setup.defaultBleed)),
      m_safeMargin(measurementField(*this, tr("Safe margin (inches)"), "safeMarginField", setup.defaultSafeMargin)),
      m_error(new QLabel)
{
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_preset->box()->setObjectName(QStringLiteral("pageSizeField"));
    // choosePreset() uses the box's index as an index into m_presets, so the choices must be added
    // in the same order with none skipped. The span does not own the presets, so their array must
    // outlive the dialog.
    for (const PageSizePreset &preset : m_presets)
        m_preset->addChoice(tr(preset.label), QString::fromLatin1(preset.id));

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("dialogForm"));
    m_column = new QVBoxLayout(form);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->addWidget(m_title);
    m_column->addSpacing(4);   // 16 px under the title
    m_column->addWidget(m_preset);
    m_column->addWidget(pair(m_width, m_height));
    m_column->addWidget(pair(m_bleed, m_safeMargin));
    m_error->setObjectName(QStringLiteral("errorLine"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_column->addWidget(m_error);
    m_error->hide();   // shown 12 px under the fields
    m_column->addStretch();
    setContent(form);
    setFirstFocus(m_title->edit());

    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The lambda calls create() only when clicked, after construction has finished, so the virtual
    // call reaches the derived dialog.
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_title->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
    connect(m_preset->box(), &QComboBox::currentIndexChanged, this, &VisualBookDialog::choosePreset);
    // The connection is made after the choices were added, so nothing has filled the size yet;
    // this call applies the first preset.
    choosePreset(0);
}

// Asks isHidden(), not isVisible(): a label inside a dialog that is not on screen is not visible,
// yet its message still counts here.
QString VisualBookDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// Each insertion pushes the error line down by one, so fields added one after another keep the
// order of the calls.
void VisualBookDialog::addField(QWidget *field)
{
    m_column->insertWidget(m_column->indexOf(m_error), field);
}

// The text and the visibility are set before refit(), so that the dialog is fitted to the line as
// it will be shown.
void VisualBookDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    refit();
}

// Reads the width and height texts even while a preset has those fields disabled, so the preset's
// size takes the same path as a typed one. None means the texts gave no usable geometry, and both
// create() methods then refuse to go on.
std::optional<PageGeometryPoints> VisualBookDialog::geometry() const
{
    return pageGeometryFromInches(m_width->text(), m_height->text(), m_bleed->text(), m_safeMargin->text());
}

// Runs when the choice changes and again from setBusy(). A preset with a size writes it into the
// two fields and locks them. One without a size leaves the texts as they are, so a custom size
// starts from what the previous preset filled in. An index of -1, a box with no choice, changes
// nothing.
void VisualBookDialog::choosePreset(int index)
{
    if (index < 0 || index >= static_cast<int>(m_presets.size()))
        return;
    const PageSizePreset &preset = m_presets[static_cast<size_t>(index)];
    if (preset.widthInches && preset.heightInches) {
        m_width->edit()->setText(m_inchesText(*preset.widthInches));
        m_height->edit()->setText(m_inchesText(*preset.heightInches));
    }
    // Bleed and safe margin are never touched by a preset; a custom size keeps what is there.
    const bool custom = !preset.widthInches;
    // Both conditions must hold. With a custom size the fields are locked when the dialog turns
    // busy and open again when it stops; with a named preset they stay locked in both cases.
    m_width->edit()->setEnabled(custom && !isBusy());
    m_height->edit()->setEnabled(custom && !isBusy());
}

// The base class goes first, because choosePreset() reads isBusy() to decide on the width and
// height fields.
void VisualBookDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    // The title stays editable; a second Enter finds the dialog busy and creates nothing.
    m_preset->box()->setEnabled(!busy);
    // Choosing the current preset again works out whether width and height are enabled; enabling
    // them directly on !busy would unlock them under a named preset.
    choosePreset(m_preset->box()->currentIndex());
    m_bleed->edit()->setEnabled(!busy);
    m_safeMargin->edit()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_create->setLoading(busy);
}

// ---- the comic book

NewComicBookDialog::NewComicBookDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : VisualBookDialog(container, projectId,
                       Setup{tr("New Comic Book"), 480, kComicPresets, &comicInchesText, "0.125", "0.25"}, parent),
      m_direction(new DialogChoiceField(*this, FieldDecoration{tr("Reading direction"), {}, std::nullopt}))
{
    m_direction->box()->setObjectName(QStringLiteral("readingDirectionField"));
    // The second argument is the value that create() writes into the record, so it stays
    // untranslated while the label is translated.
    m_direction->addChoice(tr("Left to right"), QStringLiteral("leftToRight"));
    m_direction->addChoice(tr("Right to left"), QStringLiteral("rightToLeft"));
    addField(m_direction);
}

QCoro::Task<std::optional<ComicBookDocument>> NewComicBookDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new NewComicBookDialog(container, projectId, parent);
    // Copied before the wait, so that the answer can be read after run() whatever has become of
    // the dialog by then.
    const DialogAnswer<ComicBookDocument> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

// The direction field belongs to this dialog alone, so the base class cannot lock it.
void NewComicBookDialog::setBusy(bool busy)
{
    VisualBookDialog::setBusy(busy);
    m_direction->box()->setEnabled(!busy);
}

// A blank title and unusable measurements share one message. The title is trimmed first, so one
// made only of spaces counts as blank.
void NewComicBookDialog::create()
{
    if (isBusy())
        return;
    const QString title = m_title->trimmed();
    const std::optional<PageGeometryPoints> points = geometry();
    if (title.isEmpty() || !points) {
        showError(tr("Enter a title and valid page dimensions."));
        return;
    }
    // Takes away the message of an earlier attempt before the new one starts.
    showError({});
    ComicBookDocument document;   // a fresh id and the record's defaults
    document.projectId = m_projectId;
    document.title = title;
    document.trimWidthPt = points->trimWidth;
    document.trimHeightPt = points->trimHeight;
    document.bleedPt = points->bleed;
    document.safeMarginPt = points->safeMargin;
    document.readingDirection = m_direction->box()->currentData().toString();
    document.createdAt = actionTime(container());
    // The write holds its own copy of the document and a share of the answer, so it does not
    // depend on the locals of create(). A failure comes back through the second lambda as text for
    // the error line.
    performTelling([&container = container(), answer = m_answer, document] {
        return keepingResult(answer, ComicBookActions::createDocument(container, document));
    }, tr("Could not create comic: "), [this](const QString &text) { showError(text); });
}

// ---- the picture book

NewPictureBookDialog::NewPictureBookDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : VisualBookDialog(container, projectId,
                       Setup{tr("New Picture Book"), 460, kPictureBookPresets, &pictureBookInchesText, "0.125", "0.5"}, parent)
{
}

QCoro::Task<std::optional<PictureBookDocument>> NewPictureBookDialog::show(ProviderContainer &container, QWidget *parent,
                                                                           Uuid projectId)
{
    auto *dialog = new NewPictureBookDialog(container, projectId, parent);
    const DialogAnswer<PictureBookDocument> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

// Checks the title before the measurements, so only one problem is told at a time: with a title of
// spaces and a width of "abc", the title message appears first and the size message only on the
// next try.
void NewPictureBookDialog::create()
{
    if (isBusy())
        return;
    const QString title = m_title->trimmed();
    if (title.isEmpty()) {
        showError(tr("Enter a picture book title."));
        return;
    }
    const std::optional<PageGeometryPoints> points = geometry();
    if (!points) {
        showError(tr("Enter valid positive page dimensions."));
        return;
    }
    PictureBookDocument document;
    document.projectId = m_projectId;
    document.title = title;
    document.trimWidthPt = points->trimWidth;
    document.trimHeightPt = points->trimHeight;
    document.bleedPt = points->bleed;
    document.safeMarginPt = points->safeMargin;
    document.createdAt = actionTime(container());
    // An earlier message stays while the book is created; a failure replaces it.
    performTelling([&container = container(), answer = m_answer, document] {
        return keepingResult(answer, PictureBookActions::createDocument(container, document));
    }, tr("Could not create picture book: "), [this](const QString &text) { showError(text); });
}

} // namespace brevadine::app
