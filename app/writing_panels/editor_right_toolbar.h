// app/writing_panels/editor_right_toolbar.h: the generic right-hand toolbar of the visual-book
// studios. The studio hands it its panels (id, label, glyph, content); it shows a rail button per
// panel, a 320 px panel area with the chosen panel under a title and a close button, and a collapse
// strip. It keeps nothing across toolbars, shows no counts and takes no requests.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace brevadine::app {

class WidthBox;

// The least width a studio's canvas keeps beside the toolbar when the window is narrow.
inline constexpr int kStudioCanvasFloorWidth = 240;
// What the canvas narrows to, below its floor, before the studio's pages step aside for a panel:
// its empty page's button (about 190 px) still whole. Beside the tree at 1280 by 800 the picture
// book's canvas has 197 px: its pages stay.
inline constexpr int kStudioCanvasLeastWidth = 190;

struct EditorRightToolbarPanel
{
    QString id;      // unique in the list; the rail button is named "editor-toolbar-" + id
    QString label;   // tooltip and title
    QString icon;    // the rail button's icon, a Material icon name
    QWidget *child = nullptr;   // the studio's content; the toolbar shows it, the studio made it
};

class EditorRightToolbar : public QWidget
{
    Q_OBJECT
public:
    // At least one panel: the first is every lookup's fallback.
    EditorRightToolbar(ProviderContainer &container, std::vector<EditorRightToolbarPanel> panels, QWidget *parent = nullptr);

    // The studio's rebuild with a new list: the chosen id and both flags stay; contents are the new list's.
    void setPanels(std::vector<EditorRightToolbarPanel> panels);

    [[nodiscard]] const QString &activePanelId() const { return m_activePanelId; }
    [[nodiscard]] bool isPanelOpen() const { return m_panelOpen; }
    [[nodiscard]] bool isRailCollapsed() const { return m_railCollapsed; }
    // The entry shown: the chosen one, else the first.
    [[nodiscard]] const EditorRightToolbarPanel &shownPanel() const;
    [[nodiscard]] QAbstractButton *railButton(const QString &id) const;
    [[nodiscard]] QAbstractButton *closeButton() const { return m_close; }
    [[nodiscard]] QAbstractButton *collapseToggle() const { return m_toggle; }
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] WidthBox *panelBox() const { return m_panelBox; }
    [[nodiscard]] WidthBox *railBox() const { return m_railBox; }

    // The width the studio keeps for its own work beside the toolbar (its pages and the canvas
    // floor): in a narrow studio the panel gives way, down to a floor, then the canvas, down to
    // its least. Where even that does not fit, the studio's `asides` (its pages' column, counted
    // in `width`) step aside while a panel is open, and the panel narrows below its floor only
    // where that is still not room enough: the toolbar never runs past the studio's edge nor its
    // panel under the rail.
    void keepRoomBeside(int width, std::vector<QPointer<QWidget>> asides = {});
    [[nodiscard]] bool asidesStepAside() const { return m_asidesAway; }

    void choose(const QString &id);   // a rail button's tap
    void closePanel();
    void toggleCollapsed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RailEntry;
    class CollapseStrip;

    void buildRail();
    void rebuild();
    void fitPanelWidth();

    ToolbarLook m_look;
    std::vector<EditorRightToolbarPanel> m_panels;
    QString m_activePanelId;
    bool m_panelOpen = true;
    bool m_railCollapsed = false;
    int m_roomBeside = 0;
    std::vector<QPointer<QWidget>> m_asides;
    bool m_asidesAway = false;

    QAbstractButton *m_toggle;
    WidthBox *m_panelBox;
    WidthBox *m_railBox;
    QLabel *m_title = nullptr;
    QAbstractButton *m_close = nullptr;
    QStackedLayout *m_content = nullptr;
    QVBoxLayout *m_entryColumn = nullptr;
    std::vector<RailEntry *> m_entries;
};

} // namespace brevadine::app
