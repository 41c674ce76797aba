// app/illustrations/illustration_asset_dialogs.cpp
#include "app/illustrations/illustration_asset_dialogs.h"

#include "app/dialogs/brevadine_dialog.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace brevadine::app {

using protocol::IllustrationAsset;
using protocol::RecordList;

namespace {

// Asks questions about a library illustration in dialogs and returns the answers from coroutines.
// A question first checks that its parent widget still exists, then builds a BrevadineDialog,
// connects its buttons and suspends in run(). The click handlers write the answer to a shared
// value before they close the dialog with true, while Cancel closes with nullopt, which the
// coroutine passes on as no answer. The picture book and comic questions share one builder and
// differ in wording and in what becomes of the replace button when nothing can replace the
// illustration.
constexpr double kAltTextWidth = 440;
constexpr double kInUseWidth = 600;   // three actions in one row

QLabel *messageLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("illustrationDialogMessage"));
    // The text can contain a file name, so plain text keeps a name such as "<b>.png" from being
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

struct InUseButtons
{
    QString remove;
    QString replace;
    // Matters just when canReplace is false: the picture book question sets it and leaves the
    // button out, the comic question clears it and shows the button greyed.
    bool hideReplace;   // hidden when it cannot be chosen, else disabled
};

// Shared by both "in use" questions. The arguments are taken by value because the coroutine keeps
// its own copies across the suspension; the container is a reference and has to outlive the call.
QCoro::Task<std::optional<AssetDeleteResolution>> askInUse(ProviderContainer &container, QPointer<QWidget> parent, QString text,
                                                            InUseButtons labels, bool canReplace)
{
    if (!parent)
        co_return std::nullopt;
    auto *dialog = new BrevadineDialog(container, QObject::tr("Illustration is in use"), kInUseWidth, parent);
    dialog->setObjectName(QStringLiteral("illustrationInUseDialog"));
    dialog->setContent(messageLabel(text));
    // Held by the click handlers and by this coroutine together, so the answer can still be read
    // after run() returns, whatever has become of the dialog.
    const auto answer = std::make_shared<std::optional<AssetDeleteResolution>>();
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    // The flag is true just when the replace button below is left out. With canReplace false, the
    // picture book's remove button gets true, while in the comic it gets false and the disabled
    // replace button gets true.
    DialogButton *remove = dialog->addAction(labels.remove, !canReplace && labels.hideReplace);
    remove->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(0, 0, 0, 0.35); border-radius: 8px; }"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(remove, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = AssetDeleteResolution::remove;
        dialog->closeWith(true);
    });
    // Skipped for canReplace false with hideReplace true; the other three combinations add the
    // button, enabled or not by canReplace.
    if (canReplace || !labels.hideReplace) {
        DialogButton *replace = dialog->addAction(labels.replace, true);
        replace->setEnabled(canReplace);
        QObject::connect(replace, &QPushButton::clicked, dialog, [dialog, answer] {
            *answer = AssetDeleteResolution::replace;
            dialog->closeWith(true);
        });
    }
    dialog->setFirstFocus(cancel);   // Enter alone changes nothing
    const BrevadineDialog::Result closed = co_await dialog->run();
    // The answer counts only if the dialog closed with a result; both handlers set it before
    // closing with true.
    co_return closed ? *answer : std::nullopt;
}

} // namespace

// Saving an empty field returns an empty string, which is a different answer from nullopt: the
// first means the author cleared the text, the second that nothing was saved.
QCoro::Task<std::optional<QString>> askIllustrationAltText(ProviderContainer &container, QPointer<QWidget> parent, QString altText)
{
    if (!parent)
        co_return std::nullopt;
    auto *dialog = new BrevadineDialog(container, QObject::tr("Illustration alt text"), kAltTextWidth + 48, parent);
    dialog->setObjectName(QStringLiteral("illustrationAltTextDialog"));
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("altTextField"));
    field->setPlaceholderText(QObject::tr("Describe what the illustration shows."));
    field->setPlainText(altText);
    // Tab moves on to the buttons instead of typing a tab character into the alt text.
    field->setTabChangesFocus(true);
    field->setFixedWidth(int(kAltTextWidth));
    // The height follows the font, from three to seven lines plus 16: with a line spacing of 20
    // that is 76 to 156.
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(3 * line + 16);
    field->setMaximumHeight(7 * line + 16);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B9BCCB; border-radius: 8px; padding: 6px; background: #FFFFFF; color: #1F2233; }"
                                        "QPlainTextEdit:focus { border: 2px solid #4B57D8; }"));
    dialog->setContent(field);
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *save = dialog->addAction(QObject::tr("Save alt text"), true);
    // The text is copied out at the moment of the click, so nothing has to read the field once the
    // dialog has closed.
    const auto typed = std::make_shared<QString>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, field, typed] {
        *typed = field->toPlainText();
        dialog->closeWith(true);
    });
    dialog->setFirstFocus(field);
    const BrevadineDialog::Result closed = co_await dialog->run();
    co_return closed ? std::optional(*typed) : std::nullopt;
}

QCoro::Task<std::optional<AssetDeleteResolution>> askPictureAssetInUse(ProviderContainer &container, QPointer<QWidget> parent,
                                                                        qsizetype placements, QString fileName, bool canReplace)
{
    // The suffix and the file name go in through one two-argument arg() call, which replaces %2
    // and %3 in a single pass, so a file called "50%3.png" is shown as it is. One placement gives
    // "1 placement in this book", three give "3 placements in this book".
    const QString text = QObject::tr("%1 placement%2 in this book reference %3. Replace or remove those placements before deleting it.")
                             .arg(placements)
                             .arg(placements == 1 ? QString() : QStringLiteral("s"), fileName);
    return askInUse(container, std::move(parent), text, InUseButtons{QObject::tr("Remove placements"), QObject::tr("Replace placements"), true},
                    canReplace);
}

QCoro::Task<std::optional<AssetDeleteResolution>> askComicAssetInUse(ProviderContainer &container, QPointer<QWidget> parent,
                                                                      qsizetype placements, bool canReplace)
{
    const QString text = QObject::tr("This illustration appears %1 time%2 in this comic.")
                             .arg(placements)
                             .arg(placements == 1 ? QString() : QStringLiteral("s"));
    // With hideReplace false the comic's replace button stays visible even when it cannot be
    // chosen.
    return askInUse(container, std::move(parent), text,
                    InUseButtons{QObject::tr("Remove from comic and delete"), QObject::tr("Replace with another illustration"), false},
                    canReplace);
}

QCoro::Task<std::optional<IllustrationAsset>> chooseReplacementAsset(ProviderContainer &container, QPointer<QWidget> parent,
                                                                     RecordList<IllustrationAsset> candidates, bool withSize)
{
    // An empty list has nothing to choose, so it gives the same answer as a cancel and no dialog
    // appears.
    if (!parent || candidates.empty())
        co_return std::nullopt;
    auto *dialog = new BrevadineDialog(container, QObject::tr("Choose replacement"), BrevadineDialog::kSmallWidth, parent);
    dialog->setObjectName(QStringLiteral("chooseReplacementDialog"));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("replacementList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setIconSize(QSize(20, 20));
    const QIcon icon = common::Icon(QStringLiteral("image_outlined"), QColor(0x4A, 0x50, 0x78), 20);
    for (const IllustrationAsset &asset : candidates) {
        const QString size = QStringLiteral("%1 × %2").arg(asset.pixelWidth).arg(asset.pixelHeight);
        // Passing the list as parent appends the item, so row n stands for candidates[n]. The
        // choice is kept as a row number, and two assets with the same file name stay distinct.
        auto *item = new QListWidgetItem(icon, withSize ? asset.originalFileName + QStringLiteral("\n") + size : asset.originalFileName, list);
        item->setToolTip(asset.originalFileName);
    }
    // Room for up to six rows of 44: two candidates give 88, six or more give 264.
    list->setMinimumHeight(std::min<int>(int(candidates.size()), 6) * 44);
    dialog->setContent(list);
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    // Stays -1 until a row is chosen, which the range check after run() turns into no answer.
    const auto chosen = std::make_shared<int>(-1);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    // A click or Enter on a row chooses it.
    QObject::connect(list, &QListWidget::itemActivated, dialog, [dialog, list, chosen](QListWidgetItem *item) {
        *chosen = list->row(item);
        dialog->closeWith(true);
    });
    QObject::connect(list, &QListWidget::itemClicked, dialog, [dialog, list, chosen](QListWidgetItem *item) {
        *chosen = list->row(item);
        dialog->closeWith(true);
    });
    // A current row from the start lets Enter choose the first candidate without moving the
    // selection first.
    list->setCurrentRow(0);
    dialog->setFirstFocus(list);
    const BrevadineDialog::Result closed = co_await dialog->run();
    // The index is checked against both ends before it is used on candidates.
    if (!closed || *chosen < 0 || *chosen >= qsizetype(candidates.size()))
        co_return std::nullopt;
    co_return candidates[size_t(*chosen)];
}

} // namespace brevadine::app
