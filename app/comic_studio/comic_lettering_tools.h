// app/comic_studio/comic_lettering_tools.h: the "Lettering" side panel: a typed script line
// placed as the chosen kind of lettering, or an empty element of each kind.
#pragma once

#include "comic_books/comic_element_type.h"

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace brevadine::app {

class ComicLetteringTools : public QWidget
{
    Q_OBJECT
public:
    explicit ComicLetteringTools(QWidget *parent = nullptr);

    void reset();   // empty text, "Speech balloon": each time the panel opens

protected:
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    void insert(comic_books::ComicElementType type);
    void placeScriptLine(comic_books::ComicElementType type, const QString &text);

private:
    QPlainTextEdit *m_line;
    QComboBox *m_type;
    QPushButton *m_place;
};

} // namespace brevadine::app
