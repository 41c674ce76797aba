// app/dialogs/story_assist_dialog.h: the review of a story-assist proposal over the whole window:
// a summary, one tile per page with its panels and elements, the author's page selection, re-run
// on edited text, and accepting all or the selected pages through the studio's handler.
#pragma once

#include "app/story_assist/layout_proposal.h"
#include "app/story_assist/story_assist_provider.h"
#include "app/story_assist/story_beats.h"

#include <QDialog>
#include <QSet>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ProgressRing;
class ProviderContainer;

// Completes once the studio has added the pages; a failure keeps the dialog open.
using StoryAssistAcceptHandler = std::function<QCoro::Task<>(QList<ProposalPage>)>;
using StoryAssistRerunCallback = std::function<QCoro::Task<StoryAssistRerunResult>(QString)>;
using AcceptedPages = std::optional<QList<ProposalPage>>;

// The label of an element tile and the location its "Show source" dialog tells.
[[nodiscard]] QString storyElementLabel(const ProposalElement &element);
[[nodiscard]] QString storySourceLocation(const ProposalSourceRef &ref);   // "page 2 · panel 3"

class StoryAssistDialog : public QDialog
{
    Q_OBJECT
public:
    StoryAssistDialog(ProviderContainer &container, StoryAssistAcceptHandler accept, StoryAssistRerunCallback rerun, LayoutProposal proposal,
                      StorySourceModel source, QWidget *parent);

    [[nodiscard]] const LayoutProposal &proposal() const { return m_proposal; }
    [[nodiscard]] const StorySourceModel &source() const { return m_source; }
    [[nodiscard]] const QSet<int> &selectedPages() const { return m_selectedPages; }
    [[nodiscard]] bool isRerunning() const { return m_rerunning; }
    ~StoryAssistDialog() override;   // a dialog destroyed with its window closes with none

    // Shows the dialog and waits until it closes or is destroyed: the accepted pages, or none.
    QCoro::Task<AcceptedPages> run();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();            // the summary and the page tiles, after the proposal changed
    void refreshSelection();   // check boxes and buttons, after the selection changed
    void toggle(int number, bool selected);
    void acceptAll();
    void acceptSelected();
    QCoro::Task<> commit(QList<ProposalPage> pages);
    QCoro::Task<> rerun();
    void setRerunning(bool rerunning);
    void showSource(const ProposalSourceRef &ref);
    void notice(const QString &text);
    void cover();
    QWidget *summary();
    QWidget *pageTile(const ProposalPage &page);
    QWidget *elementTile(const ProposalElement &element, QWidget *parent);

    ProviderContainer &m_container;
    StoryAssistAcceptHandler m_accept;
    StoryAssistRerunCallback m_rerunCallback;
    LayoutProposal m_proposal;
    StorySourceModel m_source;
    QSet<int> m_selectedPages;
    bool m_rerunning = false;
    bool m_committing = false;   // one accept at a time: a second click must not add the pages twice
    struct Waiter
    {
        bool done = false;
        AcceptedPages pages;
        std::coroutine_handle<> handle;
    };
    struct ClosedAwaiter
    {
        std::shared_ptr<Waiter> waiter;
        [[nodiscard]] bool await_ready() const { return waiter->done; }
        void await_suspend(std::coroutine_handle<> handle) { waiter->handle = handle; }
        [[nodiscard]] AcceptedPages await_resume() const { return waiter->pages; }
    };
    void finish();
    AcceptedPages m_accepted;
    std::shared_ptr<Waiter> m_waiter = std::make_shared<Waiter>();   // outlives the dialog

    QWidget *m_host;
    QToolButton *m_rerun;
    ProgressRing *m_rerunRing;
    QVBoxLayout *m_body;
    QWidget *m_content = nullptr;
    QPushButton *m_rejectAll;
    QPushButton *m_acceptSelected;
    QPushButton *m_acceptAll;
};

// The accepted pages, or none when the dialog is closed without accepting.
QCoro::Task<AcceptedPages> showStoryAssistDialog(ProviderContainer &container, QWidget *parent, StoryAssistAcceptHandler accept,
                                                 StoryAssistRerunCallback rerun, LayoutProposal proposal, StorySourceModel source);

} // namespace brevadine::app
