// app/dialogs/starter_picker_dialog.cpp
#include "app/dialogs/starter_picker_dialog.h"

namespace brevadine::app {

namespace {

// Frames a form with a name field and a grid of starter cards. Construction comes in two steps:
// the constructor makes field and grid, the subclass fills the grid, then finishForm() adds the
// buttons and signals. A picked card goes to the subclass through choose(); Create and Enter both
// end in create().
constexpr double kStarterDialogWidth = 660;

} // namespace

StarterPickerDialog::StarterPickerDialog(ProviderContainer &container, const QString &title, const FieldDecoration &name,
                                         StarterCardGrid::Shape shape, QWidget *parent)
    : BrevadineDialog(container, title, kStarterDialogWidth, parent), m_name(new DialogTextField(*this, name)),
      m_starters(new StarterCardGrid(shape, starterGridWidth(kStarterDialogWidth)))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
}

// Must run before setBusy(), which uses both buttons unchecked; they are null until they are made
// here.
void StarterPickerDialog::finishForm(const QString &pickedId, const QString &section)
{
    m_starters->select(pickedId);
    connect(m_starters, &StarterCardGrid::picked, this, [this](const QString &id) {
        choose(id);
        m_starters->select(id);
    });
    setContent(starterPickerForm(m_name, section, m_starters, colors()));
    setFirstFocus(m_name->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
}

void StarterPickerDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    // A disabled field takes no keys, so Enter cannot start create() again while it is busy.
    m_name->edit()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_create->setLoading(busy);
}

} // namespace brevadine::app
