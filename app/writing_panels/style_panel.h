// app/writing_panels/style_panel.h: the writing toolbar's "Style Check": the focused scene's
// figures measured on the device once the panel stands and again on refresh, never while the
// author types: readability, sentence length, adverbs and passives with their flags, the overused
// words, the adverbs and the long sentences, each of which selects its first occurrence.
#pragma once

#include "app/writing_panels/style_report.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QAbstractButton>
#include <QFrame>

#include <optional>

class QScrollArea;
class QStackedLayout;

namespace brevadine::app {

// One figure: its label in small capitals, the value in bold and, for Readability, the score
// after it; a flagged tile is drawn in amber.
class StyleMetricTile : public QFrame
{
    Q_OBJECT
public:
    StyleMetricTile(const ToolbarLook &look, const StyleTile &tile, QWidget *parent = nullptr);
    [[nodiscard]] const StyleTile &tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StyleTile m_tile;
};

class StylePanel : public WritingToolPanel
{
    Q_OBJECT
public:
    StylePanel(const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    // Nothing: the panel is keyed by its scene, and another scene builds another panel.
    void setInputs(const ToolPanelInputs &) override {}

    // Measures the focused scene's text as it now stands and shows the report.
    void analyze();
    // Selects the first occurrence of a pill's word or a sentence in the focused scene.
    void jumpTo(const QString &text);

    [[nodiscard]] const std::optional<TextStats> &stats() const { return m_stats; }
    [[nodiscard]] bool isAnalyzing() const { return !m_stats; }
    [[nodiscard]] QString message() const;   // the empty-state line while it shows
    [[nodiscard]] QAbstractButton *refreshButton() const { return m_refresh; }
    [[nodiscard]] QList<StyleMetricTile *> tiles() const;
    [[nodiscard]] QList<QAbstractButton *> overusedPills() const;
    [[nodiscard]] QList<QAbstractButton *> adverbPills() const;
    [[nodiscard]] QList<QAbstractButton *> longSentences() const;

private:
    void showReport();
    QWidget *buildReport();

    ToolbarLook m_look;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    std::optional<TextStats> m_stats;
    QStackedLayout *m_pages;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QAbstractButton *m_refresh = nullptr;
};

} // namespace brevadine::app
