// app/dialogs/task_fields.cpp
#include "app/dialogs/task_fields.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/timeline_fields.h"
#include "app/state/optional_lists.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Supplies the task dialogs with a flat list of link targets, a filled priority box, a date field
// and a toolbar configuration. The date field holds an optional timestamp and draws its button
// from it: a click runs pick(), which hands a chosen day to setDay(), which stores it and calls
// showValue(). The other helpers keep no state.
std::vector<TaskLinkTarget> taskLinkTargets(const std::optional<protocol::Project> &project)
{
    std::vector<TaskLinkTarget> targets;
    if (!project)
        return targets;
    targets.push_back({project->id, QObject::tr("Project: ") + project->name, QStringLiteral("project")});
    // Parents come before their children. A project with one book, whose two drafts have one
    // chapter each and no scenes, gives six entries: project, book, draft, chapter, draft,
    // chapter.
    for (const protocol::Book &book : listOf(project->books)) {
        targets.push_back({book.id, QObject::tr("Book: ") + book.title, QStringLiteral("book")});
        for (const protocol::Draft &draft : listOf(book.drafts)) {
            targets.push_back({draft.id, QObject::tr("Draft: ") + draft.name, QStringLiteral("draft")});
            for (const protocol::Chapter &chapter : listOf(draft.chapters)) {
                targets.push_back({chapter.id, QObject::tr("Chapter: ") + chapter.title, QStringLiteral("chapter")});
                for (const protocol::Scene &scene : listOf(chapter.scenes))
                    targets.push_back({scene.id, QObject::tr("Scene: ") + scene.title, QStringLiteral("scene")});
            }
        }
    }
    return targets;
}

// Items are appended, so the box is expected to be empty when it is passed in.
void addTaskPriorities(QComboBox *box, const QString &current)
{
    for (const QString &priority : {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")})
        box->addItem(capitalize(priority), priority);
    // findData() gives -1 for a value not in the list, and the maximum turns that into 0. "high"
    // selects index 2, while an unknown or empty value selects "low".
    box->setCurrentIndex(std::max(0, box->findData(current)));
}

TaskDateField::TaskDateField(const BrevadineDialog &dialog, const QString &label, const QString &unset,
                             std::optional<protocol::Timestamp> value, QWidget *parent)
    : QWidget(parent), m_unset(unset), m_value(value), m_box(new QPushButton)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label);
    caption->setProperty("fieldLabel", true);
    column->addWidget(caption);
    m_box->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px; padding: 10px 12px; "
                                        "font-size: 15px; color: %3; text-align: left; } QPushButton:focus { border: 1px solid %4; }")
                             .arg(cssColor(dialog.theme().fieldFill), cssColor(dialog.theme().fieldBorder),
                                  cssColor(QColor::fromRgba(dialog.colors().inkBlack)), cssColor(dialog.theme().primary)));
    m_box->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_box);
    connect(m_box, &QPushButton::clicked, this, [this] { pick(); });
    showValue();
}

QCoro::Task<> TaskDateField::pick()
{
    // The field can be destroyed while the picker is open, so it is checked before the day is
    // stored. A dismissed picker leaves the old value.
    QPointer self(this);
    const std::optional<QDate> picked =
        co_await pickTimelineDate(window(), QDate::currentDate(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (self && picked)
        setDay(*picked);
}

void TaskDateField::setDay(QDate day)
{
    // Only this line changes the value after construction. A field that was not picked therefore
    // returns the timestamp it was given, time of day included, while a picked one loses its
    // earlier time.
    m_value = protocol::Timestamp::fromDateTime(QDateTime(day, QTime(0, 0)));
    showValue();
}

void TaskDateField::showValue()
{
    // The conversion to local time must come before date(): 23:30 UTC on 4 May is shown as 5 May
    // in a zone two hours ahead.
    m_box->setText(m_value ? QLocale().toString(m_value->toDateTime().toLocalTime().date(), QLocale::ShortFormat) : m_unset);
}

richtext::RichSimpleToolbarConfig taskDescriptionToolbar(bool withScripts)
{
    // Options not set here keep the defaults of the configuration type.
    richtext::RichSimpleToolbarConfig config;
    config.showSubscriptButton = withScripts;
    config.showSuperscriptButton = withScripts;
    config.showClearFormatButton = true;
    config.showCheckListButton = true;
    config.showIndentButtons = true;
    config.showLinkButton = true;
    return config;   // bold, italic, underline, strike-through and the two lists always show
}

} // namespace brevadine::app
