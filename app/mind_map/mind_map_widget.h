// app/mind_map/mind_map_widget.h: the surface on which a mind map is edited: the map's
// 5000 by 5000 canvas on the shared pan-and-zoom layer, node boxes with their badges, the
// floating menu, the search box, the hints and the zoom and history controls. It owns the
// document while it lives, records every change for undo and reports it to its owner; saving is
// the owner's business. A newer version of the document (from another device) is taken in place.
#pragma once

#include "app/mind_map/mind_map_layout.h"
#include "app/theme/brevadine_colors.h"
#include "app/components/entity_link.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace brevadine::app {

class MindMapCanvas;

struct MindMapCallbacks
{
    // After every change; the document is the widget's own and goes on changing.
    std::function<void(const MindMapContent &)> onChanged;
    std::function<QCoro::Task<std::optional<EntityLinkTarget>>()> onPickEntityLink;
    std::function<void(const MindMapNode &)> onOpenLinkedEntity;
    // A note from a branch's outline: its title and its stored rich text.
    std::function<QCoro::Task<>(QString title, QString richText)> onConvertBranchToNote;
    // Asks before a node or branch goes: title, message; true to delete.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirmDelete;
};

class MindMapWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 100;
    static constexpr double kMinimumScale = 0.1;
    static constexpr double kMaximumScale = 2.0;

    MindMapWidget(MindMapContent content, MindMapCallbacks callbacks, BrevadineColors colors, QWidget *parent = nullptr);
    ~MindMapWidget() override;

    [[nodiscard]] const MindMapContent &content() const { return m_content; }
    // What thumbnails and the picture export render: the canvas, without the overlays.
    [[nodiscard]] QWidget *repaintBoundary() const;
    [[nodiscard]] MindMapCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] int revision() const { return m_revision; }
    // A newer version of the document, not a change of the author's (nothing is reported): the
    // view, the selection and an edit stay on the nodes still there, and nodes held in a drag
    // stay under the pointer. The undo history goes with the old version.
    void takeContent(MindMapContent content);

    // State, as the canvas, the tests and the owner read it.
    [[nodiscard]] const std::optional<QString> &selectedId() const { return m_selectedId; }
    [[nodiscard]] const MindMapIdSet &groupSelection() const { return m_group; }
    [[nodiscard]] const std::optional<QString> &editingId() const { return m_editingId; }
    [[nodiscard]] bool isLinkMode() const { return m_linkMode; }
    [[nodiscard]] bool isBoxSelectMode() const { return m_boxSelect; }
    [[nodiscard]] bool isSearchOpen() const { return m_searchOpen; }
    [[nodiscard]] const std::vector<QString> &matches() const { return m_matches; }
    [[nodiscard]] int matchIndex() const { return m_matchIndex; }
    [[nodiscard]] qsizetype undoDepth() const { return qsizetype(m_undo.size()); }
    [[nodiscard]] qsizetype redoDepth() const { return qsizetype(m_redo.size()); }
    [[nodiscard]] const MindMapIdSet &hiddenIds() const { return m_hidden; }
    [[nodiscard]] const std::optional<QRectF> &marquee() const { return m_marquee; }
    [[nodiscard]] QLineEdit *editField() const { return m_editField; }
    [[nodiscard]] QLineEdit *searchField() const { return m_searchField; }
    [[nodiscard]] const MindMapNodeMeasure &measure() const { return m_measure; }
    [[nodiscard]] const BrevadineColors &colors() const { return m_colors; }
    [[nodiscard]] const MindMapNode *nodeById(const QString &id) const;
    [[nodiscard]] const MindMapNode *selectedNode() const { return m_selectedId ? nodeById(*m_selectedId) : nullptr; }

    // The commands of the menu, the keys and the badges; each change is one undo step.
    void addNode(QPointF position, const std::optional<QString> &parent = std::nullopt);
    void addChildNode();
    void toggleLink();
    void onNodeTap(const QString &id);
    void addLink(const QString &fromId, const QString &toId);
    void updateNodeColor(const QString &id, MindMapNodeColor color);
    void toggleCollapse(const QString &id);
    QCoro::Task<> linkEntity();
    void unlinkEntity();
    QCoro::Task<> convertBranchToNote();
    QCoro::Task<> deleteNode(QString id);
    void autoLayout();
    void nudgeSelection(double dx, double dy);
    void openSearch();
    void runSearch(const QString &text);
    void nextMatch();
    void revealNode(const QString &id);
    void closeSearch(bool clear);
    void setBoxSelectMode(bool on);

    void startEditing(const QString &id);
    void stopEditing();
    void undo();
    void redo();
    void zoomBy(double factor);
    void fitToView();
    void centerOnNode(const QString &id);
    // Pans the view so the node shows beside the overlays, not under them.
    void keepNodeInView(const QString &id);
    void selectBranch(const QString &id);
    void selectNode(const QString &id);
    void clearSelection();

    // The outline of a branch as stored rich text: one bullet line per node, indented by depth.
    [[nodiscard]] static QString branchOutline(const MindMapContent &content, const QString &rootId);
    // The picker's label of a colour ("Blue", "Green", ...).
    [[nodiscard]] static QString colorLabel(MindMapNodeColor color);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class MindMapCanvas;

    void mutate(const std::function<void(MindMapContent &)> &change);
    void pushUndo();
    void changed();   // revision, hidden ids, repaint, overlays; no report
    void report();
    void reconcileSelection();
    void resolveOverlapsFor(const QString &id);
    void focusMatch(int index);
    void finishMarquee();
    void centerViewport();
    void keepViewNearCanvas();
    MindMapNode *mutableNode(const QString &id);
    [[nodiscard]] bool hasChildren(const QString &id) const;
    [[nodiscard]] qsizetype descendantCount(const QString &id) const;
    void beginDrag(const QString &id);
    void dragBy(const QString &id, QPointF canvasDelta);
    void endDrag();

    void buildMenu();
    void buildSearchBox();
    void buildZoomControls();
    void refreshOverlays();
    void placeOverlays();
    void placeEditField();
    QToolButton *menuButton(const QString &name, const QString &icon);

    MindMapContent m_content;
    MindMapCallbacks m_callbacks;
    BrevadineColors m_colors;
    MindMapNodeMeasure m_measure;
    MindMapIdSet m_hidden;
    QSet<QString> m_parents;   // ids some link starts at
    mutable QHash<QString, qsizetype> m_descendantCounts;   // of the badges, until the next change
    std::optional<QString> m_selectedId;
    MindMapIdSet m_group;
    bool m_linkMode = false;
    std::optional<QString> m_editingId;
    std::vector<MindMapContent> m_undo;
    std::vector<MindMapContent> m_redo;
    int m_revision = 0;
    bool m_boxSelect = false;
    std::optional<QPointF> m_marqueeStart;
    std::optional<QRectF> m_marquee;
    bool m_searchOpen = false;
    std::vector<QString> m_matches;
    int m_matchIndex = 0;
    bool m_centred = false;

    MindMapCanvas *m_canvas = nullptr;
    QLineEdit *m_editField = nullptr;
    QScrollArea *m_menuScroll = nullptr;
    QWidget *m_menu = nullptr;
    QWidget *m_hints = nullptr;
    QLabel *m_boxHint = nullptr;
    QLabel *m_linkHint = nullptr;
    QLabel *m_groupHint = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_searchCounter = nullptr;
    QWidget *m_zoomControls = nullptr;
    QToolButton *m_undoButton = nullptr;
    QToolButton *m_redoButton = nullptr;
    struct MenuButtons
    {
        QToolButton *add, *layout, *search, *boxSelect, *child, *collapse, *toNote, *link, *entity, *remove;
        QWidget *swatchPanel;
        std::vector<QToolButton *> swatches;
    } m_buttons{};
};

} // namespace brevadine::app
