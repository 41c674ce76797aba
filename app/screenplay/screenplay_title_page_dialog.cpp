// app/screenplay/screenplay_title_page_dialog.cpp
#include "app/screenplay/screenplay_title_page_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brevadine::app {

using screenplay::ScreenplayTitlePageData;

namespace {

// Lets the user edit a script's title page in a modal form and returns the result to a coroutine.
// A table ties a caption, an object name and a member of the data together, and both the
// constructor and edited() walk it, so a field is filled from and written back to the same member.
// Save stores the edited data in an answer shared with show(), then closes; show() waits for the
// close and turns the result and the answer into its return value.
struct FieldRow
{
    const char *label;
    const char *key;
    std::optional<QString> ScreenplayTitlePageData::*field;
};

// The order here is the order on screen and the index into m_fields, so the table and that array
// must keep the same length and order.
const std::array<FieldRow, 5> kRows{{
    {"Title", "title-page-title", &ScreenplayTitlePageData::title},
    {"Credit / author", "title-page-credit", &ScreenplayTitlePageData::credit},
    {"Contact", "title-page-contact", &ScreenplayTitlePageData::contact},
    {"Draft date", "title-page-date", &ScreenplayTitlePageData::draftDate},
    {"Revision label", "title-page-revision", &ScreenplayTitlePageData::revisionLabel},
}};

} // namespace

ScreenplayTitlePageDialog::ScreenplayTitlePageDialog(ProviderContainer &container, const ScreenplayTitlePageData &data, QWidget *parent)
    : BrevadineDialog(container, tr("Title page"), 440 + 48, parent)
{
    setObjectName(QStringLiteral("screenplayTitlePageDialog"));
    auto *content = new QWidget;
    content->setFixedWidth(440);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (std::size_t n = 0; n < kRows.size(); ++n) {
        auto *caption = new QLabel(tr(kRows[n].label));
        caption->setProperty("fieldLabel", true);
        // A field without a value opens blank, the same as one holding an empty string.
        m_fields[n] = new QLineEdit((data.*kRows[n].field).value_or(QString()));
        m_fields[n]->setObjectName(QString::fromLatin1(kRows[n].key));
        column->addWidget(caption);
        column->addWidget(m_fields[n]);
        column->addSpacing(8);
    }
    setContent(content);
    setFirstFocus(m_fields[0]);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *save = addAction(tr("Save"), true);
    save->setObjectName(QStringLiteral("title-page-save"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    // The answer is filled before the dialog closes, because show() reads it once run() has
    // finished.
    connect(save, &QPushButton::clicked, this, [this] {
        *m_answer = edited();
        closeWith(true);
    });
    // Return in any of the fields clicks Save, so it goes through the same handler as the button.
    for (QLineEdit *field : m_fields)
        connect(field, &QLineEdit::returnPressed, save, &QPushButton::click);
}

// Starts from empty data and sets the member of each row. A field left blank comes back as an
// empty string, not as a missing value, even if it had no value when the dialog opened.
ScreenplayTitlePageData ScreenplayTitlePageDialog::edited() const
{
    ScreenplayTitlePageData data;
    for (std::size_t n = 0; n < kRows.size(); ++n)
        data.*kRows[n].field = m_fields[n]->text().trimmed();
    return data;
}

QCoro::Task<std::optional<ScreenplayTitlePageData>> ScreenplayTitlePageDialog::show(ProviderContainer &container, QWidget *parent,
                                                                                    ScreenplayTitlePageData data)
{
    auto *dialog = new ScreenplayTitlePageDialog(container, data, parent);
    // A second owner of the shared answer, taken before the wait, so it can be read after run()
    // without touching the dialog again.
    const DialogAnswer<ScreenplayTitlePageData> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

} // namespace brevadine::app

#include "moc_screenplay_title_page_dialog.cpp"
