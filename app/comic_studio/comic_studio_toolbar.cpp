// app/comic_studio/comic_studio_toolbar.cpp
#include "app/comic_studio/comic_studio_toolbar.h"

#include "app/comic_studio/comic_book_output_menus.h"
#include "app/comic_studio/comic_studio_state.h"
#include "app/components/overflow_row.h"
#include "app/cover_composer/visual_book_print_cover.h"
#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolButton>

namespace brevadine::app {

using comic_books::ComicPanelTemplate;
using comic_books::kComicPanelTemplates;

namespace {

// The height also sets the row's vertical margins and the divider's stroke, so changing it moves
// those values too: with 34 the margins are (56 - 34) / 2 = 11, and 11 + 34 + 11 gives the 56 high
// bar.
constexpr int kButtonSize = 34;
constexpr int kIconSize = 18;
constexpr int kMenuItemHeight = 48;

// What the template menu shows; comicPanelTemplateName is the stored name, not words for an author.
QString panelTemplateMenuLabel(ComicPanelTemplate value)
{
    // There is no default case, so a compiler that checks enum switches can point out a template
    // added without a label. The labels go through ComicStudioToolbar::tr because a free function
    // has no tr of its own, which puts them in the toolbar's translation context.
    switch (value) {
    case ComicPanelTemplate::single: return ComicStudioToolbar::tr("Single panel");
    case ComicPanelTemplate::horizontalHalves: return ComicStudioToolbar::tr("Two rows");
    case ComicPanelTemplate::verticalHalves: return ComicStudioToolbar::tr("Two columns");
    case ComicPanelTemplate::horizontalThirds: return ComicStudioToolbar::tr("Three rows");
    case ComicPanelTemplate::verticalThirds: return ComicStudioToolbar::tr("Three columns");
    case ComicPanelTemplate::fourGrid: return ComicStudioToolbar::tr("Grid of four");
    case ComicPanelTemplate::sixGrid: return ComicStudioToolbar::tr("Grid of six");
    case ComicPanelTemplate::splashInsets: return ComicStudioToolbar::tr("Splash with two insets");
    }
    // Reached only for a value outside the cases above; the menu then shows the stored name rather
    // than an empty row.
    return comic_books::comicPanelTemplateName(value);
}

// One row of the page menu. The label stays an untranslated literal so that the table can be
// constexpr; tr() is applied when the menu is built.
struct PageActionRow
{
    ComicPageAction action;
    const char *label;
};
// The order here is the order in the menu. The constructor puts a separator before the remove row,
// so that row belongs last if it is to stand apart from the others.
constexpr std::array kPageActions{PageActionRow{ComicPageAction::duplicate, "Duplicate page"},
                                  PageActionRow{ComicPageAction::moveEarlier, "Move page earlier"},
                                  PageActionRow{ComicPageAction::moveLater, "Move page later"},
                                  PageActionRow{ComicPageAction::remove, "Delete page"}};

QString menuStyle()
{
    // Both %1 markers are filled by the single arg() call. Minimum and maximum height are the same
    // and the item padding is horizontal only, which holds the rows at 48 pixels whatever the
    // font.
    return QStringLiteral("QMenu { background: white; color: #1F2030; border: 1px solid #D9DBE8; padding: 4px 0; }"
                          "QMenu::item { color: #1F2030; min-height: %1px; max-height: %1px; padding: 0 20px; }"
                          "QMenu::item:selected { background: #ECEEFA; color: #1F2030; }"
                          "QMenu::item:disabled { color: #A4A6B8; }"
                          "QMenu::separator { height: 1px; background: #E3E4EE; margin: 4px 0; }")
        .arg(kMenuItemHeight);
}

} // namespace

// Works on plain facts alone, without a state or a widget, so the rules can be checked by
// themselves. Save needs unsaved changes and no save under way: dirty = true with saving = true
// gives false, and the button comes back after the save only if something is still dirty.
ComicToolbarEnabled comicToolbarEnabled(const ComicToolbarFacts &facts)
{
    return ComicToolbarEnabled{.drawPanel = facts.hasPage,
                               .addPage = facts.hasSpread,
                               .pageActions = facts.hasPage,
                               .deleteSpread = facts.hasSpread,
                               .undo = facts.canUndo,
                               .redo = facts.canRedo,
                               .save = facts.dirty && !facts.saving};
}

// Takes a momentary reading of the state. The spread and page pointers are only compared with null
// and not kept, so a later edit cannot leave the result pointing at something gone.
ComicToolbarFacts comicToolbarFacts(const ComicStudioState &state)
{
    return ComicToolbarFacts{.hasSpread = state.currentSpread() != nullptr,
                             .hasPage = state.currentPage() != nullptr,
                             .canUndo = state.canUndo(),
                             .canRedo = state.canRedo(),
                             .dirty = state.isDirty(),
                             .saving = state.isSaving()};
}

// The toolbar keeps a reference to the state and its handlers call through it, so the state has to
// outlive the toolbar. The tools are built first, then placed in the row, then measured, and
// refresh() comes last because it dereferences the buttons and menus created before it.
ComicStudioToolbar::ComicStudioToolbar(ComicStudioState &state, const BrevadineTheme &theme, QWidget *parent)
    : QWidget(parent), m_state(state), m_theme(theme)
{
    setObjectName(QStringLiteral("comicStudioToolbar"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute; the
    // white bar and its bottom line depend on it.
    setAttribute(Qt::WA_StyledBackground);
    // The selectors match names and properties set elsewhere in this class: the bar's and the Save
    // button's object names, and the comicAction property from actionButton(). Renaming one there
    // without changing it here loses the style with no error. The menu indicator is removed so
    // that the buttons that open a menu look like the other icon buttons.
    setStyleSheet(QStringLiteral("QWidget#comicStudioToolbar { background: white; border-bottom: 1px solid #E3E4EE; }"
                                 "QToolButton { border: none; border-radius: 8px; background: transparent; }"
                                 "QToolButton:hover, QToolButton:focus { background: #ECEEFA; }"
                                 "QToolButton::menu-indicator { image: none; width: 0; }"
                                 "QPushButton[comicAction=\"text\"] { border: none; border-radius: 8px; padding: 6px 10px; color: %1; }"
                                 "QPushButton[comicAction=\"text\"]:hover, QPushButton[comicAction=\"text\"]:focus { background: #ECEEFA; }"
                                 "QPushButton[comicAction=\"text\"]:disabled { color: #A8AABB; }"
                                 "QPushButton#saveButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 7px 16px; "
                                 "font-weight: 600; } QPushButton#saveButton:focus { border: 2px solid %3; }"
                                 "QPushButton#saveButton:disabled { background: #C9CBDA; color: white; }")
                      .arg(theme.primary.name(), theme.onPrimary.name(), theme.fieldFocusedBorder.name()));

    m_template = iconButton("applyTemplateButton", tr("Apply panel template"), QStringLiteral("grid_view_rounded"));
    m_templateMenu = new QMenu(m_template);
    m_templateMenu->setObjectName(QStringLiteral("templateMenu"));
    m_templateMenu->setStyleSheet(menuStyle());
    // The template is captured by value, since the loop variable is gone by the time the action is
    // triggered.
    for (ComicPanelTemplate value : kComicPanelTemplates)
        m_templateMenu->addAction(panelTemplateMenuLabel(value), this, [this, value] { m_state.applyTemplate(value); });
    m_template->setMenu(m_templateMenu);
    // With InstantPopup a press opens the menu directly, which is why this button has no clicked
    // handler of its own.
    m_template->setPopupMode(QToolButton::InstantPopup);

    m_drawPanel = iconButton("drawPanelButton", tr("Draw panel"), QStringLiteral("crop_free_rounded"));
    connect(m_drawPanel, &QToolButton::clicked, this, [this] { m_state.toggleDrawMode(); });
    m_addSpread = iconButton("addSpreadButton", tr("Add spread"), QStringLiteral("library_add_outlined"));
    connect(m_addSpread, &QToolButton::clicked, this, [this] { m_state.addSpread(); });
    m_addPage = iconButton("addPageButton", tr("Add page"), QStringLiteral("note_add_outlined"));
    connect(m_addPage, &QToolButton::clicked, this, [this] { m_state.addPage(); });
    m_storyAssist = iconButton("storyAssistButton", tr("Story assist"), QStringLiteral("auto_fix_high_rounded"));
    // The call returns a QCoro task that is dropped here. The coroutine has already started and
    // goes on by itself, so the click handler returns at its first wait; the other handlers that
    // start a task work the same way.
    connect(m_storyAssist, &QToolButton::clicked, this, [this] { m_state.openStoryAssist(); });

    m_pageActions = iconButton("pageActionsButton", tr("Page actions"), QStringLiteral("keyboard_control_rounded"));
    m_pageMenu = new QMenu(m_pageActions);
    m_pageMenu->setObjectName(QStringLiteral("pageActionsMenu"));
    m_pageMenu->setStyleSheet(menuStyle());
    for (const PageActionRow &row : kPageActions) {
        if (row.action == ComicPageAction::remove)
            m_pageMenu->addSeparator();
        // Copies the enumerator out of the row so that the handler captures just that value.
        const ComicPageAction action = row.action;
        m_pageMenu->addAction(tr(row.label), this, [this, action] { m_state.handlePageAction(action); });
    }
    m_pageActions->setMenu(m_pageMenu);
    m_pageActions->setPopupMode(QToolButton::InstantPopup);

    m_deleteSpread = iconButton("deleteSpreadButton", tr("Delete selected spread"), QStringLiteral("remove_circle_outline_rounded"));
    connect(m_deleteSpread, &QToolButton::clicked, this, [this] { m_state.deleteSelectedSpread(); });
    m_guides = iconButton("guidesButton", tr("Guides"), QStringLiteral("grid_on_outlined"));
    connect(m_guides, &QToolButton::clicked, this, [this] { m_state.toggleGuides(); });

    m_printCover = iconButton("printCoverButton", tr("Print cover"), QStringLiteral("auto_stories_outlined"));
    m_coverMenu = new QMenu(m_printCover);
    m_coverMenu->setObjectName(QStringLiteral("printCoverMenu"));
    m_coverMenu->setStyleSheet(menuStyle());
    QAction *designCover = m_coverMenu->addAction(tr("Design print cover"), this, [this] { m_state.runPrintCover(true); });
    QAction *previewCover = m_coverMenu->addAction(tr("Preview print cover"), this, [this] { m_state.runPrintCover(false); });
    // While one runs a second would do nothing; a preview needs a stored design.
    connect(m_coverMenu, &QMenu::aboutToShow, this, [this, designCover, previewCover] {
        // Both entries are set each time the menu is about to open, not in refresh(), so they
        // follow the state of that moment. The captured actions belong to the menu that sends the
        // signal and so exist whenever this runs.
        designCover->setEnabled(!m_state.isCoverRunning());
        previewCover->setEnabled(!m_state.isCoverRunning() && holdsPrintCover(m_state.document()));
    });
    m_printCover->setMenu(m_coverMenu);
    m_printCover->setPopupMode(QToolButton::InstantPopup);
    m_previewMenu = new ComicBookPreviewMenu(theme, this);
    // Preview and export share one command; the flag is what tells them apart, false here and true
    // for the export menu below.
    connect(m_previewMenu, &ComicBookPreviewMenu::formatSelected, this, [this](ComicBookExportFormat format) { m_state.exportOutput(format, false); });
    m_exportMenu = new ComicBookExportMenu(theme, this);
    connect(m_exportMenu, &ComicBookExportMenu::formatSelected, this, [this](ComicBookExportFormat format) { m_state.exportOutput(format, true); });

    m_undo = actionButton("undoButton", tr("Undo"), QStringLiteral("undo_rounded"));
    connect(m_undo, &QPushButton::clicked, this, [this] { m_state.undo(); });
    m_redo = actionButton("redoButton", tr("Redo"), QStringLiteral("redo_rounded"));
    connect(m_redo, &QPushButton::clicked, this, [this] { m_state.redo(); });
    m_publicationSettings = actionButton("publicationSettingsButton", tr("Publication settings"), QStringLiteral("auto_stories_outlined"));
    connect(m_publicationSettings, &QPushButton::clicked, this, [this] { m_state.openPublicationSettings(); });
    m_save = new QPushButton(tr("Save"), this);
    // Save is built by hand instead of through actionButton(): it is styled by this name as a
    // filled button, and its icon takes the onPrimary colour to stand out on the primary
    // background.
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setIcon(common::Icon("save_outlined", theme.onPrimary, kIconSize));
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The conflict is looked up at the moment of the click, so the same button either opens
        // the conflict choice or saves. Either way the click needs an enabled button, meaning
        // unsaved changes and no save running.
        if (m_state.autosave().hasConflict())
            m_state.resolveConflict();
        else
            m_state.save();
    });
    // The ring is a child of the Save button placed by fixed coordinates, outside any layout, so
    // it takes no room from the label. It stays hidden until refresh() finds a save under way.
    m_saveRing = new ProgressRing(15, 2, theme.onPrimary, m_save);
    m_saveRing->setObjectName(QStringLiteral("saveProgress"));
    m_saveRing->move(14, 10);
    m_saveRing->hide();

    // One row: in a tab narrower than the bar (the tree and a side panel open) the last tools go
    // into a menu at the row's end, Export and Save staying. One row stands 56 high, as
    // the bar always has.
    auto *frame = new QVBoxLayout(this);   // the row takes no margins of its own
    frame->setContentsMargins(12, (56 - kButtonSize) / 2, 12, (56 - kButtonSize) / 2);
    auto *row = new OverflowRow(m_theme.onBackground, 2, this);
    row->setObjectName(QStringLiteral("comicToolRow"));
    row->moreButton()->menu()->setStyleSheet(menuStyle());   // a tool it cannot take looks it, as in the others
    frame->addWidget(row);
    // The list's order is the order on screen from left to right. divider() is called anew for
    // every gap because a widget can stand in only one place.
    for (QWidget *each : std::initializer_list<QWidget *>{m_template, m_drawPanel, divider(), m_addSpread, m_addPage, m_storyAssist,
                                                          m_pageActions, m_deleteSpread, divider(), m_guides, divider(), m_undo, m_redo,
                                                          divider(), m_publicationSettings, m_printCover, divider(), m_previewMenu})
        row->addWidget(each);
    for (QWidget *each : std::initializer_list<QWidget *>{m_exportMenu, divider(), m_save})
        row->addWidget(each, true);
    // The action buttons keep their width.
    ensurePolished();
    for (QPushButton *each : {m_undo, m_redo, m_publicationSettings, m_save}) {
        // Polishing applies the style sheet first, so the size hint includes its padding and the
        // bolder Save text. Measured before that, the minimum width could come out too small for
        // the styled label.
        each->ensurePolished();
        each->setMinimumWidth(each->sizeHint().width());
        each->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    refresh();
}

// These buttons show no text, so the tooltip doubles as the accessible name for screen readers.
// The strong focus policy lets them take focus by click as well as by Tab, and the focus style
// then marks them.
QToolButton *ComicStudioToolbar::iconButton(const char *name, const QString &tooltip, const QString &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(common::Icon(icon, m_theme.onBackground, kIconSize));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *ComicStudioToolbar::actionButton(const char *name, const QString &text, const QString &icon)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // The style sheet selects on this property, and it is set before the button is first polished;
    // a property changed after that would not restyle the button by itself.
    button->setProperty("comicAction", QStringLiteral("text"));
    button->setIcon(common::Icon(icon, m_theme.primary, kIconSize));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The stroke is the widget's left border, moved in by a 10 pixel margin. Its vertical margin is 18
// - (56 - 34) / 2 = 7, which leaves 34 - 14 = 20 pixels of line; with the row's own margin of 11
// it starts 18 pixels below the bar's top.
QWidget *ComicStudioToolbar::divider()
{
    auto *line = new QWidget(this);
    line->setFixedSize(20, kButtonSize);
    line->setAttribute(Qt::WA_StyledBackground);
    // A thin stroke in the middle of a 20-wide gap, as tall as the bar's stroke always was.
    line->setStyleSheet(QStringLiteral("background: transparent; border-left: 1px solid #E3E4EE; margin: %1px 0 %1px 10px;").arg(18 - (56 - kButtonSize) / 2));
    return line;
}

// Brings the buttons in line with the state. It keeps nothing between calls and changes nothing in
// the state, so it can be called after any change and as often as needed.
void ComicStudioToolbar::refresh()
{
    const ComicToolbarEnabled enabled = comicToolbarEnabled(comicToolbarFacts(m_state));
    m_drawPanel->setEnabled(enabled.drawPanel);
    m_addPage->setEnabled(enabled.addPage);
    m_pageActions->setEnabled(enabled.pageActions);
    m_deleteSpread->setEnabled(enabled.deleteSpread);
    m_undo->setEnabled(enabled.undo);
    m_redo->setEnabled(enabled.redo);
    m_save->setEnabled(enabled.save);
    m_previewMenu->setBusy(m_state.isExporting());
    m_exportMenu->setBusy(m_state.isExporting());
    // The icon is made anew on every refresh to show whether draw mode is on; the guides button
    // below follows its own flag in the same way.
    m_drawPanel->setIcon(common::Icon(m_state.drawMode() ? "crop_square_rounded" : "crop_free_rounded", m_theme.onBackground, kIconSize));
    m_drawPanel->setChecked(m_state.drawMode());
    m_guides->setIcon(common::Icon(m_state.showGuides() ? "grid_on_outlined" : "grid_off_outlined", m_theme.onBackground, kIconSize));
    // While saving the ring stands where the icon was.
    const bool saving = m_state.isSaving();
    m_saveRing->setVisible(saving);
    QPixmap blank(kIconSize, kIconSize);   // keeps the label where it was
    // A new pixmap starts with undefined content, so without the fill random pixels could show
    // beneath the ring.
    blank.fill(Qt::transparent);
    // Both branches are wrapped in QIcon to give the conditional a single type. The blank has the
    // same size as the real icon, so the width fixed in the constructor still fits.
    m_save->setIcon(saving ? QIcon(blank) : QIcon(common::Icon("save_outlined", m_theme.onPrimary, kIconSize)));
}

} // namespace brevadine::app

#include "moc_comic_studio_toolbar.cpp"
