// app/comic_studio/comic_inspector.h: the selected element's inspector under "Selection": text,
// lettering style, balloon shape and tail, owner, layer, frame, rotation and, for artwork, the
// crop. Every edit goes back as a copy; a slider drag, a field commit or a typing burst takes one
// checkpoint, so that each can be undone on its own.
#pragma once

#include "comic_books/comic_book_layout.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace brevadine::app {

class ComicLabeledSlider;

class ComicInspector : public QWidget
{
    Q_OBJECT
public:
    explicit ComicInspector(QWidget *parent = nullptr);

    void setElement(const comic_books::ComicElementData &element, const QList<comic_books::ComicPanelData> &panels);
    [[nodiscard]] const comic_books::ComicElementData &element() const { return m_element; }

Q_SIGNALS:
    void checkpointRequested();
    void changed(const comic_books::ComicElementData &element);
    void removeRequested();
    void ownerChanged(const std::optional<QString> &panelId);
    void sendBackward();
    void bringForward();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComicLabeledSlider *addSlider(const QString &label, double minimum, double maximum, int steps, QWidget *section,
                                  std::function<comic_books::ComicElementData(double)> apply);
    QLineEdit *addColourField(const QString &label, QWidget *section, std::function<comic_books::ComicElementData(const QString &)> apply);
    QComboBox *addChoice(const QString &label, QWidget *section);
    void commit(const comic_books::ComicElementData &element);
    [[nodiscard]] comic_books::ComicElementData withStyle(std::string_view key, comic_books::Json value) const;
    [[nodiscard]] comic_books::ComicElementData withFrame(std::optional<double> x, std::optional<double> y, std::optional<double> width,
                                                          std::optional<double> height) const;
    [[nodiscard]] comic_books::ComicElementData withCrop(std::optional<double> x, std::optional<double> y, std::optional<double> width,
                                                         std::optional<double> height) const;

    comic_books::ComicElementData m_element;
    bool m_filling = false;
    bool m_typing = false;   // a checkpoint was taken for the typing under way
    QWidget *m_scriptBadge;
    QWidget *m_textSection;
    QWidget *m_balloonSection;
    QWidget *m_styleSection;
    QWidget *m_fillSection;
    QWidget *m_cropSection;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_shape = nullptr;
    ComicLabeledSlider *m_tailX = nullptr;
    ComicLabeledSlider *m_tailY = nullptr;
    QToolButton *m_bold = nullptr;
    QToolButton *m_italic = nullptr;
    ComicLabeledSlider *m_fontSize = nullptr;
    QComboBox *m_alignment = nullptr;
    QLineEdit *m_color = nullptr;
    QLineEdit *m_fill = nullptr;
    QLineEdit *m_outline = nullptr;
    QComboBox *m_owner = nullptr;
    ComicLabeledSlider *m_x = nullptr;
    ComicLabeledSlider *m_y = nullptr;
    ComicLabeledSlider *m_width = nullptr;
    ComicLabeledSlider *m_height = nullptr;
    ComicLabeledSlider *m_rotation = nullptr;
    ComicLabeledSlider *m_cropX = nullptr;
    ComicLabeledSlider *m_cropY = nullptr;
    ComicLabeledSlider *m_cropWidth = nullptr;
    ComicLabeledSlider *m_cropHeight = nullptr;
};

} // namespace brevadine::app
