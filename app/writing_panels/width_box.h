// app/writing_panels/width_box.h: a box that opens to a width and closes to nothing, animating
// its width and clipping its content, which keeps its full width meanwhile: what slides in is
// never laid out narrower than it will stand.
#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace brevadine::app {

class WidthBox : public QWidget
{
    Q_OBJECT
public:
    explicit WidthBox(QWidget *parent = nullptr);

    // The box's content, owned by the box; none leaves it empty. Anchored at the left.
    void setContent(QWidget *content);
    [[nodiscard]] QWidget *content() const { return m_content; }
    void setOpenWidth(int width);
    // Animates to the open width or to 0; a box not yet shown takes the width at once.
    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] int targetWidth() const { return m_open ? m_openWidth : 0; }
    [[nodiscard]] bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeContent();

    QPointer<QWidget> m_content;
    int m_openWidth = 0;
    bool m_open = false;
    QVariantAnimation m_animation;
};

} // namespace brevadine::app
