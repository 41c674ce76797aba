// app/writing_panels/ai_panel_parts.h: what the two AI panels of the writing toolbar share: the
// chip or tile that shows a choice (tinted and outlined in the accent colour while chosen), the
// text field that grows with its text.
#pragma once

#include "app/writing_panels/toolbar_look.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

namespace brevadine::app {

// A rounded choice with an optional icon before its label. Checkable; Return, Enter and Space
// press it. `radius` < 0: fully rounded ends (a chip); otherwise a tile of that corner radius.
class ChoiceChip : public QAbstractButton
{
    Q_OBJECT
public:
    ChoiceChip(const ToolbarLook &look, const QString &text, const QString &icon = {}, double radius = -1, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const QString &iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ToolbarLook m_look;
    QString m_icon;
    double m_radius;
};

// A plain text field from one line up to `maxLines` high, taller as the text grows; Tab moves
// the focus on. With `submitsOnEnter`, Return or Enter (without Shift) emits submitted().
class GrowingTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    GrowingTextField(const ToolbarLook &look, int maxLines, bool submitsOnEnter, QWidget *parent = nullptr);

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    int m_maxLines;
    bool m_submitsOnEnter;
};

} // namespace brevadine::app
