// app/dialogs/edit_timeline_lane_dialog.cpp
#include "app/dialogs/edit_timeline_lane_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "common/icons/icon.h"
#include "richtext/toolbar/flow_layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// A 32-px circle in the lane colour; the chosen one ringed in ink with a white check mark.
class LaneSwatch : public QAbstractButton
{
public:
    // The button's text is the colour itself, such as "#7C9C74". It is never drawn as text:
    // paintEvent() parses it as the fill, the tooltip shows it, and showSelection() compares it
    // with the current colour.
    LaneSwatch(const QString &text, QColor ink, QWidget *parent = nullptr) : QAbstractButton(parent), m_ink(ink)
    {
        setText(text);
        setCheckable(true);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        setToolTip(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 2.5-px pen, so the ring's outer edge meets the widget's edge
        // instead of being cut off: 32 - 2 * 1.25 leaves a 29.5-px circle, and the pen adds 1.25
        // px on each side.
        const QRectF circle = QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25);
        // An unchecked swatch gets a transparent pen of the same width, so its circle does not
        // change size when it is chosen.
        painter.setPen(QPen(isChecked() ? m_ink : QColor(Qt::transparent), 2.5));
        painter.setBrush(QColor(text()));
        painter.drawEllipse(circle);
        if (!isChecked())
            return;
        // The centre is (16, 16), so the mark covers 7 to 25 on both axes.
        const QPointF middle = QRectF(rect()).center();   // an 18-px mark
        common::Icon("check", Qt::white).paint(painter, QRectF(middle - QPointF(9, 9), QSizeF(18, 18)));
    }

private:
    QColor m_ink;
};

// A string_view need not end in a null character, so the length is passed along.
QString textOf(std::string_view color)
{
    return QString::fromLatin1(color.data(), static_cast<qsizetype>(color.size()));
}

} // namespace

EditTimelineLaneDialog::EditTimelineLaneDialog(ProviderContainer &container, const QString &name, const QString &color, bool isNew,
                                               std::shared_ptr<std::optional<TimelineLaneResult>> result, QWidget *parent)
    : BrevadineDialog(container, isNew ? tr("Add Lane") : tr("Edit Lane"), kSmallWidth, parent), m_result(std::move(result)),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Lane Name"), tr("e.g., Frodo, Political intrigue, Flashbacks"), {}})),
      m_color(color)
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->edit()->setText(name);
    m_name->setCheck([](const QString &text) { return checkName(text); });

    auto *colors = new QWidget;
    auto *column = new QVBoxLayout(colors);
    column->setContentsMargins(0, 4, 0, 0);   // with the form's 16 px: the 20-px gap above "Color"
    column->setSpacing(10);
    auto *caption = new QLabel(tr("Color"));
    // The local widget named colors hides the method of that name, hence this->.
    caption->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: %1;")
                               .arg(cssColor(withOpacity(QColor::fromRgba(this->colors().inkBlack), 0.6))));
    column->addWidget(caption);
    auto *row = new QWidget;
    auto *flow = new richtext::FlowLayout(row, 10);
    for (const std::string_view each : kLaneColors) {
        QAbstractButton *button = swatch(textOf(each));
        flow->addWidget(button);
        m_swatches << button;
    }
    column->addWidget(row);
    // Needs the filled m_swatches, so it runs after the loop; before that no swatch is checked.
    showSelection();

    setContent(dialogForm({}, {m_name, colors}, true));
    setFirstFocus(m_name->edit());
    // Enter in the single text field saves at once, with the same checks as the button.
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *confirm = addAction(isNew ? tr("Add Lane") : tr("Save"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(confirm, &QPushButton::clicked, this, [this] { save(); });
}

// Without a colour the lane starts with the first of the palette, "#7C9C74", so a new lane can be
// saved without touching the swatches. The answer stays empty unless save() has filled the shared
// holder.
QCoro::Task<std::optional<TimelineLaneResult>> EditTimelineLaneDialog::show(ProviderContainer &container, QWidget *parent, QString name,
                                                                            std::optional<QString> color, bool isNew)
{
    auto result = std::make_shared<std::optional<TimelineLaneResult>>();
    auto *dialog = new EditTimelineLaneDialog(container, name, color.value_or(textOf(kLaneColors.front())), isNew, result, parent);
    co_await dialog->run();
    co_return *result;
}

QAbstractButton *EditTimelineLaneDialog::swatch(const QString &text)
{
    auto *button = new LaneSwatch(text, QColor::fromRgba(colors().inkBlack));
    // A click toggles a checkable button before this handler runs, so clicking the chosen swatch
    // unchecks it for a moment. showSelection() sets the state of every swatch from m_color, which
    // checks it again and unchecks the others.
    connect(button, &QAbstractButton::clicked, this, [this, text] {
        m_color = text;
        showSelection();
    });
    return button;
}

// m_color is the truth and the checked states merely follow it. A colour outside the palette, such
// as "#000000", leaves all swatches unchecked and is still what save() returns.
void EditTimelineLaneDialog::showSelection()
{
    // A stored colour in other letter case still shows its swatch, and is kept as stored.
    for (QAbstractButton *each : m_swatches)
        each->setChecked(each->text().compare(m_color, Qt::CaseInsensitive) == 0);
}

// An invalid name keeps the dialog open with nothing written to the result. The colour has no
// check of its own here.
void EditTimelineLaneDialog::save()
{
    if (!m_name->validate())
        return;
    *m_result = TimelineLaneResult{m_name->trimmed(), m_color};
    closeWith(true);
}

} // namespace brevadine::app
