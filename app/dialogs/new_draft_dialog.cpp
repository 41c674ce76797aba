// app/dialogs/new_draft_dialog.cpp
#include "app/dialogs/new_draft_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"

namespace brevadine::app {

using protocol::Draft;
using protocol::RecordList;
using protocol::Uuid;

// Collects a draft name and, when the book already has drafts, which one to copy, then passes a
// request to ProjectActions. The constructor wires the fields and subscribes to the book's drafts,
// with showDrafts as the callback that rebuilds the copy list. That list carries draft ids as item
// data, which create() reads back and parses into the request. A hidden list counts as an empty
// start, so the field's visibility is part of the state the methods share.
NewDraftDialog::NewDraftDialog(ProviderContainer &container, Uuid bookId, QWidget *parent)
    : BrevadineDialog(container, tr("New Draft"), kSmallWidth, parent), m_bookId(bookId),
      m_name(new DialogTextField(*this, FieldDecoration{tr("Draft Name"), tr("e.g. Second Draft"), "history_edu"})),
      m_copyFrom(new DialogChoiceField(*this, FieldDecoration{tr("Copy from existing draft"), tr("Start empty"), "content_copy"}))
{
    m_name->edit()->setObjectName(QStringLiteral("nameField"));
    m_name->setCheck([](const QString &text) { return checkName(text); });
    m_copyFrom->box()->setObjectName(QStringLiteral("copyFromField"));
    m_copyFrom->hide();
    setContent(dialogForm({}, {m_name, m_copyFrom}, true));
    setFirstFocus(m_name->edit());
    DialogButton *cancel = addAction(tr("Cancel"), false);   // pressable while busy
    m_create = addAction(tr("Create"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
    // The subscription is kept in a member because its callback uses this and the fields made
    // above.
    m_drafts = container.listen(
        bookDraftsProvider(std::optional<Uuid>(bookId)),
        [this](const AsyncValue<RecordList<Draft>> *, const AsyncValue<RecordList<Draft>> &drafts) { showDrafts(drafts); }, true);
}

QCoro::Task<BrevadineDialog::Result> NewDraftDialog::show(ProviderContainer &container, QWidget *parent, Uuid bookId)
{
    auto *dialog = new NewDraftDialog(container, bookId, parent);
    co_return co_await dialog->run();
}

void NewDraftDialog::showDrafts(const AsyncValue<RecordList<Draft>> &drafts)
{
    QComboBox *box = m_copyFrom->box();
    // Clearing the box loses the current choice, so its draft id is taken first and looked up
    // again after the refill.
    const QVariant chosen = box->currentData();
    box->clear();
    if (!drafts.hasData() || drafts.value().empty()) {
        m_copyFrom->hide();
        refit();
        return;
    }
    m_copyFrom->addChoice(tr("Start empty"));
    for (const Draft &draft : drafts.value())
        m_copyFrom->addChoice(draft.name, draft.id.toString());
    // findData gives -1 when the remembered draft is not in the new list, and max turns that into
    // 0, the "Start empty" row. With two drafts and the second one chosen, the lookup gives 2 and
    // the choice stays.
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
    m_copyFrom->show();
    refit();
}

void NewDraftDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_name->edit()->setEnabled(!busy);
    m_copyFrom->box()->setEnabled(!busy);
    m_create->setLoading(busy);
}

void NewDraftDialog::create()
{
    if (isBusy() || !m_name->validate())
        return;
    protocol::NewDraftRequest request;
    request.name = m_name->trimmed();
    request.bookId = m_bookId;
    // isHidden reports an explicit hide(), so whatever the box still holds is ignored when no
    // drafts are on offer.
    const QString source = !m_copyFrom->isHidden() ? m_copyFrom->box()->currentData().toString() : QString();
    if (!source.isEmpty())
        request.sourceDraftId = Uuid::parse(source);
    perform([&container = container(), request] { return ignoringResult(ProjectActions::createDraft(container, request)); },
                     tr("Error creating draft: "));
}

} // namespace brevadine::app
