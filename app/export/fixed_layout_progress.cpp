// app/export/fixed_layout_progress.cpp
#include "app/export/fixed_layout_progress.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Shows a small window while an output is made and ties its closing to the run's cancelling. The
// steps report through a shared OutputProgress, whose callback updates the label and the bar.
// Cancel and closing the window both cancel that same object, and throwIfCancelled() turns this
// into an exception for the code awaiting a step. A shared flag tells the destructor's own closing
// from the author's.
QString stageText(exporter::OutputStage stage)
{
    switch (stage) {
    case exporter::OutputStage::checking:
        return QObject::tr("Checking pictures");
    case exporter::OutputStage::drawing:
        return QObject::tr("Making pages");
    case exporter::OutputStage::packing:
        // Leaves the switch for the return below, so that a value outside the listed stages gets a
        // text too.
        break;
    }
    return QObject::tr("Packing the file");
}

// Runs on by itself: the window's closing, unless this side closed it, is the author's Cancel.
QCoro::Task<> cancelWhenClosed(QPointer<BrevadineDialog> dialog, std::shared_ptr<exporter::OutputProgress> progress,
                               std::shared_ptr<bool> finished)
{
    // A window that is already gone counts as closed, so the check below still runs. Flag and
    // progress are held by shared pointers, as this may resume after the FixedLayoutProgress is
    // destroyed.
    if (dialog)
        co_await dialog->run();
    if (!*finished)
        progress->cancel();
}

} // namespace

FixedLayoutProgress::FixedLayoutProgress(ProviderContainer &container, QWidget *host, const QString &title)
    : m_finished(std::make_shared<bool>(false))
{
    if (!host) {   // nothing to show it over: the run goes on unseen
        // Needed here as well: throwIfCancelled() reads m_progress without checking it.
        m_progress = std::make_shared<exporter::OutputProgress>();
        return;
    }
    auto *dialog = new BrevadineDialog(container, title, BrevadineDialog::kSmallWidth, host);
    dialog->setObjectName(QStringLiteral("fixedLayoutProgress"));
    dialog->setClosesOnOutsideClick(false);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *stage = new QLabel(stageText(exporter::OutputStage::checking), content);
    stage->setObjectName(QStringLiteral("progressStage"));
    stage->setStyleSheet(QStringLiteral("color: #1F2030; font-size: 14px;"));
    column->addWidget(stage);
    auto *bar = new QProgressBar(content);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 0);   // moving until the first step says how many there are
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(38, 42, 60, 0.08); border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: #5B63D3; border-radius: 3px; }"));
    column->addWidget(bar);
    dialog->setContent(content);
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    cancel->setObjectName(QStringLiteral("cancelOutput"));
    dialog->setFirstFocus(cancel);
    m_dialog = dialog;
    m_shown = true;
    // With done 3 and total 12 the label ends in " (3 of 12)" and the bar stands at 3 in 0 to 12.
    // A total of 0 or 1 shows no count and gives the range 0 to 1, because 0 to 0 would set the
    // bar moving again.
    m_progress = std::make_shared<exporter::OutputProgress>(dialog, [stage, bar](exporter::OutputStage at, int done, int total) {
        stage->setText(stageText(at) + (total > 1 ? QStringLiteral(" (%1 of %2)").arg(done).arg(total) : QString()));
        bar->setRange(0, std::max(total, 1));
        bar->setValue(std::min(done, std::max(total, 1)));
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, progress = m_progress] {
        progress->cancel();   // at once: the worker stops at its next step
        dialog->closeWith(std::nullopt);
    });
    cancelWhenClosed(m_dialog, m_progress, m_finished);
}

void FixedLayoutProgress::throwIfCancelled() const
{
    // m_shown keeps a run without a host from passing for a closed window, as m_dialog is null
    // there too.
    if (m_progress->cancelled() || (m_shown && (!m_dialog || !m_dialog->isShown())))
        throw exporter::OutputCancelled();
}

FixedLayoutProgress::~FixedLayoutProgress()
{
    *m_finished = true;
    if (m_dialog)
        m_dialog->closeWith(true);
}

} // namespace brevadine::app
