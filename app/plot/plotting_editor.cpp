// app/plot/plotting_editor.cpp: the editor's screen; its commands are in
// plot_commands.cpp and the copy into a manuscript in plot_copy.cpp.
#include "app/plot/plotting_editor.h"

#include "app/components/flow_layout.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/plot/beat_grid_view.h"
#include "app/plot/canvas_view.h"
#include "app/plot/outline_view.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/scene_inspector.h"
#include "app/state/preference_store.h"
#include "app/state/tab_host.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_theme.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <array>
#include <utility>

namespace brevadine::app {
namespace {

// Builds the screen of one plot and keeps it in step with the record: the constructor lays out
// header, toolbar, statistics strip, view area and inspector, and setPlot later swaps the record
// and redraws. showPlot marks the views stale and refreshes the visible one; a hidden view gets
// its inputs when setView shows it. The views send the author's actions back through the callbacks
// made in viewInputs, which start commands or change the selection, and showSelection passes the
// selection on. A view's enum value is also its table row, tab, stack page and stale flag, so
// these orders must stay equal.
constexpr QRgb kPlottingEditorDanger = 0xFF8A4A4A;
const QColor kText(0xF2, 0xEB, 0xDD);

struct ViewRow
{
    PlottingView view;
    // Written as the last-view preference, matched by viewFromName and used in the tab's object
    // name. After a change here, a value stored under the old name falls back to the corkboard.
    const char *name;
    // Source text: buildToolbar passes it through tr() when it makes the tab.
    const char *label;
    const char *icon;
};

// The rows must follow the order of PlottingView, because viewName and setView index them by enum
// value without a search. PlottingView::grid is 2, so it needs row 2 here, the third tab and the
// third page of m_views.
constexpr std::array kViewRows{
    ViewRow{PlottingView::corkboard, "corkboard", "Corkboard", "grid_view"},
    ViewRow{PlottingView::outline, "outline", "Outline", "list"},
    ViewRow{PlottingView::grid, "grid", "Beat Grid", "dashboard"},
    ViewRow{PlottingView::canvas, "canvas", "Canvas", "account_tree"},
};

// The label is returned without a parent; the layout the caller adds it to gives it one, and with
// it an owner.
QLabel *label(const QString &text, const QFont &font, const QColor &color)
{
    auto *shown = new QLabel(text);
    shown->setFont(font);
    // Qt would otherwise guess the format: a plot description containing "<b>" has to appear as
    // typed and not turn into markup.
    shown->setTextFormat(Qt::PlainText);
    // HexArgb keeps the colour's alpha, which a plain name() would drop. The trailing semicolon
    // lets a caller append further properties, as the header's badge does.
    shown->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return shown;
}

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal, double spacing = 0)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    // A spacing of 0 leaves the font's own letter spacing untouched; a positive value is added in
    // pixels between letters.
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Returns a button without a parent, like label(). Its text is not fixed: fitRow takes it away and
// restores it as the row's width changes.
QPushButton *outlinedButton(const QString &text, const QString &icon, const QString &name)
{
    auto *button = new QPushButton(common::Icon(icon, kText, 18), text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    // Eight-digit colours in style sheets put the alpha first: #1FFFFFFF is white at 31 of 255,
    // about 12 percent, and #66F2EBDD is the text colour at 40 percent.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #F2EBDD; background: transparent; border: 1px solid #4D5180; border-radius: 8px; padding: 6px 10px; font-size: 13px; }"
        "QPushButton:hover, QPushButton:focus { border-color: #9CA0C0; background: #1FFFFFFF; }"
        "QPushButton:disabled { color: #66F2EBDD; border-color: #33385E; }"));
    return button;
}

// The view area: the dark body every view stands on, and the picture thumbnails are made of.
class ViewArea final : public QWidget
{
public:
    ViewArea(QColor background, QWidget *parent) : QWidget(parent), m_background(std::move(background))
    {
        setObjectName(QStringLiteral("plotViewArea"));
    }

protected:
    // The fill is drawn by the widget's own painting, so an image rendered from the area includes
    // the background behind the views.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_background); }

private:
    QColor m_background;
};

// An entry of the template menu: a check mark before the current template, its name (bold for
// the current one) and its description below in small type. The menu keeps the keys and clicks;
// the entry paints itself highlighted while it is the menu's active one.
class TemplateEntry final : public QWidget
{
public:
    // The entry measures itself once, here, because the menu needs its size before the first
    // paint. The fonts and offsets must agree with those in paintEvent, or the description is cut
    // off or leaves a gap.
    TemplateEntry(QString name, QString description, bool current, QMenu *menu, QAction *action)
        : m_name(std::move(name)), m_description(std::move(description)), m_current(current), m_menu(menu), m_action(action)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);   // the menu takes the click and triggers the entry
        setFixedWidth(300);
        QFont small;
        small.setPixelSize(11);
        // m_lines is a height in pixels, not a count of lines. The text wraps in 300 - 44 = 256
        // px, the width paintEvent draws it in; the 1000 is merely ample room downwards.
        m_lines = QFontMetrics(small).boundingRect(QRect(0, 0, 300 - 44, 1000), Qt::TextWordWrap, m_description).height();
        // Margin, name, gap, description, margin. A description 28 px high gives 12 + 18 + 4 + 28
        // + 12 = 74 px, and its text starts at 12 + 18 + 4 = 34, the offset used in paintEvent.
        setFixedHeight(12 + 18 + 4 + m_lines + 12);
        // Each entry repaints when the highlight moves, so the one that lost it clears its
        // background as the new one gains it.
        connect(menu, &QMenu::hovered, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The highlight is asked of the menu at each paint and not stored, since mouse events pass
        // through this widget and it never learns of them itself.
        if (m_menu->activeAction() == m_action)
            painter.fillRect(rect(), QColor(0x33, 0x38, 0x5E));
        if (m_current)
            common::Icon("check", kText, 16).paint(painter, QRectF(12, 13, 16, 16));
        QFont name;
        name.setPixelSize(13);
        name.setBold(m_current);
        painter.setFont(name);
        painter.setPen(kText);
        // The text starts at 36, right of the check mark that ends at 28, whether or not the mark
        // is drawn, so names line up. A width of 300 - 44 = 256 leaves 8 px at the right.
        painter.drawText(QRect(36, 12, width() - 44, 18), Qt::AlignVCenter | Qt::AlignLeft, m_name);
        QFont small;
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(QColor(0x9C, 0xA0, 0xC0));
        painter.drawText(QRect(36, 34, width() - 44, m_lines), Qt::TextWordWrap, m_description);
    }

private:
    QString m_name;
    QString m_description;
    bool m_current;
    QMenu *m_menu;
    QAction *m_action;
    int m_lines = 0;
};

// One line, cut with an ellipsis at whatever width the header leaves it.
class ElidedLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Shortens the text for this paint alone; text() keeps the whole name. Each paint measures
    // against the current width, so a resize needs no further handling. The colour comes from the
    // palette, which is where buildHeader sets it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width()));
    }
};

} // namespace

QString PlottingEditor::viewName(PlottingView view)
{
    return QString::fromLatin1(kViewRows[static_cast<size_t>(view)].name);
}

// Takes a stored name back to its view by exact, case-sensitive comparison. An unknown or empty
// name gives the corkboard, so an odd preference still opens a usable view.
PlottingView PlottingEditor::viewFromName(const QString &name)
{
    for (const ViewRow &row : kViewRows)
        if (name == QLatin1String(row.name))
            return row.view;
    return PlottingView::corkboard;
}

// m_template is initialised from m_plot and not from the argument, which has been moved from by
// then; this relies on m_plot being declared before m_template. The child widgets must exist
// before setView and showPlot run at the end, since both reach into the views, the inspector and
// the tabs without checking them.
PlottingEditor::PlottingEditor(ProviderContainer &container, TabHost *workspace, protocol::Uuid projectId, protocol::Plot plot,
                               std::function<void()> onDeleted, QString tabId, QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_projectId(projectId), m_plot(std::move(plot)),
      m_onDeleted(std::move(onDeleted)), m_tabId(std::move(tabId)), m_template(templateFromString(m_plot.structureTemplate))
{
    setObjectName(QStringLiteral("plottingEditor"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(colors.interfaceSecondary));
    setPalette(background);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *columnBox = new QWidget;
    // The column takes the spare width and the inspector sits beside it. Showing the inspector
    // therefore narrows the column, which resizes header and toolbar and lets fitRow choose their
    // form again.
    row->addWidget(columnBox, 1);
    m_inspector = new SceneInspectorPanel;
    m_inspector->hide();
    row->addWidget(m_inspector);
    // Set before buildHeader and buildToolbar, which append their rows to it; the order of these
    // calls is the order on screen.
    m_column = new QVBoxLayout(columnBox);
    QVBoxLayout *column = m_column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader();
    buildToolbar();
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #33385E;"));
    column->addWidget(divider);
    m_stats = new QWidget;
    m_stats->setObjectName(QStringLiteral("plotStatsStrip"));
    auto *statsMargins = new QVBoxLayout(m_stats);
    statsMargins->setContentsMargins(24, 10, 24, 10);
    // The figures and the status legend wrap onto a further line where the column is narrow:
    // beside a scene's inspector in an 800x600 window one row cut them to "CHAPTER" and "Draft ·".
    auto *figures = new QWidget;
    m_statsFlow = new FlowLayout(16, figures);
    statsMargins->addWidget(figures);
    column->addWidget(m_stats);

    m_viewArea = new ViewArea(QColor::fromRgba(colors.midnight), this);
    // Two pages, the empty state and the views. Which one is current also serves as state:
    // refreshView and showSelection do nothing for the views, and keep the inspector hidden, while
    // the empty page is up.
    m_areaStack = new QStackedLayout(m_viewArea);
    m_emptyState = new QWidget;
    m_emptyState->setObjectName(QStringLiteral("plotEmptyState"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setAlignment(Qt::AlignCenter);
    empty->setSpacing(10);
    auto *icon = new QLabel;
    icon->setPixmap(common::Icon("schema", QColor(0x9C, 0xA0, 0xC0), 64).pixmap());
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    QLabel *first = label(tr("This plot is empty."), displayFont(15), kText);
    first->setAlignment(Qt::AlignCenter);
    empty->addWidget(first);
    QLabel *second = label(tr("Add your first chapter to start outlining."), pixelFont(13), QColor(0x9C, 0xA0, 0xC0));
    second->setAlignment(Qt::AlignCenter);
    empty->addWidget(second);
    auto *add = new QPushButton(common::Icon("add", Qt::white, 18), tr("Add Chapter"));
    add->setObjectName(QStringLiteral("addFirstChapterButton"));
    add->setCursor(Qt::PointingHandCursor);
    // The focus border of 2 px is taken out of the padding, 9 - 2 = 7 and 18 - 2 = 16, so the
    // button keeps its size when it gains focus.
    add->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 9px 18px; font-size: 13px; font-weight: 600; }"
                                      "QPushButton:focus { border: 2px solid white; padding: 7px 16px; }")
                           .arg(QColor::fromRgba(container.read(accentColorProvider)).name()));
    connect(add, &QPushButton::clicked, this, [this] { createChapter(std::nullopt); });
    empty->addSpacing(8);
    empty->addWidget(add, 0, Qt::AlignCenter);
    m_areaStack->addWidget(m_emptyState);

    // Pages are added in the order of PlottingView, since setView uses the enum value as page
    // index.
    m_views = new QStackedWidget;
    m_views->setObjectName(QStringLiteral("plotViews"));
    m_corkboard = new PlotCorkboard;
    m_views->addWidget(m_corkboard);
    m_outline = new OutlineView;
    m_views->addWidget(m_outline);
    m_grid = new BeatGridView;
    m_views->addWidget(m_grid);
    // The canvas is made with the first chapter or book, and made anew after the plot was empty.
    m_canvasHolder = new QWidget;
    m_canvasHolder->setObjectName(QStringLiteral("canvasHolder"));
    // Made with the holder as parent, the layout installs itself there; showPlot later adds the
    // canvas to it.
    new QVBoxLayout(m_canvasHolder);
    m_canvasHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_views->addWidget(m_canvasHolder);
    m_areaStack->addWidget(m_views);
    column->addWidget(m_viewArea, 1);

    // The empty page, added first, is still current here, so this call sets tab, page and m_view
    // but hands over no plot. The flags stay stale until showPlot switches to the views.
    setView(m_view);
    showTemplate();
    // The editor also works without a workspace; it is then registered nowhere, and the destructor
    // has nothing to undo.
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    // The stored view may arrive before or after showPlot. If before, showPlot refreshes whatever
    // m_view has become; if after, setView finds its view still stale and refreshes it then.
    loadView();   // runs on by itself
    showPlot();
}

PlottingEditor::~PlottingEditor()
{
    // m_workspace is a QPointer, so it reads as null when the tab host was destroyed before the
    // editor.
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
}

// Builds titles and commands as two halves of one box layout, so that fitRow can turn its
// direction and put the commands below. The buttons are widthless to this method: the row is
// measured at its first resize.
void PlottingEditor::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("plotHeader"));
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight, header);
    row->setContentsMargins(24, 18, 24, 12);
    row->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    m_name = new ElidedLabel;
    m_name->setFont(displayFont(20));
    QPalette ink = m_name->palette();
    ink.setColor(QPalette::WindowText, Qt::white);
    // Through the palette, because ElidedLabel paints with WindowText.
    m_name->setPalette(ink);
    m_name->setObjectName(QStringLiteral("plotName"));
    m_name->setMinimumWidth(80);
    // Ignored keeps a long name from widening the row: the label takes what is left, down to 80
    // px, and elides the rest.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(m_name, 1);
    QLabel *badge = label(tr("PLOT"), pixelFont(10, QFont::Bold, 1.2), QColor(0x9C, 0xA0, 0xC0));
    badge->setObjectName(QStringLiteral("plotBadge"));
    // setStyleSheet replaces the whole sheet, so the one from label() is repeated in front to keep
    // its colour.
    badge->setStyleSheet(badge->styleSheet() + QStringLiteral("border: 1px solid #4D5180; border-radius: 4px; padding: 1px 6px;"));
    nameRow->addWidget(badge, 0, Qt::AlignVCenter);
    titles->addLayout(nameRow);
    m_description = label(QString(), pixelFont(13), QColor(0x9C, 0xA0, 0xC0));
    m_description->setObjectName(QStringLiteral("plotDescription"));
    m_description->setWordWrap(true);
    // Room for two lines plus 2 px: a line spacing of 16 gives 34. A longer description is cut
    // there instead of pushing the views down.
    m_description->setMaximumHeight(QFontMetrics(pixelFont(13)).lineSpacing() * 2 + 2);
    titles->addWidget(m_description);
    auto *titleBox = new QWidget;
    // Counts towards the least widths fitRow measures, so the commands go below the titles before
    // these shrink under 200 px.
    titleBox->setMinimumWidth(200);
    titleBox->setLayout(titles);
    titles->setContentsMargins(0, 0, 0, 0);
    row->addWidget(titleBox, 1);

    QPushButton *book = outlinedButton(tr("New Book"), QStringLiteral("menu_book"), QStringLiteral("newBookButton"));
    QPushButton *part = outlinedButton(tr("New Part"), QStringLiteral("create_new_folder"), QStringLiteral("newPartButton"));
    QPushButton *chapter = outlinedButton(tr("New Chapter"), QStringLiteral("post_add"), QStringLiteral("newChapterButton"));
    m_newScene = outlinedButton(tr("New Scene"), QStringLiteral("note_add"), QStringLiteral("newSceneButton"));
    m_copy = outlinedButton(tr("Copy to Book"), QStringLiteral("content_copy"), QStringLiteral("copyToBookButton"));
    connect(book, &QPushButton::clicked, this, [this] { createBook(); });
    connect(part, &QPushButton::clicked, this, [this] { createPart(std::nullopt); });
    connect(chapter, &QPushButton::clicked, this, [this] { createChapter(std::nullopt); });
    connect(m_newScene, &QPushButton::clicked, this, [this] { createScene(std::nullopt); });
    connect(m_copy, &QPushButton::clicked, this, [this] { copyToBook(); });
    // The commands in a row of their own, which goes under the titles when a narrow column
    // cannot hold both side by side.
    auto *commands = new QHBoxLayout;
    commands->setSpacing(8);
    commands->addStretch(1);
    for (QPushButton *button : {book, part, chapter, m_newScene, m_copy})
        commands->addWidget(button, 0, Qt::AlignTop);
    m_options = new MenuButton;
    m_options->setObjectName(QStringLiteral("plotOptionsButton"));
    m_options->setToolTip(tr("Plot options"));
    m_options->setIcon(common::Icon("more_vert", kText, 20));
    m_options->setIconSize(QSize(20, 20));
    m_options->setFixedSize(32, 32);
    // The menu lambda fills whatever menu it is given, so both actions belong to that menu while
    // their handlers run in the editor's context and end with it.
    m_options->setMenuBuilder([this](QMenu &menu) {
        QAction *rename = menu.addAction(common::Icon("edit", kText, 18), tr("Rename"));
        QAction *remove = menu.addAction(common::Icon("delete_outline", QColor::fromRgba(kPlottingEditorDanger), 18), tr("Delete"));
        // Queued: the menu closes before the dialog opens.
        connect(rename, &QAction::triggered, this, [this] { QMetaObject::invokeMethod(this, [this] { renamePlot(); }, Qt::QueuedConnection); });
        connect(remove, &QAction::triggered, this, [this] { QMetaObject::invokeMethod(this, [this] { deletePlot(); }, Qt::QueuedConnection); });
    });
    commands->addWidget(m_options, 0, Qt::AlignTop);
    row->addLayout(commands);
    m_column->addWidget(header);
    // The options button is left out of the list, as it has no words to hide; its fixed width
    // still counts in the measurements. The zero widths tell fitRow to measure at the first
    // resize.
    m_fittedRows.push_back(FittedRow{.row = header, .buttons = {book, part, chapter, m_newScene, m_copy}, .turn = row});
    // Without this filter the header's resizes would not reach eventFilter, and fitRow would not
    // run for it.
    header->installEventFilter(this);
}

void PlottingEditor::buildToolbar()
{
    const QColor accent = QColor::fromRgba(m_container.read(accentColorProvider));
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("plotToolbar"));
    // The template and the view tabs side by side; in a column too narrow for both even with the
    // tabs' icons alone, the tabs go under the template, whose name was cut to "…" beside them.
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight, toolbar);
    row->setContentsMargins(24, 0, 24, 10);
    row->setSpacing(4);
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    m_templateButton = new QToolButton;
    m_templateButton->setObjectName(QStringLiteral("templateSelector"));
    m_templateButton->setToolTip(tr("Structure template"));
    m_templateButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_templateButton->setIcon(common::Icon("architecture", kText, 18));
    m_templateButton->setCursor(Qt::PointingHandCursor);
    m_templateButton->setStyleSheet(QStringLiteral(
        "QToolButton { color: #F2EBDD; background: transparent; border: 1px solid transparent; border-radius: 6px; padding: 4px 8px; font-size: 13px; }"
        "QToolButton:hover, QToolButton:focus { border-color: #4D5180; background: #14FFFFFF; }"));
    // A new menu is made for each click and deletes itself on closing, so the check mark follows
    // m_template as it is at that moment.
    connect(m_templateButton, &QToolButton::clicked, this, [this] {
        auto *menu = new QMenu(m_templateButton);
        menu->setObjectName(QStringLiteral("templateMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setToolTipsVisible(true);
        menu->setMinimumWidth(300);
        menu->setStyleSheet(QStringLiteral("QMenu { background: #1E2243; border: 1px solid #33385E; border-radius: 6px; padding: 4px 0; }"));
        for (const StructureTemplate value : kStructureTemplates) {
            auto *entry = new QWidgetAction(menu);
            entry->setText(templateDisplayName(value));
            // The action takes ownership of its default widget, and the menu owns the action, so
            // the entries go when the menu does.
            entry->setDefaultWidget(new TemplateEntry(templateDisplayName(value), templateDescription(value), value == m_template, menu, entry));
            menu->addAction(entry);
            connect(entry, &QAction::triggered, this, [this, value] { updateTemplate(value); });
        }
        // popup returns at once, unlike exec, so the menu must live on the heap. It opens at the
        // button's lower left corner.
        menu->popup(m_templateButton->mapToGlobal(QPoint(0, m_templateButton->height())));
    });
    row->addWidget(m_templateButton, 0, Qt::AlignLeft);
    tabs->addStretch();
    for (const ViewRow &each : kViewRows) {
        auto *tab = new QPushButton(common::Icon(each.icon, kText, 16), tr(each.label));
        tab->setObjectName(QStringLiteral("viewTab_") + QLatin1String(each.name));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setAutoDefault(false);
        tab->setProperty("accent", accent.name());
        // Only a click stores the view. The setView calls from the constructor and loadView do not
        // write, so opening a plot leaves the preference as it was. The store may be absent; the
        // view still changes.
        connect(tab, &QPushButton::clicked, this, [this, view = each.view] {
            setView(view);
            if (const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider))
                store->writeText(kLastViewKey, viewName(view));   // runs on by itself; the view shown is what counts
        });
        // The position in this vector must match kViewRows, because setView takes icon and current
        // state by index.
        m_viewTabs.push_back(tab);
        tabs->addWidget(tab);
    }
    row->addLayout(tabs, 1);
    m_column->addWidget(toolbar);
    // This copies the vector of tabs, so the loop above must have filled it; a tab added later
    // would not be fitted.
    m_fittedRows.push_back(FittedRow{.row = toolbar, .buttons = m_viewTabs, .turn = row});
    toolbar->installEventFilter(this);
}

// Another plot drops selection and canvas and reads its own template. The same plot with a new
// template text regroups and keeps the selection. With neither changed, the record alone is
// swapped. The comparisons need the old m_plot, so they come before the move.
void PlottingEditor::setPlot(protocol::Plot plot)
{
    if (plot.id != m_plot.id) {
        m_template = templateFromString(plot.structureTemplate);
        m_selectedSceneId.reset();
        // The pointer is already null while the canvas is being destroyed, so nothing reaches a
        // half-destroyed view through m_canvas. showPlot makes a new one unless the new plot is
        // empty.
        delete std::exchange(m_canvas, nullptr);   // its card places belong to the other plot
    } else if (plot.structureTemplate != m_plot.structureTemplate) {
        m_template = templateFromString(plot.structureTemplate);
    }
    m_plot = std::move(plot);
    showTemplate();
    showPlot();
}

void PlottingEditor::showTemplate()
{
    m_templateButton->setText(templateDisplayName(m_template) + QStringLiteral("  ▾"));
}

// Refreshes first and switches the page second, so the view appears with the newest plot already
// in it. If it has had that plot, refreshView returns at once and the view keeps its state.
void PlottingEditor::setView(PlottingView view)
{
    m_view = view;
    refreshView(view);
    m_views->setCurrentIndex(static_cast<int>(view));
    // Comes after m_view is set: changing to the canvas must hide the inspector, and leaving it
    // must bring the inspector back for a scene still selected.
    showSelection();
    const QColor accent = QColor::fromRgba(m_container.read(accentColorProvider));
    for (size_t i = 0; i < m_viewTabs.size(); ++i) {
        const bool current = i == static_cast<size_t>(view);
        QColor tint = accent;
        tint.setAlphaF(0.12f);
        m_viewTabs[i]->setIcon(common::Icon(kViewRows[i].icon, current ? accent.lighter(130) : kText, 16));
        // The tint needs HexArgb, because its alpha of 0.12 would be lost in a plain name() and
        // the tab would be filled with solid accent.
        m_viewTabs[i]->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid transparent; border-radius: 6px; padding: 5px 10px; font-size: 13px; font-weight: %3; }"
                           "QPushButton:focus { border-color: #9CA0C0; }")
                .arg(current ? accent.lighter(130).name() : kText.name(), current ? tint.name(QColor::HexArgb) : QStringLiteral("transparent"),
                     current ? QStringLiteral("bold") : QStringLiteral("normal")));
        m_viewTabs[i]->setProperty("current", current);
    }
}

// Reads the stored view and applies it when the answer comes. With no store, no stored value or a
// failed read, the view already shown stays.
QCoro::Task<> PlottingEditor::loadView()
{
    // The tab may close while the read is pending; after co_await the members may be touched only
    // if this pointer still holds.
    QPointer self(this);
    // Held as a shared pointer in the coroutine's frame, the store stays alive until the read has
    // ended.
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    if (!store)
        co_return;
    try {
        const std::optional<QString> stored = co_await store->readText(kLastViewKey);
        if (self && stored)
            setView(viewFromName(*stored));
    } catch (const std::exception &) {
        // An unreadable preference leaves the corkboard.
    }
}

// Redraws everything that depends on the record or on m_copying. Header and statistics are brought
// up to date for an empty plot too; after that the empty case leaves early, without canvas or view
// inputs.
void PlottingEditor::showPlot()
{
    const PlotOutline outline(m_plot);
    m_name->setText(m_plot.name);
    m_name->setToolTip(m_plot.name);
    // The stock sentence stands in for a missing description only; one that is present but empty
    // shows as empty.
    m_description->setText(m_plot.description.value_or(tr("Structure your narrative beat by beat.")));
    const PlotChapters all = outline.allChapters();
    m_newScene->setEnabled(!all.empty());
    // The copy takes the loose chapters only: with none it would have nothing to copy.
    m_copy->setEnabled(!m_copying && !outline.chapters().empty());
    m_copy->setToolTip(outline.chapters().empty() ? tr("Only chapters outside plot books are copied; this plot has none.") : QString());
    m_copy->setIcon(m_copying ? common::Icon("hourglass_top", kText, 18) : common::Icon("content_copy", kText, 18));
    showStats(outline);
    if (outline.isEmpty()) {
        // The page must change before showSelection, which looks at the current page to decide
        // whether the inspector is hidden.
        m_areaStack->setCurrentWidget(m_emptyState);
        delete std::exchange(m_canvas, nullptr);
        showSelection();
        return;
    }
    // Must come before refreshView, which refuses to work while the empty page is current.
    m_areaStack->setCurrentWidget(m_views);
    // The canvas must exist before the refresh below: refreshView clears the canvas flag even if
    // there is no canvas to take the inputs, and a canvas made afterwards would stay blank.
    if (!m_canvas) {
        m_canvas = new CanvasView(m_container);
        m_canvasHolder->layout()->addWidget(m_canvas);
    }
    // With the outline shown, the flags read true, false, true, true once the next line has run:
    // the other three views take this plot when setView first shows them.
    m_stale.fill(true);
    refreshView(m_view);
    showSelection();
}

// Gathers what a view draws and what it may ask for. The same bundle goes to each of the views,
// and the callbacks capture the editor, which owns the views and so outlives them.
PlotViewInputs PlottingEditor::viewInputs(const PlotOutline &outline)
{
    PlotViewInputs inputs;
    inputs.plotId = m_plot.id.toString();
    inputs.chapters = outline.chapters();
    inputs.books = outline.books();
    // The caller's outline is a local that is gone when refreshView returns, while the views keep
    // calling these two lookups. They share one heap copy, freed with the last inputs that hold
    // it.
    const auto shared = std::make_shared<const PlotOutline>(outline);
    inputs.chaptersForBook = [shared](const protocol::Uuid &id) { return shared->chaptersForBook(id); };
    inputs.partsForBook = [shared](const protocol::Uuid &id) { return shared->partsForBook(id); };
    inputs.parts = outline.ungroupedParts();
    inputs.accentColor = QColor::fromRgba(m_container.read(accentColorProvider));
    inputs.structureTemplate = m_template;
    inputs.selectedSceneId = m_selectedSceneId;
    inputs.onSelectScene = [this](const QString &id) { selectScene(id); };
    inputs.onCreateScene = [this](const protocol::PlotChapter &chapter) { createScene(chapter); };
    inputs.onCreateChapter = [this](std::optional<protocol::Uuid> bookId) { createChapter(bookId); };
    inputs.onRenameChapter = [this](const protocol::PlotChapter &chapter) { renameChapter(chapter); };
    inputs.onSetActLabel = [this](const protocol::PlotChapter &chapter) { setChapterActLabel(chapter); };
    inputs.onDeleteChapter = [this](const protocol::PlotChapter &chapter) { deleteChapter(chapter); };
    inputs.onMoveChapterToPart = [this](const protocol::PlotChapter &chapter) { moveChapterToPart(chapter); };
    inputs.onRenameBook = [this](const protocol::PlotBook &book) { renameBook(book); };
    inputs.onDeleteBook = [this](const protocol::PlotBook &book) { deleteBook(book); };
    inputs.onCreatePart = [this](std::optional<protocol::Uuid> bookId) { createPart(bookId); };
    inputs.onCreateUngroupedPart = [this] { createPart(std::nullopt); };
    // The part's own book goes along with its id, so the new chapter gets the same book as the
    // part, or none for a part outside books.
    inputs.onAddChapterToPart = [this](const protocol::PlotPart &part) { createChapter(part.plotBookId, part.id); };
    inputs.onRenamePart = [this](const protocol::PlotPart &part) { renamePart(part); };
    inputs.onDeletePart = [this](const protocol::PlotPart &part) { deletePart(part); };
    inputs.onEditScene = [this](const protocol::PlotScene &scene) { editScene(scene); };
    inputs.onDeleteScene = [this](const protocol::PlotScene &scene) { confirmDeleteScene(scene); };
    inputs.onUpdateSceneStatus = [this](const protocol::PlotScene &scene, const QString &status) { updateSceneStatus(scene, status); };
    return inputs;
}

// Each refusal comes before the flag is cleared, so a view that could not be served now stays
// stale and is tried again by the next setView or showPlot.
void PlottingEditor::refreshView(PlottingView view)
{
    const auto index = static_cast<size_t>(view);
    if (!m_stale[index] || m_areaStack->currentWidget() != m_views)
        return;
    const PlotOutline outline(m_plot);
    if (outline.isEmpty())
        return;
    m_stale[index] = false;
    switch (view) {
    case PlottingView::corkboard: m_corkboard->setInputs(viewInputs(outline)); break;
    case PlottingView::outline: m_outline->setInputs(viewInputs(outline)); break;
    case PlottingView::grid: m_grid->setInputs(viewInputs(outline)); break;
    case PlottingView::canvas:
        if (m_canvas)
            m_canvas->setInputs(viewInputs(outline));
        break;
    }
}

void PlottingEditor::flushPendingSaves()
{
    // There is no canvas while the plot is empty, and then no card places are waiting either.
    if (m_canvas)
        m_canvas->flushPositions();
}

void PlottingEditor::showStats(const PlotOutline &outline)
{
    FlowLayout *row = m_statsFlow;
    // Taking an item out of the layout does not remove its widget, which remains a child of the
    // strip; both need deleting, the widget first because it is reached through the item.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PlotFigures figures = plotFigures(outline.allChapters());
    // The pill is rich text to hold two sizes in one label, so name and value are escaped. The
    // value property carries the bare figure, free of markup.
    const auto pill = [&](const QString &name, const QString &value, const QString &objectName) {
        auto *shown = new QLabel;
        shown->setObjectName(objectName);
        shown->setTextFormat(Qt::RichText);
        shown->setText(QStringLiteral("<span style='font-size:10px; font-weight:700; letter-spacing:1px; color:#9CA0C0;'>%1&nbsp;&nbsp;</span>"
                                      "<span style='font-size:15px; font-weight:700; color:#F2EBDD;'>%2</span>")
                           .arg(name.toHtmlEscaped(), value.toHtmlEscaped()));
        shown->setProperty("value", value);
        row->addWidget(shown);
    };
    pill(tr("CHAPTERS"), QString::number(figures.chapters), QStringLiteral("chaptersPill"));
    pill(tr("SCENES"), QString::number(figures.scenes), QStringLiteral("scenesPill"));
    // A plot whose target is below 1 gets no target pill.
    if (figures.target >= 1)
        pill(tr("TARGET"), compactCount(figures.target) + tr(" words"), QStringLiteral("targetPill"));
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    for (const auto &[status, count] : figures.statuses) {
        auto *legend = new QWidget;
        legend->setObjectName(QStringLiteral("statusLegend"));
        auto *line = new QHBoxLayout(legend);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto *dot = new QLabel;
        QPixmap picture(8, 8);
        // A new pixmap has undefined contents, so without this fill the corners around the dot
        // could show stray pixels.
        picture.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label; a pixmap
            // should not be copied while a painter is active on it.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(plotSceneStatusColor(status, colors));
            painter.drawEllipse(0, 0, 8, 8);
        }
        dot->setPixmap(picture);
        line->addWidget(dot);
        const QString text = plotStatusLabel(status) + QStringLiteral(" · ") + QString::number(count);
        QLabel *caption = label(text, pixelFont(12), QColor(0x9C, 0xA0, 0xC0));
        legend->setProperty("text", text);
        line->addWidget(caption);
        row->addWidget(legend);
    }
}

// Works as a toggle: choosing scene A selects it, choosing B moves the selection to B, and
// choosing B again clears it.
void PlottingEditor::selectScene(const QString &sceneId)
{
    if (m_selectedSceneId == sceneId)
        m_selectedSceneId.reset();   // a second click deselects
    else
        m_selectedSceneId = sceneId;
    showSelection();
}

// Brings views and inspector in line with m_selectedSceneId. It must run after a change of
// selection, view, page or plot, since the inspector depends on all four.
void PlottingEditor::showSelection()
{
    m_corkboard->setSelectedSceneId(m_selectedSceneId);
    m_outline->setSelectedSceneId(m_selectedSceneId);
    m_grid->setSelectedSceneId(m_selectedSceneId);
    // The scene is looked up anew in m_plot by its id, so the inspector shows the newest record.
    // An id that is no longer in the plot finds nothing, and the inspector hides.
    const std::optional<protocol::PlotScene> scene = m_selectedSceneId ? PlotOutline(m_plot).scene(*m_selectedSceneId) : std::nullopt;
    if (!scene || m_view == PlottingView::canvas || m_areaStack->currentWidget() != m_views) {
        m_inspector->hide();
        return;
    }
    SceneInspectorInputs inputs;
    inputs.scene = *scene;
    inputs.accentColor = QColor::fromRgba(m_container.read(accentColorProvider));
    // Closing the inspector is deselecting: the second call clears the highlight in the views and
    // then hides the panel, as no scene is left.
    inputs.onClose = [this] {
        m_selectedSceneId.reset();
        showSelection();
    };
    // The callbacks hold their own copy of the scene, because the local one is gone by the time
    // the author uses the inspector.
    inputs.onStatusChanged = [this, scene = *scene](const QString &status) { updateSceneStatus(scene, status); };
    inputs.onDelete = [this, scene = *scene] { confirmDeleteScene(scene); };
    inputs.onEdit = [this](const protocol::PlotScene &shown) { editScene(shown); };
    m_inspector->setInputs(std::move(inputs));
    m_inspector->show();
}

bool PlottingEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The row already has its new width when this event arrives. The event is passed on
    // afterwards, so the row still handles its own resize.
    if (event->type() == QEvent::Resize)
        for (FittedRow &fitted : m_fittedRows)
            if (fitted.row == watched)
                fitRow(fitted);
    return QWidget::eventFilter(watched, event);
}

// Squeezed below their least width, the buttons would be laid over each other and the title:
// a narrow tab shows their icons alone, the words staying as tip and accessible name.
void PlottingEditor::fitRow(FittedRow &fitted)
{
    // Both least widths are measured once, at the first resize, and kept. The words must be read
    // before the buttons are blanked, since the property set here is what they are restored from.
    if (fitted.wordsWidth == 0) {
        fitted.row->ensurePolished();   // the style sheets' padding and font count
        // Both widths are meant for the side by side form; measured while stacked, they would come
        // out too small.
        if (fitted.turn)
            fitted.turn->setDirection(QBoxLayout::LeftToRight);
        // Drops the size the layout has cached, so that the next minimumSize is computed from the
        // present texts; the same is done again after blanking them.
        fitted.row->layout()->invalidate();
        for (QPushButton *button : fitted.buttons) {
            button->setProperty("words", button->text());
            button->setAccessibleName(button->text());
        }
        fitted.wordsWidth = fitted.row->layout()->minimumSize().width();
        for (QPushButton *button : fitted.buttons)
            button->setText(QString());   // given back below, when they fit
        fitted.row->layout()->invalidate();
        fitted.iconsWidth = fitted.row->layout()->minimumSize().width();
    }
    // Take a wordsWidth of 900 and an iconsWidth of 500. A row of 950 px shows words side by side,
    // one of 700 shows icons side by side, and one of 450 shows icons with the second half below
    // the first.
    const bool words = fitted.row->width() >= fitted.wordsWidth;
    const QBoxLayout::Direction direction = words || fitted.row->width() >= fitted.iconsWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (fitted.turn) {
        fitted.turn->setDirection(direction);
        // The row's height for its width, wrapped description and turned commands included: held
        // at its first height, the turned header squeezed the plot's name to 26 px of its 34.
        const int tall = fitted.row->layout()->totalHeightForWidth(fitted.row->width());
        // Side by side, the minimum goes back to 0, otherwise the row would stay as tall as it was
        // when stacked. The layout reports -1 when its height does not depend on its width, hence
        // the lower bound.
        fitted.row->setMinimumHeight(direction == QBoxLayout::TopToBottom ? std::max(tall, 0) : 0);
    }
    for (QPushButton *button : fitted.buttons) {
        const QString label = button->property("words").toString();
        // Skips a button already in the wanted form, so a resize that crosses no limit changes no
        // text and causes no new layout. An empty text means the icon form.
        if (words == !button->text().isEmpty())
            continue;
        button->setText(words ? label : QString());
        // A tip that is empty or equals the words was set here and may be replaced. The copy
        // button's explanation that a plot has no loose chapters differs from its words and is
        // kept.
        if (button->toolTip().isEmpty() || button->toolTip() == label)   // a tip of its own stays
            button->setToolTip(words ? QString() : label);
    }
}

void PlottingEditor::showError(const QString &message)
{
    SnackBar::show(this, message);
}

} // namespace brevadine::app

#include "moc_plotting_editor.cpp"
