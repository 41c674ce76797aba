// app/plot/plot_dialogs.cpp
#include "app/plot/plot_dialogs.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "common/icons/icon.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

namespace brevadine::app {
namespace {

// Opaque grey (alpha FF), shared by the "None" entry of the new-chapter drop-down and the "None"
// row of the act label picker, so the two look alike.
constexpr QRgb kNoneColor = 0xFF9698B4;

// Comes back without a parent: the layout in optionList takes it over with the other rows.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // Qt reads the eight digits as alpha first: 1F is 31 of 255, so black at about 12 %. With the
    // border off, the one-pixel background is the line that shows.
    line->setStyleSheet(QStringLiteral("background: #1F000000; border: none;"));
    return line;
}

// The rows appear from top to bottom in list order, and adding them to the layout makes them
// children of the box. The box itself has no parent yet; the caller passes it on with setContent.
QWidget *optionList(const QList<QWidget *> &rows)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    for (QWidget *row : rows)
        column->addWidget(row);
    return box;
}

// Shows the dialog, then hands on what its answer holds when it closed with true.
template<typename T>
QCoro::Task<std::optional<T>> answered(BrevadineDialog *dialog, DialogAnswer<T> answer)
{
    // The show functions are plain functions that build and wire their dialog when called; this is
    // the only place that waits. The answer is taken by value, so the coroutine keeps the shared
    // state alive across the wait, and the button handlers fill it before they close the dialog.
    const BrevadineDialog::Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

} // namespace

// Confirming does no check here, so a blank field gives an empty string. That differs from
// cancelling, which gives no value at all.
QCoro::Task<std::optional<QString>> PromptDialog::show(ProviderContainer &container, QWidget *parent, QString title, QString label,
                                                       QString initialValue, QString submitLabel)
{
    auto *dialog = new BrevadineDialog(container, title, 450, parent);
    dialog->setObjectName(QStringLiteral("promptDialog"));
    auto *field = new DialogTextField(*dialog, FieldDecoration{label, QString(), std::nullopt});
    field->edit()->setObjectName(QStringLiteral("promptField"));
    field->edit()->setText(initialValue);
    dialog->setContent(dialogForm(QString(), {field}, true));
    dialog->setFirstFocus(field->edit());
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *submit = dialog->addAction(submitLabel, true);
    // Shared because the handlers run after this function has returned. It stays empty until the
    // user confirms.
    auto answer = std::make_shared<std::optional<QString>>();
    // Captures by value for the same reason. The text is stored before closeWith, since closing is
    // what lets the waiting side read it.
    const auto confirm = [dialog, field, answer] {
        *answer = field->trimmed();
        dialog->closeWith(true);
    };
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(submit, &QPushButton::clicked, dialog, confirm);
    QObject::connect(field->edit(), &QLineEdit::returnPressed, dialog, confirm);
    return answered(dialog, answer);
}

// The act drop-down exists only when there are labels to offer; otherwise `act` stays null, and
// the handlers below must test it before use.
QCoro::Task<std::optional<NewChapterData>> NewChapterDialog::show(ProviderContainer &container, QWidget *parent, QStringList actLabels)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("New Chapter"), 450, parent);
    dialog->setObjectName(QStringLiteral("newChapterDialog"));
    auto *title = new DialogTextField(*dialog, FieldDecoration{QObject::tr("Chapter title"), QString(), std::nullopt});
    title->edit()->setObjectName(QStringLiteral("chapterTitleField"));
    title->setCheck([](const QString &text) { return checkName(text, QObject::tr("Please enter a title")); });
    QList<QWidget *> fields{title};
    DialogChoiceField *act = nullptr;
    if (!actLabels.isEmpty()) {
        act = new DialogChoiceField(*dialog, FieldDecoration{QObject::tr("Act label"), QString(), std::nullopt});
        act->box()->setObjectName(QStringLiteral("actLabelField"));
        // "None" carries an invalid QVariant, which is how confirm tells it from a real label,
        // even from one that is itself spelled "None".
        act->addChoice(QObject::tr("None"), QVariant());
        // Row 0 is "None" only because it was added just before. The cast guards against a box
        // with another kind of model, where the entry keeps its normal colour.
        if (auto *model = qobject_cast<QStandardItemModel *>(act->box()->model()))
            model->item(0)->setForeground(QColor::fromRgba(kNoneColor));   // "None" is drawn muted
        for (const QString &label : actLabels)
            act->addChoice(label, label);
        act->box()->setCurrentIndex(0);
        fields << act;
    }
    dialog->setContent(dialogForm(QString(), fields, true));
    dialog->setFirstFocus(title->edit());
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *create = dialog->addAction(QObject::tr("Create"), true);
    auto answer = std::make_shared<std::optional<NewChapterData>>();
    const auto confirm = [dialog, title, act, answer] {
        // A title that fails its check leaves the dialog open and the answer untouched.
        if (!title->validate())
            return;
        NewChapterData data{.title = title->trimmed()};
        // The act label stays unset both when there is no drop-down and when "None" is chosen.
        if (act && act->box()->currentData().isValid())
            data.actLabel = act->box()->currentData().toString();
        *answer = std::move(data);
        dialog->closeWith(true);
    };
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(create, &QPushButton::clicked, dialog, confirm);
    QObject::connect(title->edit(), &QLineEdit::returnPressed, dialog, [act, confirm] {
        if (!act) {
            confirm();
            return;
        }
        // With a drop-down, Enter moves on to it; once this key is done, or the dialog would take
        // the same Enter as a confirm from the drop-down.
        QMetaObject::invokeMethod(act->box(), [act] { act->box()->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
    });
    return answered(dialog, answer);
}

// The button is not checkable: its selected look is a flag of its own that a click does not
// change. The dialog that made the row decides what a click means and calls setSelected.
LabelOption::LabelOption(const QString &label, QColor color, bool muted, std::optional<QString> icon, QWidget *parent)
    : QAbstractButton(parent), m_color(std::move(color)), m_muted(muted), m_icon(std::move(icon))
{
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// The picker calls this on every row after each click; the early return means only rows whose
// state changed are repainted.
void LabelOption::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize LabelOption::sizeHint() const
{
    return {240, 44};
}

// Return and Enter act as a click and stop here, so the key does not travel on to the dialog as
// well. Other keys, Space among them, keep the base class handling.
void LabelOption::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LabelOption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the one-pixel outline falls on whole pixels and is not cut off
    // at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A selected row gets a strong outline and a faint fill; a row that only has the focus gets a
    // weaker outline and no fill.
    if (m_selected || hasFocus()) {
        painter.setPen(QPen(withOpacity(m_color, m_selected ? 0.8 : 0.4), 1));
        painter.setBrush(m_selected ? QBrush(withOpacity(m_color, 0.08)) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, 8, 8);
    }
    // Left edge of whatever comes next: the text starts at 14 without an icon, and at 42 with one
    // (18 for the icon, 10 for the gap).
    int x = 14;
    if (m_icon) {
        common::Icon(*m_icon, m_muted ? withOpacity(m_color, 0.6) : m_color, 18).paint(painter, QRectF(x, (height() - 18) / 2.0, 18, 18));
        x += 28;
    }
    QFont font = this->font();
    font.setPixelSize(14);
    font.setBold(m_selected);
    painter.setFont(font);
    painter.setPen(m_muted ? withOpacity(m_color, 0.7) : m_color);
    // The 40 pixels on the right are kept free even when no check mark is drawn, so selecting a
    // row does not change the room for its text. In a row 240 wide with an icon, the text spans 42
    // to 200 and the mark 208 to 226.
    painter.drawText(QRect(x, 0, width() - x - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_selected)
        common::Icon("check", m_color, 18).paint(painter, QRectF(width() - 32, (height() - 18) / 2.0, 18, 18));
}

// Three outcomes: no value when cancelled, an empty string for "None", otherwise the label. A
// current label missing from the list marks no row, and Save then returns it unchanged.
QCoro::Task<std::optional<QString>> ActLabelPickerDialog::show(ProviderContainer &container, QWidget *parent,
                                                               std::optional<QString> current, QStringList actLabels)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Set Act Label"), 360, parent);
    dialog->setObjectName(QStringLiteral("actLabelPickerDialog"));
    const QColor accent = dialog->theme().primary;
    auto choice = std::make_shared<QString>(current.value_or(QString()));
    QList<QWidget *> rows;
    std::vector<std::pair<LabelOption *, QString>> options;
    for (const QString &label : actLabels) {
        auto *option = new LabelOption(label, accent, false);
        option->setObjectName(QStringLiteral("labelOption"));
        options.emplace_back(option, label);
        rows << option;
    }
    rows << divider();
    auto *none = new LabelOption(QObject::tr("None"), QColor::fromRgba(kNoneColor), true);
    none->setObjectName(QStringLiteral("labelOption"));
    options.emplace_back(none, QString());
    rows << none;
    // Sets every row from the one shared choice, so the old mark goes as the new one appears. The
    // empty label stands for "None".
    const auto mark = [options, choice] {
        for (const auto &[option, label] : options)
            option->setSelected(label.isEmpty() ? choice->isEmpty() : label == *choice);
    };
    mark();
    // A click only moves the mark; the choice becomes the answer when Save is pressed.
    for (const auto &[option, label] : options)
        QObject::connect(option, &QAbstractButton::clicked, dialog, [choice, label, mark] {
            *choice = label;
            mark();
        });
    dialog->setContent(optionList(rows));
    // There is always a front entry, because "None" is added even when the label list is empty.
    dialog->setFirstFocus(options.front().first);
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *save = dialog->addAction(QObject::tr("Save"), true);
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, answer, choice] {
        *answer = *choice;
        dialog->closeWith(true);
    });
    return answered(dialog, answer);
}

// Unlike the act label picker, there is no Save: clicking a row is the answer and closes the
// dialog at once.
QCoro::Task<std::optional<MovePartChoice>> MovePartDialog::show(ProviderContainer &container, QWidget *parent, QColor accent,
                                                                std::optional<protocol::Uuid> currentPartId,
                                                                std::vector<protocol::PlotPart> parts)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Move to Part"), 420, parent);
    dialog->setObjectName(QStringLiteral("movePartDialog"));
    const QColor ink = QColor::fromRgba(dialog->colors().inkBlack);
    auto answer = std::make_shared<std::optional<MovePartChoice>>();
    QList<QWidget *> rows;
    // Capturing by reference is fine for this helper, which is used only while the dialog is being
    // built. The inner click handler runs later and so holds copies.
    const auto addOption = [&](const QString &label, const QColor &color, const QString &icon, bool selected, MovePartChoice choice) {
        auto *option = new LabelOption(label, color, false, icon);
        option->setObjectName(QStringLiteral("partOption"));
        option->setSelected(selected);
        QObject::connect(option, &QAbstractButton::clicked, dialog, [dialog, answer, choice] {
            *answer = choice;
            dialog->closeWith(true);
        });
        rows << option;
        return option;
    };
    LabelOption *first = addOption(QObject::tr("No part (ungrouped)"), ink, QStringLiteral("layers_clear"), !currentPartId, MovePartChoice{});
    // With no current part the comparison is false for every part, and the "No part" row above is
    // the one marked.
    for (const protocol::PlotPart &part : parts)
        addOption(part.title, ink, QStringLiteral("folder"), currentPartId == part.id, MovePartChoice{.partId = part.id});
    rows << divider();
    // Only reports the wish through createNew, with no part id; creating the part is left to the
    // caller.
    addOption(QObject::tr("Create new part…"), accent, QStringLiteral("add"), false, MovePartChoice{.createNew = true});
    dialog->setContent(optionList(rows));
    dialog->setFirstFocus(first);
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    return answered(dialog, answer);
}

// The answer is true to replace the existing chapters, false to append to them, and no value when
// cancelled. Callers must tell false from no value.
QCoro::Task<std::optional<bool>> ExistingChaptersDialog::show(ProviderContainer &container, QWidget *parent, int count, QString draftName)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Draft Has Existing Chapters"), 480, parent);
    dialog->setObjectName(QStringLiteral("existingChaptersDialog"));
    // With a count of 1 the sentence reads "already contains 1 chapter"; any other count, 0
    // included, takes the plural.
    auto *text = new QLabel(u'"' + draftName + u'"' + QObject::tr(" already contains ") + QString::number(count) + u' '
                            + (count == 1 ? QObject::tr("chapter") : QObject::tr("chapters"))
                            + QObject::tr(". Remove them before copying, or add the plot chapters alongside the existing ones?"));
    text->setObjectName(QStringLiteral("existingChaptersMessage"));
    text->setWordWrap(true);
    // The draft name is free text; as plain text, a name such as <b>One</b> shows as typed and is
    // not read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(QColor::fromRgba(dialog->colors().inkBlack), 0.7))));
    dialog->setContent(text);
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *append = dialog->addAction(QObject::tr("Append"), true);
    DialogButton *replace = dialog->addAction(QObject::tr("Replace"), true);
    // Added like Append, then marked as dangerous instead of primary, before the dialog is run.
    replace->setProperty("dialogPrimary", false);
    replace->setProperty("dialogDanger", true);
    // The focus starts on Cancel, so a key pressed too early does not land on Replace.
    dialog->setFirstFocus(cancel);
    auto answer = std::make_shared<std::optional<bool>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(append, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = false;
        dialog->closeWith(true);
    });
    QObject::connect(replace, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = true;
        dialog->closeWith(true);
    });
    return answered(dialog, answer);
}

} // namespace brevadine::app

#include "moc_plot_dialogs.cpp"
