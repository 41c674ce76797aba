// app/dialogs/starter_cards.h: the picker of a starting layout: a grid of cards, each with a small
// picture, a name of up to two lines and a two-line description; one card is selected at a time.
#pragma once

#include <QAbstractButton>

#include <functional>

namespace brevadine::app {

class BrevadineDialog;
class DialogTextField;
struct BrevadineColors;

class StarterCard : public QAbstractButton
{
    Q_OBJECT
public:
    // Draws the picture into its area; told whether the card is selected.
    using Picture = std::function<void(QPainter &, const QSizeF &, bool selected)>;

    // A picture height of 0 takes all the height the texts leave.
    StarterCard(const BrevadineDialog &dialog, QString id, QString name, QString description, Picture picture, int pictureHeight,
                QWidget *parent = nullptr);
    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &name() const { return m_name; }
    // The name as the card shows it: wrapped onto two lines at most, the second elided only when
    // even two cannot hold it.
    [[nodiscard]] QStringList nameLines() const;
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont nameFont() const;

    QString m_id;
    QString m_name;
    QString m_description;
    Picture m_picture;
    int m_pictureHeight;
    QColor m_primary;
    QColor m_ink;
    QColor m_softInk;
    bool m_selected = false;
};

// Lays its cards out in as many columns as fit (the width over `columnWidth`, kept within the
// bounds), 8 px apart, each cell `aspect` times as wide as it is high, and takes the height the
// rows need.
class StarterCardGrid : public QWidget
{
    Q_OBJECT
public:
    struct Shape
    {
        int columnWidth;
        int minColumns;
        int maxColumns;
        double aspect;
    };
    // `expectedWidth`: the width the grid will get, for the size asked before it is laid out.
    StarterCardGrid(Shape shape, int expectedWidth, QWidget *parent = nullptr);

    void addCard(StarterCard *card);
    [[nodiscard]] const QList<StarterCard *> &cards() const { return m_cards; }
    // The card of that id looks selected, the others not.
    void select(const QString &id);
    [[nodiscard]] int columnsFor(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void picked(const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCards();

    Shape m_shape;
    int m_expectedWidth;
    QList<StarterCard *> m_cards;
};

// The body of a dialog that names a new item and picks its start: the name field, 20 px, the
// section's small capitals, 10 px, the grid.
[[nodiscard]] QWidget *starterPickerForm(DialogTextField *name, const QString &section, StarterCardGrid *grid,
                                         const BrevadineColors &colors);
// The width the body gives its content in a dialog of that width.
[[nodiscard]] int starterGridWidth(double dialogWidth);

} // namespace brevadine::app
