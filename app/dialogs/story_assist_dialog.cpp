// app/dialogs/story_assist_dialog.cpp
#include "app/dialogs/story_assist_dialog.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/story_assist_source_dialog.h"
#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>


#include <algorithm>
#include <utility>

namespace brevadine::app {
namespace {

// Shows a proposed page layout for review and hands the accepted pages to a waiting coroutine. The
// constructor builds a fixed bar and foot; rebuild() makes the middle from m_proposal, at the
// start and again after a successful re-run. Ticks and the per-page buttons go through toggle()
// into m_selectedPages, and refreshSelection() writes that set back to the widgets. commit()
// awaits the accept handler, stores m_accepted and closes the dialog. Closing or destroying it
// reaches finish(), which passes m_accepted through the shared m_waiter to run().
const QColor kInk(0x1E, 0x21, 0x36);
const QColor kSoftInk(0x66, 0x6B, 0x88);
const QColor kError(0xB3, 0x26, 0x1E);

// Both patterns need a %1 for the number. The singular is for exactly 1, so 0 gives "0 warnings".
QString pluralCount(qsizetype n, const char *one, const char *many)
{
    return n == 1 ? QString::fromLatin1(one).arg(n) : QString::fromLatin1(many).arg(n);
}

bool isArt(const ProposalElement &element) { return element.kind == u"artwork" || element.kind == u"image"; }

// One per panel of a comic page; on a page without panels its own image placeholders.
qsizetype artPlaceholders(const LayoutProposal &proposal)
{
    qsizetype count = 0;
    for (const ProposalPage &page : proposal.pages) {
        // The choice goes by the panels, not by the page's kind. Elements are counted, so panels
        // with 1, 0 and 2 art elements add 3; once a page has panels, art placed directly on the
        // page adds nothing.
        if (page.panels.isEmpty()) {
            count += std::count_if(page.elements.begin(), page.elements.end(), isArt);
            continue;
        }
        for (const ProposalPanel &panel : page.panels)
            count += std::count_if(panel.elements.begin(), panel.elements.end(), isArt);
    }
    return count;
}

// Joins the "insert" strings of a JSON array of operations: [{"insert":"Once "},{"insert":"upon"}]
// gives "Once upon". Inserts that are not strings add nothing, and text that does not parse as an
// array gives an empty result, not an error.
QString deltaText(const std::optional<QString> &delta)
{
    if (!delta)
        return {};
    QString text;
    for (const QJsonValue &op : QJsonDocument::fromJson(delta->toUtf8()).array())
        text += op.toObject().value(QStringLiteral("insert")).toString();
    return text;
}

// A missing key and a value of another type both give an empty string; a number 7 is not turned
// into "7". Callers can therefore treat empty as "not given".
QString textProperty(const ProposalElement &element, const char *key)
{
    const QVariant value = element.properties.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString iconFor(const QString &kind)
{
    if (kind == u"text")
        return QStringLiteral("notes");
    if (kind == u"image")
        return QStringLiteral("image");
    if (kind == u"balloon")
        return QStringLiteral("chat_bubble_outline");
    if (kind == u"caption")
        return QStringLiteral("rectangle");
    if (kind == u"artwork")
        return QStringLiteral("broken_image");
    return QStringLiteral("crop_square");
}

QLabel *chip(const QString &text, const QColor &foreground, const QColor &background, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // HexArgb keeps the background's alpha; the foreground is written without one and so is drawn
    // opaque.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; font-size: 12px; }")
                             .arg(foreground.name(), background.name(QColor::HexArgb)));
    return label;
}

// `key` becomes the object name, by which the button can be found or styled. The button shows no
// text, so the tip also serves as its accessible name.
QToolButton *iconButton(const QString &icon, const QString &tip, const QString &key, QWidget *parent, QColor color = kInk)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(common::Icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    return button;
}

// At most two lines, the rest cut with an ellipsis.
QString twoLines(const QString &text, const QFontMetrics &metrics, int width)
{
    // Line breaks become spaces so that the text can be measured as one run. The budget is two
    // line widths less about six characters, because word wrap leaves line ends unfilled: width
    // 520 with 7 px characters gives 1040 - 42 = 998 px. The floor of 40 keeps narrow widths from
    // giving a tiny or negative budget.
    const QString flat = QString(text).replace(u'\n', u' ');
    return metrics.elidedText(flat, Qt::ElideRight, std::max(40, 2 * width - metrics.averageCharWidth() * 6));
}

} // namespace

// The one-line reading of an element, used for its tile and tooltip. Text comes from the delta,
// balloons put the speaker in front ("Mia: Hello"), and art shows its note or a general
// placeholder. Other kinds fall through to the plain text, which may be empty.
QString storyElementLabel(const ProposalElement &element)
{
    const QString &kind = element.kind;
    if (kind == u"text")
        return deltaText(element.delta);
    if (kind == u"image") {
        const QString note = textProperty(element, "note");
        return note.isEmpty() ? QStringLiteral("Artwork placeholder") : QStringLiteral("Art placeholder — ") + note;
    }
    if (kind == u"balloon") {
        const QString speaker = textProperty(element, "speaker");
        return speaker.isEmpty() ? element.text.value_or(QString()) : speaker + QStringLiteral(": ") + element.text.value_or(QString());
    }
    if (kind == u"artwork") {
        const QString note = textProperty(element, "note");
        return note.isEmpty() ? QStringLiteral("Artwork placeholder") : QStringLiteral("Artwork placeholder — ") + note;
    }
    return element.text.value_or(QString());
}

// Page 3 and panel 2 give "page 3 · panel 2"; with just one of them there is no separator, and
// with neither the result is empty. The numbers are printed as they come, without the + 1 that
// panel headings get.
QString storySourceLocation(const ProposalSourceRef &ref)
{
    QStringList parts;
    if (ref.page)
        parts << QStringLiteral("page %1").arg(*ref.page);
    if (ref.panel)
        parts << QStringLiteral("panel %1").arg(*ref.panel);
    return parts.join(QStringLiteral(" · "));
}

// The dialog is a frameless window laid over the parent's top-level window, kept in m_host.
// Without a parent there is no host, and cover() then leaves the geometry alone.
StoryAssistDialog::StoryAssistDialog(ProviderContainer &container, StoryAssistAcceptHandler accept, StoryAssistRerunCallback rerun,
                                     LayoutProposal proposal, StorySourceModel source, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_container(container), m_accept(std::move(accept)),
      m_rerunCallback(std::move(rerun)), m_proposal(std::move(proposal)), m_source(std::move(source)),
      m_host(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("storyAssistDialog"));
    setWindowTitle(tr("Story assist review"));
    setModal(true);
    // The rules find widgets by object name and by the "role" property, so renaming either one
    // here or where the widget is made drops its styling.
    setStyleSheet(QStringLiteral(
        "QDialog#storyAssistDialog { background: #F7F7FC; }"
        "QWidget#storyBar, QWidget#storyFoot { background: #FFFFFF; }"
        "QWidget#storyBar { border-bottom: 1px solid rgba(30, 33, 54, 0.10); }"
        "QWidget#storyFoot { border-top: 1px solid rgba(30, 33, 54, 0.10); }"
        "QLabel#storyTitle { font-size: 18px; font-weight: 700; color: #1E2136; }"
        "QFrame[role=\"pageTile\"] { background: #FFFFFF; border: 1px solid rgba(30, 33, 54, 0.12); border-radius: 12px; }"
        "QFrame[role=\"panelCard\"] { background: #F1F2F9; border-radius: 8px; }"
        "QLabel { color: #1E2136; }"
        "QToolButton { border: none; border-radius: 16px; padding: 4px; }"
        "QToolButton:hover { background: rgba(30, 33, 54, 0.06); }"
        "QToolButton:focus { background: rgba(74, 80, 120, 0.16); }"
        "QPushButton { border-radius: 8px; padding: 9px 18px; font-size: 14px; font-weight: 600; }"
        "QPushButton:focus { border: 2px solid #A9AED0; }"
        "QPushButton#reject-all { background: transparent; color: #4A5078; border: 1px solid #4A5078; }"
        "QPushButton#accept-selected { background: #DDE0F3; color: #1E2136; border: none; }"
        "QPushButton#accept-all { background: #4A5078; color: white; border: none; }"
        "QPushButton:disabled { background: #ECECF2; color: #A0A3B5; border: none; }"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("storyBar"));
    // Lets a plain QWidget paint the background and border that the style sheet gives it; the foot
    // needs the same.
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 10, 12, 10);
    auto *title = new QLabel(tr("Story assist review"), bar);
    title->setObjectName(QStringLiteral("storyTitle"));
    barRow->addWidget(title, 1);
    m_rerun = iconButton(QStringLiteral("refresh"), tr("Re-run with updated source"), QStringLiteral("story-assist-rerun"), bar);
    // Sits beside the button in the row; setRerunning() shows one and hides the other.
    m_rerunRing = new ProgressRing(18, 2, kInk, bar);
    m_rerunRing->setToolTip(tr("Regenerating…"));
    m_rerunRing->hide();
    barRow->addWidget(m_rerun);
    barRow->addWidget(m_rerunRing);
    QToolButton *close = iconButton(QStringLiteral("close"), tr("Close"), QStringLiteral("story-assist-close"), bar);
    barRow->addWidget(close);
    connect(m_rerun, &QToolButton::clicked, this, [this] { this->rerun(); });
    connect(close, &QToolButton::clicked, this, [this] { reject(); });

    auto *middle = new QWidget(this);
    m_body = new QVBoxLayout(middle);
    m_body->setContentsMargins(0, 0, 0, 0);

    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("storyFoot"));
    foot->setAttribute(Qt::WA_StyledBackground);
    auto *footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(20, 12, 20, 12);
    footRow->setSpacing(12);
    m_rejectAll = new QPushButton(tr("Reject all"), foot);
    m_rejectAll->setObjectName(QStringLiteral("reject-all"));
    m_acceptSelected = new QPushButton(foot);
    m_acceptSelected->setObjectName(QStringLiteral("accept-selected"));
    m_acceptAll = new QPushButton(tr("Accept all"), foot);
    m_acceptAll->setObjectName(QStringLiteral("accept-all"));
    for (QPushButton *button : {m_rejectAll, m_acceptSelected, m_acceptAll}) {
        // Push buttons in a QDialog are auto-default, so Enter could press one that does not have
        // the focus. With this off, a stray Enter does not accept pages.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    footRow->addWidget(m_rejectAll);
    footRow->addStretch(1);
    footRow->addWidget(m_acceptSelected);
    footRow->addWidget(m_acceptAll);
    // Clears the selection but leaves the dialog open and the proposal in place, so pages can be
    // ticked again.
    connect(m_rejectAll, &QPushButton::clicked, this, [this] {
        m_selectedPages.clear();
        refreshSelection();
    });
    connect(m_acceptSelected, &QPushButton::clicked, this, [this] { acceptSelected(); });
    connect(m_acceptAll, &QPushButton::clicked, this, [this] { acceptAll(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(middle, 1);
    column->addWidget(foot);
    // Has to follow the creation of m_body and the foot buttons: rebuild() fills the first and
    // refreshSelection() updates the others.
    rebuild();
    if (m_host)
        m_host->installEventFilter(this);
}

QWidget *StoryAssistDialog::summary()
{
    auto *band = new QWidget;
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 14, 20, 6);
    row->setSpacing(10);
    auto *pages = new QLabel(QStringLiteral("%1 pages").arg(m_proposal.pages.size()), band);
    pages->setObjectName(QStringLiteral("storySummaryPages"));
    pages->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700;"));
    row->addWidget(pages);
    QLabel *art = chip(pluralCount(artPlaceholders(m_proposal), "%1 art placeholder", "%1 art placeholders"), kInk, QColor(0xDD, 0xE0, 0xF3), band);
    art->setObjectName(QStringLiteral("storySummaryArt"));
    row->addWidget(art);
    // The chip appears when the proposal itself has warnings; its tooltip lists them one per line.
    // Warnings of single pages are shown on their tiles instead and are not in this count.
    if (!m_proposal.warnings.isEmpty()) {
        QLabel *warnings = chip(pluralCount(m_proposal.warnings.size(), "%1 warning", "%1 warnings"), kError, QColor(0xFC, 0xE4, 0xE1), band);
        warnings->setObjectName(QStringLiteral("storySummaryWarnings"));
        warnings->setToolTip(QStringList(m_proposal.warnings).join(u'\n'));
        row->addWidget(warnings);
    }
    row->addStretch(1);
    return band;
}

QWidget *StoryAssistDialog::elementTile(const ProposalElement &element, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("story-element-") + element.id);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(8);
    auto *icon = new QLabel(tile);
    icon->setPixmap(common::Icon(iconFor(element.kind), kSoftInk, 18).pixmap());
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    const QString full = storyElementLabel(element);
    auto *label = new QLabel(tile);
    label->setObjectName(QStringLiteral("storyElementLabel"));
    label->setWordWrap(true);
    // The cut is measured for a label about 520 px wide, whatever width the layout gives it. The
    // whole text stays reachable in the tooltip and in the "fullText" property.
    label->setText(twoLines(full, label->fontMetrics(), 520));
    label->setToolTip(full);
    // A second limit beside the text cut: if wrapping still needs a third line, the tile does not
    // grow for it.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    label->setProperty("fullText", full);
    row->addWidget(label, 1);
    // A reference with neither page nor panel would give an empty location, so it gets no button.
    if (element.sourceRef && (element.sourceRef->page || element.sourceRef->panel)) {
        QToolButton *trace = iconButton(QStringLiteral("info_outline"), tr("Show source"), QStringLiteral("source-trace-") + element.id, tile, kSoftInk);
        // Copied for the handler, because `element` lives in m_proposal, which a re-run replaces.
        const ProposalSourceRef ref = *element.sourceRef;
        connect(trace, &QToolButton::clicked, this, [this, ref] { showSource(ref); });
        row->addWidget(trace, 0, Qt::AlignTop);
    }
    return tile;
}

// The page number ties the parts together: it names the checkbox that refreshSelection() looks up
// and is the value kept in m_selectedPages. Two pages with the same number would be selected
// together.
QWidget *StoryAssistDialog::pageTile(const ProposalPage &page)
{
    auto *tile = new QFrame;
    tile->setObjectName(QStringLiteral("story-page-%1").arg(page.number));
    tile->setProperty("role", QStringLiteral("pageTile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 10, 10, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *check = new QCheckBox(tile);
    check->setObjectName(QStringLiteral("select-page-%1").arg(page.number));
    check->setAccessibleName(QStringLiteral("Select page %1").arg(page.number));
    // The handlers capture this copy and not `page`, a reference into a proposal that may be
    // replaced.
    const int number = page.number;
    connect(check, &QCheckBox::toggled, this, [this, number](bool on) { toggle(number, on); });
    header->addWidget(check);
    auto *name = new QLabel(QStringLiteral("Page %1").arg(page.number), tile);
    name->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700;"));
    header->addWidget(name);
    header->addWidget(chip(page.kind == u"comic" ? QStringLiteral("comic") : QStringLiteral("picture book"), kInk, QColor(0xF1, 0xF2, 0xF9), tile));
    if (!page.warnings.isEmpty()) {
        auto *warning = new QLabel(tile);
        warning->setObjectName(QStringLiteral("page-warning-%1").arg(page.number));
        warning->setPixmap(common::Icon("warning_amber", kError, 18).pixmap());
        warning->setToolTip(QStringList(page.warnings).join(u'\n'));
        header->addWidget(warning);
    }
    header->addStretch(1);
    // Accepting or rejecting a page here just ticks or unticks it, as the checkbox does. Nothing
    // reaches the accept handler until a button in the foot is pressed.
    QToolButton *acceptPage = iconButton(QStringLiteral("check_circle"), tr("Accept page"), QStringLiteral("accept-page-%1").arg(number), tile);
    QToolButton *rejectPage =
        iconButton(QStringLiteral("remove_circle_outline"), tr("Reject page"), QStringLiteral("reject-page-%1").arg(number), tile);
    connect(acceptPage, &QToolButton::clicked, this, [this, number] { toggle(number, true); });
    connect(rejectPage, &QToolButton::clicked, this, [this, number] { toggle(number, false); });
    header->addWidget(acceptPage);
    header->addWidget(rejectPage);
    column->addLayout(header);

    // Comic pages show the elements of their panels, other kinds those of the page itself; the
    // same test picks the chip text above.
    if (page.kind == u"comic") {
        for (const ProposalPanel &panel : page.panels) {
            auto *card = new QFrame(tile);
            card->setObjectName(QStringLiteral("story-panel-") + panel.id);
            card->setProperty("role", QStringLiteral("panelCard"));
            auto *cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(10, 8, 10, 8);
            cardColumn->setSpacing(2);
            // Panel indexes start at 0, so index 0 reads "Panel 1".
            auto *label = new QLabel(QStringLiteral("Panel %1").arg(panel.index + 1), card);
            label->setStyleSheet(QStringLiteral("font-weight: 600; color: #4A5078;"));
            cardColumn->addWidget(label);
            for (const ProposalElement &element : panel.elements)
                cardColumn->addWidget(elementTile(element, card));
            column->addWidget(card);
        }
    } else {
        for (const ProposalElement &element : page.elements)
            column->addWidget(elementTile(element, tile));
    }
    return tile;
}

// Replaces the whole middle part to match m_proposal. It neither reads nor clears the selection
// beforehand, so a caller that swaps the proposal clears m_selectedPages first, as rerun() does.
void StoryAssistDialog::rebuild()
{
    // Deleting the widget also takes it out of m_body. It happens at once, so rebuild() must not
    // be called from a handler of a widget inside m_content; the re-run button is in the bar,
    // outside it.
    delete std::exchange(m_content, nullptr);
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(summary());
    if (m_proposal.pages.isEmpty()) {
        auto *empty = new QLabel(tr("Nothing to review yet."), m_content);
        empty->setObjectName(QStringLiteral("storyNothing"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: #666B88; font-size: 15px;"));
        column->addWidget(empty, 1);
    } else {
        auto *scroll = new QScrollArea(m_content);
        scroll->setObjectName(QStringLiteral("storyPages"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *list = new QWidget;
        auto *tiles = new QVBoxLayout(list);
        tiles->setContentsMargins(20, 8, 20, 20);
        tiles->setSpacing(12);
        for (const ProposalPage &page : m_proposal.pages)
            tiles->addWidget(pageTile(page));
        tiles->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    }
    m_body->addWidget(m_content);
    // New checkboxes start unticked and the foot buttons still reflect the previous pages, so both
    // are brought up to date here.
    refreshSelection();
}

// m_selectedPages is the truth and the widgets follow it. Call this after a change to the
// selection, the proposal or m_committing, since the button states depend on all three.
void StoryAssistDialog::refreshSelection()
{
    for (const ProposalPage &page : m_proposal.pages) {
        if (auto *check = m_content->findChild<QCheckBox *>(QStringLiteral("select-page-%1").arg(page.number))) {
            // Without the blocker setChecked() would emit toggled, which calls toggle() and so
            // enters this method again in the middle of the loop.
            const QSignalBlocker quiet(check);
            check->setChecked(m_selectedPages.contains(page.number));
        }
    }
    const bool hasPages = !m_proposal.pages.isEmpty();
    m_acceptSelected->setText(tr("Accept selected (%1)").arg(m_selectedPages.size()));
    m_rejectAll->setEnabled(hasPages);
    m_acceptSelected->setEnabled(!m_selectedPages.isEmpty() && !m_committing);
    m_acceptAll->setEnabled(hasPages && !m_committing);
}

void StoryAssistDialog::toggle(int number, bool selected)
{
    if (selected)
        m_selectedPages.insert(number);
    else
        m_selectedPages.remove(number);
    refreshSelection();
}

// Sends the whole proposal whatever is ticked. The task is not awaited: QCoro tasks start at once,
// and commit() itself catches what the accept handler throws.
void StoryAssistDialog::acceptAll() { commit(m_proposal.pages); }

void StoryAssistDialog::acceptSelected()
{
    // Walking the proposal keeps its page order, not the order of ticking: ticking 5 and then 2
    // sends 2, 5.
    QList<ProposalPage> pages;
    for (const ProposalPage &page : m_proposal.pages)
        if (m_selectedPages.contains(page.number))
            pages.append(page);
    commit(std::move(pages));
}

// Takes the list by value so that it lives in the coroutine's frame and stays valid while
// m_proposal changes. An empty list or a commit already under way ends it without a notice.
QCoro::Task<> StoryAssistDialog::commit(QList<ProposalPage> pages)
{
    if (pages.isEmpty() || m_committing)
        co_return;
    // The dialog may be destroyed during the wait. The pointer then turns null, and members must
    // not be touched after a co_await until it has been checked.
    QPointer self(this);
    m_committing = true;
    refreshSelection();
    try {
        // The call stands inside the try as well, so a handler that throws before its first wait
        // is reported the same way.
        QCoro::Task<> adding = m_accept(pages);
        co_await std::move(adding);
    } catch (...) {
        const QString text = protocol::noticeText(std::current_exception());
        if (self) {   // the proposal and the selection stay: accepting again is one click
            m_committing = false;
            refreshSelection();
            notice(tr("Could not add the pages: ") + text);
        }
        co_return;
    }
    if (!self)
        co_return;
    m_committing = false;
    // Must come before accept(): that runs done() and finish(), which copies m_accepted for the
    // waiting task. Set later, the caller would get no pages although they were added.
    m_accepted = std::move(pages);
    accept();
}

// Keeps the flag, the button and the ring in step; rerun() uses the flag to turn away a second
// start.
void StoryAssistDialog::setRerunning(bool rerunning)
{
    m_rerunning = rerunning;
    m_rerun->setVisible(!rerunning);
    m_rerun->setEnabled(!rerunning);
    m_rerunRing->setVisible(rerunning);
}

// Asks for the new source text, passes it to the callback and shows the proposal that comes back.
// It waits twice, and the dialog may be gone after either wait, hence the checks of `self`.
QCoro::Task<> StoryAssistDialog::rerun()
{
    if (m_rerunning)
        co_return;
    QPointer self(this);
    const bool comic = m_source.kind == u"comic";
    QCoro::Task<std::optional<QString>> asked = showStoryAssistSourceDialog(m_container, this, comic);
    const std::optional<QString> text = co_await std::move(asked);
    // A cancelled dialog and text of nothing but spaces both end here, before the ring is shown.
    // The test trims a copy; the callback gets the text as typed.
    if (!self || !text || text->trimmed().isEmpty())
        co_return;
    setRerunning(true);
    try {
        QCoro::Task<StoryAssistRerunResult> running = m_rerunCallback(*text);
        const StoryAssistRerunResult result = co_await std::move(running);
        if (!self)
            co_return;
        setRerunning(false);
        // New pages need both the status `replaced` and a proposal. Otherwise the current pages
        // and ticks stay, and the notice is the callback's message or, without one, the default
        // text.
        if (result.status != StoryAssistRerunStatus::replaced || !result.proposal) {
            notice(result.message.value_or(tr("Source unchanged — layout is up to date.")));
            co_return;
        }
        m_proposal = *result.proposal;
        // A result without a source keeps the old one, whose kind decides how the next re-run asks
        // for text.
        if (result.source)
            m_source = *result.source;
        // The numbers belonged to the old pages; kept, a tick on page 3 would pass to whatever the
        // new page 3 holds.
        m_selectedPages.clear();
        rebuild();
        notice(tr("Regenerated from the updated source (%1 pages). Review and accept.").arg(m_proposal.pages.size()));
    } catch (...) {
        // The proposal and the selection stay as they were; nobody awaits this task, so the
        // failure is told here rather than lost.
        const QString failure = protocol::noticeText(std::current_exception());
        if (self) {
            setRerunning(false);
            notice(tr("Could not re-run: ") + failure);
        }
    }
}

void StoryAssistDialog::showSource(const ProposalSourceRef &ref)
{
    auto *dialog = new BrevadineDialog(m_container, tr("Source reference"), BrevadineDialog::kSmallWidth, this);
    dialog->setProperty("role", QStringLiteral("sourceReference"));
    auto *label = new QLabel(QStringLiteral("…") + storySourceLocation(ref) + QStringLiteral("…"));
    label->setObjectName(QStringLiteral("sourceReferenceText"));
    label->setWordWrap(true);
    // Caps the text at eight lines plus 4 px, so a long reference cannot stretch the dialog.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 8 + 4);
    label->setContentsMargins(0, 8, 0, 8);
    dialog->setContent(label);
    DialogButton *close = dialog->addAction(tr("Close"), true);
    dialog->setFirstFocus(close);
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    // The dialog goes in as a parameter because parameters are copied into the coroutine's frame.
    // A capture would belong to the temporary lambda, which is gone once this statement ends,
    // while the task still waits.
    [](BrevadineDialog *shown) -> QCoro::Task<> { co_await shown->run(); }(dialog);
}

void StoryAssistDialog::notice(const QString &text) { SnackBar::show(this, text); }

// Takes the host's place as soon as the dialog is shown; later moves and resizes arrive through
// eventFilter().
void StoryAssistDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cover();
}

bool StoryAssistDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    // The event is watched, not consumed, so the host still handles its own move or resize.
    return QDialog::eventFilter(watched, event);
}

// The dialog is a window of its own and needs screen coordinates: a 1200 x 800 host whose content
// starts at (100, 80) on screen gives exactly that rectangle.
void StoryAssistDialog::cover()
{
    if (m_host)
        setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

// Covers a dialog destroyed without done(), for instance together with its parent. The waiting
// task is still resumed rather than left hanging; after a normal close this call does nothing.
StoryAssistDialog::~StoryAssistDialog() { finish(); }

// accept() and reject() both pass through here, so each way of closing hands over a result. After
// reject() m_accepted is still unset, which tells the caller that nothing was accepted.
void StoryAssistDialog::done(int result)
{
    finish();
    QDialog::done(result);
}

// Hands the result over once; the waiting task resumes from the event loop, never inside a
// handler of this dialog or its destructor.
void StoryAssistDialog::finish()
{
    // done() and the destructor both call this, and a coroutine handle must not be resumed twice.
    if (m_waiter->done)
        return;
    m_waiter->done = true;
    m_waiter->pages = m_accepted;
    // The lambda holds a share of the waiter, so the handle and the result outlive the dialog. The
    // call is queued on qApp because Qt drops queued calls whose context object has been
    // destroyed, which may happen to this dialog before the event loop runs.
    if (m_waiter->handle)
        QMetaObject::invokeMethod(qApp, [waiter = m_waiter] { waiter->handle.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<AcceptedPages> StoryAssistDialog::run()
{
    // A share kept in the frame: the dialog may already be deleted when the task resumes, so
    // nothing after the wait may go through `this`.
    const std::shared_ptr<Waiter> waiter = m_waiter;
    // If the dialog has already finished, opening it again would show a window whose result is
    // already settled.
    if (!waiter->done)
        open();
    ClosedAwaiter closed{waiter};   // a named local: g++ 12 mishandles aggregate temporaries across co_await
    co_return co_await closed;
}

QCoro::Task<AcceptedPages> showStoryAssistDialog(ProviderContainer &container, QWidget *parent, StoryAssistAcceptHandler accept,
                                                 StoryAssistRerunCallback rerun, LayoutProposal proposal, StorySourceModel source)
{
    auto *dialog = new StoryAssistDialog(container, std::move(accept), std::move(rerun), std::move(proposal), std::move(source), parent);
    // The dialog deletes itself on closing, so `dialog` must not be used once run() has returned;
    // the pages come out of the shared waiter, not out of the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    co_return co_await dialog->run();
}

} // namespace brevadine::app
