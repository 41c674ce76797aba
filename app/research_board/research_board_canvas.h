// app/research_board/research_board_canvas.h: the free canvas on which one research
// board is edited: cards for notes, pictures and links to project items, shapes, group frames
// and the connections between them on a 40000 by 40000 surface of the shared pan-and-zoom layer.
// It edits the content it was given in place and reports each change to its owner; view changes
// (pan, zoom, selection, guides, marquee) are never reported. Saving is the owner's business.
#pragma once

#include "app/research_board/research_board_content.h"
#include "app/components/entity_link.h"
#include "app/research_board/board_geometry.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QPlainTextEdit;
class QLineEdit;
class QTextDocument;

namespace brevadine::app {

class BoardSurface;
class MarkdownNoteBody;

struct BoardCanvasCallbacks
{
    std::function<void(ResearchBoardContent &)> onChanged;   // the canvas's own content, after each change
    std::function<void()> onSettled;   // the content fitted to what the canvas shows, no change of the author's
    std::function<void(const WorkspaceTab &)> onOpenTab;
    // A picture picked and uploaded: its address; none when the author cancelled. Throws on failure.
    std::function<QCoro::Task<std::optional<QString>>()> pickAndUploadImage;
    std::function<QCoro::Task<std::optional<EntityLinkTarget>>()> pickEntityLink;
    std::function<QCoro::Task<bool>(QString title, QString message)> confirmDelete;
    // The server's preview of an address; none when it has none. Throws on failure.
    std::function<QCoro::Task<std::optional<protocol::LinkMetadata>>(QString url)> scrapeMetadata;
    std::function<void(const QString &)> showNotice;
};

// The controls of the floating bar above the primary selection, in their order.
enum class BoardToolbarButton { color, connect, group, remove };

// A picture shown on the board: loading until it arrives, then the picture or a failure.
struct BoardPicture
{
    enum class State { loading, loaded, failed } state = State::loading;
    QImage image;
};

class ResearchBoardCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMinimumScale = 0.1;
    static constexpr double kMaximumScale = 5.0;
    static constexpr double kCardMinimumWidth = 250;
    static constexpr double kCardBorder = 1;   // the measured block lies inside it, whatever the selection draws
    static constexpr double kCardMargin = 12;
    static constexpr double kNoteBodyInset = kCardBorder + 6;   // the editing body inside the card's outline

    ResearchBoardCanvas(ResearchBoardContent &content, BoardCanvasCallbacks callbacks, QColor primary, QString boardId,
                        QWidget *parent = nullptr);
    ~ResearchBoardCanvas() override;

    [[nodiscard]] const ResearchBoardContent &content() const { return m_content; }
    // The owner put a newer version into the content (from another device; nothing is
    // reported): the view, the selection and an edit stay on the elements still there, and
    // elements held in a drag stay under the pointer.
    void takeContent();
    [[nodiscard]] BoardSurface *surface() const { return m_surface; }   // the repaint boundary
    void setSnapToGrid(bool on) { m_snapToGrid = on; }
    [[nodiscard]] bool snapToGrid() const { return m_snapToGrid; }
    void setSearchQuery(const QString &query);
    [[nodiscard]] const QString &searchQuery() const { return m_searchQuery; }
    [[nodiscard]] const std::vector<QColor> &groupColors() const { return m_groupColors; }

    // Adding and arranging.
    void addElement(ElementType type, QPointF position);
    void addImageElement(std::optional<QPointF> position, const QString &imageUrl);
    void addShapeElement(const QString &kind, std::optional<QPointF> position);
    void addEntityLinkElement(const EntityLinkTarget &target, std::optional<QPointF> position);
    void autoArrange();
    void centerNextMatch(const QString &text);

    // The view.
    void zoomBy(double factor);
    void fitToView();
    void centerOnElement(const QString &id);
    [[nodiscard]] QPointF viewportCenterScene() const;

    // Selection and the tap rule.
    void tapElement(const QString &id, bool shift);
    void tapEmptyCanvas();
    void clearSelectionKeepEditing();
    [[nodiscard]] const std::vector<QString> &selectedIds() const { return m_selectedIds; }
    [[nodiscard]] const std::optional<QString> &selectedId() const { return m_selectedId; }
    [[nodiscard]] bool isSelected(const QString &id) const;
    [[nodiscard]] const std::optional<QString> &connectingFromId() const { return m_connectingFromId; }
    [[nodiscard]] const std::optional<QPointF> &hoverPosition() const { return m_hoverPosition; }
    [[nodiscard]] const std::optional<QString> &editingNoteId() const { return m_editingNoteId; }
    [[nodiscard]] const std::vector<AlignmentGuide> &guides() const { return m_guides; }
    [[nodiscard]] std::optional<QRectF> marquee() const;
    [[nodiscard]] bool shiftHeld() const { return m_shiftHeld; }

    // The toolbar's commands.
    [[nodiscard]] std::vector<BoardToolbarButton> toolbarButtons() const;
    [[nodiscard]] QRectF toolbarRect() const;   // board units; empty without a primary selection
    [[nodiscard]] QRectF toolbarButtonRect(BoardToolbarButton button) const;
    [[nodiscard]] QString toolbarTip(BoardToolbarButton button) const;
    void pressToolbarButton(BoardToolbarButton button, QPoint globalPosition);
    void startConnecting();
    void addConnection(const QString &fromId, const QString &toId);
    void toggleGroup(const QString &elementId, const QString &groupId);
    void addNoteToGroup(const QString &groupId);
    void chooseColor(QColor color);
    QCoro::Task<> confirmAndDeleteSelection();
    void showGroupSelection(QPoint globalPosition);
    void showColorPicker(QPoint globalPosition);
    void showCanvasContextMenu(QPoint globalPosition, QPointF boardPoint);

    // Editing inside elements.
    void startEditingNote(const QString &id);
    void setNoteText(const QString &id, const QString &text);
    void setGroupTitle(const QString &id, const QString &text);
    [[nodiscard]] MarkdownNoteBody *noteEditor() const { return m_noteBody; }
    [[nodiscard]] QLineEdit *groupTitleField() const { return m_titleField; }
    void openLinkedEntity(const QString &id);
    QCoro::Task<> fillPlaceholder(QString id);

    // Dragging: start, each movement in board units, end (the one report of the drag).
    void startElementDrag(const QString &id);
    void updateElementPosition(const QString &id, QPointF delta);
    void endElementDrag();
    [[nodiscard]] bool isDragging() const { return m_dragId.has_value(); }

    // Marquee, in board points.
    void startMarquee(QPointF at);
    void moveMarquee(QPointF to);
    // True when it selected; false when it was too small and counts as a click.
    bool finishMarquee();
    void setHoverPosition(QPointF at);

    // Cards: where they are drawn and what their content block needs.
    [[nodiscard]] const CanvasElement *element(const QString &id) const;
    [[nodiscard]] QRectF cardOutline(const CanvasElement &element) const;
    [[nodiscard]] QSizeF measuredCardSize(const CanvasElement &element);
    [[nodiscard]] QTextDocument &noteDocument(const CanvasElement &note);
    [[nodiscard]] const BoardPicture *picture(const QString &address);   // none for addresses that cannot load
    [[nodiscard]] QColor primary() const { return m_primary; }
    [[nodiscard]] static bool isCard(const CanvasElement &element)
    {
        return element.type == ElementType::text || element.type == ElementType::image || element.type == ElementType::entityLink;
    }
    // The element drawn on top at a board point: cards, then shapes, then group frames.
    [[nodiscard]] std::optional<QString> elementAt(QPointF boardPoint) const;

    // Link previews: addresses asked for and pending checks, for the owner's tests.
    [[nodiscard]] int previewRequests() const { return m_previewRequests; }
    void checkLinksNow();

    // Runs the card measurement now instead of after the frame.
    void settleSizes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class BoardSurface;

    CanvasElement *mutableElement(const QString &id);
    void rebuild();
    void report();
    void reportSettled();
    void updateAllGroupBounds();
    QPointF snapPos(QPointF p) const;
    void appendAndSelect(CanvasElement element, bool groupBounds);
    void selectOnly(const QString &id);
    [[nodiscard]] std::optional<QString> firstSelected() const;
    void loadTitle();
    void deleteSingleElement(const QString &id);
    void placeOverlays();
    void showNoteEditor();
    [[nodiscard]] double noteBodyHeight(double outlineWidth) const;   // board units, insets included
    void showTitleField();
    void checkForLinks(const QString &noteId);
    QCoro::Task<> askPreview(QString noteId, QString url);
    void applyPreview(const QString &noteId, const QString &url, const std::optional<protocol::LinkMetadata> &preview, bool failed);
    void loadPicture(const QString &address);
    void scheduleSettle();

    ResearchBoardContent &m_content;
    BoardCanvasCallbacks m_callbacks;
    QColor m_primary;
    QString m_boardId;
    bool m_snapToGrid = false;
    QString m_searchQuery;
    std::vector<QColor> m_groupColors;

    std::optional<QString> m_selectedId;
    std::vector<QString> m_selectedIds;
    std::optional<QString> m_connectingFromId;
    std::optional<QPointF> m_hoverPosition;
    std::optional<QString> m_editingNoteId;
    std::optional<QString> m_dragId;
    QPointF m_dragStart;
    QPointF m_dragDelta;
    QHash<QString, QPointF> m_dragStartPositions;
    bool m_dragMoved = false;
    std::vector<AlignmentGuide> m_guides;
    std::optional<QPointF> m_marqueeStart;
    std::optional<QPointF> m_marqueeEnd;
    bool m_shiftHeld = false;
    bool m_settleScheduled = false;

    struct NoteRendering
    {
        QString text;
        std::shared_ptr<QTextDocument> document;
    };
    QHash<QString, NoteRendering> m_noteDocuments;
    QHash<QString, BoardPicture> m_pictures;
    QHash<QString, std::optional<protocol::LinkMetadata>> m_previews;   // answers by address, asked once each
    QHash<QString, QString> m_pendingLinkChecks;                         // note id to its text, until typing pauses
    QTimer *m_linkTimer = nullptr;
    int m_previewRequests = 0;
    QNetworkAccessManager *m_network = nullptr;

    BoardSurface *m_surface = nullptr;
    QWidget *m_zoomBar = nullptr;
    MarkdownNoteBody *m_noteBody = nullptr;
    QPlainTextEdit *m_noteField = nullptr;
    QString m_noteBodyFor;
    QLineEdit *m_titleField = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brevadine::app
