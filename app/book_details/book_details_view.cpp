// app/book_details/book_details_view.cpp
#include "app/book_details/book_details_view.h"

#include "app/components/cover_image.h"
#include "app/components/flow_layout.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/edit_book_dialog.h"
#include "app/state/optional_lists.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "app/theme/theme_fonts.h"
#include "app/book_details/book_sharing_section.h"
#include "app/book_details/invite_collaborator_dialog.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

namespace brevadine::app {

using protocol::Book;
using protocol::Chapter;
using protocol::Draft;

namespace {

// Builds the page once, in the constructor, from the view's own copy of the book, and afterwards
// only adjusts its geometry. An event filter on the viewport, the page and its sections places the
// action buttons when the width changes and corrects heights when a section asks for a new layout.
// The buttons start coroutines that hand the current record to a dialog or to the cover workflow.
// The free functions derive the counts and chips from a book, and the same counts take part in the
// comparison that tells whether a newer record would look different.
constexpr QSize kCoverBox{150, 210};
constexpr int kPageMargin = 32;
// placeActions subtracts this, the cover's width and both page margins from the viewport to find
// the room for the texts. The layouts must go on using the same constants, or that sum no longer
// matches the page.
constexpr int kHeaderSpacing = 28;   // between the cover and the texts

// Text of white space alone counts as missing, so it brings no chip, subtitle or description
// block.
bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

QLabel *bookDetailsViewTextLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel otherwise guesses the format, and a title typed with tags would be shown as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

QWidget *chip(const BookChip &chip, const BrevadineColors &colors, QWidget *parent)
{
    auto *pill = new QFrame(parent);
    pill->setObjectName(QStringLiteral("bookChip"));
    // The rule names this one frame because QLabel is a QFrame too: a plain QFrame selector would
    // draw the pill's border around the icon and the text as well.
    pill->setStyleSheet(QStringLiteral("QFrame#bookChip { background: rgba(38, 42, 60, 0.05); border: 1px solid rgba(38, 42, 60, 0.10); "
                                       "border-radius: 11px; }"));
    auto *line = new QHBoxLayout(pill);
    line->setContentsMargins(10, 4, 12, 4);
    line->setSpacing(6);
    auto *icon = new QLabel(pill);
    icon->setPixmap(common::Icon(chip.icon, QColor::fromRgba(colors.softInk), 14).pixmap());
    icon->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    line->addWidget(icon);
    QLabel *text = bookDetailsViewTextLabel(chip.text, QStringLiteral("font-size: 12px; font-weight: 500; color: %1; border: none; background: transparent;")
                                            .arg(cssColor(QColor::fromRgba(colors.ink))),
                             pill);
    // chipTexts() finds the labels by this name, so the two must change together.
    text->setObjectName(QStringLiteral("bookChipText"));
    line->addWidget(text);
    return pill;
}

QPushButton *iconButton(const QString &icon, const QString &tooltip, const BrevadineColors &colors, QWidget *parent)
{
    QIcon drawn;
    drawn.addPixmap(common::Icon(icon, QColor::fromRgba(colors.ink), 20).pixmap(), QIcon::Normal);
    drawn.addPixmap(common::Icon(icon, QColor::fromRgba(colors.mist), 20).pixmap(), QIcon::Disabled);   // faded when it cannot act
    auto *button = new QPushButton(drawn, QString(), parent);
    button->setToolTip(tooltip);
    // The button has an icon and no text, so the tooltip's words also serve as its name for screen
    // readers.
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; border-radius: 18px; } "
                                         "QPushButton:hover, QPushButton:focus { background: rgba(38, 42, 60, 0.08); } "
                                         "QPushButton:disabled { background: transparent; }"));
    return button;
}

} // namespace

BookCounts bookCounts(const Book &book)
{
    BookCounts counts;
    // Chapters and scenes add up across drafts: two drafts with 3 and 2 chapters give 2 drafts and
    // 5 chapters.
    for (const Draft &draft : listOf(book.drafts)) {
        ++counts.drafts;
        for (const Chapter &chapter : listOf(draft.chapters)) {
            ++counts.chapters;
            counts.scenes += int(listOf(chapter.scenes).size());
        }
    }
    return counts;
}

QString targetWordsText(qint64 words)
{
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);   // the C locale leaves the separator out by default
    return QObject::tr("Target ") + grouped.toString(words) + QObject::tr(" words");
}

std::vector<BookChip> bookChips(const Book &book)
{
    std::vector<BookChip> chips;
    if (!isBlank(book.genre))
        chips.push_back({"category", *book.genre});
    chips.push_back({"flag", book.status});
    // For the year and the word target presence alone decides, while the genre and the ISBN must
    // also hold some text.
    if (book.yearPublished)
        chips.push_back({"calendar_today", QString::number(*book.yearPublished)});
    if (!isBlank(book.isbn))
        chips.push_back({"barcode_reader", QObject::tr("ISBN ") + book.isbn->trimmed()});
    if (book.targetWordCount)
        chips.push_back({"adjust", targetWordsText(*book.targetWordCount)});
    return chips;
}

namespace {

// What the page shows of a book, field by field.
auto shownFields(const Book &book)
{
    // A field that the page starts to show has to be added here, or a change to it would pass as
    // no change. The print cover counts only as there or not, since that is all the preview button
    // depends on, and the drafts count only through their totals, so a renamed chapter leaves the
    // result the same.
    return std::tuple(book.id, book.title, book.subtitle, book.description, book.genre, book.isbn, book.yearPublished,
                      book.frontCoverPath, book.printCoverJson.has_value(), book.status, book.targetWordCount, bookCounts(book));
}

} // namespace

bool BookDetailsView::showsSameAs(const Book &book) const
{
    // The comparison is with the latest kept record, which keepRecord may have replaced since the
    // page was built.
    return shownFields(m_book) == shownFields(book);
}

BookDetailsView::BookDetailsView(ProviderContainer &container, Book book, QWidget *parent)
    : QWidget(parent), m_container(container), m_book(std::move(book))
{
    setObjectName(QStringLiteral("bookDetailsView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("bookDetailsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("bookDetailsPage"));
    page->setStyleSheet(QStringLiteral("QWidget#bookDetailsPage { background: #F7F7FC; }"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(28);
    column->addWidget(header());
    column->addWidget(counts());
    if (QWidget *about = description())
        column->addWidget(about);
    // The sharing section only signals that an invitation is wanted; this view opens the dialog,
    // the same one as for the Share button.
    m_sharing = new BookSharingSection(m_container, m_book, page);
    connect(m_sharing, &BookSharingSection::inviteRequested, this, [this] { invite(); });
    column->addWidget(m_sharing);
    // The stretch takes the spare height, so that short content stays at the top instead of
    // spreading out.
    column->addStretch();
    scroll->setWidget(page);
    outer->addWidget(scroll);
    // The filters go on last, because eventFilter uses the scroll area's page and the widgets that
    // header() stores. Before this point some of those pointers are still null.
    scroll->viewport()->installEventFilter(this);
    page->installEventFilter(this);
    // Header, counts and description were made without a parent; adding them to the column made
    // them children of the page, which is how they are found here. Only direct children are
    // wanted, since eventFilter tests for exactly that relation.
    for (QWidget *section : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        section->installEventFilter(this);
}

QStringList BookDetailsView::chipTexts() const
{
    QStringList texts;
    // The search goes through all levels, as the labels sit inside pills that sit inside the
    // chips' row.
    for (const QLabel *text : findChildren<QLabel *>(QStringLiteral("bookChipText")))
        texts << text->text();
    return texts;
}

QWidget *BookDetailsView::header()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors);
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kHeaderSpacing);

    auto *cover = new BookCoverImage(m_book.frontCoverPath, m_container.read(coverImageSourcesProvider), row);
    cover->setObjectName(QStringLiteral("bookCover"));
    cover->setFixedSize(kCoverBox);
    cover->setCornerRadius(8);
    auto *shadow = new QGraphicsDropShadowEffect(cover);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(10, 11, 18, 50));
    cover->setGraphicsEffect(shadow);
    line->addWidget(cover, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    QLabel *title = bookDetailsViewTextLabel(m_book.title, QStringLiteral("font-size: 30pt; font-weight: 700; color: %1;").arg(cssColor(QColor::fromRgba(colors.inkBlack))), row);
    title->setObjectName(QStringLiteral("bookTitle"));
    title->setWordWrap(true);
    titleLine->addWidget(title, 1);

    QPushButton *design = iconButton("brush", tr("Design cover"), colors, row);
    design->setObjectName(QStringLiteral("designCover"));
    connect(design, &QPushButton::clicked, this, [this] { runCoverStep(true); });
    QPushButton *preview = iconButton("preview", tr("Preview cover"), colors, row);
    preview->setObjectName(QStringLiteral("previewCover"));
    // The state is set once, when the page is built. That is why shownFields includes whether a
    // print cover exists.
    preview->setEnabled(m_book.printCoverJson.has_value());   // an empty text counts: the designer has been there
    connect(preview, &QPushButton::clicked, this, [this] { runCoverStep(false); });

    const QString primary = cssColor(theme.primary);
    auto *share = new QPushButton(common::Icon("person_add", theme.primary, 18, common::DisabledLook::Same), tr("Share"), row);
    share->setObjectName(QStringLiteral("shareBook"));
    share->setCursor(Qt::PointingHandCursor);
    share->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1; background: transparent; border-radius: 10px; "
                                        "padding: 8px 14px; font-weight: 600; } QPushButton:focus { border-width: 2px; }")
                             .arg(primary));
    connect(share, &QPushButton::clicked, this, [this] { invite(); });
    auto *edit = new QPushButton(common::Icon("edit", theme.onPrimary, 18, common::DisabledLook::Same), tr("Edit"), row);
    edit->setObjectName(QStringLiteral("editBook"));
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; background: %2; border-radius: 10px; padding: 9px 16px; "
                                       "font-weight: 600; } QPushButton:focus { border: 2px solid %3; }")
                            .arg(cssColor(theme.onPrimary), primary, cssColor(QColor::fromRgba(colors.inkBlack))));
    // The local button named edit hides the method, hence the explicit this.
    connect(edit, &QPushButton::clicked, this, [this] { this->edit(); });
    // The four buttons share one widget so that placeActions can measure them together and move
    // them in one step.
    m_actions = new QWidget(row);
    m_actions->setObjectName(QStringLiteral("bookActions"));
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(6);
    for (QPushButton *button : {design, preview, share, edit})
        actions->addWidget(button, 0, Qt::AlignTop);
    actions->addStretch();
    titleLine->addWidget(m_actions, 0, Qt::AlignTop);
    texts->addLayout(titleLine);
    // placeActions works on these pointers later, when the viewport is resized.
    m_header = row;
    m_title = title;
    m_titleLine = titleLine;
    m_texts = texts;

    if (!isBlank(m_book.subtitle)) {
        QLabel *subtitle = bookDetailsViewTextLabel(m_book.subtitle->trimmed(),
                                     QStringLiteral("font-size: 16px; font-style: italic; color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))), row);
        subtitle->setObjectName(QStringLiteral("bookSubtitle"));
        // Set only when a subtitle is shown; placeActions leaves its height out of the sum while
        // this is null.
        m_subtitle = subtitle;
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
    }
    auto *chips = new QWidget(row);
    chips->setObjectName(QStringLiteral("bookChips"));
    m_chips = chips;
    // The chips wrap, so their height depends on the width; placeActions asks this layout for it.
    auto *flow = new FlowLayout(8, chips);
    for (const BookChip &each : bookChips(m_book))
        flow->addWidget(chip(each, colors, chips));
    texts->addWidget(chips);
    texts->addStretch();
    line->addLayout(texts, 1);
    return row;
}

bool BookDetailsView::eventFilter(QObject *watched, QEvent *event)
{
    // The page's own room: the view's size comes before its scroll area is laid out anew.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        placeActions();
    // Everything below concerns layout requests; other events go on untouched, the resize handled
    // above included.
    if (event->type() != QEvent::LayoutRequest)
        return QWidget::eventFilter(watched, event);
    // A section that grows only in its height for its width (the sharing list read, a title
    // wrapped anew) leaves its minimum as it was, and Qt then tells nobody above it: the page kept
    // the shorter height and its rows ran over each other.
    QWidget *page = m_scroll->widget();
    // updateGeometry makes the page's layout drop what it remembered of this section and sends a
    // layout request up to the page. That request comes back through this filter and reaches
    // fitPageHeight. The cast holds because the filter is installed on widgets only.
    if (watched != page && watched->parent() == page)
        static_cast<QWidget *>(watched)->updateGeometry();
    if (watched == page)
        fitPageHeight();
    // The event is not swallowed, so the widget still does its own layout after the corrections.
    return QWidget::eventFilter(watched, event);
}

void BookDetailsView::fitPageHeight()
{
    // The scroll area sizes the page by its height for its width only when the area itself is
    // told to lay out: the page's own requests stop at the viewport.
    m_scroll->widget()->layout()->activate();
    // sendEvent delivers at once, so the event can live on the stack and the page has its new
    // height when this returns. The page's layout is activated first so that the area measures
    // current sizes.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll, &relayout);
}

void BookDetailsView::placeActions()
{
    // Beside the title while both fit beside the cover, else on a line of their own below it: in
    // a narrow tab the row held the page wider than its tab, which then scrolled sideways.
    const int room = m_scroll->viewport()->width() - kPageMargin * 2 - kCoverBox.width() - kHeaderSpacing;
    // The 6 is the spacing of the title's line. With a viewport of 900 the room is 900 - 64 - 150
    // - 28 = 658; a title needing 200 and buttons needing 330 make 536, so they stand side by
    // side. At 700 the room is 458 and the buttons go below.
    const bool beside = m_title->minimumSizeHint().width() + 6 + m_actions->sizeHint().width() <= room;
    // The nested rows leave a wrapped title the height of fewer lines than it takes in a narrow
    // tab, its last words cut off: it asks for the height of the width it gets.
    const int titleWidth = beside ? room - 6 - m_actions->sizeHint().width() : room;
    // The layout itself tells where the buttons are now, so no separate flag can disagree with it.
    // They are moved only when the answer changes, not at each resize.
    const bool wasBeside = m_titleLine->indexOf(m_actions) >= 0;
    // A very narrow tab can make the width zero or negative; the minimum is then cleared rather
    // than computed.
    m_title->setMinimumHeight(titleWidth > 0 ? m_title->heightForWidth(titleWidth) : 0);
    if (beside != wasBeside) {
        if (beside) {
            // Only the layout changes: the buttons stay children of the header's row and keep
            // their connections.
            m_texts->removeWidget(m_actions);
            m_titleLine->addWidget(m_actions, 0, Qt::AlignTop);
        } else {
            m_titleLine->removeWidget(m_actions);
            // Index 0 is the title's line, so a subtitle and the chips move down by one place.
            m_texts->insertWidget(1, m_actions);   // under the title's line
        }
    }
    // The same for the header as a whole, its texts added up line by line (the nested layouts
    // undercount them too): they may run below the cover.
    if (room <= 0)
        return;
    const int spacing = m_texts->spacing();
    // Buttons beside the title add no height of their own, as the title's minimum stands for that
    // line. Example with the buttons below: title 120, spacing 10 and buttons 36 make 166, a
    // subtitle of 20 makes 196 and chips of 30 make 236. That is more than the cover's 210, so the
    // header gets 236.
    int texts = m_title->minimumHeight() + (beside ? 0 : spacing + m_actions->sizeHint().height());
    if (m_subtitle)
        texts += spacing + m_subtitle->heightForWidth(room);
    texts += spacing + m_chips->layout()->heightForWidth(room);
    // The cover's height is the lower bound, so short texts never make the header shorter than the
    // cover.
    m_header->setMinimumHeight(std::max(kCoverBox.height(), texts));
}

QWidget *BookDetailsView::counts()
{
    // The numbers are taken once and the cards do not follow a later record; a change in them
    // makes showsSameAs false.
    const BookCounts counted = bookCounts(m_book);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const std::array<std::pair<int, QString>, 3> cards{
        {{counted.drafts, tr("Drafts")}, {counted.chapters, tr("Chapters")}, {counted.scenes, tr("Scenes")}}};
    for (const auto &[number, label] : cards) {
        auto *card = new QFrame(row);
        card->setObjectName(QStringLiteral("countCard"));
        card->setAccessibleName(label);
        card->setStyleSheet(QStringLiteral("QFrame#countCard { background: white; border: 1px solid rgba(38, 42, 60, 0.10); border-radius: 12px; }"));
        auto *stack = new QVBoxLayout(card);
        stack->setContentsMargins(18, 14, 18, 14);
        stack->setSpacing(2);
        QLabel *value = bookDetailsViewTextLabel(QString::number(number),
                                  QStringLiteral("font-size: 24px; font-weight: 700; color: %1; border: none;").arg(cssColor(QColor::fromRgba(colors.inkBlack))), card);
        value->setObjectName(QStringLiteral("countValue"));
        stack->addWidget(value);
        stack->addWidget(bookDetailsViewTextLabel(label, QStringLiteral("font-size: 12px; color: %1; border: none;").arg(cssColor(QColor::fromRgba(colors.softInk))), card));
        // Equal stretch shares the spare width evenly between the cards.
        line->addWidget(card, 1);
    }
    return row;
}

QWidget *BookDetailsView::description()
{
    // The constructor adds nothing for a null result, so a book without a description leaves no
    // empty block with spacing around it.
    if (isBlank(m_book.description))
        return nullptr;
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    auto *block = new QWidget;
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(bookDetailsViewTextLabel(tr("DESCRIPTION"),
                               QStringLiteral("font-size: 12px; font-weight: 700; letter-spacing: 1.2px; color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))),
                               block));
    // Rich text only for the line height; the description itself is escaped.
    auto *text = new QLabel(block);
    text->setObjectName(QStringLiteral("bookDescription"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    // The order matters: the text is escaped first and the line breaks are put in afterwards, or
    // the added tags would be escaped too and appear as text. "a<b", a new line and "c" become
    // "a&lt;b<br>c".
    text->setText(QStringLiteral("<div style=\"line-height: 155%;\">%1</div>")
                      .arg(m_book.description->trimmed().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    QFont serif(kManuscriptFamily);
    serif.setPointSizeF(15);
    text->setFont(serif);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors.ink))));
    stack->addWidget(text);
    return block;
}

QCoro::Task<> BookDetailsView::invite()
{
    // The click handlers drop the returned task. A QCoro coroutine starts at once and runs on
    // without it, so the dialog does not depend on anybody holding the task.
    co_await InviteCollaboratorDialog::show(m_container, this, m_book);
}

QCoro::Task<> BookDetailsView::edit()
{
    co_await EditBookDialog::show(m_container, this, m_book);   // the project refresh rebuilds the page
}

QCoro::Task<> BookDetailsView::runCoverStep(bool design)
{
    // Held here until the flow ends: the flow runs on the workflow's own object.
    const std::shared_ptr<ProseCoverWorkflow> workflow = m_container.read(proseCoverWorkflowProvider);
    // The page may be closed or rebuilt while the flow is running; the pointer then turns null and
    // a late error is not shown.
    QPointer<QWidget> context = this;
    try {
        // The flow is started inside the try, so a failure at the start and one that comes out of
        // the await reach the same handler.
        QCoro::Task<> step = design ? workflow->design(this, m_book) : workflow->preview(this, m_book);
        co_await std::move(step);
    } catch (...) {
        if (context)
            SnackBar::show(context, tr("Error: ") + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app
