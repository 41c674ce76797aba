// app/screenplay/script_editor.h: the writing surface of a script: a toolbar with the page
// estimate and the script commands, a page-like column of blocks, the script's keyboard map, find
// in script and the script check. It edits through the controller its host owns and tells the
// host after each change; it never saves.
#pragma once

#include "app/providers/providers.h"
#include "app/screenplay/script_block_widget.h"
#include "export/screenplay/script_editor_controller.h"

#include <QHash>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {



struct ScriptEditorInputs
{
    std::shared_ptr<screenplay::ScriptEditorController> controller;
    std::function<void()> onChanged;
    std::function<void()> onSave;
    // Once changes pause (or at once when flushed): what the panels beside the editor show is due.
    std::function<void()> onRefreshed;
    // The focus went to another block, or the focused block took another type: what follows the
    // focused block alone (the inspector) is due at once.
    std::function<void()> onFocusChanged;
    bool showElementLabels = true;
    QStringList characterSuggestions;
    QStringList locationSuggestions;
};

class ScriptBlockColumn;

class ScriptEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScrollAnimationMs = 180;
    // Blocks given their views when a script opens, and per later turn of the event loop.
    static constexpr int kFirstBuild = 150;
    static constexpr int kBuildChunk = 200;
    // The pause after a keystroke before the page count, the check and the panels follow it.
    static constexpr int kRefreshDelayMs = 250;

    ScriptEditor(ProviderContainer &container, ScriptEditorInputs inputs, QWidget *parent = nullptr);
    ~ScriptEditor() override;

    // New inputs from the host (a new controller after a reload, new names); rebuilds.
    void setInputs(ScriptEditorInputs inputs);
    // Shows the controller's document as it is now, and the page count, the check and the panels
    // with it.
    void rebuild();
    // After the controller took new ids for blocks (old id to new): the views stay, under them.
    void renameBlocks(const QHash<QString, QString> &renamed);
    // After a change the editor shows as it is (a keystroke, a block's metadata): the page
    // count, the check and the panels follow once the changes pause.
    void refreshLater();
    // What waits for the pause follows now: before a save or an export, or when the author opens
    // what shows it.
    void flushRefresh();
    // Focuses the block and scrolls it into view.
    void focusElement(const QString &id);

    [[nodiscard]] ScriptBlockWidget *blockWidget(const QString &id) const { return m_blocks.value(id); }
    [[nodiscard]] const std::shared_ptr<screenplay::ScriptEditorController> &controller() const { return m_inputs.controller; }
    [[nodiscard]] QString pageLabel() const;
    // Only the two menus show: the toolbar has no room for any other of its widgets.
    [[nodiscard]] bool isCompact() const;

    // The dialogs, for the toolbar, the menu and the keys.
    void findInScript();
    void checkScript();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // True when the key map took the key.
    bool handleKey(QKeyEvent *event);
    [[nodiscard]] bool isMapped(const QKeyEvent *event) const;
    void notify();
    // Brings the column to the document: views whose place, block or focus changed are touched,
    // the others left as they are.
    void showStructure();
    // A structural change or a focus move: the column and the commands now, the rest after the pause.
    void showChange();
    void buildToolbar();
    // Shows as many of the toolbar's widgets as its width holds, the least needed giving way
    // first; every command that gives way is in the commands menu too.
    void foldToolbar();
    // The commands that follow the focus and the history; cheap, so they follow every change.
    void updateCommands();
    // The page count and the check: a whole pagination and validation of the script.
    void updateToolbar();
    void refresh();
    // Gives the block's view the controller's block, touching no other view.
    void showBlock(const QString &id);
    void focusLater(const QString &id);
    // Scrolls the column to `value`, eased out, from wherever an earlier scroll has got to.
    void scrollTo(int value);
    void deleteFocusedElement();
    void insertElement(screenplay::ScriptElementType type);
    void moveFocusedElement(int delta);
    void duplicateFocused();
    void undo();
    void redo();
    ScriptBlockWidget *makeBlock(const QString &id);
    // The view of the block at `at`, made if it has none, showing the block; the caller puts it
    // in the column.
    ScriptBlockWidget *readyBlock(qsizetype at);
    // Gives the next chunk of blocks their views on the next turn of the event loop.
    void buildLater();

    ProviderContainer &m_container;
    ScriptEditorInputs m_inputs;
    QHash<QString, QPointer<ScriptBlockWidget>> m_blocks;
    QWidget *m_toolbar = nullptr;
    QLabel *m_pages = nullptr;
    QList<QWidget *> m_folding;   // in the order they give way to a narrow toolbar
    QToolButton *m_find = nullptr;
    QToolButton *m_check = nullptr;
    QToolButton *m_undo = nullptr;
    QToolButton *m_redo = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QToolButton *m_duplicateButton = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QToolButton *m_commands = nullptr;
    QToolButton *m_add = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_sheet = nullptr;
    QVBoxLayout *m_column = nullptr;   // the views' groups, the empty note and a stretch
    std::unique_ptr<ScriptBlockColumn> m_views;
    QLabel *m_empty = nullptr;
    bool m_deleting = false;
    QColor m_ink;
    qsizetype m_built = 0;   // the leading blocks that have their views in the column
    bool m_buildQueued = false;
    bool m_builtAll = false;   // every block had its view at the last count
    bool m_restyle = true;   // new inputs: every view takes them at the next showStructure()
    std::optional<QString> m_shownFocus;   // the focused block's id and type as last told
    std::optional<screenplay::ScriptElementType> m_shownFocusType;
    QPropertyAnimation m_scrollAnimation;
    QTimer m_refresh;   // restarted by each keystroke
};

} // namespace brevadine::app
