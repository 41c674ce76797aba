// app/picture_studio/picture_book_settings_dialog.cpp
#include "app/picture_studio/picture_book_settings_dialog.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace brevadine::app {

namespace {

// Lets the author edit a book's title, measures and background as text, in inches, while the
// document keeps points. `pictureBookSettingsText` fills the fields, and
// `acceptPictureBookSettings` turns them back into a changed copy or refuses them as a whole. On
// refusal the dialog stays open with an error. An accepted copy goes into the answer shared with
// `editPictureBookSettings`, which reads it once the dialog has closed.
constexpr double kPointsPerInch = 72;
constexpr double kDialogWidth = 500;

// A # and exactly six hex digits: #FFFFFF passes, #FFF and colour names do not. The $ would also
// match before a final line break, so the text is trimmed before it is matched.
const QRegularExpression kHexColour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));

QString inches(double points) { return QLocale::c().toString(points / kPointsPerInch, 'f', 3); }

// A decimal number in the C locale, blanks at either end ignored; none for anything else,
// thousands separators and infinities included.
std::optional<double> measure(const QString &text)
{
    // The C locale groups with commas, so without this option 1,000 would be read as a thousand.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The form itself. It checks nothing on its own, but passes the texts on and shows the refusal.
class PictureBookSettingsDialog : public BrevadineDialog
{
public:
    PictureBookSettingsDialog(ProviderContainer &container, protocol::PictureBookDocument document,
                              DialogAnswer<protocol::PictureBookDocument> answer, QWidget *parent)
        : BrevadineDialog(container, tr("Picture book settings"), kDialogWidth, parent), m_document(std::move(document)),
          m_answer(std::move(answer))
    {
        setObjectName(QStringLiteral("pictureBookSettingsDialog"));
        const PictureBookSettingsText text = pictureBookSettingsText(m_document);
        m_title = field(tr("Title"), {}, "bookSettingsTitle", text.title);
        m_width = measureField(tr("Trim width (inches)"), "bookSettingsTrimWidth", text.trimWidth);
        m_height = measureField(tr("Trim height (inches)"), "bookSettingsTrimHeight", text.trimHeight);
        m_bleed = measureField(tr("Bleed (inches)"), "bookSettingsBleed", text.bleed);
        m_margin = measureField(tr("Safe margin (inches)"), "bookSettingsSafeMargin", text.safeMargin);
        m_background = field(tr("Default background"), QStringLiteral("#FFFFFF"), "bookSettingsBackground", text.background);
        m_error = new QLabel;
        m_error->setObjectName(QStringLiteral("bookSettingsError"));
        m_error->setWordWrap(true);
        m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme().error.name()));
        // Hidden until `applyFields` is refused for the first time.
        m_error->hide();

        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(12);
        column->addWidget(m_title);
        column->addLayout(row(m_width, m_height));
        column->addLayout(row(m_bleed, m_margin));
        column->addWidget(m_background);
        column->addWidget(m_error);
        setContent(content);
        setFirstFocus(m_title->edit());

        DialogButton *cancel = addAction(tr("Cancel"), false);
        DialogButton *apply = addAction(tr("Apply"), true);
        apply->setObjectName(QStringLiteral("bookSettingsApplyButton"));
        // Cancel closes without touching the shared answer, which stays empty.
        connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
        connect(apply, &QPushButton::clicked, this, [this] { applyFields(); });
        // Return in any of the six fields does the same as Apply.
        for (DialogTextField *each : {m_title, m_width, m_height, m_bleed, m_margin, m_background})
            connect(each->edit(), &QLineEdit::returnPressed, this, [this] { applyFields(); });
    }

private:
    // Creates a field with its starting text; the name becomes the inner edit's object name, by
    // which it can be found.
    DialogTextField *field(const QString &label, const QString &hint, const char *name, const QString &value)
    {
        auto *each = new DialogTextField(*this, FieldDecoration{label, hint, std::nullopt});
        each->edit()->setObjectName(QString::fromLatin1(name));
        each->edit()->setText(value);
        return each;
    }

    DialogTextField *measureField(const QString &label, const char *name, const QString &value)
    {
        DialogTextField *each = field(label, {}, name, value);
        // Only a hint for on-screen keyboards. It does not restrict what can be typed, so
        // `measure` still has to judge the text.
        each->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        return each;
    }

    // Equal stretch gives both fields half the width, and the top alignment keeps them level if
    // their heights differ.
    static QHBoxLayout *row(QWidget *left, QWidget *right)
    {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(left, 1, Qt::AlignTop);
        line->addWidget(right, 1, Qt::AlignTop);
        return line;
    }

    // Each attempt starts from the document the dialog was opened with, so a refused one leaves
    // nothing behind.
    void applyFields()
    {
        const PictureBookSettingsText text{m_title->text(), m_width->text(), m_height->text(),
                                           m_bleed->text(), m_margin->text(), m_background->text()};
        std::optional<protocol::PictureBookDocument> accepted = acceptPictureBookSettings(m_document, text);
        // One message serves for whichever field was refused, since the check does not tell which
        // it was; the typed texts stay in place.
        if (!accepted) {
            m_error->setText(tr("Enter valid dimensions, margins, and a six-digit hex color."));
            m_error->show();
            return;
        }
        *m_answer = std::move(accepted);
        // Closed only after the answer is stored, because closing lets the waiting
        // `editPictureBookSettings` go on to read it.
        closeWith(true);
    }

    protocol::PictureBookDocument m_document;
    // Shared with `editPictureBookSettings`, so the result can still be read when the dialog is
    // gone.
    DialogAnswer<protocol::PictureBookDocument> m_answer;
    DialogTextField *m_title;
    DialogTextField *m_width;
    DialogTextField *m_height;
    DialogTextField *m_bleed;
    DialogTextField *m_margin;
    DialogTextField *m_background;
    QLabel *m_error;
};

} // namespace

PictureBookSettingsText pictureBookSettingsText(const protocol::PictureBookDocument &document)
{
    return PictureBookSettingsText{document.title,          inches(document.trimWidthPt),   inches(document.trimHeightPt),
                                   inches(document.bleedPt), inches(document.safeMarginPt), document.defaultBackground};
}

// All or nothing: a changed copy when every field is valid, otherwise none. The given document is
// not altered.
std::optional<protocol::PictureBookDocument> acceptPictureBookSettings(const protocol::PictureBookDocument &document,
                                                                       const PictureBookSettingsText &text)
{
    const QString title = text.title.trimmed();
    const QString background = text.background.trimmed();
    const std::optional<double> width = measure(text.trimWidth);
    const std::optional<double> height = measure(text.trimHeight);
    const std::optional<double> bleed = measure(text.bleed);
    const std::optional<double> margin = measure(text.safeMargin);
    if (title.isEmpty() || !width || !height || !bleed || !margin || !kHexColour.match(background).hasMatch())
        return std::nullopt;
    // Sides must be above 0, while bleed and margin may be 0. The margin must stay under half the
    // shorter side, or opposite margins would leave no room between them: on 8.5 by 11 inches, 4.2
    // passes and 4.25 is refused.
    if (!(*width > 0) || !(*height > 0) || !(*bleed >= 0) || !(*margin >= 0) || !(*margin < std::min(*width, *height) / 2))
        return std::nullopt;
    // 8.5 inches become 612 points.
    const double widthPt = *width * kPointsPerInch;
    const double heightPt = *height * kPointsPerInch;
    const double bleedPt = *bleed * kPointsPerInch;
    // The margin needs no test of its own: it is smaller than a side, so it stays finite when the
    // sides do. Bleed has no such upper limit.
    if (!std::isfinite(widthPt) || !std::isfinite(heightPt) || !std::isfinite(bleedPt))
        return std::nullopt;   // a finite number of inches can still overflow as points
    // Starting from a copy keeps whatever the form does not show, such as the id and the cover.
    protocol::PictureBookDocument changed = document;
    changed.title = title;
    changed.trimWidthPt = widthPt;
    changed.trimHeightPt = heightPt;
    changed.bleedPt = bleedPt;
    changed.safeMarginPt = *margin * kPointsPerInch;
    changed.defaultBackground = background;
    return changed;
}

// Resolves to the changed document, or to none when it was cancelled. Storing it is left to the
// caller.
QCoro::Task<std::optional<protocol::PictureBookDocument>> editPictureBookSettings(ProviderContainer &container, QPointer<QWidget> parent,
                                                                                protocol::PictureBookDocument document)
{
    // The parent may already be gone when this is called; then no dialog is opened.
    if (!parent)
        co_return std::nullopt;
    // Starts out empty and is held by both this coroutine and the dialog, so it outlives either
    // one.
    DialogAnswer<protocol::PictureBookDocument> answer = std::make_shared<std::optional<protocol::PictureBookDocument>>();
    auto *dialog = new PictureBookSettingsDialog(container, std::move(document), answer, parent);
    const BrevadineDialog::Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

} // namespace brevadine::app
