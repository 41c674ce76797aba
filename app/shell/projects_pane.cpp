// app/shell/projects_pane.cpp
#include "app/shell/projects_pane.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/shell/project_card.h"
#include "app/state/author_actions.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "app/theme/text_contrast.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds the page's title, its create button and an empty column, then fills that column with one
// card per project. The constructor does not touch the project list: the first showEvent
// subscribes to projectFullListProvider, and its callback runs showProjects, which rebuilds the
// rows from the provider's current value. A card's openRequested leads to open, which awaits the
// change of active project and only then requests the workspace section. The container is held by
// reference, so it must outlive the pane.
ProjectsPane::ProjectsPane(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("projectsPane"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFEDEEF8));
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 32, 40, 32);
    auto *title = new QLabel(tr("Projects"), this);
    // The mask drops the alpha byte and the padding keeps six digits: an ink of 0xFF00120A gives
    // "00120a", where unpadded hex would give "120a".
    title->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: 600; color: #%1;").arg(colors.ink & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    // A newcomer with no project yet starts here, not only from the command bar. The accent is
    // deepened as far as its label needs to read on it.
    auto *create = new QPushButton(common::Icon("add", theme.onPrimary, 18, common::DisabledLook::Same), tr("New Project"), this);
    create->setObjectName(QStringLiteral("newProjectButton"));
    create->setCursor(Qt::PointingHandCursor);
    create->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                                         " padding: 8px 16px; font-weight: 600; }"
                                         "QPushButton:focus { outline: none; border: 2px solid %3; }")
                              .arg(readableOn(theme.primary, theme.onPrimary).name(), theme.onPrimary.name(), QColor::fromRgb(colors.ink).name()));
    connect(create, &QPushButton::clicked, this, [this] { NewProjectDialog::show(m_container, this); });
    auto *header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(create);
    column->addLayout(header);
    auto *rows = new QWidget(this);
    m_list = new QVBoxLayout(rows);
    m_list->setContentsMargins(0, 16, 0, 0);
    m_list->setSpacing(8);
    column->addWidget(rows);
    column->addStretch(1);
}

void ProjectsPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list is read once the section is first shown, not while the window starts.
    if (!m_watching) {
        // A widget gets a show event each time it reappears, so the flag keeps this to one
        // subscription.
        m_watching = true;
        m_watch = m_container.listen(projectFullListProvider, [this](const auto *, const auto &) { showProjects(); }, true);
    }
}

void ProjectsPane::showProjects()
{
    // takeAt gives up the layout item but does not delete the widget it points to, so both are
    // deleted here, the widget first.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AsyncValue<ProjectList> projects = m_container.read(projectFullListProvider);
    const ProjectList *list = projects.valueOrNull();
    if (!list)
        return;   // loading or failed: an empty list
    for (const protocol::Project &project : *list) {
        // The pane is only the first parent: addWidget moves the card under the rows widget that
        // the layout belongs to.
        auto *card = new ProjectCard(m_container, project, this);
        connect(card, &ProjectCard::openRequested, this, [this](const protocol::Project &chosen) { open(chosen); });
        m_list->addWidget(card);
    }
}

// The project is taken by value, so the coroutine keeps its own copy across the await even if a
// rebuild deletes the card that sent it.
QCoro::Task<> ProjectsPane::open(protocol::Project project)
{
    // The pane can be destroyed while the coroutine is suspended, so self is tested before the
    // pane is used again, on the error path too.
    QPointer self(this);
    try {
        co_await AuthorActions::setActiveProject(m_container, project);
        if (!self)
            co_return;
        requestedSectionProvider.notifier(m_container).set(BrevadineSection::workspace);
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error setting current project: ") + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app
