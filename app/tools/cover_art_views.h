// app/tools/cover_art_views.h: the pieces of the cover art generator's result: a picture framed
// at its format's proportions, and a prompt that opens and closes under its caption.
#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>

class QLabel;

namespace brevadine::app {

class CoverPictureFrame : public QWidget
{
    Q_OBJECT
public:
    enum class Fit { whole, fill };   // the picture shown whole inside the box, or cropped to fill it

    CoverPictureFrame(Fit fit, int maxWidth, int maxHeight, QWidget *parent = nullptr);
    void setPicture(const QImage &image, double aspectRatio);
    [[nodiscard]] double aspectRatio() const { return m_aspect; }
    [[nodiscard]] const QImage &picture() const { return m_image; }
    // The box the picture is drawn in, centred in the widget.
    [[nodiscard]] QRect pictureBox() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Fit m_fit;
    int m_maxWidth;
    int m_maxHeight;
    double m_aspect = 1.0;
    QImage m_image;
    QImage m_scaled;   // of m_image for the current box, made once per size
};

// A caption in capitals with a chevron; a press anywhere on it, or Space or Enter, opens or
// closes the prompt below it.
class PromptBox : public QFrame
{
    Q_OBJECT
public:
    PromptBox(QColor ink, QColor soft, QWidget *parent = nullptr);
    void setContent(const QString &caption, const QString &prompt, bool open);
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QString prompt() const;

Q_SIGNALS:
    void toggled(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show(bool open);

    QColor m_soft;
    bool m_open = false;
    QLabel *m_caption;
    QLabel *m_chevron;
    QLabel *m_prompt;
};

} // namespace brevadine::app
