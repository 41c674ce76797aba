// app/components/manuscript/document_editor.h: the manuscript's writing surface on screen: the
// formatting bar, the chapter's header and its scenes one below the other in one scrolling card,
// and the status bar of the focused scene. It shows its state and keeps nothing of its own; hosts
// await state().saveAll() before they close it. An editor built in place of another takes over
// its place: the keyboard, caret, selection and scroll, and holds the keys typed until its scene
// has loaded. A scene's editor is built when the scene comes near the view (or is asked for) and
// given up again once it is far from the view, its text kept with the state; meanwhile a blank
// stand-in holds its place, as tall as the editor will be or was, and an editor built again is
// laid out whole at once, as tall as it was. A scene with words not safely
// stored, a composition, a selection or the caret keeps its editor. Whatever is laid out anew,
// the caret's line (or the first line shown) stays where the author saw it.
#pragma once

#include "app/components/manuscript/document_editor_state.h"
#include "app/components/manuscript/editor_place.h"
#include "app/dialogs/held_keys_keeper.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace brevadine::richtext {
class Document;
class RichEditor;
class RichKeyboardListener;
struct LineHeightEstimate;
}

namespace brevadine::app {

class EditorStatusBar;
class ManuscriptToolbar;
class WorldNodeHoverCards;

class DocumentEditor : public QWidget, public HeldKeysKeeper
{
    Q_OBJECT
public:
    DocumentEditor(DocumentEditorServices services, DocumentEditorInputs inputs, QWidget *parent = nullptr);
    ~DocumentEditor() override;
    // Into the recovery copy of the scene whose editor `typing` is.
    void keepWithHeldKeys(QWidget &typing, const std::vector<std::unique_ptr<QKeyEvent>> &keys) override;

    [[nodiscard]] DocumentEditorState &state() { return *m_state; }
    [[nodiscard]] const DocumentEditorState &state() const { return *m_state; }
    void setInputs(DocumentEditorInputs inputs);

    // The scene's editor, built now if it was not yet; none for a scene not shown.
    [[nodiscard]] richtext::RichEditor *sceneEditor(const protocol::Uuid &sceneId);
    [[nodiscard]] QScrollArea *surface() const { return m_scroll; }
    [[nodiscard]] ManuscriptToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] EditorStatusBar *statusBar() const { return m_statusBar; }
    [[nodiscard]] WorldNodeHoverCards &hoverCards() const { return *m_hoverCards; }

    // Where the author is now; resumeAt() goes there (clamped to the text) once the scene has loaded,
    // taking the keyboard at once when the place had it and holding what is typed until then.
    [[nodiscard]] EditorPlace place() const;
    void resumeAt(const EditorPlace &place);
    // The keyboard goes to the focused scene when it has loaded (its caret kept), else to this
    // one, from its start once it has loaded, what is typed until then held for it.
    void takeKeyboard(const protocol::Uuid &sceneId);
    // The scene got its server id (DocumentEditorState::renameScene): its editor stays as it is,
    // with the keyboard, the caret and every key typed.
    void renameScene(const protocol::Uuid &from, const protocol::Uuid &to, std::optional<QString> tabId);
    // The held scene's words went on in a new scene (DocumentEditorState::continueHeldAs): the
    // same, under the new scene's id and title.
    void continueHeldAs(const protocol::Uuid &sceneId, const protocol::Scene &made, int keptWords,
                        std::optional<QString> tabId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Surface;
    struct SceneBlock
    {
        QWidget *block = nullptr;   // its title and editor, once built
        QLabel *title = nullptr;
        QSpacerItem *standIn = nullptr;   // in the card's column until the block is built
        richtext::RichEditor *editor = nullptr;
        // The stand-in holds the height the scene was laid out at, not an estimate.
        bool laidOutHeight = false;
        // What the stand-in's height was last estimated from.
        const void *estimated = nullptr;
        qsizetype estimatedLength = -1;
        int estimatedWidth = -1;
    };

    void buildScenes();
    void renameBlock(const protocol::Uuid &from, const protocol::Uuid &to);
    [[nodiscard]] richtext::RichEditor *builtEditor(const protocol::Uuid &sceneId) const;
    richtext::RichEditor *buildEditor(const protocol::Uuid &sceneId);
    bool buildEditorsNearView();   // of the loaded scenes within a screen of the view; true when it built any
    void releaseEditorsFarFromView();
    [[nodiscard]] bool mayRelease(const protocol::Uuid &sceneId, const SceneBlock &block) const;
    // Whether the layout has placed the block where it meets [from, to] of the surface.
    [[nodiscard]] bool placedBetween(const SceneBlock &block, int from, int to) const;
    void releaseEditor(SceneBlock &block, int height);
    [[nodiscard]] int columnTop() const;   // where the first scene's block starts in the surface
    [[nodiscard]] int standInTextWidth() const;   // what a scene's lines are laid out in
    void sizeStandIns();
    void sizeStandIn(const protocol::Uuid &sceneId);
    [[nodiscard]] QString blocksKey() const;   // what the scene blocks are built from
    [[nodiscard]] EditorPlace shownPlace() const;   // what this editor shows now, a resume pending or not
    void resumeIfLoaded();
    void resume();
    void restoreScroll(int value);
    [[nodiscard]] richtext::RichEditorConfig sceneConfig(richtext::RichController &controller);
    void restyleScenes();   // world-node links shown or hidden
    void refreshBars();
    void refreshStatus();   // the status bar alone: a queue change leaves the toolbar bound
    void bindToolbar();
    void applyLayout();
    void scrollToScene(const protocol::Uuid &sceneId);
    // The line the view keeps still through every relayout (underlines, scenes built or measured
    // above it, a text read anew, a new width): the caret's line while it shows, else the first
    // line shown. Only the author's scrolls and caret moves move it.
    struct Anchor
    {
        protocol::Uuid sceneId;
        std::optional<qsizetype> offset;   // in the scene's text; none: the top of the scene's block
        bool caret = false;                // the caret's place: when the caret moves, the author moved it
        int y = 0;                         // the line's top in the viewport
        int height = 0;
        int scroll = 0;                    // the scroll bar's value then
        // Of the caret's: where its row starts, and the text's length then. A caret moved inside
        // the view (a key typed, a click) keeps that row still through a relayout of the same frame.
        std::optional<qsizetype> rowStart;
        qsizetype length = 0;
    };
    void holdAnchor();   // before each frame: the anchor back where it was, then taken anew
    void settleLayouts();
    [[nodiscard]] std::optional<Anchor> findAnchor();
    // The caret's former row, when the author moved the caret inside the view without an edit
    // above that row; none: the view follows the caret.
    [[nodiscard]] std::optional<Anchor> formerCaretRow(const EditorPlace &here, int wanted) const;
    [[nodiscard]] std::optional<QRect> anchorLine(const Anchor &anchor);   // where it is now, in the viewport
    [[nodiscard]] QRect blockRect(const SceneBlock &block) const;          // in the viewport
    void watchFrames();
    void focusScene(const protocol::Uuid &sceneId);
    void onFocusChanged(QWidget *now);
    QCoro::Task<> runFootnote();
    QCoro::Task<> askConflict(protocol::Uuid sceneId);

    ProviderContainer &m_container;
    DocumentEditorState *m_state;   // a child
    ManuscriptToolbar *m_toolbar;
    QScrollArea *m_scroll;
    Surface *m_surface;
    QWidget *m_card;
    QVBoxLayout *m_column;
    QLabel *m_header = nullptr;
    EditorStatusBar *m_statusBar;
    WorldNodeHoverCards *m_hoverCards;   // a child
    std::shared_ptr<richtext::RichKeyboardListener> m_pressedKeys;   // one for all the scene editors
    std::map<protocol::Uuid, SceneBlock> m_blocks;
    std::unique_ptr<richtext::LineHeightEstimate> m_lineEstimate;   // of the scenes' configuration
    QString m_blocksKey;
    bool m_showNames = false;
    QFont m_titleFont;
    QColor m_titleColor;
    std::optional<EditorPlace> m_resume;   // until its scene has loaded
    bool m_resumeDue = false;
    bool m_focusOnShow = false;
    std::vector<std::unique_ptr<QEvent>> m_heldKeys;   // typed into the resumed scene before it loaded
    bool m_saveAfterResume = false;   // asked for while keys were held
    std::optional<int> m_pendingScroll;   // until the surface is tall enough for it
    QPointer<QPropertyAnimation> m_scrollAnimation;
    std::optional<Anchor> m_anchor;
    std::optional<protocol::Uuid> m_revealCaret;   // the scene whose caret the next frame shows
    QPointer<QWidget> m_frames;   // the window whose frames the anchor is held before
    Subscription m_sceneNamesWatch;
    Subscription m_distractionFreeWatch;
    Subscription m_queueWatch;
    bool m_mobile = false;
};

} // namespace brevadine::app
