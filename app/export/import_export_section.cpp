// app/export/import_export_section.cpp
#include "app/export/import_export_section.h"

#include "app/components/press_keys.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/export/docx_export_dialog.h"
#include "app/export/epub_export_dialog.h"
#include "app/export/pdf_export_dialog.h"
#include "app/export/project_export_dialog.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/markdown_import_dialog.h"
#include "app/import/scrivener_import_dialog.h"
#include "app/components/help_icon_button.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/text_contrast.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace brevadine::app {

namespace {

// Builds a page of cards that each start an import or export dialog by click or key. A card paints
// itself and runs a callback, a wrapping container gives the cards their places, and the section
// fills two such containers with cards whose callbacks end in open(). Placement rests on height
// for width: the container asks each card how tall it is at the fixed width and makes the row as
// tall as its tallest card. A card widget is larger than its visible face by kShadowRoom to the
// right and below, and painting, margins and placement all reckon with that, so these constants
// change together.
constexpr int kGap = 20;
constexpr int kPadding = 24;
constexpr int kShadowRoom = 12;   // below and beside each card, for its shadow
const QColor kCardGround(0xF7, 0xF7, 0xFC);
const QColor kPageGround(0xED, 0xEE, 0xF8);   // the content frame the page sits on

// Blends each channel in a straight line, alpha included: t 0 gives a, t 1 gives b. From alpha
// 0.04 to 0.08 at t 0.5 the result is 0.06. Callers keep t within 0 to 1.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Replaces the alpha and does not scale it; to halve a colour's alpha the caller has to pass half
// of its present one, as paintEvent() does for the shadow.
QColor alpha(QColor color, double a)
{
    color.setAlphaF(float(a));
    return color;
}

// The colour is the one asked for, made to read on the ground it sits on: the palette's ink slots
// come from a dark theme and meet this light page.
QLabel *textLabel(const QString &text, int pixelSize, int weight, const QColor &color, const QColor &ground, double letterSpacing = 0)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    label->setFont(font);
    // The label paints no ground of its own, so `ground` has to be the colour really painted
    // behind it, or the contrast is worked out for the wrong one.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(readableOn(color, ground))));
    return label;
}

} // namespace

// ---- a card

ImportExportCard::ImportExportCard(const BrevadineColors &colors, const QIcon &icon, const QString &title,
                                   const QString &description, QColor accent, const QString &actionLabel,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_title(title), m_accent(accent), m_onTap(std::move(onTap)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ioCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setFixedWidth(kWidth + kShadowRoom);
    // The top margin keeps the texts below the icon tile, which is painted and not in the layout:
    // 24 padding, 48 tile and 16 gap make 88. Right and bottom add kShadowRoom to the padding, so
    // that the texts are inset from the visible face and not from the widget's edge.
    m_column->setContentsMargins(kPadding, kPadding + 48 + 16, kPadding + kShadowRoom, kPadding + kShadowRoom);
    m_column->setSpacing(0);
    m_column->addWidget(textLabel(title, 16, QFont::Bold, QColor::fromRgba(colors.ink), kCardGround, -0.2));
    m_column->addSpacing(8);
    QLabel *text = textLabel(description, 13, QFont::Normal, alpha(QColor::fromRgba(colors.softInk), 0.8), kCardGround);
    text->setWordWrap(true);
    m_column->addWidget(text);
    m_column->addSpacing(20);
    auto *action = new QHBoxLayout;
    action->setSpacing(4);
    action->addWidget(textLabel(actionLabel, 13, QFont::DemiBold, accent, kCardGround));
    action->addWidget(textLabel(QStringLiteral("→"), 14, QFont::DemiBold, accent, kCardGround));
    action->addStretch();
    m_column->addLayout(action);
    m_animation.setDuration(160);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hover = value.toDouble();
        update();
    });
}

// The wrapped description makes the height depend on the width. The layout's margins are counted
// in, and with them the tile and the shadow's room.
int ImportExportCard::heightForWidth(int width) const { return m_column->totalHeightForWidth(width); }
QSize ImportExportCard::sizeHint() const { return {kWidth + kShadowRoom, heightForWidth(kWidth + kShadowRoom)}; }

void ImportExportCard::setHovered(bool hovered)
{
    // A repeated call with the same state must not start the animation over.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation.stop();
    // Starts from the value reached so far: a pointer that leaves at 0.4 fades from 0.4 to 0
    // without a jump.
    m_animation.setStartValue(m_hover);
    m_animation.setEndValue(hovered ? 1.0 : 0.0);
    m_animation.start();
}

void ImportExportCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ImportExportCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ImportExportCard::mousePressEvent(QMouseEvent *event)
{
    // Another button's press clears the flag. The base class is not called, since it would ignore
    // the press and so pass it on to the parent.
    m_pressed = event->button() == Qt::LeftButton;
}

// A release whose press went elsewhere (to an overlay that closed meanwhile) is not a click.
void ImportExportCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared on whatever release comes, and before the callback runs, so that one press gives at
    // most one click.
    const bool pressed = std::exchange(m_pressed, false);
    // Letting go outside the widget gives no click; the rectangle tested includes the strip kept
    // for the shadow.
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void ImportExportCard::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event) && m_onTap) {
        m_onTap();
        return;
    }
    // Keys not used here go to the base class, which leaves them to the parent widgets.
    QWidget::keyPressEvent(event);
}

void ImportExportCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A focused card without the pointer is painted at 0.6 or more, with no animation; QWidget
    // itself asks for the repaint when the focus changes.
    const double t = (hasFocus() && !m_hovered) ? std::max(m_hover, 0.6) : m_hover;   // the keyboard's card shows too
    // Half of the 1.5 wide border falls outside the path, so the rectangle is inset by 0.75 on
    // each side: 280 - 1.5 = 278.5 wide.
    const QRectF card(0.75, 0.75, kWidth - 1.5, height() - kShadowRoom - 1.5);

    // The shadow: a few soft layers, blur and drop growing with the hover.
    const QColor shadow = mix(alpha(Qt::black, 0.04), alpha(m_accent, 0.08), t);
    const double drop = 2 + 4 * t;
    const double blur = 8 + 12 * t;
    // The widest layer comes first and the narrower ones go over it, so the shadow is densest near
    // the card. At full hover the blur is 20 and the spreads are 10, 6.7 and 3.3. The widest then
    // reaches 6 (drop) + 5 (half its spread) = 11 below the face, just within the 12 of
    // kShadowRoom; a larger drop or blur needs more room there.
    for (int layer = 3; layer >= 1; --layer) {
        const double spread = blur * layer / 6;
        painter.setPen(Qt::NoPen);
        // Each layer has half the shadow's alpha, because the layers add up where they overlap.
        painter.setBrush(alpha(shadow, shadow.alphaF() / 2));
        painter.drawRoundedRect(card.translated(0, drop).adjusted(-spread / 2, -spread / 4, spread / 2, spread / 2), 16 + spread / 2,
                                16 + spread / 2);
    }
    painter.setBrush(mix(kCardGround, Qt::white, t));
    painter.setPen(QPen(mix(alpha(Qt::black, 0.07), alpha(m_accent, 0.3), t), 1.5));
    painter.drawRoundedRect(card, 16, 16);

    // Position and size have to match the top margin set in the constructor, or the title runs
    // into the tile.
    const QRectF tile(kPadding, kPadding, 48, 48);
    painter.setBrush(alpha(m_accent, 0.1));
    painter.setPen(QPen(alpha(m_accent, 0.2), 1));
    painter.drawRoundedRect(tile, 12, 12);
    // Inset by 12 on every side, the 48 tile leaves 24 for the icon.
    m_icon.paint(&painter, tile.adjusted(12, 12, -12, -12).toRect());
}

// ---- the wrapping rows

CardWrap::CardWrap(QWidget *parent) : QWidget(parent)
{
    // The cards are placed by hand and not by a layout, so the enclosing column learns this
    // widget's height through heightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardWrap::addCard(ImportExportCard *card)
{
    // The wrap becomes the card's parent and so its owner. The card gets its place only in
    // resizeEvent().
    card->setParent(this);
    m_cards << card;
    updateGeometry();
}

int CardWrap::columnsFor(int width)
{
    // The last card of a row needs no gap after it, hence the one added to the width. A width of
    // 880 gives 900 / 300 = 3 cards, 879 gives 2, and a width too small for one card still gives
    // 1.
    return std::max(1, (width + kGap) / (ImportExportCard::kWidth + kGap));
}

// Walks the rows and returns their total height; only with `move` are the cards given their
// places. Measuring and placing share this one walk so that the height promised to the layout is
// the height used.
int CardWrap::place(int width, bool move) const
{
    const int columns = columnsFor(width);
    int y = 0;
    for (int start = 0; start < m_cards.size(); start += columns) {
        int rowHeight = 0;
        for (int i = start; i < std::min<int>(start + columns, m_cards.size()); ++i)
            rowHeight = std::max(rowHeight, m_cards[i]->heightForWidth(ImportExportCard::kWidth + kShadowRoom));
        // The row's height is known only after the loop above, so placing takes a second one.
        // Every card gets the tallest one's height, which makes the painted faces of a row end on
        // one line.
        for (int i = start; i < std::min<int>(start + columns, m_cards.size()); ++i)
            if (move)
                m_cards[i]->setGeometry((i - start) * (ImportExportCard::kWidth + kGap), y, ImportExportCard::kWidth + kShadowRoom, rowHeight);
        // The row height includes the shadow's room, which is taken off so that the visible faces
        // stand 20 apart: after a row of 212 the next starts at 212 - 12 + 20 = 220.
        y += rowHeight - kShadowRoom + kGap;
    }
    // Takes back the gap after the last row and returns its shadow room: two rows of 212 leave y
    // at 440, and 440 - 20 + 12 = 432. Without cards the sum is -8, which is raised to 0.
    return std::max(0, y - kGap + kShadowRoom);
}

int CardWrap::heightForWidth(int width) const { return place(width, false); }
// Asks for three cards in a row: 3 * 280 + 2 * 20 = 880, the smallest width at which columnsFor()
// answers 3.
QSize CardWrap::sizeHint() const { return {3 * ImportExportCard::kWidth + 2 * kGap, heightForWidth(3 * ImportExportCard::kWidth + 2 * kGap)}; }
QSize CardWrap::minimumSizeHint() const { return {ImportExportCard::kWidth + kShadowRoom, 0}; }

void CardWrap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
    // The new width may hold another number of columns and so need another height. Without the
    // comparison every resize would ask for one more layout pass.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

// ---- the section

ImportExportSection::ImportExportSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_page(new QWidget)
{
    setObjectName(QStringLiteral("importExportSection"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor info = QColor::fromRgba(colors.info);
    const QColor green(0x5C, 0x8A, 0x64);
    const QColor indigo(0x63, 0x66, 0xF1);
    const QColor amber(0xB8, 0x8A, 0x3B);
    const QColor softInk = QColor::fromRgba(colors.softInk);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_page->setObjectName(QStringLiteral("importExportPage"));
    // The rule names the page by its object name, because a background rule for every QWidget
    // would reach the widgets inside it too. It is transparent to let the ground from paintEvent()
    // show.
    m_page->setStyleSheet(QStringLiteral("QWidget#importExportPage { background: transparent; }"));
    scroll->setWidget(m_page);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    QLabel *title = textLabel(tr("Import / Export"), 32, QFont::Bold, QColor::fromRgba(colors.ink), kPageGround);
    // Starts from the label's own font, so that the size and weight set by textLabel() stay and
    // only the family changes.
    QFont heading = title->font();
    heading.setFamily(kDisplayFamily);
    title->setFont(heading);
    title->setObjectName(QStringLiteral("sectionTitle"));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(new HelpIconButton(container, QStringLiteral("import_export")));
    column->addLayout(header);
    column->addSpacing(6);
    QLabel *line = textLabel(tr("Bring your work in from other tools, or export your manuscript in the format you need."), 14,
                             QFont::Normal, alpha(softInk, 0.7), kPageGround);
    line->setWordWrap(true);
    column->addWidget(line);

    const auto card = [&](const QString &icon, const QString &name, const QString &text, QColor accent, const QString &action,
                          std::function<QCoro::Task<>(ProviderContainer &, QWidget *)> show) {
        // `show` is copied into the callback, since the helper and its arguments are gone by the
        // time of a click. `this` may be captured because the cards are descendants of the section
        // and go with it.
        return new ImportExportCard(colors, common::Icon(icon, accent, 24, common::DisabledLook::Same), name, text, accent, action, [this, show] { open(show); });
    };
    column->addSpacing(40);
    column->addWidget(groupLabel(tr("IMPORT")));
    column->addSpacing(16);
    auto *imports = new CardWrap;
    imports->setObjectName(QStringLiteral("importCards"));
    imports->addCard(card("layers", tr("Scrivener"),
                          tr("Import a Scrivener project (.scriv or .zip) and convert your manuscript, structure, and notes into Brevadine."),
                          info, tr("Import"), &ScrivenerImportDialog::show));
    imports->addCard(card("insert_drive_file", tr("Markdown"),
                          tr("Import one or more .md files. Headings are detected as chapters and scenes — review and adjust before importing."),
                          green, tr("Import"), &MarkdownImportDialog::show));
    imports->addCard(card("description", tr("Word (DOCX)"),
                          tr("Import a Microsoft Word document. Heading 1 paragraphs become chapters, Heading 2+ become scenes, with "
                             "formatting preserved."),
                          info, tr("Import"), &DocxImportDialog::show));
    column->addWidget(imports);

    column->addSpacing(40);
    column->addWidget(groupLabel(tr("EXPORT")));
    column->addSpacing(16);
    auto *exports = new CardWrap;
    exports->setObjectName(QStringLiteral("exportCards"));
    exports->addCard(card("menu_book", tr("EPUB"),
                          tr("Export your manuscript as an EPUB file, ready for e-readers and self-publishing platforms."), green,
                          tr("Export"), &EpubExportDialog::show));
    // Made without the helper, because its icon is created without the DisabledLook argument; its
    // callback ends in open() like the others.
    exports->addCard(new ImportExportCard(colors, common::Icon("picture_as_pdf", indigo, 24), tr("PDF"),
                                          tr("Generate a print-ready PDF from your manuscript with customisable formatting and layout options."),
                                          indigo, tr("Export"), [this] { open(&PdfExportDialog::show); }));
    exports->addCard(card("description", tr("DOCX"),
                          tr("Export to Microsoft Word format for sharing with editors, agents, or collaborators who use Word."), amber,
                          tr("Export"), &DocxExportDialog::show));
    exports->addCard(card("layers", tr("Project Folder"),
                          tr("Export the whole project as a ZIP of folders and files — chapters and world/planning nodes as Markdown, "
                             "diagrams as Mermaid."),
                          info, tr("Export"), [](ProviderContainer &state, QWidget *parent) { return ProjectExportDialog::show(state, parent); }));
    column->addWidget(exports);
    // Takes up spare height, so that the groups stay at the top of a tall window.
    column->addStretch();
}

// Makes a row of the group's name and a thin line. The row has no parent until the caller adds it
// to a layout.
QWidget *ImportExportSection::groupLabel(const QString &text)
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor softInk = QColor::fromRgba(colors.softInk);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel *label = textLabel(text, 11, QFont::Bold, alpha(softInk, 0.5), kPageGround, 1.4);
    label->setObjectName(QStringLiteral("groupLabel"));
    layout->addWidget(label);
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(alpha(softInk, 0.12))));
    // The stretch gives the line all the width the name leaves over.
    layout->addWidget(rule, 1, Qt::AlignVCenter);
    return row;
}

// Searches the whole tree below the section, as the cards sit several levels down inside the two
// wraps; a card added to either is found without being listed anywhere else.
QList<ImportExportCard *> ImportExportSection::cards() const { return findChildren<ImportExportCard *>(); }

// Read from the layout, so it is what resizeEvent() last set, or the constructor's 48 before that.
int ImportExportSection::sideMargin() const { return m_page->layout()->contentsMargins().left(); }

void ImportExportSection::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kPageGround);
}

void ImportExportSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Judged by the window's width and not the section's own: a narrow section in a wide window
    // keeps 48.
    const int side = isMobileScreen(window()->width()) ? 16 : 48;
    m_page->layout()->setContentsMargins(side, 40, side, 40);
}

// The hub does not wait for the dialog: it runs on by itself and returns to the hub on closing.
void ImportExportSection::open(std::function<QCoro::Task<>(ProviderContainer &, QWidget *)> show)
{
    // The returned task is dropped and the coroutine goes on alone. `show` is destroyed on return,
    // perhaps while the dialog is still open, so a lambda passed here must not be a coroutine that
    // uses its own captures after suspending. The callables in use are static functions and a
    // lambda without captures.
    show(m_container, this);
}

} // namespace brevadine::app
