// app/support/support_item_dialog.cpp
#include "app/support/support_item_dialog.h"

#include "app/components/editor_providers.h"
#include "app/support/rich_editor_box.h"
#include "app/support/support_description.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevadine::app {

// Ties the widgets that show rich text to the controllers they refer to, for a pane holding either
// a form or one chosen item. To show another item, call dropView, describeChosen, addViewBox and
// then showView; addViewBox dereferences the controller that describeChosen makes.
SupportItemDialog::SupportItemDialog(ProviderContainer &container, const QString &title, const QString &name, QWidget *parent)
    : SupportPanel(container, title, name, parent),
      m_description(std::make_unique<richtext::RichController>(std::make_shared<richtext::Document>(),
                                                               container.read(editorClipboardProvider))),
      m_right(new QStackedWidget(this))
{
}

SupportItemDialog::~SupportItemDialog()
{
    // The boxes let go of the controllers before these go.
    delete m_descriptionBox;
    // Members are destroyed after this body and child widgets later still, in the QWidget
    // destructor, so without these deletes the boxes would outlive their controllers.
    delete m_view;
}

void SupportItemDialog::addFiles(const QStringList &paths)
{
    m_pending->add(paths);
}

void SupportItemDialog::setUpPanes(QWidget *form, QWidget *list)
{
    m_form = form;
    m_right->addWidget(m_form);
    setPanes(list, m_right);
}

void SupportItemDialog::dropView()
{
    // The view box is a child of the view and dies with it, so both pointers are cleared. Deleting
    // the current page also takes it out of m_right, which falls back to the form.
    delete m_view;
    m_view = nullptr;
    m_viewBox = nullptr;
}

void SupportItemDialog::describeChosen(const QString &description)
{
    m_viewDescription = std::make_unique<richtext::RichController>(std::make_shared<richtext::Document>(richFromDescription(description)),
                                                                   m_container.read(editorClipboardProvider), true);
}

void SupportItemDialog::showView(QWidget *view)
{
    m_view = view;
    m_right->addWidget(m_view);
    m_right->setCurrentWidget(m_view);
}

void SupportItemDialog::addViewBox(QWidget *view, QVBoxLayout *column, int height)
{
    m_viewBox = new RichEditorBox(m_container, *m_viewDescription, true, std::nullopt, view);
    m_viewBox->setFixedHeight(height);
    column->addWidget(m_viewBox);
}

} // namespace brevadine::app

#include "moc_support_item_dialog.cpp"
