// app/writing_panels/tool_panel.h: the frame every writing tool's panel stands in: a header with
// the tool's label and a close chevron over the panel, 320 px wide at the normal scale. The frame
// grows with the interface scale through sizes and fonts, never by transforming the widgets: it is
// 320 px times the factor wide, each fixed size inside is its base size times the factor, and text
// grows once, by the window's text scaler, so panels lay out as designed at every scale.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevadine::app {

class PanelHeader : public QWidget
{
    Q_OBJECT
public:
    PanelHeader(const QString &title, const ToolbarLook &look, QWidget *parent = nullptr);
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QAbstractButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarLook m_look;
    QLabel *m_title;
    QAbstractButton *m_close;
};

class ToolPanel : public QWidget
{
    Q_OBJECT
public:
    ToolPanel(ProviderContainer &container, const ToolbarLook &look, QWidget *parent = nullptr);

    // Shows the tool's panel for these inputs: the panel at hand when the key stays, else a new
    // one, cross-faded over the old.
    void showTool(WritingTool tool, const ToolPanelInputs &inputs);
    [[nodiscard]] WritingTool tool() const { return m_tool; }
    [[nodiscard]] const QString &panelKey() const { return m_key; }
    [[nodiscard]] WritingToolPanel *panel() const { return m_panel; }
    [[nodiscard]] PanelHeader *header() const { return m_header; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class FadingPicture;

    ProviderContainer &m_container;
    ToolbarLook m_look;
    WritingTool m_tool = WritingTool::goals;
    QString m_key;
    PanelHeader *m_header = nullptr;
    QPointer<WritingToolPanel> m_panel;
};

} // namespace brevadine::app
