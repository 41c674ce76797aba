// app/export/export_rows.cpp
#include "app/export/export_rows.h"

#include "export/matter/matter_page_labels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <array>

namespace brevadine::app {
namespace {

// Indexed by FrontMatterPageType: a title mark, a copyright sign, a heart, a quotation mark ...
constexpr std::array<char16_t, 15> kMatterSymbols{
    u'T', u'\u00A9', u'\u2661', u'\u201C', u'\u2630', u'\u270E', u'\u2261', u'\u263A',
    u'\u2637', u'\u25B6', u'\u23ED', u'\u2601', u'\u263B', u'\u25AF', u'\u270D'};

// One ink at two opacities; showIncluded picks between them.
const QString kDimmed = QStringLiteral("rgba(30, 33, 54, 0.45)");
const QString kFull = QStringLiteral("rgba(30, 33, 54, 0.9)");

} // namespace

QString matterPageTitle(const protocol::FrontMatterPage &page)
{
    if (page.title && !page.title->isEmpty())
        return *page.title;
    return exporter::matterPageTypeLabel(page.pageType);
}

QString matterPageSymbol(protocol::FrontMatterPageType type)
{
    // The type's numeric value is the index, so a new page type needs its symbol at the same
    // position in the array; at() throws std::out_of_range for a value past the end.
    return QString(QChar(kMatterSymbols.at(static_cast<size_t>(type))));
}

ExportFieldLabel::ExportFieldLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setProperty("fieldLabel", true);   // the dialog's sheet: 13 px, semi-bold, soft ink
}

ExportDropdown::ExportDropdown(const QString &label, QWidget *parent) : QFrame(parent), m_box(new QComboBox(this))
{
    setObjectName(QStringLiteral("exportDropdown"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!label.isEmpty())
        column->addWidget(new ExportFieldLabel(label, this));
    // The visible label is a separate widget, so the box has to be given its name for screen
    // readers.
    m_box->setAccessibleName(label);
    // Keeps a long item from widening the box, and the dialog with it; the box does not size
    // itself by its contents.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setStyleSheet(QStringLiteral("QComboBox { background: rgba(30, 33, 54, 0.035); border: 1px solid rgba(30, 33, 54, 0.10); "
                                        "border-radius: 10px; padding: 10px 12px; }"));
    column->addWidget(m_box);
    // `activated` comes only from a choice the user makes, also when the same item is chosen
    // again. Setting the index in code does not reach the action.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (m_change)
            m_change(index);
    });
    // Without an action yet, this disables the box; it stays so until setChange brings one.
    setChange({});
}

void ExportDropdown::setItems(const QStringList &labels, int selected, const QString &hint)
{
    // Clearing and refilling move the current index several times; the blocker hides these passing
    // values from whoever is connected to box().
    const QSignalBlocker quiet(m_box);
    m_box->clear();
    m_box->addItems(labels);
    m_box->setPlaceholderText(hint);
    // An index outside the list counts as no selection: with three labels, 3 becomes -1 just as -1
    // does, and the hint shows.
    m_box->setCurrentIndex(selected >= 0 && selected < labels.size() ? selected : -1);
}

void ExportDropdown::setChange(Change change)
{
    m_change = std::move(change);
    // Enabled state and action are set together, so an enabled box has an action to call.
    m_box->setEnabled(bool(m_change));
}

ExportSectionDivider::ExportSectionDivider(const QString &label, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(10);
    auto *text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("sectionDividerLabel"));
    text->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 800; letter-spacing: 1.2px; color: rgba(30, 33, 54, 0.5);"));
    row->addWidget(text);
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(30, 33, 54, 0.12);"));
    row->addWidget(line, 1, Qt::AlignVCenter);
}

FrontMatterRow::FrontMatterRow(const protocol::FrontMatterPage &page, bool included, Change change, QWidget *parent)
    : QFrame(parent), m_check(new QCheckBox(this)), m_symbol(new QLabel(matterPageSymbol(page.pageType), this)),
      m_title(new QLabel(matterPageTitle(page), this)), m_change(std::move(change))
{
    setObjectName(QStringLiteral("frontMatterRow"));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QFrame#frontMatterRow { border-radius: 8px; } QFrame#frontMatterRow:hover { background: rgba(30, 33, 54, 0.05); }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 8, 4);
    row->setSpacing(10);
    m_check->setAccessibleName(m_title->text());
    // A fixed width lines the titles up from row to row, although the symbols differ in width.
    m_symbol->setFixedWidth(18);
    m_symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(m_check);
    row->addWidget(m_symbol);
    row->addWidget(m_title, 1);
    // The first state is set before the connection and is not reported through the action; the
    // caller passed it in and knows it.
    m_check->setChecked(included);
    showIncluded(included);
    // Handles clicks and key presses on the check box itself. `clicked` is not emitted by
    // setChecked, so the toggle in mouseReleaseEvent does not come through here and each change is
    // reported once.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
        showIncluded(checked);
        if (m_change)
            m_change(checked);
    });
}

bool FrontMatterRow::isIncluded() const
{
    return m_check->isChecked();
}

QString FrontMatterRow::title() const
{
    return m_title->text();
}

void FrontMatterRow::mousePressEvent(QMouseEvent *event)
{
    event->accept();   // the row takes the release too, wherever on it the press landed
}

void FrontMatterRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons toggle nothing and go to the base class.
    if (event->button() != Qt::LeftButton)
        return QFrame::mouseReleaseEvent(event);
    // A click beside the check box does by hand what the box does for its own clicks: flip the
    // state, redraw, report. The order matters to an action that asks isIncluded(), which already
    // gives the new value.
    const bool included = !m_check->isChecked();
    m_check->setChecked(included);
    showIncluded(included);
    if (m_change)
        m_change(included);
}

// Changes the look only; the state itself is in m_check, so this has to follow every change of it.
void FrontMatterRow::showIncluded(bool included)
{
    const QString color = included ? kFull : kDimmed;
    m_symbol->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(color));
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(color));
}

} // namespace brevadine::app
