// app/screenplay/screenplay_right_toolbar.h: the tool rail at the screenplay's right edge: a
// toggle strip that hides the whole toolbar, a panel area with the chosen panel, and one rail
// button per panel. It makes a panel's content when the panel is chosen and drops it when
// another is; closing or collapsing only hides it. Widths slide and a new content fades in over
// the old. Nothing of its state is stored.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

enum class ScreenplayToolbarPanel { inspector, goals, outline, beats, series, bible, review, document };
[[nodiscard]] QString screenplayPanelLabel(ScreenplayToolbarPanel panel);
[[nodiscard]] QString screenplayPanelName(ScreenplayToolbarPanel panel);
[[nodiscard]] QString textForm(ScreenplayToolbarPanel panel);

class ScreenplayRightToolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 320;
    static constexpr int kNarrowestPanel = 220;   // its fields still take a few words a line
    static constexpr int kScriptRoom = 300;       // what the script keeps beside an open panel, room allowing
    static constexpr int kRailWidth = 50;
    static constexpr int kButton = 42;
    static constexpr int kStrip = 14;
    static constexpr int kMobileStrip = 28;
    static constexpr int kSlideMs = 220;
    static constexpr int kFadeMs = 180;

    using MakeContent = std::function<QWidget *(ScreenplayToolbarPanel, QWidget *parent)>;

    ScreenplayRightToolbar(QList<ScreenplayToolbarPanel> panels, MakeContent makeContent, ScreenplayToolbarPanel initialPanel,
                           double scale, bool mobile, QWidget *parent = nullptr);

    void choose(ScreenplayToolbarPanel panel);
    void closePanel();
    void toggleCollapsed();
    // The interface scale and the narrow window's wider strip, as they change.
    void setScale(double scale);
    void setMobile(bool mobile);
    // The width the script and this toolbar share: the panel narrows to leave the script its room.
    void setRoom(int width);
    // The panels' ground: the palette's first surface, which their texts' inks are chosen for.
    void setGround(const QColor &ground);

    [[nodiscard]] ScreenplayToolbarPanel activePanel() const { return m_active; }
    [[nodiscard]] bool panelOpen() const { return m_open; }
    [[nodiscard]] bool collapsed() const { return m_collapsed; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    // Clips the panel frame, which keeps its full width, as its own width slides.
    [[nodiscard]] QWidget *panelArea() const { return m_area; }
    [[nodiscard]] QWidget *panelFrame() const { return m_frame; }
    [[nodiscard]] QWidget *rail() const { return m_rail; }
    [[nodiscard]] QToolButton *toggle() const { return m_toggle; }
    [[nodiscard]] QToolButton *railButton(ScreenplayToolbarPanel panel) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showContent();
    void fadeIn(QWidget *old);
    void updateLook();
    void applySizes();
    [[nodiscard]] int panelWidth() const;
    // To the width, at once while hidden, else over kSlideMs; shown while it is above 0.
    void slide(QVariantAnimation &animation, QWidget *widget, int width);

    QList<ScreenplayToolbarPanel> m_panels;
    MakeContent m_make;
    double m_scale;
    bool m_mobile;
    int m_room = 0;   // 0 until known: the full width
    ScreenplayToolbarPanel m_active;
    bool m_open = true;
    bool m_collapsed = false;
    QToolButton *m_toggle;
    QWidget *m_area;
    QWidget *m_frame;
    QLabel *m_title;
    QVBoxLayout *m_frameColumn;
    QPointer<QWidget> m_content;
    QWidget *m_rail;
    QList<QToolButton *> m_buttons;
    QVariantAnimation m_areaSlide;
    QVariantAnimation m_railSlide;
};

// What the document panel's entries call; `onEpisodeDetails` is empty for a script that
// belongs to no episode, and its entry is then not listed.
struct ScreenplayDocumentActions
{
    std::function<void()> onSaveNow;
    std::function<void()> onEditTitlePage;
    std::function<void()> onEpisodeDetails;
    std::function<void()> onExport;
    std::function<void()> onImportFdx;
    std::function<void()> onImportFountain;
    std::function<void()> onImportMarkdown;
    std::function<void()> onImportDocx;
};

// The document panel: the save entry titled with the save state, the title page (with the
// state of its own save), the episode's details, the export and the four imports.
class ScreenplayDocumentPanel : public QWidget
{
    Q_OBJECT
public:
    ScreenplayDocumentPanel(QString saveStatusLabel, ScreenplayDocumentActions actions, QWidget *parent = nullptr);
    void setSaveStatusLabel(const QString &label);
    // Shown under "Title page"; empty for none.
    void setTitlePageStatus(const QString &label);
    // The episode's entry is listed only while there is something to call.
    void setEpisodeDetails(std::function<void()> onEpisodeDetails);
    [[nodiscard]] QString saveStatusLabel() const;
    [[nodiscard]] QToolButton *saveEntry() const { return m_save; }
    // By its title: "Title page", "Export screenplay", "Fountain", ...; none when not listed.
    [[nodiscard]] QToolButton *entry(const QString &title) const;

private:
    QToolButton *m_save;
    QToolButton *m_titlePage;
    QToolButton *m_episode;
    std::function<void()> m_onEpisodeDetails;
};

} // namespace brevadine::app
