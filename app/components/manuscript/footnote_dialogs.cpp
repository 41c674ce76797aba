// app/components/manuscript/footnote_dialogs.cpp
#include "app/components/manuscript/footnote_dialogs.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {
// One to five lines high: grows with the note, then scrolls.
void fitLines(QPlainTextEdit *field)
{
    // The document of a QPlainTextEdit gives its height in lines, not pixels, wrapped lines
    // included. An empty note still gets 1 line, and one of 12 lines gets 5.
    const int lines = std::clamp(int(field->document()->size().height()), 1, 5);
    const int lineHeight = QFontMetrics(field->font()).lineSpacing();
    // The document margin counts twice, above and below the text: 3 lines of 16 with a margin of 4
    // make 48 + 8 + 4 = 60.
    field->setFixedHeight(lines * lineHeight + 2 * int(field->document()->documentMargin()) + 4);
}
} // namespace

QCoro::Task<std::optional<QString>> promptFootnoteText(ProviderContainer &container, QWidget *parent, QString initial)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Footnote"), BrevadineDialog::kSmallWidth, parent);
    auto *field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("footnoteField"));
    field->setPlaceholderText(QObject::tr("Footnote text (leave empty to remove)"));
    field->setPlainText(initial);
    // Tab moves on to the buttons instead of putting a tab character into the note.
    field->setTabChangesFocus(true);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; }")
                             .arg(cssColor(QColor::fromRgba(dialog->colors().surface2)),
                                  cssColor(QColor::fromRgba(dialog->colors().mist)),
                                  cssColor(QColor::fromRgba(dialog->colors().deepSlate))));
    // The prefilled text was set before the connection below exists, so its height is fitted here
    // once by hand.
    fitLines(field);
    QObject::connect(field->document(), &QTextDocument::contentsChanged, field, [field] { fitLines(field); });
    dialog->setContent(field);
    dialog->setFirstFocus(field);
    QObject::connect(dialog->addAction(QObject::tr("Cancel"), false), &QPushButton::clicked, dialog,
                     [dialog] { dialog->closeWith(false); });
    const auto typed = std::make_shared<QString>();   // outlives the dialog, which deletes itself
    // The text is copied out before the dialog closes, because the field may be gone with it by
    // the time the coroutine resumes.
    QObject::connect(dialog->addAction(QObject::tr("Save"), true), &QPushButton::clicked, dialog, [dialog, field, typed] {
        *typed = field->toPlainText();
        dialog->closeWith(true);
    });
    const BrevadineDialog::Result result = co_await dialog->run();
    // Only "Save" closes with true. A field emptied and saved returns an empty string rather than
    // none, which lets the caller tell removing a note from cancelling.
    if (result != true)
        co_return std::nullopt;
    co_return *typed;
}

QCoro::Task<> showFootnote(ProviderContainer &container, QWidget *parent, QString text)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Footnote"), BrevadineDialog::kSmallWidth, parent);
    auto *note = new QLabel(text);
    note->setObjectName(QStringLiteral("footnoteText"));
    note->setWordWrap(true);
    // Lets the reader select the note with the mouse to copy it.
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dialog->setContent(note);
    QObject::connect(dialog->addAction(QObject::tr("Close"), true), &QPushButton::clicked, dialog,
                     [dialog] { dialog->closeWith(true); });
    // The caller resumes only once the dialog has closed.
    co_await dialog->run();
}

} // namespace brevadine::app
