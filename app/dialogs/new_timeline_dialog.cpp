// app/dialogs/new_timeline_dialog.cpp
#include "app/dialogs/new_timeline_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/local/clock_provider.h"
#include "app/providers/provider_container.h"

namespace brevadine::app {

// Asks for a timeline's name and axis bounds and hands them back as one value. The bounds form
// starts from a default span worked out from the current time in the system's time zone. create()
// checks both parts, joins them and puts the result into the optional shared with show(), which
// reads it after run() has finished; Cancel leaves it none.
NewTimelineDialog::NewTimelineDialog(ProviderContainer &container, std::shared_ptr<std::optional<NewTimelineResult>> result,
                                     QWidget *parent)
    : BrevadineDialog(container, tr("New Timeline"), kSmallWidth, parent), m_result(std::move(result)),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Timeline name"), tr("e.g., Main story arc"), "notes"})),
      m_bounds(new TimelineBoundsForm(*this, TimelineBounds{.span = defaultTimelineSpan(container.read(clockProvider)->currentTime(),
                                                                                         QTimeZone::systemTimeZone())},
                                      false))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    setContent(dialogForm({}, {m_name, m_bounds}, true));
    setFirstFocus(m_name->edit());
    connect(m_bounds, &TimelineBoundsForm::shapeChanged, this, [this] { refit(); });
    // Enter in the name field moves the focus on and is not connected to create().
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *create = addAction(tr("Create"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The local button is also called create, so this-> is needed to reach the method.
    connect(create, &QPushButton::clicked, this, [this] { this->create(); });
}

QCoro::Task<std::optional<NewTimelineResult>> NewTimelineDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto result = std::make_shared<std::optional<NewTimelineResult>>();
    auto *dialog = new NewTimelineDialog(container, result, parent);
    co_await dialog->run();
    co_return *result;
}

void NewTimelineDialog::create()
{
    // The name is checked on its own line because || would skip it when the bounds fail. With an
    // empty name and wrong bounds, both checks run on the same press.
    const bool named = m_name->validate();
    if (!m_bounds->validate() || !named)
        return;
    QString error;
    // Bounds that passed validate() can still give no result here; the reason is then shown and
    // the dialog stays open with m_result untouched.
    std::optional<NewTimelineResult> result = m_bounds->bounds(&error);
    if (!result) {
        showNotice(error);
        return;
    }
    result->name = m_name->trimmed();
    *m_result = std::move(result);
    // Comes after m_result is filled, since show() reads it as soon as run() has finished.
    closeWith(true);
}

} // namespace brevadine::app
