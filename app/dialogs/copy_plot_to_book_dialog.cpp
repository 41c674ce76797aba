// app/dialogs/copy_plot_to_book_dialog.cpp
#include "app/dialogs/copy_plot_to_book_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Book;
using protocol::Draft;
using protocol::RecordList;
using protocol::Uuid;

namespace {

// Asks in two steps where a plot goes, inside one dialog: step 0 lists the project's books, step 1
// the drafts of the picked book and a row for a new one. The lists come from provider
// subscriptions, whose callbacks showBooks and showDrafts rebuild the rows from scratch. The
// choice therefore lives outside the rows, in m_book, m_draft and m_newDraft, and is marked again
// after a rebuild. Clicks change that state, and updateActions then enables the buttons to match.
// confirm delivers a draft through m_answer, which show reads once the dialog has closed.
constexpr int kBookListHeight = 280;
// A cap, not a fixed height. The new-draft row (48) and two drafts (6 + 58 each) need 176 and fit;
// a third draft makes 240, so the list stays at 220 and scrolls.
constexpr int kDraftListHeight = 220;

// Also called with empty text for the two message labels, which get their words later in showBooks
// and showDrafts.
QLabel *lineOfText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("dialogIntro", true);
    return label;
}

// A spinner centred on its own row.
QWidget *centred(QWidget *widget, QWidget *parent)
{
    // The row becomes the widget's parent. showBooks and showDrafts hide the spinner through
    // parentWidget(), so that the 16 pixel margins go with it.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addStretch();
    layout->addWidget(widget);
    layout->addStretch();
    return row;
}

} // namespace

// ---- the rows

SelectableRow::SelectableRow(const BrevadineDialog &dialog, const QString &icon, const QString &title, const QString &subtitle,
                             QWidget *parent)
    : QAbstractButton(parent), m_primary(dialog.theme().primary), m_ink(QColor::fromRgba(dialog.colors().inkBlack)),
      m_muted(QColor::fromRgba(dialog.colors().softInk)), m_icon(icon), m_title(title), m_subtitle(subtitle)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);   // Tab reaches the rows, Space picks one
    // Makes Qt repaint when the pointer enters or leaves; paintEvent reads underMouse(), and the
    // hover tint would otherwise go stale.
    setAttribute(Qt::WA_Hover);
    // The title is painted by hand and never set as the button's text, so assistive tools need it
    // here.
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Changes this row only. The button is not checkable, and it is the dialog that loops over all
// rows to keep a single one marked.
void SelectableRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SelectableRow::sizeHint() const
{
    // The heights belong to the layout in paintEvent: 48 centres a lone title, 58 holds a title
    // starting at 10 with a subtitle below it.
    return {320, m_subtitle.isEmpty() ? 48 : 58};
}

void SelectableRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a one-pixel outline inside the widget; drawn on the very edge,
    // half of it would be clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    if (m_selected)
        painter.fillPath(shape, withOpacity(m_primary, 0.08));
    else if (underMouse())
        painter.fillPath(shape, withOpacity(m_ink, 0.03));
    painter.setPen(QPen(m_selected ? withOpacity(m_primary, 0.55) : withOpacity(m_ink, hasFocus() ? 0.35 : 0.10), m_selected ? 1.5 : 1));
    painter.drawPath(shape);

    const QColor foreground = m_selected ? m_primary : m_ink;
    const int iconTop = (height() - 20) / 2;
    painter.drawPixmap(14, iconTop, common::Icon(m_icon, m_selected ? m_primary : withOpacity(m_ink, 0.6), 20).pixmap());
    // The icon's left edge 14, its size 20 and a gap of 12.
    const int textLeft = 46;
    // A selected row gives up more width for the tick. At 320 wide the text ends at 276 and the
    // tick covers 286 to 306; keep this in step with the width() - 34 below.
    const int textRight = width() - (m_selected ? 44 : 14);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(titleFont);
    painter.setPen(foreground);
    const QFontMetrics titleMetrics(titleFont);
    const int titleTop = m_subtitle.isEmpty() ? (height() - titleMetrics.height()) / 2 : 10;
    painter.drawText(QRect(textLeft, titleTop, textRight - textLeft, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, textRight - textLeft));
    if (!m_subtitle.isEmpty()) {
        QFont subtitleFont = font();
        subtitleFont.setPixelSize(12);
        painter.setFont(subtitleFont);
        painter.setPen(withOpacity(m_muted, 0.9));
        const QFontMetrics subtitleMetrics(subtitleFont);
        painter.drawText(QRect(textLeft, titleTop + titleMetrics.height() + 2, textRight - textLeft, subtitleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textRight - textLeft));
    }
    if (m_selected)
        painter.drawPixmap(width() - 34, iconTop, common::Icon("check_circle", m_primary, 20).pixmap());
}

// ---- a list of rows that scrolls beyond its height

class CopyPlotToBookDialog::RowList : public QScrollArea
{
public:
    // m_inner starts without a parent; setWidget hands it to the scroll area, which owns it from
    // then on.
    RowList(int maxHeight, QWidget *parent) : QScrollArea(parent), m_maxHeight(maxHeight), m_inner(new QWidget)
    {
        setFrameShape(QFrame::NoFrame);
        // Rows stretch to the list's width, and as there is no horizontal scroll bar, long titles
        // are elided instead.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Keeps the list itself out of the Tab order, so that Tab goes straight to the rows.
        setFocusPolicy(Qt::NoFocus);
        setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        m_column = new QVBoxLayout(m_inner);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(6);
        setWidget(m_inner);
    }
    // Deletes the rows at once, which also takes them out of the layout. Pointers obtained earlier
    // from add or rows() are invalid afterwards.
    void clear()
    {
        for (SelectableRow *row : m_rows)
            delete row;
        m_rows.clear();
        updateGeometry();
    }
    // Takes ownership, as the layout makes the row a child of m_inner. Returns the same row so
    // that the caller can go on to name and connect it.
    SelectableRow *add(SelectableRow *row)
    {
        m_column->addWidget(row);
        row->show();   // at once, not when the layout gets to it: the list's height counts it now
        m_rows.push_back(row);
        updateGeometry();
        return row;
    }
    [[nodiscard]] const QList<SelectableRow *> &rows() const { return m_rows; }
    [[nodiscard]] QSize sizeHint() const override
    {
        // As tall as the rows need, up to the cap. This depends on the rows' content, hence the
        // updateGeometry calls in clear and add.
        return {QScrollArea::sizeHint().width(), std::min(m_inner->sizeHint().height(), m_maxHeight)};
    }
    // Equal to the hint, so that a tight layout does not squeeze the list and make it scroll
    // before the cap is reached.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_maxHeight;
    QWidget *m_inner;
    QVBoxLayout *m_column;
    QList<SelectableRow *> m_rows;
};

// ---- the dialog

CopyPlotToBookDialog::CopyPlotToBookDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : BrevadineDialog(container, tr("Copy to Book"), 480, parent), m_projectId(projectId)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);

    // Both steps are built once into the same column and goToStep only switches their visibility,
    // so a typed draft name survives Back and Next.
    m_bookStep = new QWidget(content);
    auto *books = new QVBoxLayout(m_bookStep);
    books->setContentsMargins(0, 0, 0, 0);
    books->setSpacing(12);
    m_bookSpinner = new ProgressRing(28, 2.5, theme().primary);
    books->addWidget(centred(m_bookSpinner, m_bookStep));
    m_bookMessage = lineOfText({}, m_bookStep);
    m_bookMessage->setObjectName(QStringLiteral("bookMessage"));
    books->addWidget(m_bookMessage);
    m_bookIntro = lineOfText(tr("Choose a book to copy the plot layout into:"), m_bookStep);
    books->addWidget(m_bookIntro);
    m_bookRows = new RowList(kBookListHeight, m_bookStep);
    books->addWidget(m_bookRows);
    column->addWidget(m_bookStep);

    m_draftStep = new QWidget(content);
    auto *drafts = new QVBoxLayout(m_draftStep);
    drafts->setContentsMargins(0, 0, 0, 0);
    drafts->setSpacing(12);
    m_draftSpinner = new ProgressRing(28, 2.5, theme().primary);
    drafts->addWidget(centred(m_draftSpinner, m_draftStep));
    m_draftMessage = lineOfText({}, m_draftStep);
    m_draftMessage->setObjectName(QStringLiteral("draftMessage"));
    drafts->addWidget(m_draftMessage);
    m_chip = new QWidget(m_draftStep);
    m_chip->setObjectName(QStringLiteral("bookChip"));
    // Lets the stylesheet paint the rounded background on a plain QWidget.
    m_chip->setAttribute(Qt::WA_StyledBackground);
    m_chip->setStyleSheet(QStringLiteral("QWidget#bookChip { background: %1; border-radius: 12px; }"
                                         "QWidget#bookChip QLabel { color: %2; font-size: 13px; font-weight: 600; }")
                              .arg(cssColor(withOpacity(theme().primary, 0.08)), cssColor(theme().primary)));
    auto *chipRow = new QHBoxLayout(m_chip);
    chipRow->setContentsMargins(10, 4, 12, 4);
    chipRow->setSpacing(6);
    auto *chipIcon = new QLabel(m_chip);
    chipIcon->setPixmap(common::Icon("book", theme().primary, 16).pixmap());
    chipRow->addWidget(chipIcon);
    m_bookChip = new QLabel(m_chip);
    m_bookChip->setObjectName(QStringLiteral("bookChipTitle"));
    chipRow->addWidget(m_bookChip);
    drafts->addWidget(m_chip, 0, Qt::AlignLeft);
    m_draftIntro = lineOfText(tr("Choose a draft to copy chapters and scenes into:"), m_draftStep);
    drafts->addWidget(m_draftIntro);
    m_draftRows = new RowList(kDraftListHeight, m_draftStep);
    drafts->addWidget(m_draftRows);
    m_draftName = new DialogTextField(*this, FieldDecoration{tr("Draft name"), tr("e.g. Second Draft"), "edit"}, m_draftStep);
    m_draftName->edit()->setObjectName(QStringLiteral("draftNameField"));
    drafts->addWidget(m_draftName);
    column->addWidget(m_draftStep);
    column->addStretch();
    setContent(content);

    m_cancel = addAction(tr("Cancel"), false);
    m_back = addAction(tr("Back"), false);
    m_next = addAction(tr("Next"), true);
    m_copy = addAction(tr("Copy"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_next, &QPushButton::clicked, this, [this] {
        // goToStep(1) dereferences m_book, so it must not be reached without one.
        if (m_book)
            goToStep(1);
    });
    connect(m_back, &QPushButton::clicked, this, [this] { goToStep(0); });
    connect(m_copy, &QPushButton::clicked, this, [this] { confirm(); });
    // The Copy action follows what is typed.
    connect(m_draftName->edit(), &QLineEdit::textChanged, this, [this] { updateActions(); });
    // Enter skips the Copy button and thus its disabled state, which is why confirm repeats the
    // checks itself.
    connect(m_draftName->edit(), &QLineEdit::returnPressed, this, [this] { confirm(); });

    goToStep(0);
    // Subscribed last: showBooks uses the widgets created above, so they must exist before it can
    // be called.
    m_books = container.listen(
        projectBooksProvider(std::optional(projectId)),
        [this](const AsyncValue<RecordList<Book>> *, const AsyncValue<RecordList<Book>> &value) { showBooks(value); }, true);
}

QCoro::Task<std::optional<Draft>> CopyPlotToBookDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new CopyPlotToBookDialog(container, projectId, parent);
    // Takes its own share of the answer before waiting, so reading it afterwards does not touch
    // the dialog.
    const DialogAnswer<Draft> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

// Runs for each update of the book list. Hides everything first, then shows one of error, empty
// notice or rows; an error takes precedence over data. The spinner is decided separately, so a
// value that is loading and has data shows both.
void CopyPlotToBookDialog::showBooks(const AsyncValue<RecordList<Book>> &books)
{
    m_bookRows->clear();
    m_bookSpinner->parentWidget()->setVisible(books.isLoading());
    m_bookMessage->hide();
    m_bookIntro->hide();
    m_bookRows->hide();
    if (books.hasError()) {
        m_bookMessage->setText(tr("Could not load books: ") + protocol::noticeText(books.errorPtr()));
        m_bookMessage->show();
    } else if (books.hasData() && books.value().empty()) {
        m_bookMessage->setText(tr("No books found in this project."));
        m_bookMessage->show();
    } else if (books.hasData()) {
        m_bookIntro->show();
        m_bookRows->show();
        for (const Book &book : books.value()) {
            SelectableRow *row = m_bookRows->add(
                new SelectableRow(*this, "book", book.title, book.subtitle.value_or(QString())));
            row->setObjectName(QStringLiteral("bookRow"));
            // Lets selectBook find the picked row again by id without rebuilding the list.
            row->setProperty("bookId", book.id.toString());
            // Restores the mark on new rows, since the old ones were deleted along with their
            // selected flag.
            row->setSelected(m_book && m_book->id == book.id);
            // Captures a copy of the book, because the click comes long after the list passed to
            // this call.
            connect(row, &QAbstractButton::clicked, this, [this, book] { selectBook(book); });
        }
    }
    refit();
}

// Picking the same book again after Back keeps the draft choice and only refreshes the stored
// record.
void CopyPlotToBookDialog::selectBook(const Book &book)
{
    // A draft chosen for another book must not carry over: the plot would land in that book.
    if (!m_book || m_book->id != book.id) {
        m_draft.reset();
        m_newDraft = false;
    }
    m_book = book;
    for (SelectableRow *row : m_bookRows->rows())
        row->setSelected(row->property("bookId").toString() == book.id.toString());
    updateActions();
}

// Shows one step with its own pair of buttons: Cancel and Next, or Back and Copy. Step 1 requires
// m_book to be set.
void CopyPlotToBookDialog::goToStep(int step)
{
    m_step = step;
    setTitleText(step == 0 ? tr("Copy to Book") : tr("Select Draft"));
    m_bookStep->setVisible(step == 0);
    m_draftStep->setVisible(step == 1);
    m_cancel->setVisible(step == 0);
    m_next->setVisible(step == 0);
    m_back->setVisible(step == 1);
    m_copy->setVisible(step == 1);
    if (step == 1) {
        m_bookChip->setText(m_book->title);
        // Made anew on each entry to step 1, because the book may have changed since the last
        // visit.
        m_drafts = container().listen(
            bookDraftsProvider(std::optional(m_book->id)),
            [this](const AsyncValue<RecordList<Draft>> *, const AsyncValue<RecordList<Draft>> &value) { showDrafts(value); }, true);
    } else {
        m_drafts = {};
    }
    updateActions();
    refit();
}

// Rebuilds the draft step for each update. Error and data are tested separately here, unlike in
// showBooks, so data held beside an error stays visible. An empty list needs no notice, as the
// new-draft row is still offered.
void CopyPlotToBookDialog::showDrafts(const AsyncValue<RecordList<Draft>> &drafts)
{
    m_draftRows->clear();
    m_draftSpinner->parentWidget()->setVisible(drafts.isLoading());
    m_draftMessage->setVisible(drafts.hasError());
    const bool shown = drafts.hasData();
    m_chip->setVisible(shown);
    m_draftIntro->setVisible(shown);
    m_draftRows->setVisible(shown);
    // After a rebuild the name field stays open only if the new-draft row is the current choice.
    m_draftName->setVisible(shown && m_newDraft);
    if (drafts.hasError())
        m_draftMessage->setText(tr("Could not load drafts: ") + protocol::noticeText(drafts.errorPtr()));
    if (shown) {
        SelectableRow *add = m_draftRows->add(new SelectableRow(*this, "add", tr("New Draft…"), {}));
        add->setObjectName(QStringLiteral("newDraftRow"));
        add->setSelected(m_newDraft);
        connect(add, &QAbstractButton::clicked, this, [this] { chooseNewDraft(); });
        for (const Draft &draft : drafts.value()) {
            // Version 3 of the active draft reads "v3 · Active", any other third version just
            // "v3".
            QString subtitle = QStringLiteral("v%1").arg(draft.version);
            if (draft.isActive)
                subtitle += QStringLiteral(" · ") + tr("Active");
            SelectableRow *row = m_draftRows->add(new SelectableRow(*this, "history_edu", draft.name, subtitle));
            row->setObjectName(QStringLiteral("draftRow"));
            row->setProperty("draftId", draft.id.toString());
            row->setSelected(!m_newDraft && m_draft && m_draft->id == draft.id);
            connect(row, &QAbstractButton::clicked, this, [this, draft] { chooseDraft(draft); });
        }
    }
    updateActions();
    refit();
}

// m_newDraft and m_draft exclude each other: this method and chooseDraft each clear the other's
// choice, and selectBook clears both for a different book.
void CopyPlotToBookDialog::chooseNewDraft()
{
    m_newDraft = true;
    m_draft.reset();
    // Matched by object name, as this row has no draftId.
    for (SelectableRow *row : m_draftRows->rows())
        row->setSelected(row->objectName() == u"newDraftRow");
    // Shown before it is focused, since a hidden widget cannot take the keyboard focus.
    m_draftName->show();
    m_draftName->edit()->setFocus();
    updateActions();
    refit();
}

void CopyPlotToBookDialog::chooseDraft(const Draft &draft)
{
    m_newDraft = false;
    m_draft = draft;
    // The new-draft row has no draftId, so its property reads as an empty string and the row loses
    // its mark.
    for (SelectableRow *row : m_draftRows->rows())
        row->setSelected(row->property("draftId").toString() == draft.id.toString());
    m_draftName->hide();
    updateActions();
    refit();
}

bool CopyPlotToBookDialog::canConfirm() const
{
    // A new draft needs a name with more than blanks, so typing only spaces leaves Copy disabled;
    // otherwise an existing draft must be picked.
    return m_newDraft ? !m_draftName->trimmed().isEmpty() : m_draft.has_value();
}

void CopyPlotToBookDialog::updateActions()
{
    m_next->setEnabled(m_book.has_value());
    // While Copy shows its loading state its enabled flag is left alone, so a list update arriving
    // meanwhile does not switch it back on.
    if (!m_copy->isLoading())
        m_copy->setEnabled(canConfirm());
}

void CopyPlotToBookDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_back->setEnabled(!busy);
    m_draftName->edit()->setEnabled(!busy);
    // Must come before updateActions, which skips Copy while it is loading. When work ends, the
    // loading state goes first and Copy is then enabled according to canConfirm.
    m_copy->setLoading(busy);
    updateActions();
}

// An existing draft is answered at once without a request; a new one is first created through
// perform.
void CopyPlotToBookDialog::confirm()
{
    // Needed because Enter in the name field gets here directly. The busy test keeps a second
    // Enter from creating a second draft.
    if (isBusy() || m_step != 1 || !canConfirm())
        return;
    if (!m_newDraft) {
        *m_answer = *m_draft;
        closeWith(true);
        return;
    }
    protocol::NewDraftRequest request;
    request.name = m_draftName->trimmed();
    request.bookId = m_book->id;
    request.skipInitialContent = true;   // the plot's chapters and scenes fill it
    // The lambda holds the request and a share of the answer by value and does not capture the
    // dialog, so it does not rely on the dialog's members when it runs.
    perform([&container = container(), request, answer = m_answer] {
        return keepingResult(answer, ProjectActions::createDraft(container, request));
    }, tr("Error creating draft: "));
}

} // namespace brevadine::app
