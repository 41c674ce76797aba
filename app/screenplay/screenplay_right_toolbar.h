// app/screenplay/screenplay_right_toolbar.h: the tool rail at the screenplay's right edge: a
// toggle strip that hides the whole toolbar, a panel area with the chosen panel, and one rail
// button per panel. It makes a panel's content when the panel is chosen and drops it when
// another is; closing or collapsing only hides it. Nothing of its state is stored.
#pragma once

#include <QList>
#include <QPointer>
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
    static constexpr int kRailWidth = 50;
    static constexpr int kButton = 42;
    static constexpr int kStrip = 14;
    static constexpr int kMobileStrip = 28;

    using MakeContent = std::function<QWidget *(ScreenplayToolbarPanel, QWidget *parent)>;

    ScreenplayRightToolbar(QList<ScreenplayToolbarPanel> panels, MakeContent makeContent, ScreenplayToolbarPanel initialPanel,
                           double scale, bool mobile, QWidget *parent = nullptr);

    void choose(ScreenplayToolbarPanel panel);
    void closePanel();
    void toggleCollapsed();

    [[nodiscard]] ScreenplayToolbarPanel activePanel() const { return m_active; }
    [[nodiscard]] bool panelOpen() const { return m_open; }
    [[nodiscard]] bool collapsed() const { return m_collapsed; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] QWidget *panelArea() const { return m_area; }
    [[nodiscard]] QWidget *rail() const { return m_rail; }
    [[nodiscard]] QToolButton *toggle() const { return m_toggle; }
    [[nodiscard]] QToolButton *railButton(ScreenplayToolbarPanel panel) const;

private:
    void showContent();
    void updateLook();

    QList<ScreenplayToolbarPanel> m_panels;
    MakeContent m_make;
    double m_scale;
    ScreenplayToolbarPanel m_active;
    bool m_open = true;
    bool m_collapsed = false;
    QToolButton *m_toggle;
    QWidget *m_area;
    QLabel *m_title;
    QVBoxLayout *m_areaColumn;
    QPointer<QWidget> m_content;
    QWidget *m_rail;
    QList<QToolButton *> m_buttons;
};

// The document panel of this draft: its save entry, titled with the save state.
class ScreenplayDocumentPanel : public QWidget
{
    Q_OBJECT
public:
    ScreenplayDocumentPanel(QString saveStatusLabel, std::function<void()> onSaveNow, QWidget *parent = nullptr);
    void setSaveStatusLabel(const QString &label);
    [[nodiscard]] QString saveStatusLabel() const;
    [[nodiscard]] QToolButton *saveEntry() const { return m_save; }

private:
    QToolButton *m_save;
};

} // namespace brevadine::app
