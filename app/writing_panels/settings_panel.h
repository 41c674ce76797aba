// app/writing_panels/settings_panel.h: the manuscript's view switches beside the editor; for
// now the one switch "Show scene names", which follows and flips the stored preference.
#pragma once

#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QAbstractButton>

#include <functional>

namespace brevadine::app {

// An on/off switch: a rounded track with a thumb, in the accent colour when on; Space flips it.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    ToggleSwitch(const ToolbarLook &look, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarLook m_look;
};

// A label at the left and a switch at the right, 48 px high with a hairline below.
class SettingsToggleRow : public QWidget
{
    Q_OBJECT
public:
    SettingsToggleRow(const ToolbarLook &look, const QString &label, bool value, std::function<void(bool)> onChanged,
                      QWidget *parent = nullptr);
    void setValue(bool value);
    [[nodiscard]] ToggleSwitch *toggle() const { return m_switch; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarLook m_look;
    ToggleSwitch *m_switch;
};

class SettingsPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    SettingsPanel(ProviderContainer &container, const ToolbarLook &look, QWidget *parent = nullptr);
    void setInputs(const ToolPanelInputs &) override {}
    [[nodiscard]] SettingsToggleRow *sceneNamesRow() const { return m_sceneNames; }

private:
    SettingsToggleRow *m_sceneNames;
    Subscription m_watch;
};

} // namespace brevadine::app
