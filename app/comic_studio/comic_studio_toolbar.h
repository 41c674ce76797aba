// app/comic_studio/comic_studio_toolbar.h: the comic studio's top bar: the tool group on the left
// (templates, draw mode, spreads and pages, story assist, guides) and the action group on the
// right (undo, redo, publication settings, print cover, preview and export menus, save). It only calls the state's commands and follows its flags.
#pragma once

#include "app/theme/brevadine_theme.h"

#include <QWidget>

class QMenu;
class QPushButton;
class QToolButton;

namespace brevadine::app {

class ComicBookExportMenu;
class ComicBookPreviewMenu;
class ComicStudioState;
class ProgressRing;

// What the enabled state of the bar's buttons depends on.
struct ComicToolbarFacts
{
    bool hasSpread = false;
    bool hasPage = false;
    bool canUndo = false;
    bool canRedo = false;
    bool dirty = false;
    bool saving = false;
};

// The buttons that are not always enabled.
struct ComicToolbarEnabled
{
    bool drawPanel = false;
    bool addPage = false;
    bool pageActions = false;
    bool deleteSpread = false;
    bool undo = false;
    bool redo = false;
    bool save = false;
    friend bool operator==(const ComicToolbarEnabled &, const ComicToolbarEnabled &) = default;
};

[[nodiscard]] ComicToolbarEnabled comicToolbarEnabled(const ComicToolbarFacts &facts);
[[nodiscard]] ComicToolbarFacts comicToolbarFacts(const ComicStudioState &state);

class ComicStudioToolbar : public QWidget
{
    Q_OBJECT
public:
    ComicStudioToolbar(ComicStudioState &state, const BrevadineTheme &theme, QWidget *parent = nullptr);

    void refresh();   // enabled states and the icons that follow the flags

    [[nodiscard]] QMenu *templateMenu() const { return m_templateMenu; }
    [[nodiscard]] QMenu *pageActionsMenu() const { return m_pageMenu; }
    [[nodiscard]] ComicBookPreviewMenu *previewMenu() const { return m_previewMenu; }
    [[nodiscard]] ComicBookExportMenu *exportMenu() const { return m_exportMenu; }
    [[nodiscard]] QMenu *printCoverMenu() const { return m_coverMenu; }

private:
    QToolButton *iconButton(const char *name, const QString &tooltip, const QString &icon);
    QPushButton *actionButton(const char *name, const QString &text, const QString &icon);
    QWidget *divider();

    ComicStudioState &m_state;
    BrevadineTheme m_theme;
    QMenu *m_templateMenu;
    QMenu *m_pageMenu;
    QToolButton *m_template;
    QToolButton *m_drawPanel;
    QToolButton *m_addSpread;
    QToolButton *m_addPage;
    QToolButton *m_storyAssist;
    QToolButton *m_pageActions;
    QToolButton *m_deleteSpread;
    QToolButton *m_guides;
    QToolButton *m_printCover;
    QMenu *m_coverMenu;
    ComicBookPreviewMenu *m_previewMenu;
    ComicBookExportMenu *m_exportMenu;
    QPushButton *m_undo;
    QPushButton *m_redo;
    QPushButton *m_publicationSettings;
    QPushButton *m_save;
    ProgressRing *m_saveRing;
};

} // namespace brevadine::app
