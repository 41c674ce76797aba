// app/comic_studio/comic_panel_inspector.h: the selected panel's style: border and background
// colours, clipping, border width, gutter, corner radius and rotation. It hands every edit back
// as a copy; one slider drag or one field commit is one checkpoint, one change, one commit.
#pragma once

#include "comic_books/comic_book_layout.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace brevadine::app {

class ComicLabeledSlider;

class ComicPanelInspector : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kRotationLimit = 15;   // degrees either way; the canvas's turn handle keeps to it too

    explicit ComicPanelInspector(QWidget *parent = nullptr);

    // Another panel starts every control afresh; the same one keeps a colour being typed.
    void setPanel(const comic_books::ComicPanelData &panel);
    [[nodiscard]] const comic_books::ComicPanelData &panel() const { return m_panel; }

Q_SIGNALS:
    void checkpointRequested();
    void changed(const comic_books::ComicPanelData &panel);   // redraw now, not yet a change to save
    void committed();
    void deleteRequested();

private:
    void commit(const comic_books::ComicPanelData &panel);
    void commitStyle(const comic_books::ComicPanelStylePatch &patch);
    ComicLabeledSlider *addSlider(const QString &label, double minimum, double maximum, int steps, const char *key);
    void slide(ComicLabeledSlider *slider, double value);

    comic_books::ComicPanelData m_panel;
    QLabel *m_title;
    QLineEdit *m_border;
    QLineEdit *m_background;
    QCheckBox *m_clip;
    ComicLabeledSlider *m_borderWidth = nullptr;
    ComicLabeledSlider *m_gutter = nullptr;
    ComicLabeledSlider *m_corners = nullptr;
    ComicLabeledSlider *m_rotation = nullptr;
};

} // namespace brevadine::app
