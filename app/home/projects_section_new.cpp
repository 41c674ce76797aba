// app/home/projects_section_new.cpp
#include "app/home/projects_section_new.h"

#include "app/components/cover_image.h"
#include "app/components/flow_layout.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/edit_project_dialog.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/export/project_export_dialog.h"
#include "app/home/cover_thumbnails.h"
#include "app/home/home_time.h"
#include "app/home/project_grid_model.h"
#include "app/home/project_grid_view.h"
#include "app/home/project_search_box.h"
#include "app/platform/app_config.h"
#include "app/components/help_icon_button.h"
#include "app/state/app_context.h"
#include "app/state/optional_lists.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/top_window_bar_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "app/theme/text_contrast.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

// Puts together the Projects page and keeps it in step with two providers, the full project list
// and the pinned list. The full list goes into m_model, m_filter narrows it by the search text,
// and the grid shows the filter, so row numbers coming from the grid are filter rows. The pinned
// strip is rebuilt from scratch and borrows books from m_model, which is why a new full list also
// redraws it. Watching starts with the first show event. Pin and delete run as coroutines that
// check the widget still exists before using it again.
QString css(QRgb colour)
{
    // Style sheets get six digits: the mask drops the alpha byte, so 0xFF262A3C becomes #262a3c,
    // and the zero fill keeps 0x0000FF at #0000ff instead of #ff.
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// One entry of the pinned strip: the first book's cover, the name and the book's title, a dot.
QWidget *pinnedItem(const protocol::Project &project, const CoverImageSources &sources, const BrevadineColors &colors,
                    int width, QWidget *parent)
{
    auto *item = new QFrame(parent);
    item->setObjectName(QStringLiteral("pinnedItem"));
    item->setProperty("projectName", project.name);
    item->setStyleSheet(QStringLiteral("QFrame#pinnedItem { background: white; border: 1px solid #E2E4F0; border-radius: 10px; }"
                                       " QLabel { border: none; background: transparent; }"));
    // Null when the project has no books; the cover then gets no path and the title line is left
    // out.
    const protocol::Book *first = listOf(project.books).empty() ? nullptr : &listOf(project.books).front();
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(10, 8, 12, 8);
    row->setSpacing(10);
    // The whole stored path, through the permitted sources, as every other cover takes it.
    auto *cover = new BookCoverImage(first ? first->frontCoverPath : std::nullopt, sources, item);
    cover->setFixedSize(32, 44);
    row->addWidget(cover);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(project.name, item);
    name->setObjectName(QStringLiteral("pinnedName"));
    name->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13px; color: %1;").arg(css(colors.ink)));
    texts->addWidget(name);
    if (first && !first->title.isEmpty()) {
        auto *book = new QLabel(first->title, item);
        book->setObjectName(QStringLiteral("pinnedBook"));
        book->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(css(colors.softInk)));
        texts->addWidget(book);
    }
    row->addLayout(texts, 1);
    auto *dot = new QLabel(item);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: #5C8A64; border-radius: 4px;"));
    row->addWidget(dot);
    item->setFixedWidth(width);
    return item;
}

} // namespace

// The members are initialised in the order the header declares them, and m_filter is built on
// m_model, so m_model has to stay declared before it. The body creates the widgets from top to
// bottom and calls arrange near the end, because arrange needs the header, the grid and the pinned
// hint to exist.
ProjectSectionNew::ProjectSectionNew(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container),
      m_covers(new CoverThumbnails(container.read(coverImageSourcesProvider), this)), m_model(new ProjectGridModel(this)),
      m_filter(new ProjectFilterModel(m_model, this))
{
    setObjectName(QStringLiteral("projectSectionNew"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFEDEEF8));
    setPalette(palette);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("projectsPage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without a horizontal bar, content wider than the view would be cut off, so resizeEvent has
    // to switch to the narrow arrangement in time.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("projectsPageContent"));
    page->setStyleSheet(QStringLiteral("QWidget#projectsPageContent { background: #EDEEF8; }"));
    scroll->setWidget(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(16);

    m_title = new QLabel(tr("Projects"), page);
    m_title->setObjectName(QStringLiteral("projectsTitle"));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(css(colors.ink)));
    m_subtitle = new QLabel(tr("Organize books, drafts, and worlds across all your works."), page);
    m_subtitle->setObjectName(QStringLiteral("projectsSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(css(colors.softInk)));
    m_help = new HelpIconButton(container, QStringLiteral("projects"), page);
    m_search = new ProjectSearchBox(tr("Search projects..."), [this](const QString &text) { onSearchChanged(text); }, page);
    m_search->setObjectName(QStringLiteral("projectSearchBox"));
    m_search->setFixedHeight(36);
    m_create = new QPushButton(common::Icon("add", theme.onPrimary, 18, common::DisabledLook::Same), tr("New Project"), page);
    m_create->setObjectName(QStringLiteral("newProjectButton"));
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                                           " padding: 8px 16px; font-weight: 600; }"
                                           "QPushButton:focus { outline: none; border: 2px solid %3; }")
                                .arg(readableOn(theme.primary, theme.onPrimary).name(), theme.onPrimary.name(), css(colors.ink)));
    connect(m_create, &QPushButton::clicked, this, [this] { NewProjectDialog::show(m_container, window()); });
    m_header = new QGridLayout;
    m_header->setHorizontalSpacing(12);
    m_header->setVerticalSpacing(6);
    column->addLayout(m_header);

    m_grid = new ProjectGridView(*m_filter, *m_covers, colors, readableOn(theme.primary, theme.onPrimary), page);
    column->addWidget(m_grid);
    m_noMatch = new QLabel(page);
    m_noMatch->setObjectName(QStringLiteral("noProjectMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setStyleSheet(QStringLiteral("font-size: 14px; color: %1; padding: 40px;").arg(css(colors.softInk)));
    m_noMatch->hide();
    column->addWidget(m_noMatch);
    connect(m_grid, &ProjectGridView::detailsRequested, this, [this](const QModelIndex &index) { openDetails(index.row()); });
    connect(m_grid, &ProjectGridView::pinRequested, this,
            [this](const QModelIndex &index) { togglePin(m_filter->entry(index).project.id); });
    connect(m_grid, &ProjectGridView::menuRequested, this,
            [this](const QModelIndex &index, QPoint at) { openMenu(index.row(), at); });
    connect(m_grid, &ProjectGridView::deleteRequested, this,
            [this](const QModelIndex &index) { confirmDelete(m_filter->entry(index).project); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_filter, signal, this, &ProjectSectionNew::showNoMatch);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &ProjectSectionNew::showNoMatch);

    // The pinned strip.
    auto *pinnedHeading = new QHBoxLayout;
    auto *pin = new QLabel(page);
    pin->setPixmap(common::Icon("push_pin", QColor::fromRgba(colors.ink), 18).pixmap());
    pinnedHeading->addWidget(pin);
    auto *pinnedTitle = new QLabel(tr("Pinned Projects"), page);
    pinnedTitle->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(css(colors.ink)));
    pinnedHeading->addWidget(pinnedTitle);
    m_pinnedHint = new QLabel(tr("Keep your most important projects close at hand."), page);
    m_pinnedHint->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(css(colors.softInk)));
    pinnedHeading->addWidget(m_pinnedHint);
    pinnedHeading->addStretch(1);
    column->addSpacing(12);
    column->addLayout(pinnedHeading);
    m_pinnedPanel = new QFrame(page);
    m_pinnedPanel->setObjectName(QStringLiteral("pinnedPanel"));
    m_pinnedPanel->setStyleSheet(QStringLiteral("QFrame#pinnedPanel { background: #F5F6FC; border: 1px solid #E2E4F0; border-radius: 12px; }"));
    auto *panelColumn = new QVBoxLayout(m_pinnedPanel);
    panelColumn->setContentsMargins(16, 16, 16, 16);
    m_pinnedEmpty = new QLabel(tr("No pinned projects yet. Click the star on a project card to pin it."), m_pinnedPanel);
    m_pinnedEmpty->setObjectName(QStringLiteral("pinnedEmpty"));
    m_pinnedEmpty->setWordWrap(true);
    m_pinnedEmpty->setStyleSheet(QStringLiteral("font-size: 13px; color: %1; border: none;").arg(css(colors.softInk)));
    panelColumn->addWidget(m_pinnedEmpty);
    // A holder for the flow layout, so showPinned can hide the whole group through parentWidget()
    // when nothing is pinned.
    auto *items = new QWidget(m_pinnedPanel);
    m_pinnedItems = new FlowLayout(16, items);
    m_pinnedItems->setContentsMargins(0, 0, 0, 0);
    panelColumn->addWidget(items);
    column->addWidget(m_pinnedPanel);
    column->addStretch(1);

    // Starts wide, matching the initial m_narrow; resizeEvent corrects it once the real width is
    // known. The pinned strip is left alone here because m_watching is still false.
    arrange(false);
    setTabOrder(m_search, m_create);
    setTabOrder(m_create, m_grid);
}

ProjectSectionNew::~ProjectSectionNew() = default;

void ProjectSectionNew::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read once the section is first shown, not while the window starts.
    if (m_watching)
        return;
    // Set before subscribing, so hiding and showing the section again adds no second pair of
    // subscriptions, and from here on layout changes may rebuild the pinned strip.
    m_watching = true;
    m_projectsWatch = m_container.listen(projectFullListProvider, [this](const auto *, const auto &projects) { showProjects(projects); }, true);
    // Either list may arrive first: until the full list is there an item can lack its book, and
    // showProjects then redraws the strip.
    m_pinnedWatch = m_container.listen(pinnedProjectsProvider, [this](const auto *, const auto &) { showPinned(); }, true);
}

void ProjectSectionNew::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page's own width counts too: beside the navigation in an 800 px window the wide header
    // (title, search and New Project on one row) runs past the page's edge.
    constexpr int kWideHeaderRoom = 700;
    // Either limit is enough: a 900 px window whose section is left with 650 px is already narrow,
    // whatever isMobileScreen says.
    const bool narrow = isMobileScreen(window()->width()) || width() < kWideHeaderRoom;
    // arrange rebuilds the strip itself, so the second branch is only for staying narrow at a new
    // width, where item widths depend on width(). Wide items are a fixed 280 and need no rebuild;
    // a change of height alone needs none either.
    if (narrow != m_narrow)
        arrange(narrow);
    else if (narrow && m_watching && event->size().width() != event->oldSize().width())
        showPinned();
}

// Moves the same five header widgets between two grids without recreating them, so the typed
// search text survives. Narrow gives the controls a third row under the title and subtitle; wide
// puts them beside those two rows.
void ProjectSectionNew::arrange(bool narrow)
{
    m_narrow = narrow;
    QFont titleFont = displayFont(36, QFont::DemiBold);
    titleFont.setPixelSize(narrow ? 32 : 48);
    m_title->setFont(titleFont);
    // A widget must leave its old cells before it is added again, or the layout would hold it
    // twice. On the first call there is nothing to remove and removeWidget does nothing. The list
    // type is spelled out because the members have different pointer types.
    for (QWidget *each : std::initializer_list<QWidget *>{m_title, m_subtitle, m_help, m_search, m_create})
        m_header->removeWidget(each);
    if (narrow) {
        // Undoes setFixedWidth from the wide layout, which pins both the minimum and the maximum;
        // resetting just one would leave the field unable to grow or to shrink.
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_header->addWidget(m_title, 0, 0, 1, 3);
        m_header->addWidget(m_subtitle, 1, 0, 1, 3);
        m_header->addWidget(m_search, 2, 0);
        m_header->addWidget(m_help, 2, 1);
        m_header->addWidget(m_create, 2, 2);
        m_header->setColumnStretch(0, 1);
    } else {
        m_search->setFixedWidth(200);
        m_header->addWidget(m_title, 0, 0);
        m_header->addWidget(m_subtitle, 1, 0);
        m_header->addWidget(m_help, 0, 1, 2, 1, Qt::AlignVCenter);
        m_header->addWidget(m_search, 0, 2, 2, 1, Qt::AlignVCenter);
        m_header->addWidget(m_create, 0, 3, 2, 1, Qt::AlignVCenter);
        m_header->setColumnStretch(0, 1);
    }
    if (auto *column = qobject_cast<QVBoxLayout *>(m_grid->parentWidget()->layout()))
        column->setContentsMargins(narrow ? 16 : 40, narrow ? 20 : 32, narrow ? 16 : 40, 32);
    m_grid->setCompact(narrow);
    m_pinnedHint->setVisible(!narrow);
    if (m_watching)
        showPinned();   // the items' widths follow the layout
}

void ProjectSectionNew::onSearchChanged(const QString &text)
{
    // The filter is given the query in lower case: typing Dragon searches for dragon, and the
    // no-match text shows that form too.
    m_filter->setQuery(text.toLower());
    // Called directly because going from one unmatched query to another removes no rows and so
    // need not raise a signal, yet the message has to name the new text.
    showNoMatch();
}

void ProjectSectionNew::showNoMatch()
{
    // An empty grid counts as no match only with a query present. A user with no projects at all
    // and an empty search field keeps the grid.
    const bool none = m_filter->rowCount() == 0 && !m_filter->query().isEmpty();
    m_noMatch->setText(tr("No projects match \"%1\"").arg(m_filter->query()));
    m_noMatch->setVisible(none);
    m_grid->setVisible(!none);
    m_grid->fitHeight();
}

void ProjectSectionNew::showProjects(const AsyncValue<ProjectList> &projects)
{
    // A failed load is shown as an empty list, even when an older value is still at hand.
    const ProjectList *list = projects.valueOrNull();
    m_model->setProjects(list && !projects.hasError() ? *list : ProjectList{}, m_container.read(numberFormat),
                         m_container.read(localTimeZoneProvider));
    showNoMatch();
    showPinned();
    followCurrentProjectWords();
}

// Looks through the unfiltered model, so a search that hides the current project does not stop the
// word count. Without a profile, a current project or a matching row, nothing is sent to the top
// bar.
void ProjectSectionNew::followCurrentProjectWords()
{
    const std::optional<protocol::AuthorProfile> &profile = appContext(m_container).authorProfile;
    if (!profile || !profile->currentProjectId)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const ProjectEntry &entry = m_model->entry(row);
        if (entry.project.id != *profile->currentProjectId)
            continue;
        // Copied out because the entry may be replaced before the timer runs. The timer is tied to
        // this widget and is dropped if the widget is destroyed first.
        const qint64 words = entry.figures.words;
        // After the frame, and only while the screen is shown.
        QTimer::singleShot(0, this, [this, words] {
            if (isVisible())
                m_container.read(topWindowBarStateProvider)->setWordCount(int(words));
        });
        return;
    }
}

void ProjectSectionNew::showPinned()
{
    // takeAt hands the item over without freeing it, so the widget and its layout item are both
    // deleted here; the loop ends when it returns null.
    while (QLayoutItem *item = m_pinnedItems->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Kept in a local because list points into it until the end of the method.
    const AsyncValue<ProjectList> pinned = m_container.read(pinnedProjectsProvider);
    const ProjectList *list = pinned.hasError() ? nullptr : pinned.valueOrNull();
    const bool none = !list || list->empty();
    m_pinnedEmpty->setVisible(none);
    m_pinnedItems->parentWidget()->setVisible(!none);
    if (none)
        return;
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const CoverImageSources sources = m_container.read(coverImageSourcesProvider);
    // 280 wide, or the whole strip on narrow windows.
    const int itemWidth = m_narrow ? std::max(200, width() - 2 * 16 - 2 * 16 - 2) : 280;   // the page's and the panel's margins
    // The pinned list comes without books: each item takes its first book from the full tree.
    QHash<protocol::Uuid, const protocol::Project *> trees;
    for (int row = 0; row < m_model->rowCount(); ++row)
        trees.insert(m_model->entry(row).project.id, &m_model->entry(row).project);
    for (const protocol::Project &project : *list) {
        const protocol::Project *tree = trees.value(project.id, nullptr);
        // Falls back to the pinned record when the full list has no such project or no books for
        // it; the item then shows whatever that record carries.
        m_pinnedItems->addWidget(pinnedItem(tree && tree->books ? *tree : project, sources, colors, itemWidth, m_pinnedItems->parentWidget()));
    }
}

QStringList ProjectSectionNew::pinnedNames() const
{
    QStringList names;
    for (int i = 0; i < m_pinnedItems->count(); ++i)
        if (QWidget *item = m_pinnedItems->itemAt(i)->widget())
            names << item->property("projectName").toString();
    return names;
}

// The row is a filter row, as the grid counts it. The figures are a copy, so the clamp leaves the
// model alone: 1.2 becomes 1.0 and -0.1 becomes 0.0.
void ProjectSectionNew::openDetails(int row)
{
    const ProjectEntry &entry = m_filter->entry(m_filter->index(row, 0));
    ProjectOverviewFigures figures = entry.figures.overview;
    figures.progress = std::clamp(figures.progress, 0.0, 1.0);   // over the target reads as done, not past it
    ProjectDetailsDialog::show(m_container, window(), entry.project, figures);
}

void ProjectSectionNew::openMenu(int row, QPoint globalPosition)
{
    // Copied, and copied again into each action, because the menu stays open while a reload may
    // replace the entry or shift the rows.
    const protocol::Project project = m_filter->entry(m_filter->index(row, 0)).project;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("projectCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(tr("Edit")), &QAction::triggered, this,
            [this, project] { EditProjectDialog::show(m_container, window(), project); });
    connect(menu->addAction(tr("Export")), &QAction::triggered, this,
            [this, project] { ProjectExportDialog::show(m_container, window(), project); });
    connect(menu->addAction(tr("Delete")), &QAction::triggered, this, [this, project] { confirmDelete(project); });
    // Not exec(): the menu must not hold its own event loop while the list may change.
    menu->popup(globalPosition);
}

// Takes the id by value because it has to last across the await. On success nothing more is done
// here; the strip changes when pinnedProjectsProvider reports a new list.
QCoro::Task<> ProjectSectionNew::togglePin(protocol::Uuid projectId)
{
    QPointer self(this);
    try {
        co_await ProjectActions::togglePinProject(m_container, projectId);
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error: ") + protocol::noticeText(std::current_exception()));
    }
}

// Takes the project by value, since both the question and the deletion wait and the model's entry
// may be gone by then. A refusal ends it quietly; a failed deletion is reported in a snack bar if
// the section still exists.
QCoro::Task<> ProjectSectionNew::confirmDelete(protocol::Project project)
{
    QPointer self(this);
    const QString message = tr("Are you sure you want to delete \"%1\"? This action cannot be undone.").arg(project.name);
    const bool confirmed = co_await ConfirmDeleteDialog::show(m_container, window(), tr("Delete Project"), message);
    // self is tested before m_container is used again, because this may have been destroyed while
    // the question was open.
    if (!self || !confirmed)
        co_return;
    try {
        co_await ProjectActions::deleteProject(m_container, project);
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error deleting project: ") + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app

#include "moc_projects_section_new.cpp"
